// bench_texturecache: loading 200 textures (128 x 128 TGA sources, DXT1 with their levels) through the texture
// manager on the null device: served from a warm Cache.pak, against converting them anew (no cache folder,
// and a cold cache folder that keeps what it converts), and against a plain fread of the same DDS bytes from
// loose files, the work the cache adds to reading them.
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkFileZipDir.h"
#include "qkStreamBin.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const uint32_t s_Count = 200;
const uint32_t s_Side = 128;

// The sources, a warm cache folder and the loose DDS files, made once in the temporary folder; they go when
// the benchmark ends.
struct Fixture
{
    fs::path m_Root;
    std::vector<qkString> m_Sources;
    std::vector<std::string> m_Loose;
    std::string m_WarmCache;
    std::string m_ColdCache;

    Fixture()
    {
        qgEngineDx::Create();
        m_Root = fs::temp_directory_path() / ("bench_texturecache_" + std::to_string(getpid()));
        fs::create_directories(m_Root / "sources");
        fs::create_directories(m_Root / "warm");
        fs::create_directories(m_Root / "cold");
        fs::create_directories(m_Root / "loose");
        m_WarmCache = (m_Root / "warm").string() + "/";
        m_ColdCache = (m_Root / "cold").string() + "/";
        for (uint32_t i = 0; i < s_Count; ++i)
        {
            qgImageClass image;
            image.SetSize(s_Side, s_Side, qgImageClass::PixelFormat_24);
            for (uint32_t y = 0; y < s_Side; ++y)
                for (uint32_t x = 0; x < s_Side; ++x)
                {
                    uint8_t* pixel = image.GetRow(y) + x * 3;
                    pixel[0] = uint8_t(x * 2 + i);
                    pixel[1] = uint8_t(y * 2 + i * 7);
                    pixel[2] = uint8_t(128 + 100 * std::sin(double(x + y + i) * 0.1));
                }
            const std::string path = (m_Root / "sources" / ("tex" + std::to_string(i) + ".tga")).string();
            image.Save(path.c_str());
            m_Sources.push_back(path.c_str());
        }
        // The warm cache: one run converts every source into its Cache.pak.
        {
            qgTextureCtrl ctrl;
            ctrl.SetCacheFolder(m_WarmCache.c_str());
            for (const qkString& source : m_Sources)
            {
                qgTextureCtrl::Texture texture;
                ctrl.LoadTexture(texture, source, 0);
            }
        }
        // The same entries' bytes as loose files.
        qkFileZipDir archive;
        if (archive.Open((m_WarmCache + "Cache.pak").c_str(), "r"))
        {
            archive.BuildEntryTable();
            for (const auto& node : archive.GetEntryTable())
            {
                qkStreamBin bytes;
                if (!archive.OpenEntry(node.m_Key.c_str(), bytes))
                    continue;
                const std::string path = (m_Root / "loose" / node.m_Key.c_str()).string();
                FILE* file = std::fopen(path.c_str(), "wb");
                if (file == nullptr)
                    continue;
                std::fwrite(bytes.GetBuffer(), 1, bytes.GetLength(), file);
                std::fclose(file);
                m_Loose.push_back(path);
            }
        }
    }
    ~Fixture()
    {
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
        qgEngineDx::Destroy();
    }
};

Fixture& Get()
{
    static Fixture s_Fixture;
    return s_Fixture;
}

// Loads every source in a new texture manager, with the cache folder when one is given.
uint64_t LoadAll(const Fixture& fixture, const std::string& cache)
{
    qgTextureCtrl ctrl;
    if (!cache.empty())
        ctrl.SetCacheFolder(cache.c_str());
    uint64_t texels = 0;
    for (const qkString& source : fixture.m_Sources)
    {
        qgTextureCtrl::Texture texture;
        ctrl.LoadTexture(texture, source, 0);
        texels += texture ? texture->GetWidth() : 0;
    }
    return texels;
}

void WarmCache(benchmark::State& state)
{
    const Fixture& fixture = Get();
    const auto size = fs::file_size(fixture.m_WarmCache + "Cache.pak");
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadAll(fixture, fixture.m_WarmCache));
    // A warm run writes nothing.
    if (fs::file_size(fixture.m_WarmCache + "Cache.pak") != size)
        state.SkipWithError("the warm cache was written");
    state.counters["textures"] = s_Count;
    state.counters["cache_bytes"] = double(size);
}

void ConvertNoCache(benchmark::State& state)
{
    const Fixture& fixture = Get();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadAll(fixture, std::string()));
    state.counters["textures"] = s_Count;
}

void ConvertColdCache(benchmark::State& state)
{
    const Fixture& fixture = Get();
    for (auto _ : state)
    {
        state.PauseTiming();
        std::error_code ignored;
        fs::remove(fixture.m_ColdCache + "Cache.pak", ignored);
        state.ResumeTiming();
        benchmark::DoNotOptimize(LoadAll(fixture, fixture.m_ColdCache));
    }
    state.counters["textures"] = s_Count;
}

// The physical peer: the entries' bytes read with fopen and fread, nothing decoded nor made.
void FreadLoose(benchmark::State& state)
{
    const Fixture& fixture = Get();
    std::vector<uint8_t> buffer;
    for (auto _ : state)
    {
        uint64_t total = 0;
        for (const std::string& path : fixture.m_Loose)
        {
            FILE* file = std::fopen(path.c_str(), "rb");
            if (file == nullptr)
                continue;
            std::fseek(file, 0, SEEK_END);
            buffer.resize(size_t(std::ftell(file)));
            std::fseek(file, 0, SEEK_SET);
            total += std::fread(buffer.data(), 1, buffer.size(), file);
            std::fclose(file);
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["textures"] = double(fixture.m_Loose.size());
}

} // namespace

BENCHMARK(WarmCache)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertNoCache)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(FreadLoose)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
