// Benchmark of the INI reader: a generated 5 MB file of 10,000 sections of 20 keys, parsed and looked up,
// beside the inih library on the same file.
#include "qkINI.h"
#include "qkString.h"

#include <benchmark/benchmark.h>
#include <ini.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <unordered_map>

namespace {

constexpr int s_Sections = 10000;
constexpr int s_Keys = 20;

// Numbers are padded to five digits, so 42 gives "Section00042" and all the names have one length.
// TestFile and the lookup loops both build their names here and in KeyName, so a change of format
// reaches the file and the searches together.
std::string SectionName(int s)
{
    char name[32];
    std::snprintf(name, sizeof(name), "Section%05d", s);
    return name;
}

std::string KeyName(int k)
{
    char name[32];
    std::snprintf(name, sizeof(name), "Parameter%02d", k);
    return name;
}

// The file, written once per run into a fresh temporary folder.
const std::string& TestFile()
{
    static std::string s_Path;
    // Later calls return the path already made, so the benchmarks share one file and it is written
    // a single time.
    if (!s_Path.empty())
        return s_Path;
    std::string folder = (std::filesystem::temp_directory_path() / "bench_ini.XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer, and
    // folder holds the real name afterwards.
    if (mkdtemp(folder.data()) == nullptr)
        std::abort();
    s_Path = folder + "/big.ini";
    FILE* file = std::fopen(s_Path.c_str(), "wb");
    for (int s = 0; s < s_Sections; ++s)
    {
        std::fprintf(file, "[%s]\n", SectionName(s).c_str());
        // Each value starts with the key's running number: section 2, key 3 gives 2 * 20 + 3 = 43,
        // written as "Parameter03 = 0000043 3.5". The numbers run from 0 to 199,999 without
        // repeats, which the sum check in BM_qkINI_LookupEveryKey relies on.
        for (int k = 0; k < s_Keys; ++k)
            std::fprintf(file, "%s = %07d %d.5\n", KeyName(k).c_str(), s * s_Keys + k, k);
    }
    std::fclose(file);
    // The handler is registered after s_Path was constructed, so it runs before that string is
    // destroyed and can still read it.
    std::atexit([] { std::filesystem::remove_all(std::filesystem::path(s_Path).parent_path()); });
    return s_Path;
}

// What an inih user keeps: a table of sections, each a table of keys, names lower-cased.
using InihTables = std::unordered_map<std::string, std::unordered_map<std::string, std::string>>;

std::string Lower(const char* text)
{
    std::string s(text);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can be.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Called by inih for each key; the tables are made on first use, and a repeated key keeps its last
// value. A return of 0 would report an error to ini_parse.
int StoreInih(void* user, const char* section, const char* name, const char* value)
{
    (*static_cast<InihTables*>(user))[Lower(section)][Lower(name)] = value;
    return 1;
}

// Accepts every key and keeps nothing, so BM_inih_ParseOnly times the parser without the cost of
// the tables.
int IgnoreInih(void*, const char*, const char*, const char*)
{
    return 1;
}

void BM_qkINI_Parse(benchmark::State& state)
{
    const qkString path(TestFile().c_str());
    for (auto _ : state)
    {
        // A new reader for each pass, so every load starts empty; its destruction is timed too, as
        // is that of the tables in the inih counterpart.
        qkINI ini;
        if (!ini.Load(path, false, true))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(ini.GetSectionCount());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(TestFile())));
}
BENCHMARK(BM_qkINI_Parse)->Unit(benchmark::kMillisecond);

void BM_inih_ParseIntoTables(benchmark::State& state)
{
    for (auto _ : state)
    {
        InihTables tables;
        if (ini_parse(TestFile().c_str(), StoreInih, &tables) != 0)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(tables.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(TestFile())));
}
BENCHMARK(BM_inih_ParseIntoTables)->Unit(benchmark::kMillisecond);

void BM_inih_ParseOnly(benchmark::State& state)
{
    for (auto _ : state)
        if (ini_parse(TestFile().c_str(), IgnoreInih, nullptr) != 0)
            state.SkipWithError("parse failed");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(TestFile())));
}
BENCHMARK(BM_inih_ParseOnly)->Unit(benchmark::kMillisecond);

void BM_qkINI_LookupEveryKey(benchmark::State& state)
{
    qkINI ini;
    // Loaded before the loop, so only the lookups and the building of the names are timed.
    ini.Load(qkString(TestFile().c_str()), false, true);
    for (auto _ : state)
    {
        // The full sum is 200,000 * 199,999 / 2 = 19,999,900,000, which would not fit in 32 bits.
        int64_t sum = 0;
        for (int s = 0; s < s_Sections; ++s)
        {
            const std::string section = SectionName(s);
            for (int k = 0; k < s_Keys; ++k)
                sum += ini.GetInt(section.c_str(), KeyName(k).c_str(), 0);
        }
        // Every key holds its own number, so the sum tells that every lookup found its value.
        const int64_t count = static_cast<int64_t>(s_Sections) * s_Keys;
        if (sum != count * (count - 1) / 2)
            state.SkipWithError("wrong values");
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * s_Sections * s_Keys);
}
BENCHMARK(BM_qkINI_LookupEveryKey)->Unit(benchmark::kMillisecond);

void BM_inih_LookupEveryKey(benchmark::State& state)
{
    InihTables tables;
    ini_parse(TestFile().c_str(), StoreInih, &tables);
    for (auto _ : state)
    {
        int64_t sum = 0;
        for (int s = 0; s < s_Sections; ++s)
        {
            const std::string section = SectionName(s);
            for (int k = 0; k < s_Keys; ++k)
            {
                // The section is searched again for every key, to match GetInt, which is given
                // both names on each call. Both must be lower-cased, because StoreInih stored them
                // so.
                const auto found = tables.find(Lower(section.c_str()));
                if (found == tables.end())
                    continue;
                const auto key = found->second.find(Lower(KeyName(k).c_str()));
                // A missing key adds nothing to the sum. atol stops at the space, so "0000043 3.5"
                // counts as 43.
                if (key != found->second.end())
                    sum += std::atol(key->second.c_str());
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * s_Sections * s_Keys);
}
BENCHMARK(BM_inih_LookupEveryKey)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
