// Benchmarks of the shader bank and the texture page on the null device: 1,000 requests of held shaders over 50
// material files (the object name made and looked up each time) against a plain hash map keyed by the same names;
// the 50 materials built by the standard-material builder; and a page of 64 particle frames packed (sizes from 8
// to 64) against a plain shelf packer of the same sizes.
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qkStreamBin.h"
#include "shdBank.h"
#include "shdContext.h"
#include "shdStdmat.h"
#include "shdTexmapBitmap.h"
#include "shdTexturePage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr uint32_t s_Materials = 50, s_Requests = 1000, s_Frames = 64;

// A 16 x 16 24-bit picture of one colour.
void WriteBmp(const std::string& path, uint32_t colour)
{
    std::vector<uint8_t> bytes(54 + 16 * 16 * 3);
    auto put32 = [&bytes](size_t at, uint32_t v) {
        for (uint32_t i = 0; i < 4; ++i)
            bytes[at + i] = uint8_t(v >> (8 * i));
    };
    bytes[0] = 'B', bytes[1] = 'M';
    put32(2, uint32_t(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, 16);
    put32(22, 16);
    bytes[26] = 1, bytes[28] = 24;
    for (size_t p = 54; p < bytes.size(); p += 3)
        bytes[p] = uint8_t(colour), bytes[p + 1] = uint8_t(colour >> 8), bytes[p + 2] = uint8_t(colour >> 16);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The engine on the null device and 50 material files (each a colour and one of five diffuse pictures) in a
// scratch folder.
struct Materials
{
    Materials()
    {
        qgEngineDx* engine = qgEngineDx::Create();
        engine->UseNullMachine(pfDefaultNullMachine());
        engine->InitDirect3D();
        engine->Begin3D(nullptr);
        m_Folder = std::filesystem::temp_directory_path() / "bench_shaderbank";
        std::filesystem::create_directories(m_Folder / "Shaders");
        std::filesystem::create_directories(m_Folder / "Textures");
        for (uint32_t i = 0; i < 5; ++i)
            WriteBmp((m_Folder / "Textures" / ("wall" + std::to_string(i) + ".bmp")).string(), 0x203040u * (i + 1));
        for (uint32_t i = 0; i < s_Materials; ++i)
        {
            shdStdmat material;
            material.m_ColorB[0] = float(i) / s_Materials;
            auto map = std::make_unique<shdTexmapBitmap>();
            map->m_Path = ("wall" + std::to_string(i % 5) + ".bmp").c_str();
            material.m_Slots[0].m_Map = std::move(map);
            qkStreamBin stream;
            stream.SetMode(qkSTREAM_MODE_WRITE);
            material.Serialize(stream);
            const std::string path = (m_Folder / "Shaders" / ("Material" + std::to_string(i) + ".stdmat")).string();
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(stream.GetBuffer()), std::streamsize(stream.GetLength()));
            m_Paths.push_back(path);
        }
    }
    ~Materials()
    {
        qgEngineDx::Destroy();
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }
    std::filesystem::path m_Folder;
    std::vector<std::string> m_Paths;
};

Materials& TheMaterials()
{
    static Materials s_Materials;
    return s_Materials;
}

// 1,000 requests of the held shaders of 50 materials, each for a sub-mesh of mesh data "TOWER".
void BM_BankRequests(benchmark::State& state)
{
    Materials& materials = TheMaterials();
    shdBank bank;
    const qkString mesh("TOWER");
    shdContext context;
    context.m_MeshDataFileName = &mesh;
    shdBank::Ref shader;
    for (const std::string& path : materials.m_Paths)
        bank.Get(shader, path.c_str(), shdBank::CONTEXT_MAIN, 0, false, &context);
    for (auto _ : state)
        for (uint32_t r = 0; r < s_Requests; ++r)
        {
            bank.Get(shader, materials.m_Paths[r % s_Materials].c_str(), shdBank::CONTEXT_MAIN, 0, false, &context);
            benchmark::DoNotOptimize(shader.get());
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * s_Requests);
}
BENCHMARK(BM_BankRequests)->Unit(benchmark::kMicrosecond);

// The peer: the same object names made from the file names and looked up in a plain hash map.
void BM_BankRequestsPeer(benchmark::State& state)
{
    Materials& materials = TheMaterials();
    std::unordered_map<std::string, boost::shared_ptr<shdShader>> table;
    auto name = [](const std::string& path) {
        std::string key = path.substr(path.find_last_of('/') + 1);
        for (char& c : key)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return key + "Main0TOWER";
    };
    for (const std::string& path : materials.m_Paths)
        table[name(path)] = boost::shared_ptr<shdShader>(new shdShader);
    boost::shared_ptr<shdShader> shader;
    for (auto _ : state)
        for (uint32_t r = 0; r < s_Requests; ++r)
        {
            shader = table[name(materials.m_Paths[r % s_Materials])];
            benchmark::DoNotOptimize(shader.get());
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * s_Requests);
}
BENCHMARK(BM_BankRequestsPeer)->Unit(benchmark::kMicrosecond);

// The 50 materials read and built again by the standard-material builder (a forced reload each).
void BM_BankBuilds(benchmark::State& state)
{
    Materials& materials = TheMaterials();
    shdBank bank;
    shdBank::Ref shader;
    for (auto _ : state)
        for (const std::string& path : materials.m_Paths)
        {
            bank.Get(shader, path.c_str(), shdBank::CONTEXT_MAIN, 0, true, nullptr);
            benchmark::DoNotOptimize(shader.get());
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * s_Materials);
}
BENCHMARK(BM_BankBuilds)->Unit(benchmark::kMillisecond);

// The sides of the 64 frames: 8 to 64 in steps of 8, each width with a height of its own.
uint32_t Side(uint32_t i, uint32_t salt)
{
    return 8 * (1 + (i * 5 + salt) % 8);
}

void BM_PagePack64(benchmark::State& state)
{
    TheMaterials();
    std::vector<qkString> names;
    for (uint32_t i = 0; i < s_Frames; ++i)
        names.push_back(qkString(("frame" + std::to_string(i) + ".tga").c_str()));
    uint32_t width = 0, height = 0;
    for (auto _ : state)
    {
        shdTexturePage page;
        for (uint32_t i = 0; i < s_Frames; ++i)
            page.AddEntry(names[i], qkString(), Side(i, 0), Side(i, 3));
        shdTexturePage::Texture texture;
        page.Build(texture, 10, false);
        width = page.GetWidth();
        height = page.GetHeight();
        benchmark::DoNotOptimize(width);
    }
    state.counters["page_width"] = double(width);
    state.counters["page_height"] = double(height);
}
BENCHMARK(BM_PagePack64)->Unit(benchmark::kMicrosecond);

// The peer: a shelf packer of the same sizes, tallest first, into the same page width.
void BM_PagePack64Peer(benchmark::State& state)
{
    struct Box
    {
        uint32_t w, h, x, y;
    };
    uint32_t height = 0;
    for (auto _ : state)
    {
        std::vector<Box> boxes;
        for (uint32_t i = 0; i < s_Frames; ++i)
            boxes.push_back({Side(i, 0), Side(i, 3), 0, 0});
        std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.h > b.h; });
        const uint32_t width = 256;
        uint32_t x = 0, y = 0, shelf = 0;
        for (Box& box : boxes)
        {
            if (x + box.w > width)
            {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            box.x = x, box.y = y;
            x += box.w;
            shelf = std::max(shelf, box.h);
        }
        height = y + shelf;
        benchmark::DoNotOptimize(boxes.data());
    }
    state.counters["page_height"] = double(height);
}
BENCHMARK(BM_PagePack64Peer)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
