// Benchmark of the matrix products and inverses, against glm on the same sixteen floats.
#include "qmMatrix.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>
#include <random>
#include <vector>

namespace {

// Length of both matrix lists. The benchmarks wrap a running index with it, so any iteration count
// cycles through the same inputs; at i = 1023 the product pairs entry 1023 with entry 0.
constexpr size_t s_Count = 1024;

// Random affine frames (rotation, scaling, translation), the matrices the world multiplies and inverts.
const std::vector<qmMatrix>& Matrices()
{
    // Filled once, on the first call, from a fixed seed. The glm list is copied from this one, so
    // both libraries work on equal values.
    static const std::vector<qmMatrix> matrices = [] {
        std::mt19937 engine(99);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        std::vector<qmMatrix> list;
        for (size_t i = 0; i < s_Count; ++i)
        {
            qmMatrix rotation;
            // Adding 2 keeps the axis z between 1 and 3, so the axis can't have zero length.
            rotation.RotationAxis(P3f(unit(engine), unit(engine), unit(engine) + 2.0f), unit(engine) * 3.0f);
            // Factors run from 0.5 to 2.5; none reaches zero, which would leave a matrix without
            // an inverse.
            rotation.PreScale(P3f(1.5f + unit(engine), 1.5f + unit(engine), 1.5f + unit(engine)));
            rotation.SetTranslation(P3f(unit(engine) * 100.0f, unit(engine) * 100.0f, unit(engine) * 10.0f));
            list.push_back(rotation);
        }
        return list;
    }();
    return matrices;
}

std::vector<glm::mat4> GlmMatrices()
{
    std::vector<glm::mat4> list;
    // make_mat4 takes the sixteen floats in memory order, without transposing them.
    for (const qmMatrix& m : Matrices())
        list.push_back(glm::make_mat4(m.GetElements()));
    return list;
}

void BM_qmMatrix_Multiply(benchmark::State& state)
{
    const std::vector<qmMatrix>& m = Matrices();
    qmMatrix out;
    size_t i = 0;
    for (auto _ : state)
    {
        out.SetProduct(m[i % s_Count], m[(i + 1) % s_Count]);
        benchmark::DoNotOptimize(out);
        ++i;
    }
}
BENCHMARK(BM_qmMatrix_Multiply);

void BM_glm_Multiply(benchmark::State& state)
{
    const std::vector<glm::mat4> m = GlmMatrices();
    glm::mat4 out;
    size_t i = 0;
    for (auto _ : state)
    {
        // Stored and handed to DoNotOptimize, since an unused product could be dropped by the
        // optimiser.
        out = m[i % s_Count] * m[(i + 1) % s_Count];
        benchmark::DoNotOptimize(out);
        ++i;
    }
}
BENCHMARK(BM_glm_Multiply);

void BM_qmMatrix_Inverse(benchmark::State& state)
{
    const std::vector<qmMatrix>& m = Matrices();
    qmMatrix out;
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(out.Inverse(m[i % s_Count]));
        benchmark::DoNotOptimize(out);
        ++i;
    }
}
BENCHMARK(BM_qmMatrix_Inverse);

void BM_glm_Inverse(benchmark::State& state)
{
    const std::vector<glm::mat4> m = GlmMatrices();
    glm::mat4 out;
    size_t i = 0;
    for (auto _ : state)
    {
        out = glm::inverse(m[i % s_Count]);
        benchmark::DoNotOptimize(out);
        ++i;
    }
}
BENCHMARK(BM_glm_Inverse);

} // namespace

BENCHMARK_MAIN();
