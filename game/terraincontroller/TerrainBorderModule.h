// TerrainBorderModule: the skirt of ground around the map's edge.
#pragma once

#include "P3f.h"
#include "qkSharedRef.h"
#include "wdModuleBase.h"

#include <cstdint>
#include <vector>

class qgVBDx;
class shdShader;

// The vertical band that closes the visible edge of the map: one triangle strip around the four edges from
// the ground (or the water, where it is higher) down to far below the ground, in the weather's border
// colour. It is rebuilt when the map is reset or linked and when the ground of an edge changes.
class TerrainBorderModule : public wdModuleBase
{
public:
    // A vertex of the band: a position and its colour (0xAARRGGBB).
    struct Vertex
    {
        P3f m_Position;
        uint32_t m_Colour = 0;
    };
    // The skirt reaches this far below the map's base height.
    static constexpr float DEPTH_BELOW_BASE = 20000.0f;

    explicit TerrainBorderModule(wdControllerBase* controller);
    ~TerrainBorderModule() override;
    const char* GetName() override { return "TerrainBorderModule"; }

    // Makes the shader of the band once.
    bool Ignite(const char* name) override;
    bool Shutdown() override;
    void PostIgnite() { m_Dirty = true; }
    void Reset() override { m_Dirty = true; }
    bool m_bLinkSituation() override;
    // Rebuilds the band when dirty, then draws it.
    void Render() override;

    // The ground of the sample rectangle (corners inclusive) of a map of the size given changed: the band is
    // rebuilt at once when the rectangle touches an edge.
    void OnHeightsChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t cellsX, uint32_t cellsY);
    // Walks the map's edge and fills the band; a device buffer is written when the engine runs.
    void Rebuild();

    // 4 × (cells x + cells y) + 2 of the map of the size.
    static uint32_t VertexCountOf(uint32_t cellsX, uint32_t cellsY) { return 4 * (cellsX + cellsY) + 2; }
    const std::vector<Vertex>& GetVertices() const { return m_Vertices; }
    uint32_t GetVertexCount() const { return uint32_t(m_Vertices.size()); }
    uint32_t GetRebuildCount() const { return m_Rebuilds; }
    bool IsDirty() const { return m_Dirty; }
    const shdShader* GetShader() const { return m_Shader; }
    const qgVBDx* GetVertexBuffer() const;

private:
    void FillBuffer();

    shdShader* m_Shader = nullptr;
    qkSharedSlot<qgVBDx> m_VertexBuffer;
    std::vector<Vertex> m_Vertices;
    bool m_Dirty = true;
    uint32_t m_Rebuilds = 0;
};

extern template class qkSharedSlot<qgVBDx>;
