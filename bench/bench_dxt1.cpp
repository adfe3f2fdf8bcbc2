// bench_dxt1: compressing a 512 x 512 picture to DXT1 and DXT5 with the engine's block coder (main axis and
// least-squares refinement), against Debian's libsquish with its range fit and with its default cluster fit;
// each also reports the error of its result. Debian builds libsquish with OpenMP: OMP_NUM_THREADS=1 compares
// one thread with one.
#include "qgDXTCoder.h"
#include "qgSurface.h"
#include "qgTextureUtils.h"

#include <benchmark/benchmark.h>
#include <squish.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

const uint32_t s_Side = 512;

// Smooth gradients with a pattern of sharper edges, as terrain and building textures have.
uint32_t ColourAt(uint32_t x, uint32_t y)
{
    const uint32_t r = (x * 255) / s_Side;
    const uint32_t g = (y * 255) / s_Side;
    const uint32_t b = ((x / 16 + y / 16) % 2 != 0) ? 200 : uint32_t(128 + 100 * std::sin(double(x + y) * 0.05));
    return 0xFF000000u | r << 16 | g << 8 | b;
}

qgTextureUtils::Surface Picture(bool alpha)
{
    qgTextureUtils::Surface surface = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgSurface);
    surface->Create(s_Side, s_Side, qgSurface::Format_A8R8G8B8);
    for (uint32_t y = 0; y < s_Side; ++y)
        for (uint32_t x = 0; x < s_Side; ++x)
        {
            const uint32_t argb = ColourAt(x, y);
            uint8_t* pixel = surface->GetData() + (size_t(y) * s_Side + x) * 4;
            pixel[0] = uint8_t(argb), pixel[1] = uint8_t(argb >> 8), pixel[2] = uint8_t(argb >> 16);
            // An alpha of its own for DXT5: ramps in both directions with hard steps every 64 rows.
            pixel[3] = alpha ? uint8_t(((x * 5 + y * 3) & 0xFF) ^ ((y / 64) * 32)) : 255;
        }
    return surface;
}

// The root mean square error over the colour channels, the pictures given as blue, green, red, alpha (or
// red, green, blue, alpha for both).
double Error(const uint8_t* a, const uint8_t* b)
{
    double sum = 0;
    for (size_t i = 0; i < size_t(s_Side) * s_Side; ++i)
        for (int c = 0; c < 3; ++c)
        {
            const double d = double(a[i * 4 + c]) - double(b[i * 4 + c]);
            sum += d * d;
        }
    return std::sqrt(sum / (double(s_Side) * s_Side * 3));
}

std::vector<uint8_t> Rgba(const qgTextureUtils::Surface& picture)
{
    // libsquish takes red, green, blue, alpha.
    std::vector<uint8_t> rgba(picture->GetSize());
    for (size_t i = 0; i < rgba.size(); i += 4)
    {
        rgba[i] = picture->GetData()[i + 2];
        rgba[i + 1] = picture->GetData()[i + 1];
        rgba[i + 2] = picture->GetData()[i];
        rgba[i + 3] = picture->GetData()[i + 3];
    }
    return rgba;
}

// The error of the alpha channel alone.
double AlphaError(const uint8_t* a, const uint8_t* b)
{
    double sum = 0;
    for (size_t i = 0; i < size_t(s_Side) * s_Side; ++i)
    {
        const double d = double(a[i * 4 + 3]) - double(b[i * 4 + 3]);
        sum += d * d;
    }
    return std::sqrt(sum / (double(s_Side) * s_Side));
}

void Own(benchmark::State& state, uint32_t format)
{
    const qgTextureUtils::Surface picture = Picture(format != qgSurface::Format_DXT1);
    std::vector<uint8_t> blocks(size_t(qgSurface::GetLevelBytes(format, s_Side, s_Side)));
    for (auto _ : state)
    {
        qgDXTCoder::EncodeLevel(format, s_Side, s_Side, picture->GetData(), s_Side * 4, blocks.data());
        benchmark::DoNotOptimize(blocks.data());
    }
    std::vector<uint8_t> decoded(picture->GetSize());
    qgDXTCoder::DecodeLevel(format, s_Side, s_Side, blocks.data(), decoded.data(), s_Side * 4);
    state.counters["rmse"] = Error(picture->GetData(), decoded.data());
    if (format != qgSurface::Format_DXT1)
        state.counters["alpha_rmse"] = AlphaError(picture->GetData(), decoded.data());
}

void Squish(benchmark::State& state, int flags)
{
    const std::vector<uint8_t> rgba = Rgba(Picture((flags & squish::kDxt1) == 0));
    std::vector<uint8_t> blocks(size_t(squish::GetStorageRequirements(s_Side, s_Side, flags)));
    for (auto _ : state)
    {
        squish::CompressImage(rgba.data(), int(s_Side), int(s_Side), blocks.data(), flags);
        benchmark::DoNotOptimize(blocks.data());
    }
    std::vector<uint8_t> decoded(rgba.size());
    squish::DecompressImage(decoded.data(), int(s_Side), int(s_Side), blocks.data(), flags);
    state.counters["rmse"] = Error(rgba.data(), decoded.data());
    if ((flags & squish::kDxt1) == 0)
        state.counters["alpha_rmse"] = AlphaError(rgba.data(), decoded.data());
}

void BM_DXT1Own(benchmark::State& state)
{
    Own(state, qgSurface::Format_DXT1);
}
void BM_DXT1SquishRangeFit(benchmark::State& state)
{
    Squish(state, squish::kDxt1 | squish::kColourRangeFit);
}
void BM_DXT1SquishClusterFit(benchmark::State& state)
{
    Squish(state, squish::kDxt1 | squish::kColourClusterFit);
}
void BM_DXT5Own(benchmark::State& state)
{
    Own(state, qgSurface::Format_DXT5);
}
void BM_DXT5SquishRangeFit(benchmark::State& state)
{
    Squish(state, squish::kDxt5 | squish::kColourRangeFit);
}
void BM_DXT5SquishClusterFit(benchmark::State& state)
{
    Squish(state, squish::kDxt5 | squish::kColourClusterFit);
}

} // namespace

BENCHMARK(BM_DXT1Own)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DXT1SquishRangeFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DXT1SquishClusterFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DXT5Own)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DXT5SquishRangeFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DXT5SquishClusterFit)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
