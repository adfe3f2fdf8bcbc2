// Benchmark of the ground's territory shading on a 384 x 384 map at 300 and 1,000 districts: the whole rebuild,
// and the rebuild over one district after its purchase, each against a plain point-in-polygon pass over the same
// samples (every district's outline tested, then the distance to the player's borders); and of the minimap's
// entity layer repainted after 100 placements among 20,000 entities, against the repaint of the whole layer.
#include "P2f.h"
#include "pfDirect3D.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qkINI.h"
#include "qmGeometry2D.h"
#include "tcMinimapEntity.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderHooks.h"
#include "tcTerrainShaderModule.h"
#include "tcTerrainTerritoryDraw.h"
#include "tcTerritoryMap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Sample x lies at world position x * 100, so the 384 samples a side span a world of 38,400 units.
constexpr uint32_t kSize = 384;
constexpr float kCell = 100.0f;
constexpr float kWorld = float(kSize) * kCell;

// The districts are shared by both sides: the terrain receives them through GiveMap, and PlainPass
// reads them directly.
tcTerritoryMap g_Map;
int g_Columns = 0, g_Rows = 0;

// Hands over a copy of every district, outlines and borders included. When a rebuild asks for the
// map, that copy is part of its measured time.
bool GiveMap(tcTerritoryMap& map)
{
    map = g_Map;
    return true;
}

// A grid of districts; the player owns the columns of the left third. Each district keeps its borders with
// player districts.
void MakeGrid(int columns, int rows)
{
    // The old cells are cleared because the benchmarks run one after another in one process. Cells
    // are stored row by row, so district (r, c) is at r * g_Columns + c, which ComputeBorders and
    // Purchase rely on.
    g_Columns = columns, g_Rows = rows;
    g_Map.m_Cells.clear();
    const float w = kWorld / float(columns), h = kWorld / float(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            tcTerritoryCellView cell;
            const float x0 = float(c) * w, y0 = float(r) * h, x1 = x0 + w, y1 = y0 + h;
            // The outline is closed by repeating its first point. With 20 x 15 districts, each is
            // 1,920 by 2,560 units.
            cell.m_Outline = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
            cell.m_Bounds = {x0, y0, x1, y1};
            // Integer division: 20 columns give the player 6, and 40 columns give 13.
            cell.m_Player = c < columns / 3;
            g_Map.m_Cells.push_back(cell);
        }
}

// Rebuilds every district's border list from the ownership flags, so it must run again after any
// flag changes. Neighbours outside the grid count as not the player's. Player districts get lists
// too, but PlainPass tests ownership first and does not read them.
void ComputeBorders()
{
    for (int r = 0; r < g_Rows; ++r)
        for (int c = 0; c < g_Columns; ++c)
        {
            tcTerritoryCellView& cell = g_Map.m_Cells[size_t(r * g_Columns + c)];
            cell.m_PlayerBorders.clear();
            const qmRect2f& b = cell.m_Bounds;
            auto player = [](int rr, int cc) {
                return rr >= 0 && cc >= 0 && rr < g_Rows && cc < g_Columns &&
                       g_Map.m_Cells[size_t(rr * g_Columns + cc)].m_Player;
            };
            if (player(r, c - 1))
                cell.m_PlayerBorders.push_back({{b.xmin, b.ymin}, {b.xmin, b.ymax}});
            if (player(r, c + 1))
                cell.m_PlayerBorders.push_back({{b.xmax, b.ymin}, {b.xmax, b.ymax}});
            if (player(r - 1, c))
                cell.m_PlayerBorders.push_back({{b.xmin, b.ymin}, {b.xmax, b.ymin}});
            if (player(r + 1, c))
                cell.m_PlayerBorders.push_back({{b.xmin, b.ymax}, {b.xmax, b.ymax}});
        }
}

// The peer: every sample of the rectangle tests every district's outline, then its distance to the borders.
uint64_t PlainPass(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // Both ends of the rectangle are inclusive. The sum is returned so that the caller can keep
    // the compiler from dropping the work.
    uint64_t sum = 0;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
        {
            const P2f p(float(x) * kCell, float(y) * kCell);
            // 255 stays for a sample that no outline contains, and for a district without any
            // border to the player's land.
            uint8_t alpha = 255;
            for (const tcTerritoryCellView& cell : g_Map.m_Cells)
                if (IsPointInPointList(cell.m_Outline.data(), int32_t(cell.m_Outline.size()), p, true))
                {
                    if (cell.m_Player)
                        alpha = 0;
                    else if (!cell.m_PlayerBorders.empty())
                    {
                        // Squared distances are compared, so only one square root is taken per
                        // sample.
                        float best = 3.4e38f;
                        for (const tcTerritoryCellView::Border& border : cell.m_PlayerBorders)
                            best =
                                std::min(best, tcTerrainTerritoryDraw::SqDistPointSegment2D(p, border.m_A, border.m_B));
                        // Alpha grows linearly with the distance up to 4,000 units: 0 on the
                        // border, 63 at 1,000 units (63.75 cut off) and 255 from 4,000 on.
                        alpha = uint8_t(std::min(std::sqrt(best), 4000.0f) / 4000.0f * 255.0f);
                    }
                    break;
                }
            sum += alpha;
        }
    return sum;
}

