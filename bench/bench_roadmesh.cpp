// Benchmark of mesh generation per edit: the three road layers of a draw cell of 300 segments and 200 crossroads
// prepared, counted and written, against a plain loop writing as many 32-byte vertices and 16-bit indices.
#include "srdCrossroadsMesh.h"
#include "srdMeshSegment.h"
#include "srdRoadGround.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadVertex.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Flat ground of 256 × 256 samples 800 apart; the terrain cut reads and writes real samples.
class BenchGround : public srdRoadGround
{
public:
    // 65536 samples of raw value 100, which at a height scale of 1 is the height GetHeight
    // returns.
    BenchGround() : m_Raw(256 * 256, 100) {}
    float GetHeight(float, float) const override { return 100.0f; }
    float GetCellSize() const override { return 800.0f; }
    float GetHeightScale() const override { return 1.0f; }
    int32_t GetSamplesX() const override { return 256; }
    int32_t GetSamplesY() const override { return 256; }
    uint16_t GetRawHeight(int32_t column, int32_t row) const override
    {
        // Row after row: column 3 of row 2 is element 515. Both must lie between 0 and 255. The
        // lattice ends at 124000 and the samples at 204000, so its points stay inside.
        return m_Raw[static_cast<size_t>(column + row * 256)];
    }
    void SetRawHeight(int32_t column, int32_t row, uint16_t raw) override
    {
        m_Raw[static_cast<size_t>(column + row * 256)] = raw;
    }
    float GetWaterHeight() const override { return 0.0f; }
    void OnHeightsChanged(int32_t, int32_t, int32_t, int32_t) override {}
    void GetCarpetPositionsInRect(float, float, float, float, qkVector<P2f>&) const override {}

private:
    std::vector<uint16_t> m_Raw;
};

// A lattice of 10 × 20 points 6000 apart joined by 300 segments of mixed types: every point is a crossroads
// or a bend, and the lattice's edges have dead ends.
struct Cell
{
    // Order matters: the ground is published before any mesh work, the points are made before the
    // segments that refer to them, and corners and kerbs wait until the whole lattice is joined.
    Cell()
    {
        srdRoadGround::Publish(&m_Ground);
        for (int32_t row = 0; row < 20; ++row)
            for (int32_t column = 0; column < 10; ++column)
            {
                // Each point has its own allocation, so the raw pointers given to segments stay
                // valid when the vector grows.
                m_Points.push_back(std::make_unique<srdRoadMeshPoint>());
                m_Points.back()->SetPosition(P3f(10000.0f + 6000.0f * static_cast<float>(column),
                                                 10000.0f + 6000.0f * static_cast<float>(row), 120.0f));
            }
        auto at = [this](int32_t column, int32_t row) {
            return m_Points[static_cast<size_t>(column + row * 10)].get();
        };
        // 20 rows of 9 segments give 180. The sum modulo 4 mixes types 0 to 3.
        for (int32_t row = 0; row < 20; ++row)
            for (int32_t column = 0; column + 1 < 10; ++column)
                Join(at(column, row), at(column + 1, row), (column + row) % 4);
        // The other 120: columns 0 to 5 give 19 each, 114 together, and column 6 gives 6 before
        // the limit stops both loops. Columns 7 to 9 get none.
        for (int32_t column = 0; column < 10 && m_Segments.size() < 300; ++column)
            for (int32_t row = 0; row + 1 < 20 && m_Segments.size() < 300; ++row)
                Join(at(column, row), at(column, row + 1), (column * 3 + row) % 4);
        // Three separate passes, each over the whole lattice before the next starts, so a segment
        // updates its corners after the crossroads at both its ends have computed theirs. The
        // UpdateCorners in Join ran while more segments could still arrive at those points, hence
        // the repeat.
        for (auto& point : m_Points)
            point->GetCrossroads().ComputeCorners();
        for (auto& segment : m_Segments)
            segment->UpdateCorners();
        for (auto& point : m_Points)
        {
            point->GetCrossroads().ComputeKerbs();
            point->ClearRebuild();
        }
    }
    ~Cell()
    {
        // Segments go first, because they were given raw pointers to the points.
        m_Segments.clear();
        m_Points.clear();
        srdRoadGround::Publish(nullptr);
    }

    // Links both ways: the segment gets its two ends, and each end learns of the segment. The
    // vector owns it.
    void Join(srdRoadMeshPoint* a, srdRoadMeshPoint* b, int32_t type)
    {
        m_Segments.push_back(std::make_unique<srdMeshSegment>());
        srdMeshSegment* s = m_Segments.back().get();
        s->SetType(type);
        s->SetPoints(a, b);
        a->AddSegment(s);
        b->AddSegment(s);
        s->UpdateCorners();
    }

