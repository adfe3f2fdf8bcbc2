// Benchmark of the city's saved block with 100,000 citizens: the save (the block written to memory, then to a
// file) and the load (the file read, the block read, the citizens relinked and linked), with the block's size,
// against the peer, fwrite and fread of the same bytes.
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCity.h"

#include "qkStreamBin.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// One city of 100,000 citizens is built on first use and shared by the four benchmarks. Block
// serializes it into memory, and WriteFile and ReadFile carry the bytes through one file in a
// temporary folder. The save times serializing and writing; the load times reading, deserializing
// into that same city, and linking. The peers time the file half alone, so the difference is what
// serializing and linking cost.
constexpr int64_t CITIZENS = 100000;

struct BenchCity
{
    BenchCity()
    {
        // The process id keeps two runs at the same time out of each other's folder, which the
        // destructor removes whole.
        m_Folder = std::filesystem::temp_directory_path() / ("bench_citysave." + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder);
        m_City = std::make_unique<simCity>();
        for (int64_t i = 0; i < CITIZENS; ++i)
        {
            // The argument cycles through 0 to 5 and the satisfaction through 0 to 99: citizen 607
            // gets 1 and 7.
            simCitoyen* citizen = m_City->GetCitizens()->CreateCitizen(int32_t(i % 6));
            citizen->SetSatisfaction(float(i % 100));
            m_City->GetCitizens()->AddCitizen(citizen);
        }
        m_Path = (m_Folder / "city.block").string();
    }
    ~BenchCity()
    {
        m_City.reset();
        // With an error code remove_all reports a failure instead of throwing, which in a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }
    std::vector<uint8_t> Block()
    {
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        m_City->Serialize(out);
        return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    }
    bool WriteFile(const std::vector<uint8_t>& bytes) const
    {
        std::FILE* file = std::fopen(m_Path.c_str(), "wb");
        if (file == nullptr)
            return false;
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // Closing flushes what is still buffered, so its result counts too: a full disk may show
        // only here. It stands before ok so that the file is closed even after a short write.
        return std::fclose(file) == 0 && ok;
    }
    std::vector<uint8_t> ReadFile() const
    {
        std::vector<uint8_t> bytes;
        std::FILE* file = std::fopen(m_Path.c_str(), "rb");
        if (file == nullptr)
            return bytes;
        std::fseek(file, 0, SEEK_END);
        bytes.resize(size_t(std::ftell(file)));
        std::fseek(file, 0, SEEK_SET);
        // A short read returns an empty vector, the same answer as a file that did not open.
        if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
            bytes.clear();
        std::fclose(file);
        return bytes;
    }

    std::filesystem::path m_Folder;
    std::string m_Path;
    std::unique_ptr<simCity> m_City;
};

BenchCity& City()
{
    // Built at the first call, which each benchmark makes before its loop, so the building is not
    // timed.
    static BenchCity s_City;
    return s_City;
}

void BM_CitySave(benchmark::State& state)
{
    BenchCity& city = City();
    size_t bytes = 0;
    for (auto _ : state)
    {
        const std::vector<uint8_t> block = city.Block();
        bytes = block.size();
        if (!city.WriteFile(block))
            state.SkipWithError("the block could not be written");
    }
    state.counters["bytes"] = double(bytes);
}

void BM_CityLoad(benchmark::State& state)
{
    BenchCity& city = City();
    // The file is written here, untimed, so the load also works when a filter runs it alone.
    city.WriteFile(city.Block());
    for (auto _ : state)
    {
        const std::vector<uint8_t> bytes = city.ReadFile();
        qkStreamBin in;
        in.CreateCopy(bytes.data(), uint32_t(bytes.size()));
        in.SetMode(qkSTREAM_MODE_READ);
        if (!city.m_City->Serialize(in))
            state.SkipWithError("the block did not read back");
        city.m_City->GetCitizens()->RelinkAll();
        city.m_City->GetCitizens()->PostLink();
    }
    state.counters["citizens"] = double(city.m_City->GetCitizens()->GetCitizenList().size());
}

// The peer: the same bytes written and read back with fwrite and fread.
void BM_PeerFwrite(benchmark::State& state)
{
    BenchCity& city = City();
    // Serialized once before the loop, which leaves only the file write in the time.
    const std::vector<uint8_t> block = city.Block();
    for (auto _ : state)
        benchmark::DoNotOptimize(city.WriteFile(block));
    state.counters["bytes"] = double(block.size());
}

void BM_PeerFread(benchmark::State& state)
{
    BenchCity& city = City();
    city.WriteFile(city.Block());
    for (auto _ : state)
        benchmark::DoNotOptimize(city.ReadFile());
}

} // namespace

BENCHMARK(BM_CitySave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerFwrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerFread)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
