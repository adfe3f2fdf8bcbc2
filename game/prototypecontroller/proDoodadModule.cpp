// proDoodadModule: the coarse grid of doodad quads laid over the terrain.
#include "proDoodadModule.h"

#include "proDoodadQuad.h"
#include "proPlacedEntity.h"
#include "proSectorHooks.h"
#include "qkMem.h"
#include "tcTerrainController.h"

namespace {
proDoodadModule* g_proDoodadModule = nullptr;

// The index of a coordinate: truncated, 0 below 0, at most count - 1.
uint32_t ClampedIndex(float value, float inverseSize, uint32_t count)
{
    // The test for no cells also keeps count - 1 from wrapping below.
    if (count == 0 || value < 0.0f)
        return 0;
    const float index = value * inverseSize;
    // Negating the less-than sends a NaN to the last index instead of into the cast. With an
    // inverse size of 0.125 and 4 cells, 20 gives 2.5 and so index 2, while 100 gives 12.5 and so
    // index 3.
    if (!(index < static_cast<float>(count - 1)))
        return count - 1;
    return static_cast<uint32_t>(index);
}

float TerrainHeightAt(float x, float y)
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr ? terrain->GetHeight(x, y) : 0.0f;
}
} // namespace

uint8_t proDoodadModule::s_ShowDoodads = 1;

proDoodadModule::proDoodadModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    // Each construction switches the program-wide flag back on, whatever it was set to before.
    s_ShowDoodads = 1;
}

proDoodadModule::~proDoodadModule()
{
    FreeGrid();
    // Another module may have been ignited since and taken over the pointer; it stays published
    // then.
    if (g_proDoodadModule == this)
        g_proDoodadModule = nullptr;
}

proDoodadModule* proDoodadModule::Get()
{
    return g_proDoodadModule;
}

bool proDoodadModule::Ignite(const char* name)
{
    (void)name;
    wdModuleBase::Ignite("");
    // The module ignited last is the published one, and it is published before its grid is built.
    g_proDoodadModule = this;
    BuildGrid();
    return true;
}

bool proDoodadModule::Serialize(qkStreamIO& stream)
{
    (void)stream;
    return false;
}

bool proDoodadModule::SerializeLate(qkStreamIO& stream)
{
    (void)stream;
    // Nothing is read from the stream; the grid is laid again over the terrain as it is at this
    // moment.
    BuildGrid();
    return true;
}

void proDoodadModule::OnMessage(uint32_t id, uint32_t a, uint32_t b)
{
    (void)a;
    (void)b;
    if (id == MSG_REBUILD_GRID)
        BuildGrid();
}

void proDoodadModule::FreeGrid()
{
    // The quads the sector graph deleted have left the grid already; the others go with it (a quad being
    // deleted leaves its father).
    for (uint32_t i = 0; i < m_Grid.GetWidth() * m_Grid.GetHeight(); ++i)
        if (proDoodadQuad* quad = m_Grid[i])
        {
            // The slot is emptied and the quad's link to the module cut before the deletion, so
            // its destructor does not call ForgetQuad and search the whole grid once per quad.
            m_Grid[i] = nullptr;
            quad->ForgetModule();
            // Counted off its square first, so that an emptied square hides again.
            proGetSectorHooks().m_RemoveFromQuadTree(quad);
            qkDELETE(quad);
        }
    m_Grid.Free();
}

void proDoodadModule::ForgetQuad(proDoodadQuad* quad)
{
    // A quad does not know its column or row, so the whole grid is searched.
    for (uint32_t i = 0; i < m_Grid.GetWidth() * m_Grid.GetHeight(); ++i)
        if (m_Grid[i] == quad)
            m_Grid[i] = nullptr;
}

proDoodadTerrain proDoodadModule::CurrentTerrain() const
{
    // Once given, a terrain is used for every later grid, even when a terrain controller exists.
    if (m_TerrainGiven)
        return m_Terrain;
    proDoodadTerrain terrain;
    const tcTerrainController* controller = tcTerrainController::Get();
    // The default terrain has no patches, so BuildGrid ends with an empty grid.
    if (controller == nullptr)
        return terrain;
    const tcMapDimensions& map = controller->GetDimensions();
    terrain.m_Width = map.m_CellsX;
    terrain.m_Height = map.m_CellsY;
    terrain.m_CellSize = map.m_CellSize;
    terrain.m_PatchSize = map.m_PatchSize;
    terrain.m_PatchesX = map.m_PatchesX;
    terrain.m_PatchesY = map.m_PatchesY;
    terrain.m_HeightAt = TerrainHeightAt;
    return terrain;
}

