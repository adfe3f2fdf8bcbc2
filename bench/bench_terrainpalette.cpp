// The terrain palette's idle drawing: Refresh with 18 texture previews in their buttons and one selected at full
// size, per idle pass, against FreeImage copying the same 18 button-sized regions (and the selected bitmap) out
// of the same bitmaps.
#include "cTerrainPalette.h"
#include "cVirtualTable.h"
#include "pfDesktopApp.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopPushButton.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "tcTerrainController.h"

#include <FreeImage.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool Quiet(const qkErrorInfo&)
{
    return false;
}

// A 64 x 64 picture whose colour runs with the pixel and the seed, as a 24-bit BMP.
void WriteTexture(const std::filesystem::path& path, uint32_t seed)
{
    const int32_t side = 64;
    const int32_t row = side * 3;
    std::string bytes = "BM";
    const auto put32 = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes += char((v >> (8 * i)) & 0xFF);
    };
    const auto put16 = [&bytes](uint16_t v) { bytes += char(v & 0xFF), bytes += char(v >> 8); };
    put32(54 + row * side), put32(0), put32(54), put32(40), put32(side), put32(side);
    put16(1), put16(24), put32(0), put32(uint32_t(row * side)), put32(2835), put32(2835), put32(0), put32(0);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
            bytes += char(x * 4 + seed), bytes += char(y * 4 + seed * 3), bytes += char((x + y) * 2 + seed * 7);
    std::ofstream(path, std::ios::binary) << bytes;
}

// A headless desktop, six sections of twelve textures in a set, a started terrain and the palette on the
// first texture family with its 18 previews loaded and one selected.
struct Shown
{
    Shown()
    {
        setenv("VH_DESKTOP", "headless", 1);
        pfDesktopApp::Start();
        qkErrorManager::Get()->SetDefaultHandler(Quiet);
        qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", Quiet});
        folder = std::filesystem::temp_directory_path() / "bench_terrainpalette";
        std::filesystem::create_directories(folder);
        std::string set;
        for (uint32_t i = 0; i < 6; ++i)
        {
            WriteTexture(folder / ("t" + std::to_string(2 * i) + ".bmp"), 2 * i);
            WriteTexture(folder / ("t" + std::to_string(2 * i + 1) + ".bmp"), 2 * i + 1);
            set += "[DEFAULT" + std::to_string(i) + "]\nTexture0=t" + std::to_string(2 * i) + ".bmp\nTexture1=t" +
                   std::to_string(2 * i + 1) + ".bmp\n";
        }
        std::ofstream(folder / "Set0.ini") << set;
        std::ofstream(folder / "Terrain.ini") << "[TERRAIN_SETS]\nSet0=Set0.ini\n";
        cVirtualTable::Create()->AddFolder(qkString(folder.string().c_str()));
        terrain.Ignite("");
        palette = new cTerrainPalette(nullptr);
        palette->OnActivate();
        palette->GetButton(cTerrainPalette::ID_TEXTURES).Click();
        palette->GetButton(1032).Click();
        palette->GetButton(1055).Click();
        palette->GetCheck(cTerrainPalette::ID_TEXTURE_DETAIL).SetChecked(true);
    }
    ~Shown()
    {
        delete palette;
        terrain.Shutdown();
        cVirtualTable::Destroy();
        std::filesystem::remove_all(folder);
        pfDesktopApp::Shutdown();
    }

    std::filesystem::path folder;
    tcTerrainController terrain;
    cTerrainPalette* palette = nullptr;
};

void BM_TerrainPaletteRefresh18(benchmark::State& state)
{
    Shown shown;
    for (auto _ : state)
        shown.palette->Refresh();
    state.counters["previews"] = shown.palette->GetPreviewCount();
}
BENCHMARK(BM_TerrainPaletteRefresh18)->Unit(benchmark::kMicrosecond);

// The peer: the same 18 bitmaps as FreeImage pictures, each button's region copied out of its bitmap, and the
// selected bitmap copied whole.
void BM_FreeImageCopy18(benchmark::State& state)
{
    Shown shown;
    const int32_t side = shown.palette->GetButton(1050).GetRect().m_Width;
    std::vector<FIBITMAP*> bitmaps;
    for (int32_t i = 0; i < cTerrainPalette::s_PreviewCount; ++i)
    {
        const std::vector<uint32_t>& pixels = shown.palette->GetPreview(i);
        const int32_t width = i % 3 == 2 ? cTerrainPalette::s_HalfWidth : cTerrainPalette::s_PreviewSide;
        FIBITMAP* bitmap = FreeImage_Allocate(width, cTerrainPalette::s_PreviewSide, 32);
        for (int32_t y = 0; y < cTerrainPalette::s_PreviewSide; ++y)
            std::copy(pixels.begin() + y * width, pixels.begin() + (y + 1) * width,
                      reinterpret_cast<uint32_t*>(FreeImage_GetScanLine(bitmap, y)));
        bitmaps.push_back(bitmap);
    }
    for (auto _ : state)
    {
        for (FIBITMAP* bitmap : bitmaps)
        {
            FIBITMAP* region = FreeImage_Copy(bitmap, 0, 0, side, side);
            benchmark::DoNotOptimize(region);
            FreeImage_Unload(region);
        }
        FIBITMAP* selected =
            FreeImage_Copy(bitmaps[5], 0, 0, cTerrainPalette::s_HalfWidth, cTerrainPalette::s_PreviewSide);
        FreeImage_Unload(selected);
    }
    for (FIBITMAP* bitmap : bitmaps)
        FreeImage_Unload(bitmap);
}
BENCHMARK(BM_FreeImageCopy18)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
