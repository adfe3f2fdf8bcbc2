// entForestModule: the grid of forest cells, its save block, and the tree queries of placement and brushes.
#include "entForestModule.h"

#include "TreeRemovalEntry.h"
#include "cLinkTable.h"
#include "coDebugMenu.h"
#include "entClassRegister.h"
#include "entForest.h"
#include "entForestSelection.h"
#include "entManager.h"
#include "entPosingHooks.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "srdRoadGround.h"

#include <algorithm>
#include <cmath>

namespace {

// The first module constructed takes this place and a later one does not replace it; only the
// holder's destructor empties it.
entForestModule* g_entForestModule = nullptr;

// The terrain's defaults while no terrain is published: 192 × 192 samples 800 apart.
constexpr int32_t s_DefaultTerrainSamples = 192;
constexpr float s_DefaultTerrainCellSize = 800.0f;
// The largest cell size in terrain cells a block may give.
constexpr int32_t s_MaxCellSizeInCells = 4096;

// A plain function carries no module pointer, so the module is looked up on each call and the
// command does nothing once it is gone.
void DestroyCollidingTreesCommand()
{
    if (entForestModule* module = entForestModule::Get())
        module->DestroyCollidingTrees();
}

// Callers must keep hi at or above lo. Clamp(0, 0, -1) gives -1, which is no cell, so the grid
// lookups return early when there are no columns or rows.
int32_t Clamp(int32_t value, int32_t lo, int32_t hi)
{
    return value < lo ? lo : (value > hi ? hi : value);
}

// The index of a coordinate at a resolution, truncated and held within the range of an index.
int32_t IndexOf(float coordinate, float size)
{
    const float q = coordinate / size;
    // Written as a negated comparison so that a NaN, for instance from 0 / 0, also ends here.
    // Converting a NaN or an oversized float to an integer is undefined, and both limits keep
    // clear of that.
    if (!(q > -1.0e9f))
        return -1000000000;
    if (q > 1.0e9f)
        return 1000000000;
    // Truncation goes towards zero, so a quotient of -0.5 gives index 0; callers clamp the result
    // in any case.
    return static_cast<int32_t>(q);
}

} // namespace

entForestModule::entForestModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    if (g_entForestModule == nullptr)
        g_entForestModule = this;
}

namespace {

// The ground under a footprint was levelled: the trees of those samples follow it, or drown.
void SnapTreesOfRegion(int32_t minColumn, int32_t minRow, int32_t maxColumn, int32_t maxRow)
{
    if (entForestModule* forests = entForestModule::Get())
        forests->SnapTreesInRect(minColumn, minRow, maxColumn, maxRow);
}

} // namespace

entForestModule::~entForestModule()
{
    // The hook is withdrawn while this module is still the published one, so another module's end
    // leaves it alone. Clearing the grid deletes no forest, as the cells are mere pointers.
    if (g_entForestModule == this)
        entGetPosingHooks().m_ForestRegionChanged = nullptr;
    m_Grid.clear();
    if (g_entForestModule == this)
        g_entForestModule = nullptr;
}

entForestModule* entForestModule::Get()
{
    return g_entForestModule;
}

bool entForestModule::Ignite(const char* name)
{
    // The base result is kept and returned at the end; the grid, the hook and the menu entries are
    // set up even when it is false.
    const bool ok = wdModuleBase::Ignite(name);
    // The grid stands from the start, over the terrain known now; the world's reset sizes it again.
    Reset();
    entGetPosingHooks().m_ForestRegionChanged = SnapTreesOfRegion;
    if (coDebugMenu* menu = coDebugMenu::Get())
    {
        menu->AddCategory("Speedtree Objects");
        menu->AddCommand("Speedtree Objects", "Destroy", DestroyCollidingTreesCommand);
    }
    return ok;
}

void entForestModule::GetTerrainGrid(int32_t& columns, int32_t& rows, float& cellSize) const
{
    const srdRoadGround* ground = srdRoadGround::Get();
    columns = ground != nullptr ? ground->GetSamplesX() : s_DefaultTerrainSamples;
    rows = ground != nullptr ? ground->GetSamplesY() : s_DefaultTerrainSamples;
    cellSize = ground != nullptr ? ground->GetCellSize() : s_DefaultTerrainCellSize;
    // A negative count would turn into a huge size when ClearGrid converts it to size_t.
    columns = std::max(columns, 0);
    rows = std::max(rows, 0);
}

