// scaCarpetDraw: the drawer's cells, the carpets' registration in them and the drawer block.
#include "scaCarpetDraw.h"

#include "cLinkTable.h"
#include "cVirtualTable.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkStreamIO.h"
#include "qmMatrix.h"
#include "scaCarpet.h"
#include "scaCarpetDrawCell.h"
#include "scaCarpetHooks.h"
#include "scaCarpetTileBuffers.h"
#include "shdFXCarpet.h"
#include "tcTerrainController.h"

#include <algorithm>
#include <cmath>

namespace {

// std::remove only moves the kept pointers to the front and returns the new end, so the erase is
// what shortens the list. Every occurrence goes, and a list without the carpet stays as it was.
void EraseFrom(qkVector<scaCarpet*>& list, const scaCarpet* carpet)
{
    list.erase(std::remove(list.begin(), list.end(), carpet), list.end());
}

bool Holds(const qkVector<scaCarpet*>& list, const scaCarpet* carpet)
{
    return std::find(list.begin(), list.end(), carpet) != list.end();
}

// The cell column or row of a world coordinate, the nearest border cell outside the map.
int32_t CellOf(float coordinate, float inverseSpan, int32_t count)
{
    // With spans of 64 units and 4 cells, coordinate 200 gives floor(3.125) = 3, -5 gives -1 and
    // so cell 0, and 300 gives 4 and so cell 3.
    const double cell = std::floor(double(coordinate) * double(inverseSpan));
    // Written as a negated comparison so that a coordinate that is not a number also ends in cell
    // 0.
    if (!(cell > 0.0))
        return 0;
    // The limit is tested while the value is still a double, because converting a number too large
    // for int32_t is undefined. The count must be at least 1, which AddCarpet checks before it
    // calls.
    return cell >= double(count - 1) ? count - 1 : int32_t(cell);
}

} // namespace

scaCarpetDraw::~scaCarpetDraw()
{
    ClearCells();
    if (m_Effect != nullptr)
        qkDELETE(m_Effect);
}

// The cells come out empty, whatever was registered before, so the carpets have to be added after
// this call. Running it again replaces the old effect.
bool scaCarpetDraw::Init()
{
    BuildCells();
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr ? files->Find("Carpet_2.fx") : nullptr;
    if (m_Effect != nullptr)
        qkDELETE(m_Effect);
    m_Effect = shdFXCarpet::Create();
    return m_Effect->LoadEffect(path != nullptr ? path->c_str() : nullptr);
}

// Works in two passes, since a cell can only be forced once the visibility of all cells is known.
// It indexes m_Cells by the drawer's size without a check of its own, so the two must agree, as
// Render makes sure first.
void scaCarpetDraw::MarkVisibleCells()
{
    for (int32_t r = 0; r < m_CellsY; ++r)
        for (int32_t c = 0; c < m_CellsX; ++c)
        {
            scaCarpetDrawCell& cell = *m_Cells[size_t(r) * size_t(m_CellsX) + size_t(c)];
            cell.m_Visible = scaGetCarpetHooks().m_IsTerrainPatchVisible(c, r);
            cell.m_Forced = false;
        }
    for (const scaCarpetDrawCell* cell : m_Cells)
    {
        if (!cell->m_Visible)
            continue;
        // Only the overlap lists are followed: the home carpets of a visible cell are drawn by
        // that cell anyway. For a carpet at home in hidden cell 5 that reaches into visible cell
        // 6, cell 6 lists it as overlapping and cell 5 gets forced.
        for (const scaCarpet* carpet : cell->m_Overlap)
            for (uint32_t index : carpet->GetDrawCells())
                if (index < m_Cells.size() && !m_Cells[index]->m_Visible)
                    m_Cells[index]->m_Forced = true;
    }
}

