// bench_situation: saving and loading a situation of 50 modules of 1 MB each through the archive, against
// deflating and inflating the same blocks with zlib at the archive's level into one plain file.
#include "cLinkTable.h"
#include "qkFileZipDir.h"
#include "qkStreamIO.h"
#include "wdControllerBase.h"
#include "wdModuleBase.h"
#include "wdWorldInstanceBase.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Five controllers with ten modules of 1,048,576 bytes make 52,428,800 bytes a pass, the figure
// behind each byte rate below.
const int s_Controllers = 5;
const int s_ModulesPerController = 10;
const uint32_t s_BlockSize = 1 << 20;

// Bytes that compress about as well as simulation data: a few symbols in an uneven mix.
std::vector<uint8_t> Block(uint32_t seed)
{
    std::vector<uint8_t> bytes(s_BlockSize);
    uint32_t state = seed;
    for (uint8_t& byte : bytes)
    {
        state = state * 214013u + 2531011u;
        // Takes bits 16 to 21 of the state, giving values 0 to 63. A byte thus carries at most 6
        // bits of information, which leaves deflate something to gain, and the sequence is too
        // long to repeat within one block.
        byte = uint8_t((state >> 16) & 0x3F);
    }
    return bytes;
}

class BlockModule : public wdModuleBase
{
public:
    BlockModule(wdControllerBase* controller, int index)
        : wdModuleBase(controller), m_Name("module" + std::to_string(index))
    {
        // The index is the seed, so every module holds different bytes and no block is a copy of
        // another.
        m_Data = Block(uint32_t(index + 1));
    }
    const char* GetName() override { return m_Name.c_str(); }
    // One routine serves both directions, so the order of its steps is the format: the link to the
    // module, a 4-byte size, then the bytes. A change here alters saving and loading together.
    bool Serialize(qkStreamIO& stream) override
    {
        if (!cLinkTable::Get()->SerializePointer(stream, this, cLinkKind::Module))
            return false;
        uint32_t size = uint32_t(m_Data.size());
        // When reading, the size is compared with what is left in the stream before the buffer is
        // resized, so a damaged size fails here instead of causing a huge allocation.
        if (stream.Serialize(&size, 4, 1) != 1 || (stream.GetMode() == 1 && size > stream.GetRemaining()))
            return false;
        // Makes room when loading. When saving, the size is already the same and nothing changes.
        m_Data.resize(size);
        return stream.Serialize(m_Data.data(), 1, size) == size;
    }

    std::string m_Name;
    std::vector<uint8_t> m_Data;
};

// The world of the benchmark, in its own temporary folder.
class BenchWorld
{
public:
    BenchWorld()
    {
        std::string pattern = (fs::temp_directory_path() / "bench_situation.XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so afterwards the pattern holds the real
        // folder name. Without a folder no benchmark could run, hence the abort.
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_Root = pattern;
        // Published before anything is ignited, as the modules reach the table through
        // cLinkTable::Get().
        cLinkTable::Publish(&m_Links);
        m_World.Ignite();
        for (int c = 0; c < s_Controllers; ++c)
        {
            m_Controllers.push_back(std::make_unique<wdControllerBase>());
            m_Controllers.back()->Ignite("");
            for (int m = 0; m < s_ModulesPerController; ++m)
            {
                // The index runs on across controllers, which keeps names and seeds unique:
                // controller 2, module 3 becomes module23.
                m_Modules.push_back(
                    std::make_unique<BlockModule>(m_Controllers.back().get(), c * s_ModulesPerController + m));
                m_Modules.back()->Ignite("");
            }
        }
    }
    // Shuts down in the reverse order of the constructor, and withdraws the link table only after
    // its users are done.
    ~BenchWorld()
    {
        for (auto& module : m_Modules)
            module->Shutdown();
        for (auto& controller : m_Controllers)
            controller->Shutdown();
        m_World.Shutdown();
        cLinkTable::Publish(nullptr);
        std::error_code ignored;
        // The overload with an error code doesn't throw on a failed removal, which matters inside
        // a destructor.
        fs::remove_all(m_Root, ignored);
    }

    std::string PathOf(const char* name) const { return (fs::path(m_Root) / name).string(); }

    wdWorldInstanceBase m_World;
    cLinkTable m_Links;
    std::vector<std::unique_ptr<wdControllerBase>> m_Controllers;
    // Declared after the controllers so that the modules, which were built with a controller
    // pointer, are destroyed first.
    std::vector<std::unique_ptr<BlockModule>> m_Modules;
    std::string m_Root;
};

// Built on first use and shared by all benchmarks, so files written by one are still there for the
// next. The folder goes when the process exits.
BenchWorld& World()
{
    static BenchWorld s_World;
    return s_World;
}

void BM_SituationSave(benchmark::State& state)
{
    BenchWorld& world = World();
    const std::string path = world.PathOf("city.vhs");
    for (auto _ : state)
    {
        qkFileZipDir archive(path.c_str(), "wb");
        // Closing is part of the timed save, and a failure to close counts as a failed save.
        if (!world.m_World.m_bSaveSituation(archive) || !archive.Close())
            state.SkipWithError("the save failed");
    }
    // The size on disk in millions of bytes, to be set against about 52.4 uncompressed.
    state.counters["MB"] = double(fs::file_size(path)) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * s_Controllers * s_ModulesPerController * s_BlockSize);
}