// A terrain of 384 x 384 samples on an engine of the null device.
struct World
{
    World()
    {
        engine = qgEngineDx::Create();
        engine->UseNullMachine(pfDefaultNullMachine());
        engine->InitDirect3D() && engine->Begin3D(nullptr);
        // The hook is in place before the terrain starts, so a rebuild can find the districts.
        tcGetTerrainShaderHooks().m_GetTerritory = &GiveMap;
        terrain = new tcTerrainController;
        terrain->Ignite("");
        qkINI set;
        set.Parse(qkString("[DEFAULT0]\n"), false);
        terrain->GetShaderModule()->LoadTerrainSetFrom(set, false);
        tcMapDimensions d = terrain->GetDimensions();
        d.m_CellsX = d.m_CellsY = kSize;
        d.m_CellSize = kCell;
        terrain->SetMapDimensions(d);
    }
    // The terrain is shut down and deleted while the hook and the engine are still there; the
    // engine is ended and destroyed last.
    ~World()
    {
        terrain->Shutdown();
        delete terrain;
        tcGetTerrainShaderHooks().m_GetTerritory = nullptr;
        engine->End3D();
        qgEngineDx::Destroy();
    }
    qgEngineDx* engine = nullptr;
    tcTerrainController* terrain = nullptr;
};

// Only 300 is told apart (20 x 15); any other count gives 40 x 25 = 1,000 districts. It also
// undoes a purchase made by an earlier benchmark.
void Districts(int64_t count)
{
    if (count == 300)
        MakeGrid(20, 15);
    else
        MakeGrid(40, 25);
    ComputeBorders();
}

void BM_RebuildTerritory(benchmark::State& state)
{
    // The districts are made before the World, whose hook hands them out.
    Districts(state.range(0));
    World world;
    for (auto _ : state)
        world.terrain->GetShaderModule()->RebuildTerritory();
}
BENCHMARK(BM_RebuildTerritory)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PlainPassWholeMap(benchmark::State& state)
{
    Districts(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainPass(0, 0, kSize - 1, kSize - 1));
}
BENCHMARK(BM_PlainPassWholeMap)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// The district next to the player's land, in the middle row, is bought: its neighbours' borders change too.
size_t Purchase(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1)
{
    // The first column past the player's third, in the middle row: 7 * 20 + 6 = 146 for 300
    // districts and 12 * 40 + 13 = 493 for 1,000.
    const size_t index = size_t((g_Rows / 2) * g_Columns + g_Columns / 3);
    g_Map.m_Cells[index].m_Player = true;
    ComputeBorders();
    const qmRect2f& b = g_Map.m_Cells[index].m_Bounds;
    // World bounds become inclusive sample bounds, widened by one at the far side and kept on the
    // map. For 300 districts, x from 11,520 to 13,440 gives samples 115 to 135, and y from 17,920
    // to 20,480 gives 179 to 205.
    x0 = std::max(0, int32_t(b.xmin / kCell)), y0 = std::max(0, int32_t(b.ymin / kCell));
    x1 = std::min(int32_t(kSize) - 1, int32_t(b.xmax / kCell) + 1);
    y1 = std::min(int32_t(kSize) - 1, int32_t(b.ymax / kCell) + 1);
    return index;
}

void BM_RebuildTerritoryInRectAfterPurchase(benchmark::State& state)
{
    Districts(state.range(0));
    World world;
    // The whole map is shaded before the purchase, which is made once outside the timing; the loop
    // then repeats the same partial rebuild.
    world.terrain->GetShaderModule()->RebuildTerritory();
    int32_t x0, y0, x1, y1;
    Purchase(x0, y0, x1, y1);
    for (auto _ : state)
        world.terrain->GetShaderModule()->RebuildTerritoryInRect(x0, y0, x1, y1);
}
BENCHMARK(BM_RebuildTerritoryInRectAfterPurchase)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// The peer over the samples of the patches the rebuild reaches (whole 64-sample patches around the district).
void BM_PlainPassAfterPurchase(benchmark::State& state)
{
    Districts(state.range(0));
    int32_t x0, y0, x1, y1;
    Purchase(x0, y0, x1, y1);
    // The near side is rounded down to a patch edge and the far side up to the next one, which is
    // included. For 300 districts, 115 to 135 becomes 64 to 192, and 179 to 205 becomes 128 to
    // 256.
    const int32_t px0 = x0 / 64 * 64, py0 = y0 / 64 * 64;
    const int32_t px1 = std::min(int32_t(kSize) - 1, (x1 / 64 + 1) * 64),
                  py1 = std::min(int32_t(kSize) - 1, (y1 / 64 + 1) * 64);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainPass(px0, py0, px1, py1));
}
BENCHMARK(BM_PlainPassAfterPurchase)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// 20,000 buildings of 800 units in a grid; the area query walks the grid's buckets.
std::vector<tcMinimapEntity> g_Entities;
// Eight buckets a side, each 4,800 units wide. They hold indices into g_Entities, so the two must
// be rebuilt together.
constexpr int kBucket = 8;
std::vector<std::vector<uint32_t>> g_Buckets;

