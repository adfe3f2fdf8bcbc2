// bench_image: loading a 512 x 512 picture as BMP and PNG with the image class, against FreeImage's own
// file loading with the same row copy into a buffer of its own, which is the work the class adds to the
// library's; and a bilinear resize of a 2048 x 2048 32-bit picture to 1536 x 1536 with the image class,
// against FreeImage's rescale with its bilinear filter.
#include "qgImageClass.h"

#include <FreeImage.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

const uint32_t s_Side = 512;

// A picture written once by the library itself in the two formats, in the temporary folder.
const std::string& PicturePath(FREE_IMAGE_FORMAT format)
{
    // The pictures go when the benchmark ends.
    struct Paths
    {
        std::string m_Paths[2];
        ~Paths()
        {
            for (const std::string& path : m_Paths)
                if (!path.empty())
                    std::remove(path.c_str());
        }
    };
    static Paths s_Paths;
    std::string& path = s_Paths.m_Paths[format == FIF_PNG ? 1 : 0];
    if (path.empty())
    {
        FreeImage_Initialise(FALSE);
        FIBITMAP* bitmap = FreeImage_Allocate(s_Side, s_Side, 24);
        uint32_t state = 1;
        for (uint32_t y = 0; y < s_Side; ++y)
        {
            BYTE* line = FreeImage_GetScanLine(bitmap, int(y));
            for (uint32_t x = 0; x < s_Side * 3; ++x)
            {
                state = state * 214013u + 2531011u;
                line[x] = BYTE(((x + y) & 0xF0) | ((state >> 16) & 0x0F));
            }
        }
        path = (std::filesystem::temp_directory_path() /
                ("bench_image_" + std::to_string(getpid()) + (format == FIF_PNG ? ".png" : ".bmp")))
                   .string();
        FreeImage_Save(format, bitmap, path.c_str(), 0);
        FreeImage_Unload(bitmap);
    }
    return path;
}

void ImageClass(benchmark::State& state, FREE_IMAGE_FORMAT format)
{
    const std::string& path = PicturePath(format);
    for (auto _ : state)
    {
        qgImageClass image;
        benchmark::DoNotOptimize(image.Load(path.c_str()));
        benchmark::DoNotOptimize(image.GetRow(0)[0]);
    }
}

void FreeImageDirect(benchmark::State& state, FREE_IMAGE_FORMAT format)
{
    const std::string& path = PicturePath(format);
    for (auto _ : state)
    {
        // The picture outlives the load, as the image class's does: its rows get a buffer of their own.
        std::unique_ptr<uint8_t[]> pixels(new uint8_t[size_t(s_Side) * s_Side * 3]);
        FIBITMAP* bitmap = FreeImage_Load(format, path.c_str(), 0);
        for (uint32_t y = 0; y < s_Side; ++y)
            std::memcpy(pixels.get() + size_t(y) * s_Side * 3, FreeImage_GetScanLine(bitmap, int(s_Side - 1 - y)),
                        s_Side * 3);
        FreeImage_Unload(bitmap);
        benchmark::DoNotOptimize(pixels[0]);
    }
}

const uint32_t s_Large = 2048;
const uint32_t s_Resized = 1536;

void FillLarge(uint8_t* row, uint32_t y)
{
    for (uint32_t x = 0; x < s_Large * 4; ++x)
        row[x] = uint8_t((x * 7 + y * 3) ^ (y >> 3));
}

void ResizeImageClass(benchmark::State& state)
{
    qgImageClass large;
    large.SetSize(s_Large, s_Large, qgImageClass::PixelFormat_32Alpha);
    for (uint32_t y = 0; y < s_Large; ++y)
        FillLarge(large.GetRow(y), y);
    for (auto _ : state)
    {
        qgImageClass resized;
        benchmark::DoNotOptimize(resized.Resize(large, s_Resized, s_Resized));
        benchmark::DoNotOptimize(resized.GetRow(0)[0]);
    }
}

void ResizeFreeImage(benchmark::State& state)
{
    FreeImage_Initialise(FALSE);
    FIBITMAP* large = FreeImage_Allocate(int(s_Large), int(s_Large), 32);
    for (uint32_t y = 0; y < s_Large; ++y)
        FillLarge(FreeImage_GetScanLine(large, int(y)), y);
    for (auto _ : state)
    {
        FIBITMAP* resized = FreeImage_Rescale(large, int(s_Resized), int(s_Resized), FILTER_BILINEAR);
        benchmark::DoNotOptimize(FreeImage_GetBits(resized)[0]);
        FreeImage_Unload(resized);
    }
    FreeImage_Unload(large);
}

} // namespace

BENCHMARK(ResizeImageClass)->Unit(benchmark::kMillisecond);
BENCHMARK(ResizeFreeImage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImageClass, bmp, FIF_BMP);
BENCHMARK_CAPTURE(FreeImageDirect, bmp, FIF_BMP);
BENCHMARK_CAPTURE(ImageClass, png, FIF_PNG);
BENCHMARK_CAPTURE(FreeImageDirect, png, FIF_PNG);
BENCHMARK_MAIN();