void scaCarpetDraw::Render(qgRenderContext* context)
{
    qkProbaseScope scope("scaCarpetDraw::Render");
    // The product differs from the cell count after a block of a newer version was read, when the
    // cells are gone but the old sizes remain. Nothing is drawn until the cells are built again.
    if (m_Cells.size() != size_t(m_CellsX) * size_t(m_CellsY))
        return;
    MarkVisibleCells();
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsStarted() || m_Effect == nullptr || m_Effect->GetEffect() == nullptr)
        return;
    engine->SetWorldMatrix(qmMatrix(), true);
    if (!m_Effect->Begin(context))
        return;
    m_Effect->SetParameters(context);
    m_Effect->BeginPass(0);
    pfRenderDevice& device = engine->GetDevice();
    // Tiles form the outer loop so that each tile is activated once for all cells, not once again
    // for every cell.
    for (uint32_t tile = 0; tile < scaCARPET_TILE_COUNT; ++tile)
    {
        m_Effect->ActivateTile(tile);
        for (const scaCarpetDrawCell* cell : m_Cells)
        {
            const scaCarpetTileBuffers* buffers = cell->GetTile(tile);
            // A tile needs both streams and its indices to be drawn; if one buffer is absent, this
            // cell is passed over for this tile only.
            if ((!cell->m_Visible && !cell->m_Forced) || buffers == nullptr || buffers->m_VertexCount == 0 ||
                buffers->m_IndexCount == 0 || !buffers->m_Positions || !buffers->m_Values || !buffers->m_Indices)
                continue;
            device.SetStreamSource(0, buffers->m_Positions->GetDeviceBuffer(), 0, buffers->m_Positions->GetStride());
            // Stream 1 holds one 32-bit value per vertex beside the geometry of stream 0, which
            // lets RefreshValues change the values without rebuilding positions or indices.
            device.SetStreamSource(1, buffers->m_Values->GetDeviceBuffer(), 0, buffers->m_Values->GetStride());
            buffers->m_Indices->Activate();
            engine->DrawIndexedPrimitive(0, 0, buffers->m_VertexCount, 0, buffers->m_IndexCount / 3, 4);
        }
    }
    m_Effect->EndPass();
    m_Effect->End();
    // The last tile's texture is not left on stage 0, where a later fixed-function draw would modulate by it.
    device.SetTexture(0, nullptr);
}

void scaCarpetDraw::RebuildDirty()
{
    qkProbaseScope scope("scaCarpetDraw::RebuildDirty");
    // The streams' layouts are the effect's, also while its file did not load.
    if (m_Effect == nullptr)
        m_Effect = shdFXCarpet::Create();
    // Has to come before the loop, as the rebuilds pass the effect's two layouts on to the tile
    // buffers.
    m_Effect->EnsureDeclarations();
    for (scaCarpetDrawCell* cell : m_Cells)
        if (cell->m_Dirty)
            cell->Rebuild(*m_Scratch, m_Effect->GetPositionLayout(), m_Effect->GetValueLayout());
}

// Leaves the dirty flags alone. A cell whose home list changed needs RebuildDirty first, since the
// values are laid out for the vertices of its last rebuild.
void scaCarpetDraw::RefreshValues()
{
    for (scaCarpetDrawCell* cell : m_Cells)
        cell->RefillValues(*m_Scratch);
}

// The carpets' own cell lists are not touched and would still name the old cells. Whoever rebuilds
// under registered carpets clears those lists and adds the carpets again, as LinkSituation does.
void scaCarpetDraw::BuildCells()
{
    ClearCells();
    const tcTerrainController* terrain = tcTerrainController::Get();
    if (terrain == nullptr)
    {
        m_TerrainCellsX = m_TerrainCellsY = m_CellsX = m_CellsY = 0;
        return;
    }
    const tcMapDimensions& dimensions = terrain->GetDimensions();
    m_TerrainCellsX = int32_t(dimensions.m_CellsX);
    m_TerrainCellsY = int32_t(dimensions.m_CellsY);
    // Whole cells only: a terrain 200 cells wide gets 200 / 64 = 3 columns, and a carpet on the
    // last 8 terrain cells finds its home in column 2 through CellOf. A terrain narrower than 64
    // cells gets no drawer cells at all.
    m_CellsX = m_TerrainCellsX / CELL_SPAN;
    m_CellsY = m_TerrainCellsY / CELL_SPAN;
    m_CellSize = dimensions.m_CellSize;
    for (int32_t y = 0; y < m_CellsY; ++y)
        for (int32_t x = 0; x < m_CellsX; ++x)
            m_Cells.push_back(qkNEW(7, scaCarpetDrawCell));
}

void scaCarpetDraw::ClearCells()
{
    for (scaCarpetDrawCell* cell : m_Cells)
        qkDELETE(cell);
    m_Cells.clear();
}

