// bench_trees: the tree runtime: growing the sample oak and pine (4,000 leaves each; goal: at most 20 ms each), and
// a frame's calls on 5,000 placed trees (camera, level of detail, the leaf table, the leaf sets and billboards of
// each tree) against the floor, a loop that reads the same levels from precomputed tables. The frame counts its
// allocations (goal: 0).
#include "pfTreeRuntime.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {
// Counts calls to the replaced allocation operators below, across the whole process and every
// thread. Relaxed ordering is enough because the number guards no other memory.
std::atomic<uint64_t> s_Allocations{0};
} // namespace

// The replacements pair malloc with free; inlined into a caller, the compiler sees the replaced operator new's
// pointer reach free and warns, which does not apply to a replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    s_Allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failed allocation here, so an empty
    // request asks for one byte.
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Unlike the throwing form, this one hands malloc's null straight to the caller.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    s_Allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size)
{
    // Forwarding leaves the count to the scalar form, so an array allocation is counted once, not
    // twice.
    return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
// Every operator new above takes its memory from malloc, so each delete form must hand it to free;
// the sizes and tags carry nothing free needs.
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr int s_Trees = 5000;

// Reads the file as raw bytes, since a text mode could alter them on some platforms. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadTree(const char* name)
{
    std::ifstream file(std::string(VH_DATA_DIR) + "/Trees/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Returns null when Compute fails; callers then take the reason from GetCurrentError. The size,
// matrix and leaf rocking settings are all made before Compute runs.
std::unique_ptr<pfTreeRuntime> Model(const std::string& text, float size, uint32_t seed)
{
    pfTreeRuntime::SetTextureFlip(true);
    auto tree = std::make_unique<pfTreeRuntime>();
    tree->LoadTree(reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()), "bench.spt");
    tree->SetLocalMatrices(0, 4);
    tree->SetNumLeafRockingGroups(1);
    tree->SetTreeSize(size, 0.0f);
    tree->SetLeafRockingState(true);
    if (!tree->Compute(nullptr, seed, true))
        return nullptr;
    return tree;
}

void Compute(benchmark::State& state, const char* name, float size)
{
    // Read once ahead of the timed loop, so disk access stays out of the measurement. Loading,
    // computing and destroying the tree all fall inside it.
    const std::string text = ReadTree(name);
    for (auto _ : state)
    {
        auto tree = Model(text, size, 52000);
        if (tree == nullptr)
        {
            state.SkipWithError(pfTreeRuntime::GetCurrentError());
            return;
        }
        benchmark::DoNotOptimize(tree.get());
    }
    // One more tree is grown outside the timing just for the counter. A leaf is taken as two
    // triangles, so 8,000 triangles report 4,000 leaves.
    auto tree = Model(text, size, 52000);
    state.counters["leaves"] = tree != nullptr ? double(tree->GetLeafTriangleCount(1.0f) / 2) : 0.0;
}

void BM_ComputeOak(benchmark::State& state)
{
    Compute(state, "oak.spt", 1200.0f);
}
BENCHMARK(BM_ComputeOak)->Unit(benchmark::kMillisecond);

void BM_ComputePine(benchmark::State& state)
{
    Compute(state, "pine.spt", 900.0f);
}
BENCHMARK(BM_ComputePine)->Unit(benchmark::kMillisecond);

// 5,000 placed trees on a grid, half oaks and half pines, seen from a camera that moves a little each frame.
struct Forest
{
    // Members are destroyed in reverse order, so the instances in m_Trees go before the models
    // they were made from.
    std::unique_ptr<pfTreeRuntime> m_Models[2];
    std::vector<std::unique_ptr<pfTreeRuntime>> m_Trees;

    bool Plant()
    {
        m_Models[0] = Model(ReadTree("oak.spt"), 1200.0f, 52000);
        m_Models[1] = Model(ReadTree("pine.spt"), 900.0f, 52000);
        if (m_Models[0] == nullptr || m_Models[1] == nullptr)
            return false;
        for (int i = 0; i < s_Trees; ++i)
        {
            m_Trees.emplace_back(m_Models[i % 2]->MakeInstance());
            // A hundred trees a row, 800 apart: tree 4,999 stands at x = 99 * 800 = 79,200 and y =
            // 49 * 800 = 39,200.
            m_Trees.back()->SetTreePosition(float(i % 100) * 800.0f, float(i / 100) * 800.0f, 0.0f);
            // Both kinds get the limits 6,000 and 60,000, the same distances the floor uses.
            m_Trees.back()->SetLodLimits(5.0f * 1200.0f, 50.0f * 1200.0f);
        }
        return true;
    }
};

// The eye slides along x from 40,000 to 40,990 and jumps back every 100 frames, while the time
// keeps growing. Both settings are static, so one call before the trees are visited serves them
// all.
void Camera(int frame)
{
    const float eye[3] = {40000.0f + float(frame % 100) * 10.0f, -2000.0f, 3000.0f};
    const float dir[3] = {0.0f, 0.9f, -0.43f};
    pfTreeRuntime::SetCamera(eye, dir);
    pfTreeRuntime::SetTime(float(frame) / 30.0f);
}

void BM_FrameCalls(benchmark::State& state)
{
    Forest forest;
    if (!forest.Plant())
    {
        state.SkipWithError(pfTreeRuntime::GetCurrentError());
        return;
    }
    pfTreeRuntime::SetDropToBillboard(true);
    // Kept outside the loop, so constructing it adds nothing to a frame's time or allocations.
    pfTreeRuntime::SGeometry geometry;
    int frame = 0;
    uint64_t allocations = 0, frames = 0, drawn = 0;
    for (auto _ : state)
    {
        const uint64_t before = s_Allocations.load(std::memory_order_relaxed);
        Camera(frame++);
        for (int m = 0; m < 2; ++m)
        {
            uint32_t count = 0;
            benchmark::DoNotOptimize(forest.m_Models[m]->GetLeafBillboardTable(count));
        }
        for (auto& tree : forest.m_Trees)
        {
            tree->ComputeLodLevel();
            tree->SetLodLevel(tree->GetLodLevel());
            tree->GetGeometry(geometry, pfTreeRuntime::BillboardGeometry);
            // Leaves are asked for only when the first billboard is inactive, so a frame's work
            // depends on how many trees are near.
            if (!geometry.m_Billboard0.m_IsActive)
            {
                tree->GetGeometry(geometry, pfTreeRuntime::LeafGeometry);
                drawn += uint64_t(tree->GetDiscreteBranchLodLevel() >= 0) + geometry.m_Leaves0.m_LeafCount;
            }
        }
        allocations += s_Allocations.load(std::memory_order_relaxed) - before;
        ++frames;
        benchmark::DoNotOptimize(drawn);
    }
    // An average over all frames, the first included: a single allocation in 1,000 frames shows as
    // 0.001.
    state.counters["allocations_per_frame"] = frames != 0 ? double(allocations) / double(frames) : 0.0;
}
BENCHMARK(BM_FrameCalls)->Unit(benchmark::kMicrosecond);

// The floor: the same distances and levels, read from tables computed beforehand.
void BM_FrameFloor(benchmark::State& state)
{
    struct Placed
    {
        float x, y, z, nearDistance, farDistance;
        int model;
    };
    std::vector<Placed> trees;
    for (int i = 0; i < s_Trees; ++i)
        trees.push_back({float(i % 100) * 800.0f, float(i / 100) * 800.0f, 0.0f, 6000.0f, 60000.0f, i % 2});
    // Per model and per hundredth of the LOD range: billboard, branch level and leaf count.
    struct Level
    {
        bool billboard;
        int branch;
        uint32_t leaves;
    };
    // Each model needs 101 entries because a level of exactly 1.0 lands on index 100.
    std::vector<Level> levels(2 * 101);
    for (int m = 0; m < 2; ++m)
        for (int i = 0; i <= 100; ++i)
        {
            const float lod = float(i) / 100.0f;
            // The entries come from a formula, not from the grown trees. At i = 50 the level is
            // 0.5, giving branch level 2 and 2,000 leaves; at i = 10 it is a billboard with branch
            // level -1.
            levels[size_t(m * 101 + i)] = {lod < 0.15f, lod < 0.15f ? -1 : int((1.0f - lod) * 4.0f),
                                           uint32_t(4000.0f * lod)};
        }
    int frame = 0;
    uint64_t drawn = 0;
    for (auto _ : state)
    {
        const float ex = 40000.0f + float(frame++ % 100) * 10.0f, ey = -2000.0f, ez = 3000.0f;
        for (const Placed& t : trees)
        {
            const float dx = ex - t.x, dy = ey - t.y, dz = ez - t.z;
            const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
            // Clamping keeps the table index within 0 to 100. At distance 33,000 the level is 1 -
            // 27,000 / 54,000 = 0.5, which reads entry 50 for the first model and 151 for the
            // second.
            const float lod =
                1.0f - std::fmin(1.0f, std::fmax(0.0f, (d - t.nearDistance) / (t.farDistance - t.nearDistance)));
            const Level& level = levels[size_t(t.model * 101 + int(lod * 100.0f))];
            if (!level.billboard)
                drawn += uint64_t(level.branch >= 0) + level.leaves;
        }
        benchmark::DoNotOptimize(drawn);
    }
}
BENCHMARK(BM_FrameFloor)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