// The division drops a remainder: with 16 terrain cells per forest cell, 192 samples give 12
// columns and so do 200. Points in the leftover strip are clamped into the last column by the
// lookups. m_CellSizeInCells must be at least 1. The old cells are forgotten, not deleted.
void entForestModule::Reset()
{
    int32_t columns = 0, rows = 0;
    float cellSize = 0.0f;
    GetTerrainGrid(columns, rows, cellSize);
    m_CellWorldSize = static_cast<float>(m_CellSizeInCells) * cellSize;
    m_Columns = columns / m_CellSizeInCells;
    m_Rows = rows / m_CellSizeInCells;
    ClearGrid();
}

void entForestModule::ClearGrid()
{
    // Each factor is widened before the product, so a large grid does not overflow 32 bits.
    m_Grid.assign(static_cast<size_t>(m_Columns) * static_cast<size_t>(m_Rows), nullptr);
    // References still waiting to be linked belong to the old grid by index and would land in the
    // wrong cells of a new one.
    m_Saved.clear();
}

// The block is a section tag, four values describing the grid, then one reference per cell, row by
// row. Reading stores only references; m_bLinkSituation turns them into forests later.
bool entForestModule::Serialize(qkStreamIO& stream)
{
    qkPROBASE_SCOPE("ForestModule_load");
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, VERSION);
    // Local copies serve both directions, so a failed read leaves the members as they were for the
    // Reset below.
    int32_t cellSizeInCells = m_CellSizeInCells;
    float cellWorldSize = m_CellWorldSize;
    int32_t columns = m_Columns, rows = m_Rows;
    bool ok = stream.Serialize(&cellSizeInCells, 4, 1) == 1 && stream.Serialize(&cellWorldSize, 4, 1) == 1 &&
              stream.Serialize(&columns, 4, 1) == 1 && stream.Serialize(&rows, 4, 1) == 1;
    if (!reading)
    {
        for (size_t i = 0; ok && i < m_Grid.size(); ++i)
        {
            // The reference is a copy, so the link table does not work on the grid's own pointer.
            void* reference = m_Grid[i];
            if (cLinkTable* table = cLinkTable::Get(); table != nullptr && reference != nullptr)
                ok = table->SerializeReference(stream, reference);
            else
            {
                // An empty cell still takes a word, because a cell is known only by its place in
                // the sequence.
                uint32_t zero = 0;
                ok = stream.Serialize32(&zero) == 1;
            }
        }
        // The tag check stands first so that it runs even after a failed write; the same order is
        // used when reading.
        return tag.CheckSectionTag() && ok;
    }
    // Reading: the grid must be the one the terrain gives for the saved cell size, and its cells must fit in
    // what the block still holds; otherwise nothing of the block is taken.
    int32_t terrainColumns = 0, terrainRows = 0;
    float terrainCellSize = 0.0f;
    GetTerrainGrid(terrainColumns, terrainRows, terrainCellSize);
    // The range test comes first because the divisions after it need a size of at least 1. For 192
    // samples 800 apart and a size of 16, the block must say 12 × 12 cells and 12800. The exact
    // float comparison holds because Reset forms the same product.
    if (ok && (cellSizeInCells < 1 || cellSizeInCells > s_MaxCellSizeInCells ||
               columns != terrainColumns / cellSizeInCells || rows != terrainRows / cellSizeInCells ||
               cellWorldSize != static_cast<float>(cellSizeInCells) * terrainCellSize))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "entForestModule: a grid of %d x %d cells of %d does not fit the terrain", columns,
                 rows, cellSizeInCells);
        ok = false;
    }
    // The test above has tied both counts to the terrain's, which are not negative, so the casts
    // are sound and the product fits in 64 bits.
    const uint64_t cells = ok ? static_cast<uint64_t>(columns) * static_cast<uint64_t>(rows) : 0;
    // Checked before the resize, so a short block cannot ask for a large allocation. A 12 × 12
    // grid needs 144 × 4 = 576 bytes.
    if (ok && cells > stream.GetRemaining() / 4)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "entForestModule: %llu cells run past the block",
                 static_cast<unsigned long long>(cells));
        ok = false;
    }
    qkVector<void*> saved;
    if (ok)
    {
        saved.resize(static_cast<size_t>(cells), nullptr);
        for (size_t i = 0; ok && i < saved.size(); ++i)
        {
            if (cLinkTable* table = cLinkTable::Get())
                ok = table->SerializeReference(stream, saved[i]);
            else
            {
                // Without a link table the word is still read, so that the tag check finds the
                // stream in the right place.
                uint32_t ignored = 0;
                ok = stream.Serialize32(&ignored) == 1;
            }
        }
    }
    ok = tag.CheckSectionTag() && ok;
    if (!ok)
    {
        // The stream is marked bad for its other readers, and the grid is rebuilt empty from the
        // terrain with the cell size held before the load.
        stream.SetDataError();
        Reset();
        return false;
    }
    m_CellSizeInCells = cellSizeInCells;
    m_CellWorldSize = cellWorldSize;
    m_Columns = columns;
    m_Rows = rows;
    // The cells stay empty until the references are linked. Queries find no trees before then, and
    // GetForestAt would create a new forest in a cell that has a saved one, so m_bLinkSituation
    // must run first.
    m_Grid.assign(saved.size(), nullptr);
    m_Saved.swap(saved);
    return true;
}

