// tcFoam: the band of animated foam on the water along every shoreline of the map.
#pragma once

#include "P3f.h"
#include "qkSharedRef.h"

#include <array>
#include <cstdint>
#include <vector>

class lgtLightMdl;
class qgTextureDx;
class qgVBDx;
class qkStreamIO;
class shdShader;

// Finds the shoreline on a grid of 800 world units, turns its crossings of the water line into chains of
// shore points, pushes each 800 units out to sea along a smoothed normal and builds one strip of quads
// between the shore and the offset points, textured with the foam scrolled over time and faded to nothing
// at sea. Built on request, never per frame; its mesh is saved with the situation.
class tcFoam
{
public:
    static constexpr float GRID = 800.0f;
    // The most grid steps a side the shore search walks.
    static constexpr double MAX_STEPS = 4096.0;
    static constexpr float WALK_STEP = 20.0f;
    static constexpr float OFFSET = 800.0f;
    static constexpr int SMOOTHING_ITERATIONS = 20;
    // Vertex mask: position, normal, colour and two sets of two floats; 44 bytes.
    static constexpr uint32_t VERTEX_MASK = 0x50231;

    struct Slot
    {
        P3f m_P, m_L;
        bool m_Active = false;
    };
    struct Cell
    {
        std::array<bool, 4> m_Above{};
        std::array<P3f, 4> m_Corners;
        std::array<Slot, 4> m_Slots;
    };
    struct Point
    {
        P3f m_P, m_L, m_O, m_Next;
        int32_t m_Neighbours[2] = {-1, -1};
        uint32_t NeighbourCount() const { return uint32_t(m_Neighbours[0] >= 0) + uint32_t(m_Neighbours[1] >= 0); }
    };
    struct Segment
    {
        uint32_t m_A, m_B;
    };
    struct Vertex
    {
        P3f m_Position, m_Normal;
        uint32_t m_Colour;
        float m_UV0[2], m_UV1[2];
    };

    tcFoam();
    ~tcFoam();
    tcFoam(const tcFoam&) = delete;
    tcFoam& operator=(const tcFoam&) = delete;

    // The full build from the terrain's ground and water height.
    void Rebuild();
    // The build's later steps (shore points, neighbours, offsets, segments, mesh) over shoreline cells whose
    // crossings are known; Rebuild runs them once it has found its cells.
    void BuildFromCells(std::vector<Cell> cells);
    void Draw();
    // Saves or loads the mesh; true, or false with a report when the block is damaged. Without an engine a
    // saved mesh is read past and none is kept.
    bool Serialize(qkStreamIO& stream);

    const std::vector<Cell>& GetCells() const { return m_Cells; }
    const std::vector<Point>& GetPoints() const { return m_Points; }
    const std::vector<Segment>& GetSegments() const { return m_Segments; }
    const std::vector<Vertex>& GetVertices() const { return m_Vertices; }
    const qgVBDx* GetMesh() const;
    const shdShader* GetPass() const { return m_Pass; }
    qgTextureDx* GetTexture() const;
    const lgtLightMdl* GetLight() const { return m_Light; }

private:
    void FindCells();
    void FindCrossings();
    void LinkPoints();
    void Offset();
    void MakeSegments();
    void MakeMesh();
    void ReleaseMesh();
    // Reads past a saved mesh, for a program without an engine.
    bool SkipMesh(qkStreamIO& stream);

    qkSharedSlot<qgVBDx> m_Mesh;
    qkSharedSlot<qgTextureDx> m_Texture;
    shdShader* m_Pass = nullptr;
    lgtLightMdl* m_Light = nullptr;
    std::vector<Cell> m_Cells;
    std::vector<Point> m_Points;
    std::vector<Segment> m_Segments;
    std::vector<Vertex> m_Vertices;
};

extern template class qkSharedSlot<qgVBDx>;
extern template class qkSharedSlot<qgTextureDx>;