void scaCarpetDraw::AddCarpet(scaCarpet& carpet)
{
    // A filled list means the carpet is still registered, perhaps at another place; taking it out
    // also marks its old home dirty, so that its geometry disappears there.
    if (!carpet.GetDrawCells().empty())
        RemoveCarpet(carpet);
    // Without cells the carpet keeps an empty list, which IsConsistent accepts as long as the
    // drawer has no cells. The return also comes before the division by the span.
    if (m_CellsX <= 0 || m_CellsY <= 0 || m_Cells.size() != size_t(m_CellsX) * size_t(m_CellsY))
        return;
    const float span = float(CELL_SPAN) * m_CellSize;
    const float d = 1.0f / span;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    carpet.GetCentroid(x, y, z);
    const int32_t column = CellOf(x, d, m_CellsX);
    const int32_t row = CellOf(y, d, m_CellsY);
    const uint32_t home = uint32_t(row * m_CellsX + column);
    // Must be the first entry added: RemoveCarpet and IsConsistent take entry 0 as the home and
    // all later ones as overlaps. With 4 columns, row 2 and column 1 give index 9.
    carpet.AddDrawCell(home);
    scaCarpetDrawCell& homeCell = *m_Cells[home];
    homeCell.m_Dirty = true;
    if (!Holds(homeCell.m_Home, &carpet))
        homeCell.m_Home.push_back(&carpet);
    // The bounds are ordered minimum x, minimum y, maximum x, maximum y.
    const float* bounds = carpet.GetBounds();
    for (int32_t r = 0; r < m_CellsY; ++r)
        for (int32_t c = 0; c < m_CellsX; ++c)
        {
            const float minX = span * float(c), minY = span * float(r);
            const float maxX = span * float(c + 1), maxY = span * float(r + 1);
            // The comparisons are strict, so touching counts as overlapping: with a span of 64, a
            // carpet that ends at x = 64 is also listed in column 1.
            if (minX > bounds[2] || minY > bounds[3] || maxX < bounds[0] || maxY < bounds[1])
                continue;
            const uint32_t index = uint32_t(r * m_CellsX + c);
            // The home may pass the bounds test too, but each cell may stand only once in a
            // carpet's list, or IsConsistent rejects it.
            if (index == home)
                continue;
            carpet.AddDrawCell(index);
            if (!Holds(m_Cells[index]->m_Overlap, &carpet))
                m_Cells[index]->m_Overlap.push_back(&carpet);
        }
}

void scaCarpetDraw::RemoveCarpet(scaCarpet& carpet)
{
    // This is a reference to the carpet's own list, which is therefore cleared only after the
    // loop.
    const qkVector<uint32_t>& cells = carpet.GetDrawCells();
    for (size_t i = 0; i < cells.size(); ++i)
    {
        // An index can outlive the cells it was made for when they were built again for a smaller
        // map.
        if (cells[i] >= m_Cells.size())
            continue;
        scaCarpetDrawCell& cell = *m_Cells[cells[i]];
        if (i == 0)
        {
            // Only the home cell holds geometry of the carpet, so the overlapped cells need no
            // rebuild.
            cell.m_Dirty = true;
            EraseFrom(cell.m_Home, &carpet);
        }
        else
            EraseFrom(cell.m_Overlap, &carpet);
    }
    carpet.ClearDrawCells();
}

// Until this has run, the list entries are numbers from the save in pointer form and must not be
// dereferenced.
void scaCarpetDraw::LinkCells(const std::unordered_set<const scaCarpet*>& carpets)
{
    const cLinkTable* links = cLinkTable::Get();
    auto link = [&](qkVector<scaCarpet*>& list) {
        // The list is compacted in place: kept never passes the entry being read, so no unread
        // identifier is overwritten. Without a link table every list ends up empty.
        size_t kept = 0;
        for (scaCarpet* saved : list)
        {
            void* object = links != nullptr
                               ? links->Find(uint32_t(reinterpret_cast<uintptr_t>(saved)), cLinkKind::Carpet)
                               : nullptr;
            scaCarpet* carpet = static_cast<scaCarpet*>(object);
            if (carpet != nullptr && carpets.count(carpet) != 0)
                list[kept++] = carpet;
        }
        list.resize(kept);
    };
    for (scaCarpetDrawCell* cell : m_Cells)
    {
        link(cell->m_Home);
        link(cell->m_Overlap);
    }
}