void BM_SituationLoad(benchmark::State& state)
{
    BenchWorld& world = World();
    const std::string path = world.PathOf("city.vhs");
    {
        qkFileZipDir archive(path.c_str(), "wb");
        world.m_World.m_bSaveSituation(archive);
    }
    for (auto _ : state)
    {
        qkFileZipDir archive(path.c_str(), "rb");
        if (!world.m_World.m_bLoadSituation(archive))
            state.SkipWithError("the load failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * s_Controllers * s_ModulesPerController * s_BlockSize);
}

// The peer: each block deflated by zlib at level 8 and written after its length, then read back and inflated.
void BM_ZlibSave(benchmark::State& state)
{
    BenchWorld& world = World();
    const std::string path = world.PathOf("peer.bin");
    // compressBound gives the worst case for one block, so a single buffer serves every module and
    // compress2 can't run out of room.
    std::vector<uint8_t> packed(compressBound(s_BlockSize));
    for (auto _ : state)
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        for (auto& module : world.m_Modules)
        {
            // An in-out value: capacity going in, packed length coming out. It has to be set again
            // for each module, or the next would be offered only the previous one's packed length.
            uLongf size = uLongf(packed.size());
            if (compress2(packed.data(), &size, module->m_Data.data(), uLong(module->m_Data.size()), 8) != Z_OK)
                state.SkipWithError("deflate failed");
            // Narrowed to 4 bytes because uLongf differs in width between platforms, and the
            // loader reads exactly 4.
            const uint32_t length = uint32_t(size);
            std::fwrite(&length, 4, 1, file);
            std::fwrite(packed.data(), 1, size, file);
        }
        std::fclose(file);
    }
    state.counters["MB"] = double(fs::file_size(path)) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * s_Controllers * s_ModulesPerController * s_BlockSize);
}

void BM_ZlibLoad(benchmark::State& state)
{
    BenchWorld& world = World();
    const std::string path = world.PathOf("peer.bin");
    std::vector<uint8_t> packed(compressBound(s_BlockSize));
    std::vector<uint8_t> block(s_BlockSize);
    for (auto _ : state)
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        // Unlike the archive's load, this one relies on the file left by BM_ZlibSave and gives up
        // when a filter has skipped that benchmark.
        if (file == nullptr)
        {
            state.SkipWithError("run BM_ZlibSave first");
            break;
        }
        for (size_t i = 0; i < world.m_Modules.size(); ++i)
        {
            uint32_t length = 0;
            // The length is checked against the buffer before the bytes are read into it.
            if (std::fread(&length, 4, 1, file) != 1 || length > packed.size() ||
                std::fread(packed.data(), 1, length, file) != length)
                state.SkipWithError("short file");
            uLongf size = uLongf(block.size());
            if (uncompress(block.data(), &size, packed.data(), length) != Z_OK)
                state.SkipWithError("inflate failed");
            benchmark::DoNotOptimize(block.data());
        }
        std::fclose(file);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * s_Controllers * s_ModulesPerController * s_BlockSize);
}

} // namespace

BENCHMARK(BM_SituationSave)->Unit(benchmark::kMillisecond);
// Benchmarks run in the order of registration by default, so this line must stay ahead of
// BM_ZlibLoad, which reads the file it writes.
BENCHMARK(BM_ZlibSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SituationLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibLoad)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
