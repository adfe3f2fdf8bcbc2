// proDoodadModule: the coarse grid of doodad quads laid over the terrain.
#pragma once

#include "qkVector.h"
#include "qmArray2.h"
#include "wdModuleBase.h"

#include <cstdint>

class proPlacedEntity;
class proDoodadQuad;

// The terrain's measures that the grid is laid from: map size in cells, cell size, patch size in cells,
// patch counts, and the ground height at a point (null: 0).
struct proDoodadTerrain
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    float m_CellSize = 0.0f;
    uint32_t m_PatchSize = 0;
    uint32_t m_PatchesX = 0;
    uint32_t m_PatchesY = 0;
    float (*m_HeightAt)(float x, float y) = nullptr;
};

// Files every placed entity that takes part in the quad under its position, so that placement finds the
// entities a rectangle touches through the quads it touches. The grid has one quad per two by two terrain
// patches; positions outside the terrain are clamped to the border quads.
class proDoodadModule : public wdModuleBase
{
public:
    // The frame message on which the grid is rebuilt.
    static constexpr uint32_t MSG_REBUILD_GRID = 0x20001;

    explicit proDoodadModule(wdControllerBase* controller);
    ~proDoodadModule() override;

    static proDoodadModule* Get();
    // Whether BuildGrid shows the quads; program-wide, 1 from the construction of a module on.
    static uint8_t s_ShowDoodads;

    bool Ignite(const char* name) override;
    void Reset() override { BuildGrid(); }
    // No situation data.
    bool Serialize(qkStreamIO& stream) override;
    bool SerializeLate(qkStreamIO& stream) override;
    const char* GetName() override { return "proDoodadModule"; }
    void OnMessage(uint32_t id, uint32_t a, uint32_t b);

    // The terrain the next BuildGrid lays the grid over in place of the terrain controller's map (a grid
    // laid without a terrain controller).
    void SetTerrain(const proDoodadTerrain& terrain)
    {
        m_Terrain = terrain;
        m_TerrainGiven = true;
    }
    // Deletes the old quads that still exist (their entities are filed nowhere then) and lays a new grid over
    // the terrain controller's map, or the terrain given; each quad hangs under the sector graph's root and in
    // its quad tree when the sectors are there.
    proDoodadModule* BuildGrid();
    // A quad being deleted (by the sector graph that owns it) leaves the grid.
    void ForgetQuad(proDoodadQuad* quad);
    // The quad under the point, or null while the grid is empty.
    proDoodadQuad* QuadAt(float x, float y) const;
    void UpdateEntity(proPlacedEntity* entity, int a, int b);
    void RemoveEntity(proPlacedEntity* entity);
    // The quads of the columns of x0 to x1 and the rows of y0 to y1 (each clamped), column by column.
    void CollectQuads(qkVector<proDoodadQuad*>& out, const float corner0[3], const float corner1[3]) const;
    void ShowAll(bool shown);
    void RefreshAll();

    uint32_t GetColumns() const { return m_Grid.GetWidth(); }
    uint32_t GetRows() const { return m_Grid.GetHeight(); }
    proDoodadQuad* GetQuad(uint32_t column, uint32_t row) const;
    float GetCellWidth() const { return m_CellWidth; }
    float GetWorldWidth() const { return m_WorldWidth; }
    float GetWorldHeight() const { return m_WorldHeight; }

private:
    void FreeGrid();
    uint32_t ColumnOf(float x) const;
    uint32_t RowOf(float y) const;

    proDoodadTerrain CurrentTerrain() const;

    proDoodadTerrain m_Terrain;
    bool m_TerrainGiven = false;
    qmArray2<proDoodadQuad*> m_Grid;
    float m_WorldWidth = 0.0f;
    float m_WorldHeight = 0.0f;
    float m_CellWidth = 0.0f;
    float m_CellHeight = 0.0f;
    float m_InvCellWidth = 0.0f;
    float m_InvCellHeight = 0.0f;
};
