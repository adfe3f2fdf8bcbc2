// srdRoadDraw: the road renderer's grid: building it, filing roads in it, saving and linking it.
#include "srdRoadDraw.h"

#include "cVirtualTable.h"
#include "coDebugMenu.h"
#include "entOrientedRect.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "shdFXRoad.h"
#include "srdMeshSegment.h"
#include "srdRoadDynDraw.h"
#include "srdRoadGround.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadParameters.h"

#include <algorithm>
#include <cmath>

namespace {

// Lays a grid of draw cells over the terrain and files each road segment and point in it by cell
// index. The filing is two-sided: the object keeps its cell indices and the cell lists the object,
// so the Update and Remove methods change both together. Cells lie row by row, and an index is
// column + columns * row. After a read, the cell lists hold saved identifiers and not pointers, so
// Link has to run before the lists are used.
constexpr uint32_t s_DefaultTerrainCells = 192;
constexpr float s_DefaultTerrainCellSize = 800.0f;

// Rounds up, so that a partly covered strip at the border still gets a cell: 192 gives 3, 200
// gives 4, 0 gives 0.
int32_t CellCount(uint32_t terrainCells)
{
    const uint32_t per = srdRoadDraw::TERRAIN_CELLS_PER_DRAW_CELL;
    return static_cast<int32_t>(terrainCells / per + (terrainCells % per != 0 ? 1 : 0));
}

// The smallest cell block on a stream: header word, start tag, three empty lists, end tag.
constexpr uint32_t s_MinCellBlock = 4 + 2 + 3 * 4 + 2;

} // namespace

srdRoadDraw::srdRoadDraw() = default;

srdRoadDraw::~srdRoadDraw()
{
    Shutdown();
}

void srdRoadDraw::Init()
{
    ResetGrid();
    LoadEffect();
    // Lets Init run again without leaking the previous overlay.
    delete m_pOverlay;
    m_pOverlay = new srdRoadDynDraw;
    m_pOverlay->Init();
    // Nothing is added when the category does not exist.
    if (coDebugMenu* menu = coDebugMenu::Get())
        menu->AddCommand("Reload Shaders", "_Road reload shader", &srdRoadDraw::ReloadShader);
}

void srdRoadDraw::ReloadShader()
{
    if (srdRoadManager* roads = srdRoadManager::Get())
        if (srdRoadDraw* draw = roads->GetRoadDraw())
            draw->LoadEffect();
}

bool srdRoadDraw::LoadEffect()
{
    if (m_pEffect != nullptr)
        qkDELETE(m_pEffect);
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr ? files->Find("Road_2.fx") : nullptr;
    // The new effect stays in place even when LoadRoad fails, so a false result does not mean that
    // GetEffect returns null.
    m_pEffect = shdFXRoad::Create();
    return m_pEffect->LoadRoad(path != nullptr ? path->c_str() : "Road_2.fx");
}

void srdRoadDraw::ResetGrid()
{
    ClearCells();
    const srdRoadGround* ground = srdRoadGround::Get();
    // A negative sample count is held at 0 before the cast, which would otherwise turn it into a
    // huge unsigned number.
    m_nTerrainCellsX =
        ground != nullptr ? static_cast<uint32_t>(std::max(ground->GetSamplesX(), 0)) : s_DefaultTerrainCells;
    m_nTerrainCellsY =
        ground != nullptr ? static_cast<uint32_t>(std::max(ground->GetSamplesY(), 0)) : s_DefaultTerrainCells;
    m_fTerrainCellSize = ground != nullptr ? ground->GetCellSize() : s_DefaultTerrainCellSize;
    m_nColumns = CellCount(m_nTerrainCellsX);
    m_nRows = CellCount(m_nTerrainCellsY);
    m_Cells.reserve(static_cast<size_t>(m_nColumns) * static_cast<size_t>(m_nRows));
    // Rows outside, columns inside: this order makes a cell's place in the list equal the index
    // CellIndexAt computes.
    for (int32_t row = 0; row < m_nRows; ++row)
        for (int32_t column = 0; column < m_nColumns; ++column)
            m_Cells.push_back(new srdRoadDrawCell);
}

// The column and row counts stay as they were, so CellIndexAt still returns an index for an
// emptied grid. UpdateSegment and UpdatePoint therefore test the list itself before they use one.
void srdRoadDraw::ClearCells()
{
    for (srdRoadDrawCell* cell : m_Cells)
        delete cell;
    m_Cells.clear();
}

void srdRoadDraw::Shutdown()
{
    ClearCells();
    delete m_pOverlay;
    m_pOverlay = nullptr;
    if (m_pEffect != nullptr)
        qkDELETE(m_pEffect);
    // Nulled because the destructor calls Shutdown again, which must not delete the effect twice.
    m_pEffect = nullptr;
}

float srdRoadDraw::GetCellSize() const
{
    return m_fTerrainCellSize * static_cast<float>(TERRAIN_CELLS_PER_DRAW_CELL);
}