bool entForestModule::SerializeLate(qkStreamIO& stream)
{
    (void)stream;
    return true;
}

// Uses the same cell index for m_Saved and m_Grid, which Serialize made equally long. The
// references are cleared at the end, so a second call changes nothing.
bool entForestModule::m_bLinkSituation()
{
    const entManager* manager = entManager::Get();
    cLinkTable* table = cLinkTable::Get();
    for (size_t i = 0; i < m_Saved.size() && i < m_Grid.size(); ++i)
    {
        void* reference = m_Saved[i];
        if (reference == nullptr)
            continue;
        if (table != nullptr)
            table->LinkReference(reference, cLinkKind::Entity);
        else
            reference = nullptr;
        // Only a forest of the entity manager may stand in a cell; anything else leaves it empty.
        if (reference == nullptr || manager == nullptr)
            continue;
        // The linked address is only compared, not followed, until it matches a listed entity; the
        // class test then makes the cast to entForest valid.
        for (entBase* forest : manager->GetList(entLIST_FORESTS))
            if (static_cast<void*>(forest) == reference && forest->GetClassID() == entCLASS_FOREST)
            {
                m_Grid[i] = static_cast<entForest*>(forest);
                break;
            }
    }
    m_Saved.clear();
    return true;
}

// Forests are made on demand, so this may add an entity. Points outside go to the nearest border
// cell: with 12 columns of 12800, x = -300 gives column 0 and x = 200000 gives 15, held to 11.
// Null comes back when the grid has no cells.
entForest* entForestModule::GetForestAt(const P2f& point)
{
    if (m_Columns <= 0 || m_Rows <= 0)
        return nullptr;
    const int32_t column = Clamp(IndexOf(point.x, m_CellWorldSize), 0, m_Columns - 1);
    const int32_t row = Clamp(IndexOf(point.y, m_CellWorldSize), 0, m_Rows - 1);
    entForest* forest = GetCell(column, row);
    return forest != nullptr ? forest : CreateForest(column, row);
}

// The cell is overwritten without a look at what it holds, so the caller must have found it empty,
// as GetForestAt does.
entForest* entForestModule::CreateForest(int32_t column, int32_t row)
{
    if (column < 0 || row < 0 || column >= m_Columns || row >= m_Rows)
        return nullptr;
    entBase* entity = nullptr;
    if (entClassRegister* classes = entClassRegister::Get())
        if (entBase* exemplar = classes->FindByClassID(entCLASS_FOREST))
            entity = exemplar->CreateInstance();
    if (entity == nullptr)
        entity = qkNEW(qkMEM_CAT_DEFAULT, entForest);
    // The cast is unchecked: whatever is registered under entCLASS_FOREST must create an
    // entForest.
    entForest* forest = static_cast<entForest*>(entity);
    if (entManager* manager = entManager::Get())
        manager->AddEntity(forest);
    forest->CreateGraphicNode();
    forest->SetInWorld(false);
    // The queries compare local tree positions directly with world coordinates, so the forest's
    // matrix must not displace its parts.
    forest->SetMatrix(qmMatrix(true));
    const float w = m_CellWorldSize;
    // For column 2, row 1 and a size of 12800 the box runs from 25600 to 38400 in x and from 12800
    // to 25600 in y, with height 0 at both ends.
    const float box[6] = {static_cast<float>(column) * w,     static_cast<float>(row) * w,     0.0f,
                          static_cast<float>(column + 1) * w, static_cast<float>(row + 1) * w, 0.0f};
    forest->SetBoundingBox(box);
    // Cells lie row after row; GetCell and the saved order depend on this layout.
    m_Grid[static_cast<size_t>(column + row * m_Columns)] = forest;
    return forest;
}