proDoodadModule* proDoodadModule::BuildGrid()
{
    // Deleting the old quads sets their entities' quad pointers to null; BuildGrid does not file
    // them again, UpdateEntity does.
    FreeGrid();
    const proDoodadTerrain terrain = CurrentTerrain();
    // The division drops an odd last patch. With 5 patches of 8 cells of size 2, the map is 80
    // wide and two columns of 32 cover 64; a point at x = 70 is clamped into column 1.
    const uint32_t columns = terrain.m_PatchesX / 2;
    const uint32_t rows = terrain.m_PatchesY / 2;
    const float s = terrain.m_CellSize;
    m_WorldWidth = static_cast<float>(terrain.m_Width) * s;
    m_WorldHeight = static_cast<float>(terrain.m_Height) * s;
    m_CellWidth = m_CellHeight = 2.0f * static_cast<float>(terrain.m_PatchSize) * s;
    m_InvCellWidth = m_InvCellHeight = m_CellWidth > 0.0f ? 1.0f / m_CellWidth : 0.0f;
    // The world and cell sizes are already set here, so they hold even when no grid can be laid.
    if (columns == 0 || rows == 0 || !m_Grid.Resize(columns, rows))
        return this;
    proSectorHooks& sectors = proGetSectorHooks();
    sgNode* root = sectors.m_GetGraphRoot();
    for (uint32_t i = 0; i < rows; ++i)
        for (uint32_t j = 0; j < columns; ++j)
        {
            proDoodadQuad* quad = qkNEW(sgNode::s_MemCategory, proDoodadQuad, this);
            const float x = m_CellWidth * (static_cast<float>(j) + 0.5f);
            const float y = m_CellHeight * (static_cast<float>(i) + 0.5f);
            const float z = terrain.m_HeightAt != nullptr ? terrain.m_HeightAt(x, y) : 0.0f;
            // Half the diagonal of a square is about 0.70711 of its side; the factor is slightly
            // larger, so the sphere reaches the corners at the centre's height.
            quad->SetBounds(x, y, z, m_CellWidth * 0.7072f);
            m_Grid.At(j, i) = quad;
            if (root != nullptr)
            {
                quad->SetFather(root);
                sectors.m_InsertInQuadTree(quad);
            }
        }
    // New quads take their visibility from the flag. ShowAll does not change the flag, so the next
    // rebuild overrides what another caller showed or hid.
    ShowAll(s_ShowDoodads != 0);
    return this;
}

uint32_t proDoodadModule::ColumnOf(float x) const
{
    return ClampedIndex(x, m_InvCellWidth, m_Grid.GetWidth());
}

uint32_t proDoodadModule::RowOf(float y) const
{
    return ClampedIndex(y, m_InvCellHeight, m_Grid.GetHeight());
}

proDoodadQuad* proDoodadModule::GetQuad(uint32_t column, uint32_t row) const
{
    // Indices are not clamped here. On an empty grid QuadAt asks for column 0 and row 0 and gets
    // null through this test.
    if (column >= m_Grid.GetWidth() || row >= m_Grid.GetHeight())
        return nullptr;
    return m_Grid.At(column, row);
}

proDoodadQuad* proDoodadModule::QuadAt(float x, float y) const
{
    return GetQuad(ColumnOf(x), RowOf(y));
}

void proDoodadModule::UpdateEntity(proPlacedEntity* entity, int a, int b)
{
    if (entity == nullptr)
        return;
    const P3f position = entity->GetPlacedPosition();
    proDoodadQuad* quad = QuadAt(position.x, position.y);
    if (quad == nullptr)
        return;
    proDoodadQuad* filed = entity->GetDoodadQuad();
    // An entity that stays in its quad keeps its group; a and b are not looked at again.
    if (filed == quad)
        return;
    // The old quad must let go first: its RemoveEntity sets the entity's quad to null, which would
    // wipe the new quad if AddEntity had run before.
    if (filed != nullptr)
        filed->RemoveEntity(entity);
    quad->AddEntity(entity, a, b);
}

void proDoodadModule::RemoveEntity(proPlacedEntity* entity)
{
    if (entity != nullptr && entity->GetDoodadQuad() != nullptr)
        entity->GetDoodadQuad()->RemoveEntity(entity);
}

void proDoodadModule::CollectQuads(qkVector<proDoodadQuad*>& out, const float corner0[3], const float corner1[3]) const
{
    out.clear();
    if (m_Grid.GetWidth() == 0 || m_Grid.GetHeight() == 0)
        return;
    // corner0 must hold the smaller x and y, since a reversed range collects nothing; the third
    // coordinate is not used. With four columns of width 32, x from 20 to 70 gives columns 0 to 2.
    const uint32_t c0 = ColumnOf(corner0[0]);
    const uint32_t c1 = ColumnOf(corner1[0]);
    const uint32_t r0 = RowOf(corner0[1]);
    const uint32_t r1 = RowOf(corner1[1]);
    for (uint32_t c = c0; c <= c1 && c1 >= c0; ++c)
        for (uint32_t r = r0; r <= r1 && r1 >= r0; ++r)
            if (m_Grid.At(c, r) != nullptr)
                out.push_back(m_Grid.At(c, r));
}

void proDoodadModule::ShowAll(bool shown)
{
    for (uint32_t i = 0; i < m_Grid.GetWidth() * m_Grid.GetHeight(); ++i)
        if (proDoodadQuad* quad = m_Grid[i])
        {
            if (shown)
                quad->Show();
            else
                quad->Hide();
        }
}

void proDoodadModule::RefreshAll()
{
    // A slot is null once the sector graph has deleted its quad.
    for (uint32_t i = 0; i < m_Grid.GetWidth() * m_Grid.GetHeight(); ++i)
        if (m_Grid[i] != nullptr)
            m_Grid[i]->Refresh();
}