// Null for an index outside the grid, including the -1 of a point that is not filed.
srdRoadDrawCell* srdRoadDraw::GetCell(int32_t index) const
{
    return index >= 0 && index < GetCellCount() ? m_Cells[static_cast<size_t>(index)] : nullptr;
}

// With 800-unit terrain cells a draw cell is 51200 units wide. In a grid of 3 columns, (60000,
// 120000) gives quotients of about 1.17 and 2.34, so column 1, row 2 and index 1 + 3 * 2 = 7.
int32_t srdRoadDraw::CellIndexAt(float x, float y) const
{
    const float s = GetCellSize();
    // Truncation of a quotient beyond the integer range (or NaN) is held at the grid's border first.
    auto index = [s](float v, int32_t count) {
        const float q = v / s;
        // Written as a negation so that NaN, which fails every ordered comparison, also ends in
        // cell 0.
        if (!(q > 0.0f))
            return 0;
        if (q >= static_cast<float>(count))
            return std::max(count - 1, 0);
        return std::clamp(static_cast<int32_t>(q), 0, std::max(count - 1, 0));
    };
    return index(x, m_nColumns) + m_nColumns * index(y, m_nRows);
}

void srdRoadDraw::UpdateSegment(srdMeshSegment* segment)
{
    if (segment == nullptr || segment->GetStart() == nullptr || segment->GetEnd() == nullptr || m_Cells.empty())
        return;
    // A segment that moved is first taken out of its old cells, else they would go on listing it.
    if (!segment->m_DrawCells.empty())
        RemoveSegment(segment);
    const P3f& a = segment->GetStart()->GetPosition();
    const P3f& b = segment->GetEnd()->GetPosition();
    const int32_t primary = CellIndexAt((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
    // The primary cell must be entry 0: RemoveSegment and Link tell primary from overlap by the
    // position in this list alone.
    segment->m_DrawCells.push_back(primary);
    m_Cells[static_cast<size_t>(primary)]->AddPrimarySegment(segment);

    entOrientedRect footprint;
    footprint.SetAlongChord(P2f(a.x, a.y), P2f(b.x, b.y), srdRoadParameters::GetActive().m_OuterHalfWidth);
    const float* bounds = segment->GetBounds();
    const float s = GetCellSize();
    for (int32_t j = 0; j < m_nRows; ++j)
        for (int32_t i = 0; i < m_nColumns; ++i)
        {
            const int32_t index = i + m_nColumns * j;
            const float x0 = static_cast<float>(i) * s;
            const float y0 = static_cast<float>(j) * s;
            const float x1 = static_cast<float>(i + 1) * s;
            const float y1 = static_cast<float>(j + 1) * s;
            // A cheap box test before the exact one. The primary cell is skipped so that the
            // segment is not listed there a second time as an overlap.
            if (index == primary || x0 > bounds[2] || y0 > bounds[3] || x1 < bounds[0] || y1 < bounds[1])
                continue;
            entOrientedRect square;
            square.SetCentred(P2f((x0 + x1) * 0.5f, (y0 + y1) * 0.5f), s, s);
            // The box of a long diagonal segment also covers cells that its narrow strip never
            // enters; this test drops them.
            if (!square.Overlaps(footprint))
                continue;
            segment->m_DrawCells.push_back(index);
            m_Cells[static_cast<size_t>(index)]->AddOverlapSegment(segment);
        }
}

void srdRoadDraw::RemoveSegment(srdMeshSegment* segment)
{
    if (segment == nullptr)
        return;
    for (size_t k = 0; k < segment->m_DrawCells.size(); ++k)
    {
        srdRoadDrawCell* cell = GetCell(segment->m_DrawCells[k]);
        if (cell == nullptr)
            continue;
        // Entry 0 is the primary cell, which is also marked for a rebuild; the overlap cells are
        // not.
        if (k == 0)
            cell->RemovePrimarySegment(segment);
        else
            cell->RemoveOverlapSegment(segment);
    }
    segment->m_DrawCells.clear();
}

void srdRoadDraw::UpdatePoint(srdRoadMeshPoint* point)
{
    if (point == nullptr || m_Cells.empty())
        return;
    // -1 means not filed. A filed point leaves its old cell first, so that it is not listed in
    // two.
    if (point->m_nDrawCell != -1)
        RemovePoint(point);
    const P3f& p = point->GetPosition();
    point->m_nDrawCell = CellIndexAt(p.x, p.y);
    m_Cells[static_cast<size_t>(point->m_nDrawCell)]->AddPoint(point);
}

void srdRoadDraw::RemovePoint(srdRoadMeshPoint* point)
{
    if (point == nullptr)
        return;
    if (srdRoadDrawCell* cell = GetCell(point->m_nDrawCell))
        cell->RemovePoint(point);
    point->m_nDrawCell = -1;
}

void srdRoadDraw::Link(const qkVector<srdRoadMeshPoint*>& points, const qkVector<srdMeshSegment*>& segments)
{
    // This comes first because the searches below compare live pointers, while the lists still
    // hold identifiers until their cell is linked.
    for (srdRoadDrawCell* cell : m_Cells)
        cell->Link();
    // A saved cell index that names no cell of this grid, or a cell that does not hold the object, is
    // dropped, and the object is filed again from its position.
    for (srdRoadMeshPoint* point : points)
    {
        const srdRoadDrawCell* cell = GetCell(point->m_nDrawCell);
        if (cell != nullptr && std::find(cell->m_Points.begin(), cell->m_Points.end(), point) != cell->m_Points.end())
            continue;
        // With -1 set, UpdatePoint files the point directly and does not first remove it from a
        // cell that does not hold it.
        point->m_nDrawCell = -1;
        UpdatePoint(point);
    }
    for (srdMeshSegment* segment : segments)
    {
        // A segment counts as filed only if it has cells and each of them lists it in the right
        // role; one mismatch refiles the whole segment.
        bool filed = !segment->m_DrawCells.empty();
        for (size_t k = 0; filed && k < segment->m_DrawCells.size(); ++k)
        {
            const srdRoadDrawCell* cell = GetCell(segment->m_DrawCells[k]);
            const qkVector<srdMeshSegment*>* list =
                cell == nullptr ? nullptr : (k == 0 ? &cell->m_PrimarySegments : &cell->m_OverlapSegments);
            filed = list != nullptr && std::find(list->begin(), list->end(), segment) != list->end();
        }
        if (filed)
            continue;
        // The cells that still list it let it go before it is filed afresh.
        for (srdRoadDrawCell* cell : m_Cells)
        {
            // This marks a cell dirty whether or not it held the segment, so refiling one segment
            // marks the whole grid for a rebuild.
            cell->RemovePrimarySegment(segment);
            cell->RemoveOverlapSegment(segment);
        }
        // Emptied so that UpdateSegment does not remove the segment once more.
        segment->m_DrawCells.clear();
        UpdateSegment(segment);
    }
}

// The block holds the cell count, the cells, the terrain size in cells, then columns and rows. The
// grid's shape is therefore known only after the cells were read, and is checked against their
// number at the end.
bool srdRoadDraw::Serialize(qkStreamIO& stream, uint32_t dataVersion)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    if (reading)
        ClearCells();
    qkSerializeTag tag(stream, VERSION);
    const uint32_t version = tag.GetVersion();
    bool ok = true;
    if (version <= 1)
    {
        int32_t count = static_cast<int32_t>(m_Cells.size());
        ok = stream.Serialize(&count, 4, 1) == 1;
        if (ok && reading)
        {
            // Every cell block takes some bytes: a count beyond what is left is damage, not a grid.
            ok = count >= 0 && static_cast<uint32_t>(count) <= stream.GetRemaining() / s_MinCellBlock;
            // Allocation waits for the check above. A cell block takes at least 20 bytes, so with
            // 100 bytes left a count of 6 is refused.
            if (ok)
            {
                m_Cells.reserve(static_cast<size_t>(count));
                for (int32_t i = 0; i < count; ++i)
                    m_Cells.push_back(new srdRoadDrawCell);
            }
        }
        for (size_t i = 0; ok && i < m_Cells.size(); ++i)
            ok = m_Cells[i]->Serialize(stream, dataVersion);
        ok = ok && stream.Serialize(&m_nTerrainCellsX, 4, 1) == 1 && stream.Serialize(&m_nTerrainCellsY, 4, 1) == 1;
        ok = ok && stream.Serialize(&m_nColumns, 4, 1) == 1 && stream.Serialize(&m_nRows, 4, 1) == 1;
        if (ok && reading && !(version == 0 && m_Cells.empty()))
        {
            // Multiplied in 64 bits, since two damaged 32-bit values could overflow.
            const int64_t expected = static_cast<int64_t>(m_nColumns) * static_cast<int64_t>(m_nRows);
            // The signs are tested separately because -3 * -3 would match a grid of 9 cells.
            ok = m_nColumns >= 0 && m_nRows >= 0 && expected == static_cast<int64_t>(m_Cells.size());
        }
    }
    if (version == 0 && m_Cells.empty())
        ResetGrid();
    // The tag check stands first so that it runs even when ok is already false.
    ok = tag.CheckSectionTag() && ok && !stream.HasDataError();
    if (!ok && reading)
    {
        stream.SetDataError();
        qkREPORT(qkERR_CORRUPT_DATA, "srdRoadDraw: the road grid block is damaged; the grid is built afresh");
        // Also deletes the cells read so far. The new cells are empty, so Link files every point
        // and segment again from its position.
        ResetGrid();
        return false;
    }
    // The cell size is not part of the block, so it is taken from the terrain again.
    if (reading)
        m_fTerrainCellSize =
            srdRoadGround::Get() != nullptr ? srdRoadGround::Get()->GetCellSize() : s_DefaultTerrainCellSize;
    return ok;
}