    // Prepares, counts and writes the three layers; returns the vertices written, and the indices in the out value.
    int32_t Rebuild(std::vector<srdRoadVertex>& vertices, std::vector<uint16_t>& indices, int32_t& totalIndices)
    {
        for (auto& segment : m_Segments)
        {
            // Marked again on each call, so that repeated rebuilds of an unchanged lattice repeat
            // the preparation.
            segment->MarkDirty();
            segment->UpdateMesh(0);
            segment->UpdateMesh(2);
        }
        int32_t total = 0;
        totalIndices = 0;
        // Each layer takes two passes, one to count and one to write, so the buffers have their
        // full size before the first vertex is written.
        for (int32_t layer = 0; layer < 3; ++layer)
        {
            int32_t indexCount = 0;
            int32_t vertexCount = 0;
            for (auto& segment : m_Segments)
                segment->CountLayer(layer, indexCount, vertexCount);
            for (auto& point : m_Points)
                point->GetCrossroads().CountVertices(layer, indexCount, vertexCount);
            // The buffers only grow and every layer starts at their beginning, overwriting the one
            // before. Layers of 100, 80 and 120 vertices leave a buffer of 120 and a result of
            // 300.
            if (vertices.size() < static_cast<size_t>(vertexCount))
                vertices.resize(static_cast<size_t>(vertexCount));
            if (indices.size() < static_cast<size_t>(indexCount))
                indices.resize(static_cast<size_t>(indexCount));
            // Made after both resizes, which may move the storage. One cursor serves all segments
            // and then all points, so the counts above must cover everything written through it.
            srdRoadMeshCursor cursor{vertices.data(), indices.data(), 0};
            for (auto& segment : m_Segments)
                segment->BuildMesh(layer, cursor);
            for (auto& point : m_Points)
                point->BuildVertices(layer, cursor);
            total += vertexCount;
            totalIndices += indexCount;
        }
        return total;
    }

    // Declared first, so it is destroyed last, after the points and segments.
    BenchGround m_Ground;
    std::vector<std::unique_ptr<srdRoadMeshPoint>> m_Points;
    std::vector<std::unique_ptr<srdMeshSegment>> m_Segments;
};

// Building the lattice isn't timed. The vectors live outside the loop, so they grow in the first
// iteration and are reused afterwards.
void BM_RoadMeshOfADrawCell(benchmark::State& state)
{
    Cell cell;
    std::vector<srdRoadVertex> vertices;
    std::vector<uint16_t> indices;
    int32_t written = 0;
    int32_t indexCount = 0;
    for (auto _ : state)
    {
        written = cell.Rebuild(vertices, indices, indexCount);
        benchmark::DoNotOptimize(vertices.data());
    }
    // The vertices of one rebuild, all three layers together, not the sum over the iterations.
    state.counters["vertices"] = static_cast<double>(written);
}
BENCHMARK(BM_RoadMeshOfADrawCell)->Unit(benchmark::kMillisecond);

// The memory-bound peer: as many vertices and indices written by a plain loop.
void BM_PlainVertexLoop(benchmark::State& state)
{
    Cell cell;
    std::vector<srdRoadVertex> vertices;
    std::vector<uint16_t> indices;
    int32_t totalIndices = 0;
    // One untimed rebuild supplies the counts, so the loop follows any change of the mesh. They
    // are totals of three layers, while the buffers fit only the largest, hence the resizes.
    const auto vertexCount = static_cast<size_t>(cell.Rebuild(vertices, indices, totalIndices));
    const auto indexCount = static_cast<size_t>(totalIndices);
    vertices.resize(vertexCount);
    indices.resize(indexCount);
    for (auto _ : state)
    {
        for (size_t k = 0; k < vertexCount; ++k)
        {
            // Writes all nine fields, so the full 32 bytes of each vertex go to memory.
            srdRoadVertex& v = vertices[k];
            const float f = static_cast<float>(k);
            v.x = f;
            v.y = f * 0.5f;
            v.z = 1.0f;
            v.nx = 0;
            v.ny = 32767;
            v.u0 = f * 0.001f;
            v.v0 = 0.4f;
            v.u1 = v.u0;
            v.v1 = 0.9f;
        }
        // Wraps at 16 bits: k = 65536 gives 0 and 65537 gives 1. The indices are only written,
        // never followed.
        for (size_t k = 0; k < indexCount; ++k)
            indices[k] = static_cast<uint16_t>(k & 0xFFFF);
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
    }
    state.counters["vertices"] = static_cast<double>(vertexCount);
}
BENCHMARK(BM_PlainVertexLoop)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