void scaCarpetDraw::LinkSituation(const qkVector<scaCarpet*>& carpets)
{
    const std::unordered_set<const scaCarpet*> live(carpets.begin(), carpets.end());
    LinkCells(live);
    const tcTerrainController* terrain = tcTerrainController::Get();
    // The cells follow the terrain in both directions: a drawer built for another size (or another cell
    // size) would index its cells by the wrong rows.
    const bool sizeChanged =
        terrain != nullptr &&
        (int32_t(terrain->GetDimensions().m_CellsX) != m_TerrainCellsX ||
         int32_t(terrain->GetDimensions().m_CellsY) != m_TerrainCellsY || m_CellsX != m_TerrainCellsX / CELL_SPAN ||
         m_CellsY != m_TerrainCellsY / CELL_SPAN || terrain->GetDimensions().m_CellSize != m_CellSize);
    // A match keeps the saved registration. The cells read are already dirty, so RebuildDirty
    // still builds their geometry.
    if (!sizeChanged && IsConsistent(carpets))
        return;
    // The cells do not fit the map or the carpets: they are built again and every carpet registered afresh,
    // so that no carpet is lost to the drawer and no cell holds what its carpet does not know of.
    for (scaCarpet* carpet : carpets)
        carpet->ClearDrawCells();
    // By now every carpet's list is empty; otherwise AddCarpet would first remove the carpet
    // through old indices, which mean other places in the new cells.
    BuildCells();
    for (scaCarpet* carpet : carpets)
        AddCarpet(*carpet);
}

// Checks each carpet's entries against the cells, then compares totals to find cell entries no
// carpet knows of. Two carpets with 3 and 2 cells give 5 entries; a sixth pointer left in some
// cell makes the totals differ.
bool scaCarpetDraw::IsConsistent(const qkVector<scaCarpet*>& carpets) const
{
    if (m_CellsX < 0 || m_CellsY < 0 || m_Cells.size() != size_t(m_CellsX) * size_t(m_CellsY))
        return false;
    size_t entries = 0;
    for (const scaCarpet* carpet : carpets)
    {
        const qkVector<uint32_t>& cells = carpet->GetDrawCells();
        if (cells.empty() && !m_Cells.empty())
            return false;
        for (size_t i = 0; i < cells.size(); ++i)
        {
            if (cells[i] >= m_Cells.size() || std::count(cells.begin(), cells.end(), cells[i]) != 1)
                return false;
            const scaCarpetDrawCell& cell = *m_Cells[cells[i]];
            const qkVector<scaCarpet*>& list = i == 0 ? cell.m_Home : cell.m_Overlap;
            if (std::count(list.begin(), list.end(), carpet) != 1)
                return false;
        }
        entries += cells.size();
    }
    // Every entry of a cell is then accounted for by a carpet's list when the totals agree.
    size_t listed = 0;
    for (const scaCarpetDrawCell* cell : m_Cells)
        listed += cell->m_Home.size() + cell->m_Overlap.size();
    return listed == entries;
}

bool scaCarpetDraw::Serialize(qkStreamIO& stream)
{
    const int32_t mode = stream.GetMode();
    const bool reading = mode == qkSTREAM_MODE_READ;
    uint32_t version = VERSION;
    if (stream.Serialize32(&version) != 1)
        return false;
    if (reading || mode == qkSTREAM_MODE_3)
        ClearCells();
    // The cells are already cleared while the sizes keep their old values, so unless those sizes
    // were zero IsConsistent fails and LinkSituation builds the drawer anew.
    if (version > VERSION)
        return true;
    uint32_t count = uint32_t(m_Cells.size());
    if (stream.Serialize32(&count) != 1)
        return false;
    if (reading)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            scaCarpetDrawCell* cell = qkNEW(7, scaCarpetDrawCell);
            // Stored before it is read, so that the drawer owns the cell and ClearCells frees it
            // even when the read fails.
            m_Cells.push_back(cell);
            if (!cell->Serialize(stream))
                return false;
        }
    }
    else
        for (scaCarpetDrawCell* cell : m_Cells)
            if (!cell->Serialize(stream))
                return false;
    int32_t sizes[4] = {m_TerrainCellsX, m_TerrainCellsY, m_CellsX, m_CellsY};
    if (stream.Serialize(sizes, 4, 4) != 4)
        return false;
    // The sizes are taken over only after all four were read. The cell size is not in the block
    // and comes from the current terrain.
    if (reading)
    {
        m_TerrainCellsX = sizes[0];
        m_TerrainCellsY = sizes[1];
        m_CellsX = sizes[2];
        m_CellsY = sizes[3];
        if (const tcTerrainController* terrain = tcTerrainController::Get())
            m_CellSize = terrain->GetDimensions().m_CellSize;
    }
    return true;
}