void Collect(const qmRect2f& box, std::vector<tcMinimapEntity>& out)
{
    const float size = kWorld / float(kBucket);
    // Clamping lets a box that reaches past the map use the edge buckets instead of indexing
    // outside the grid.
    const int bx0 = std::clamp(int(box.xmin / size), 0, kBucket - 1),
              bx1 = std::clamp(int(box.xmax / size), 0, kBucket - 1);
    const int by0 = std::clamp(int(box.ymin / size), 0, kBucket - 1),
              by1 = std::clamp(int(box.ymax / size), 0, kBucket - 1);
    for (int by = by0; by <= by1; ++by)
        for (int bx = bx0; bx <= bx1; ++bx)
            for (uint32_t i : g_Buckets[size_t(by * kBucket + bx)])
            {
                // The bucket only narrows the search; this test compares the footprint with the
                // box, touching edges included. Each entity is in one bucket, so a call adds it at
                // most once, and out is appended to without being cleared.
                const tcMinimapEntity& e = g_Entities[i];
                const P2f& c = e.m_Ground.m_Corner;
                if (c.x + e.m_Ground.m_A >= box.xmin && c.x <= box.xmax && c.y + e.m_Ground.m_B >= box.ymin &&
                    c.y <= box.ymax)
                    out.push_back(e);
            }
}

void MakeEntities()
{
    g_Entities.clear();
    g_Buckets.assign(size_t(kBucket * kBucket), {});
    // 142 columns leave room for 20,164 entities. The step is about 270 units and the footprints
    // are 200 wide, so they do not overlap and the last row, 140, still lies on the map.
    const float step = kWorld / 142.0f;
    for (int i = 0; i < 20000; ++i)
    {
        tcMinimapEntity e;
        e.m_Ground.m_Corner = P2f(float(i % 142) * step, float(i / 142) * step);
        e.m_Ground.m_A = e.m_Ground.m_B = 200.0f;
        e.m_HasService = (i % 3) == 0;
        e.m_ServiceFlags[i % 17] = 1;
        const float size = kWorld / float(kBucket);
        const int bx = std::min(int(e.m_Ground.m_Corner.x / size), kBucket - 1);
        const int by = std::min(int(e.m_Ground.m_Corner.y / size), kBucket - 1);
        // The index is the list's size before the push below, so the order of these two lines
        // matters.
        g_Buckets[size_t(by * kBucket + bx)].push_back(uint32_t(g_Entities.size()));
        g_Entities.push_back(e);
    }
}

void BM_EntityLayerAfter100Placements(benchmark::State& state)
{
    MakeEntities();
    World world;
    tcGetTerrainShaderHooks().m_CollectMinimapEntities = &Collect;
    tcTerrainShaderModule* shader = world.terrain->GetShaderModule();
    // The first paint is done outside the timing, so the loop measures updates of a layer that
    // already exists.
    shader->UpdateMinimapEntityLayer();
    for (auto _ : state)
    {
        // A stride of 197 spreads the footprints over the map, and the highest index, 99 * 197 =
        // 19,503, stays inside the list.
        for (int i = 0; i < 100; ++i)
            shader->AddDirtyFootprint(g_Entities[size_t(i * 197)]);
        benchmark::DoNotOptimize(shader->UpdateMinimapEntityLayer());
    }
    tcGetTerrainShaderHooks().m_CollectMinimapEntities = nullptr;
}
BENCHMARK(BM_EntityLayerAfter100Placements)->Unit(benchmark::kMillisecond);

void BM_EntityLayerWholeRepaint(benchmark::State& state)
{
    MakeEntities();
    World world;
    tcGetTerrainShaderHooks().m_CollectMinimapEntities = &Collect;
    tcTerrainShaderModule* shader = world.terrain->GetShaderModule();
    shader->UpdateMinimapEntityLayer();
    for (auto _ : state)
    {
        // Everything is marked again in each pass, so every timed update has the whole layer to
        // repaint.
        shader->MarkMinimapAllDirty();
        benchmark::DoNotOptimize(shader->UpdateMinimapEntityLayer());
    }
    tcGetTerrainShaderHooks().m_CollectMinimapEntities = nullptr;
}
BENCHMARK(BM_EntityLayerWholeRepaint)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
