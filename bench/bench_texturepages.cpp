// Benchmark of the texture page builder making the pages of 2,000 frames of 8 to 200 pixels a side (forty
// pictures of fifty frames each) on the null device: reading the pictures, packing, copying, dilating, the DXT5
// coding and the files; the target is under 2 s. The peers are Debian's libsquish coding as many pages of the
// same size in DXT5 with its range fit (its fastest form; Debian builds it with OpenMP, so it takes the
// machine's threads as the builder's coder takes up to four), and the page packer alone placing the same
// rectangles.
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgTextureUtils.h"
#include "qkMem.h"
#include "qoGraphicCtrl.h"
#include "qoTexturePageBuilder.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "shdDynamicTexturePage.h"

#include <benchmark/benchmark.h>
#include <squish.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t s_Pictures = 40;
constexpr uint32_t s_FramesEach = 50;

std::filesystem::path Folder()
{
    return std::filesystem::temp_directory_path() / ("bench_texturepages." + std::to_string(getpid()));
}

// Frame side of picture p: from 8 to 200 pixels.
uint32_t Side(uint32_t p)
{
    return 8 + (p * 192) / (s_Pictures - 1);
}

// The pictures, each a sheet of its fifty frames in rows of ten, and the graphics file; its path.
std::string MakeGraphics()
{
    std::filesystem::create_directories(Folder());
    std::string ini;
    for (uint32_t p = 0; p < s_Pictures; ++p)
    {
        const uint32_t side = Side(p);
        qgImageClass image;
        image.SetSize(side * 10, side * 5, qgImageClass::PixelFormat_32Alpha);
        for (uint32_t y = 0; y < side * 5; ++y)
            for (uint32_t x = 0; x < side * 40; ++x)
                image.GetRow(y)[x] = uint8_t(x * (p + 3) + y);
        const std::string path = (Folder() / ("pic" + std::to_string(p) + ".png")).string();
        image.Save(path.c_str());
        const std::string s = std::to_string(side);
        ini +=
            "[P" + std::to_string(p) + "]\nFILENAME = " + path + "\nSIZE = 0 0 " + s + " " + s + "\nNB_OBJECTS = 32\n";
        // The other 18 frames: from frame 32's place, wrapping at the sheet's width.
        ini += "[Q" + std::to_string(p) + "]\nFILENAME = " + path + "\nSIZE = " + std::to_string(2 * side) + " " +
               std::to_string(3 * side) + " " + s + " " + s + "\nNB_OBJECTS = 18\n";
    }
    const std::string path = (Folder() / "graphics.ini").string();
    std::ofstream(path) << ini;
    return path;
}

qoTexturePageSettings Settings()
{
    qoTexturePageSettings settings;
    settings.m_DefinitionFile = (Folder() / "Pages.dat").string().c_str();
    settings.m_Format = 27;
    settings.m_PageWidth = 2048;
    settings.m_PageHeight = 1024;
    settings.m_LargestArea = 40000;
    return settings;
}

// Each picture's two graphics shown by a widget each.
void BuildTree(qoWidgetManager& widgets)
{
    for (uint32_t p = 0; p < s_Pictures; ++p)
        for (const char* prefix : {"P", "Q"})
        {
            qoWidget* widget = qkNEW(29, qoWidget);
            widgets.AddWidget(widget);
            widget->SetTexture(qkString((prefix + std::to_string(p)).c_str()), 0);
        }
}

bool StartEngine()
{
    setenv("VH_RENDER", "null", 1);
    setenv("VH_WINDOW", "headless", 1);
    qgEngineDx* engine = qgEngineDx::Create();
    return engine->InitDirect3D() && engine->Begin3D(nullptr);
}

void StopEngine()
{
    qgEngineDx::Destroy();
    pfWindowShutdown();
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
}

void BM_MakePages2000Frames(benchmark::State& state)
{
    if (!StartEngine())
    {
        state.SkipWithError("no device");
        StopEngine();
        return;
    }
    {
        auto widgets = std::make_unique<qoWidgetManager>();
        widgets->LoadGraphicFile(qkString(MakeGraphics().c_str()));
        BuildTree(*widgets);
        uint32_t frames = 0;
        size_t pages = 0;
        for (auto _ : state)
        {
            qoTexturePageBuilder builder(widgets->GetGraphicCtrl());
            builder.SetSettings(Settings());
            builder.CollectTextures(widgets->GetRoot());
            builder.RegisterFrames();
            builder.MakePages();
            frames = builder.GetFrameCount();
            pages = builder.GetPages().size();
        }
        state.counters["frames"] = frames;
        state.counters["pages"] = double(pages);
    }
    StopEngine();
}
BENCHMARK(BM_MakePages2000Frames)->Unit(benchmark::kMillisecond)->Iterations(3);

// The peer: libsquish coding the sixteen pages' worth of pixels (2048 x 1024 each, a picture like the
// benchmark's) in DXT5.
void BM_SquishSixteenPages(benchmark::State& state)
{
    constexpr int s_Width = 2048, s_Height = 1024, s_Pages = 16;
    std::vector<uint8_t> rgba(size_t(s_Width) * s_Height * 4);
    for (int y = 0; y < s_Height; ++y)
        for (int x = 0; x < s_Width * 4; ++x)
            rgba[size_t(y) * s_Width * 4 + size_t(x)] = uint8_t(x * ((y / 64) + 3) + y);
    const int flags = squish::kDxt5 | squish::kColourRangeFit;
    std::vector<uint8_t> blocks(size_t(squish::GetStorageRequirements(s_Width, s_Height, flags)));
    for (auto _ : state)
        for (int page = 0; page < s_Pages; ++page)
        {
            squish::CompressImage(rgba.data(), s_Width, s_Height, blocks.data(), flags);
            benchmark::DoNotOptimize(blocks.data());
        }
}
BENCHMARK(BM_SquishSixteenPages)->Unit(benchmark::kMillisecond)->Iterations(3);

// The peer: the packer placing the same rectangles, without pixels or files.
void BM_PlacementOnly(benchmark::State& state)
{
    if (!StartEngine())
    {
        state.SkipWithError("no device");
        StopEngine();
        return;
    }
    {
        shdDynamicTexturePage packer;
        for (auto _ : state)
        {
            packer.SetSize(2048, 1024);
            uint32_t placed = 0;
            for (uint32_t p = 0; p < s_Pictures; ++p)
                for (uint32_t f = 0; f < s_FramesEach; ++f)
                {
                    qgRect source, out;
                    source.m_Width = source.m_Height = Side(p);
                    placed += packer.Place(source, out) ? 1 : 0;
                }
            benchmark::DoNotOptimize(placed);
        }
    }
    StopEngine();
}
BENCHMARK(BM_PlacementOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