// The corners may come in either order. Found forests are appended to what out already holds, and
// empty cells are skipped without creating a forest. A rectangle outside the grid still yields the
// border cells nearest to it.
void entForestModule::CollectForests(float x0, float y0, float x1, float y1, qkVector<entForest*>& out) const
{
    if (m_Columns <= 0 || m_Rows <= 0)
        return;
    const int32_t c0 = Clamp(IndexOf(std::min(x0, x1), m_CellWorldSize), 0, m_Columns - 1);
    const int32_t c1 = Clamp(IndexOf(std::max(x0, x1), m_CellWorldSize), 0, m_Columns - 1);
    const int32_t r0 = Clamp(IndexOf(std::min(y0, y1), m_CellWorldSize), 0, m_Rows - 1);
    const int32_t r1 = Clamp(IndexOf(std::max(y0, y1), m_CellWorldSize), 0, m_Rows - 1);
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c)
            if (entForest* forest = GetCell(c, r))
                out.push_back(forest);
}

// Points are first widened to whole terrain cells and then mapped to forest cells, both ends
// included. No points or no grid returns the range as constructed.
entForestCellRange entForestModule::GetCellRange(const P2f* points, uint32_t count) const
{
    entForestCellRange range;
    if (points == nullptr || count == 0 || m_Columns <= 0 || m_Rows <= 0)
        return range;
    int32_t terrainColumns = 0, terrainRows = 0;
    float cellSize = 0.0f;
    GetTerrainGrid(terrainColumns, terrainRows, cellSize);
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (uint32_t i = 1; i < count; ++i)
    {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    const int32_t tc0 = Clamp(IndexOf(minX, cellSize), 0, terrainColumns);
    const int32_t tr0 = Clamp(IndexOf(minY, cellSize), 0, terrainRows);
    // One terrain cell is added at the upper end. With 16 terrain cells of 800 per forest cell, a
    // maximum x of 12100 gives 15 + 1 = 16, and 16 × 800 / 12800 = 1, so the neighbouring forest
    // is searched too. The extra cell costs time but marks nothing, since the forests test each
    // tree exactly.
    const int32_t tc1 = Clamp(IndexOf(maxX, cellSize) + 1, 0, terrainColumns);
    const int32_t tr1 = Clamp(IndexOf(maxY, cellSize) + 1, 0, terrainRows);
    auto toForest = [&](int32_t index, int32_t count2) {
        return Clamp(IndexOf(static_cast<float>(index) * cellSize, m_CellWorldSize), 0, count2 - 1);
    };
    range.m_MinColumn = toForest(tc0, m_Columns);
    range.m_MinRow = toForest(tr0, m_Rows);
    range.m_MaxColumn = toForest(tc1, m_Columns);
    range.m_MaxRow = toForest(tr1, m_Rows);
    return range;
}

const qkVector<entForest*>& entForestModule::ForestsIn(const entForestCellRange& range)
{
    // The result lives in one shared member and the next call overwrites it. A loop over the
    // returned reference must not reach ForestsIn again; a caller that needs the list longer takes
    // a copy.
    m_Scratch.clear();
    for (int32_t r = range.m_MinRow; r <= range.m_MaxRow; ++r)
        for (int32_t c = range.m_MinColumn; c <= range.m_MaxColumn; ++c)
            if (entForest* forest = GetCell(c, r))
                m_Scratch.push_back(forest);
    return m_Scratch;
}

// The arguments are terrain sample indices, in either order. Every tree of each forest touched is
// snapped, not just those in the rectangle. With 16 samples of 800 per cell, sample 17 lies at
// 13600 and falls in forest column 1.
void entForestModule::SnapTreesInRect(int32_t minColumn, int32_t minRow, int32_t maxColumn, int32_t maxRow)
{
    if (m_Columns <= 0 || m_Rows <= 0)
        return;
    int32_t terrainColumns = 0, terrainRows = 0;
    float cellSize = 0.0f;
    GetTerrainGrid(terrainColumns, terrainRows, cellSize);
    auto toForest = [&](int32_t index, int32_t count) {
        return Clamp(IndexOf(static_cast<float>(index) * cellSize, m_CellWorldSize), 0, count - 1);
    };
    entForestCellRange range;
    range.m_MinColumn = toForest(std::min(minColumn, maxColumn), m_Columns);
    range.m_MaxColumn = toForest(std::max(minColumn, maxColumn), m_Columns);
    range.m_MinRow = toForest(std::min(minRow, maxRow), m_Rows);
    range.m_MaxRow = toForest(std::max(minRow, maxRow), m_Rows);
    for (entForest* forest : ForestsIn(range))
        forest->SnapToGround();
}

void entForestModule::FindTreesAlongSegment(const P3f& p0, const P3f& p1, float halfWidth,
                                            qkVector<entForestSelection*>& forests, qkVector<TreeRemovalEntry>& entries,
                                            bool skipUnderwater)
{
    const float dx = p1.x - p0.x, dy = p1.y - p0.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A segment of no length has no direction, so the x axis stands in for it and the band becomes
    // a square around the point.
    const float ux = length > 0.0f ? dx / length : 1.0f, uy = length > 0.0f ? dy / length : 0.0f;
    // The band's rectangle: widened by the half width on both sides and beyond both ends.
    const float ax = ux * halfWidth, ay = uy * halfWidth;
    // From (0, 0) to (1000, 0) with a half width of 100, the corners are (-100, 100), (-100,
    // -100), (1100, -100) and (1100, 100). They only choose the cells; MarkAlongSegment decides
    // about each tree.
    const P2f corners[4] = {P2f(p0.x - ax - ay, p0.y - ay + ax), P2f(p0.x - ax + ay, p0.y - ay - ax),
                            P2f(p1.x + ax + ay, p1.y + ay - ax), P2f(p1.x + ax - ay, p1.y + ay + ax)};
    const P2f a(p0.x, p0.y), b(p1.x, p1.y);
    for (entForest* forest : ForestsIn(GetCellRange(corners, 4)))
        forest->MarkAlongSegment(a, b, halfWidth, forests, entries, skipUnderwater);
}

void entForestModule::FindTreesInFootprint(const entBase& entity, qkVector<entForestSelection*>& forests,
                                           qkVector<TreeRemovalEntry>& entries, bool skipUnderwater)
{
    P3f footprint[4];
    // The same arguments as in entForest::MarkInFootprint, so the cells chosen here cover the
    // outline tested there.
    entity.GetFootprint(footprint, 0.0f, 0.0f);
    const P2f corners[4] = {P2f(footprint[0].x, footprint[0].y), P2f(footprint[1].x, footprint[1].y),
                            P2f(footprint[2].x, footprint[2].y), P2f(footprint[3].x, footprint[3].y)};
    for (entForest* forest : ForestsIn(GetCellRange(corners, 4)))
        forest->MarkInFootprint(entity, forests, entries, skipUnderwater);
}

void entForestModule::FindTreesInCircle(const P2f& centre, float radius, qkVector<entForestSelection*>& forests,
                                        qkVector<TreeRemovalEntry>& entries)
{
    // Two opposite corners are enough, because GetCellRange uses only the smallest and largest
    // coordinates.
    const P2f corners[2] = {P2f(centre.x - radius, centre.y - radius), P2f(centre.x + radius, centre.y + radius)};
    for (entForest* forest : ForestsIn(GetCellRange(corners, 2)))
        forest->MarkInCircle(centre, radius, forests, entries);
}

void entForestModule::FindTreesInPolygon(const qkVector<P2f>& polygon, qkVector<entForestSelection*>& forests,
                                         qkVector<TreeRemovalEntry>& entries, bool skipUnderwater)
{
    if (polygon.empty())
        return;
    for (entForest* forest : ForestsIn(GetCellRange(polygon.data(), static_cast<uint32_t>(polygon.size()))))
        forest->MarkInPolygon(polygon, forests, entries, skipUnderwater);
}

// Goes through the owner because the indices mean something only within that forest; a selection
// without an owner is left as it is.
void entForestModule::RemoveMarkedTrees(entForestSelection& selection)
{
    if (selection.m_Owner != nullptr)
        selection.m_Owner->RemoveMarkedTrees();
}

// Marks and removes in one go and returns the number of trees marked, those under water included.
// Any marks pending in the forests it visits are lost.
uint32_t entForestModule::ClearTreesAlongSegment(const P3f& p0, const P3f& p1, float halfWidth)
{
    qkVector<entForestSelection*> selections;
    qkVector<TreeRemovalEntry> entries;
    const float dx = p1.x - p0.x, dy = p1.y - p0.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float ux = length > 0.0f ? dx / length : 1.0f, uy = length > 0.0f ? dy / length : 0.0f;
    const float ax = ux * halfWidth, ay = uy * halfWidth;
    const P2f corners[4] = {P2f(p0.x - ax - ay, p0.y - ay + ax), P2f(p0.x - ax + ay, p0.y - ay - ax),
                            P2f(p1.x + ax + ay, p1.y + ay - ax), P2f(p1.x + ax - ay, p1.y + ay + ax)};
    const qkVector<entForest*> forests = ForestsIn(GetCellRange(corners, 4));
    for (entForest* forest : forests)
    {
        // Old marks would make MarkTree pass over trees of this band, leaving them out of the
        // count, and would have trees outside the band removed along with it.
        forest->GetSelection().m_Indices.clear();
        forest->MarkAlongSegment(P2f(p0.x, p0.y), P2f(p1.x, p1.y), halfWidth, selections, entries, false);
    }
    // Each forest appears once in this list, so its indices are used once, before any later
    // marking.
    for (entForestSelection* selection : selections)
        RemoveMarkedTrees(*selection);
    return static_cast<uint32_t>(entries.size());
}

uint32_t entForestModule::ClearTreesInPolygon(const qkVector<P2f>& polygon)
{
    if (polygon.empty())
        return 0;
    qkVector<entForestSelection*> selections;
    qkVector<TreeRemovalEntry> entries;
    // The list is copied out of the shared scratch vector, so a later ForestsIn call cannot change
    // it under the loop.
    const qkVector<entForest*> forests = ForestsIn(GetCellRange(polygon.data(), static_cast<uint32_t>(polygon.size())));
    for (entForest* forest : forests)
    {
        forest->GetSelection().m_Indices.clear();
        forest->MarkInPolygon(polygon, selections, entries, false);
    }
    for (entForestSelection* selection : selections)
        RemoveMarkedTrees(*selection);
    return static_cast<uint32_t>(entries.size());
}

// Marks the trees to collect their costs but removes none. Trees without a prototype add 0, and
// earlier marks in the visited forests are dropped.
float entForestModule::PriceTreesInPolygon(const qkVector<P2f>& polygon)
{
    if (polygon.empty())
        return 0.0f;
    qkVector<entForestSelection*> selections;
    qkVector<TreeRemovalEntry> entries;
    const qkVector<entForest*> forests = ForestsIn(GetCellRange(polygon.data(), static_cast<uint32_t>(polygon.size())));
    for (entForest* forest : forests)
    {
        forest->GetSelection().m_Indices.clear();
        forest->MarkInPolygon(polygon, selections, entries, false);
    }
    // The marks served only the price; left in place, they would let a later RemoveMarkedTrees
    // take out trees that were merely priced.
    for (entForest* forest : forests)
        forest->GetSelection().m_Indices.clear();
    float cost = 0.0f;
    for (const TreeRemovalEntry& entry : entries)
        cost += entry.m_Cost;
    return cost;
}

// Compares addresses without using the forest, so it can be called from the forest's destructor. A
// forest that is in no cell changes nothing.
void entForestModule::ForgetForest(const entForest* forest)
{
    for (entForest*& cell : m_Grid)
        if (cell == forest)
            cell = nullptr;
}

void entForestModule::RemoveForest(entForest* forest)
{
    if (forest == nullptr)
        return;
    // Leaving the grid first keeps queries from finding a forest that waits for destruction; its
    // destructor then finds no cell left to clear.
    ForgetForest(forest);
    // The entity manager deletes it at its next destruction pass, so that a detached forest is not lost.
    if (entManager* manager = entManager::Get())
        manager->QueueDestruction(forest);
}

void entForestModule::RemoveAllForests()
{
    for (entForest*& cell : m_Grid)
        if (cell != nullptr)
        {
            // The pointer is copied first because cell refers into the grid, and ForgetForest sets
            // that very element to null before the forest is queued. The grid keeps its size
            // throughout, so the loop stays valid.
            entForest* forest = cell;
            ForgetForest(forest);
            if (entManager* manager = entManager::Get())
                manager->QueueDestruction(forest);
        }
}

void entForestModule::DestroyCollidingTrees()
{
    // Forests lose trees here but stay in their cells even when none are left, so the grid does
    // not change during the walk.
    for (entForest* cell : m_Grid)
        if (cell != nullptr)
            cell->DestroyCollidingTrees();
}
