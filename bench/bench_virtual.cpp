// bench_virtual: the virtual file table filled from a data tree of 50,000 files, then 1,000,000 lookups of
// bare names in mixed case, against a std::unordered_map of the same lower-cased names.
#include "cVirtualTable.h"
#include "qkString.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

namespace fs = std::filesystem;

// DataTree's names are distinct: kind, culture and i / 48 together give back i, even after
// lower-casing. The fill benchmark relies on this, since it expects exactly this many entries.
const int s_FileCount = 50000;
const int s_Lookups = 1000000;

// A data tree shaped like the game's: folders by kind and culture, files named by kind, culture, model
// number, state and extension, in the mixed case the makers wrote them.
class DataTree
{
public:
    DataTree()
    {
        std::string pattern = (fs::temp_directory_path() / "bench_virtual.XXXXXX").string();
        // mkdtemp writes the final characters over the six X's in place, so it needs the string's
        // own buffer and m_Root is taken only afterwards.
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_Root = pattern;
        const char* kinds[] = {"Building", "House", "Tree", "Road", "Prop", "Puppet", "Sound", "Texture"};
        const char* cultures[] = {"AllAm", "Bobos", "Fringe", "LowLife", "Preppy", "Suits"};
        const char* extensions[] = {"dds", "sg", "ini", "tga", "wav", "xml"};
        for (int i = 0; i < s_FileCount; ++i)
        {
            const char* kind = kinds[i % 8];
            const char* culture = cultures[(i / 8) % 6];
            const fs::path folder = fs::path(m_Root) / "Data" / kind / culture / ("Set" + std::to_string(i % 37));
            // Kind, culture and set repeat together every 8 * 6 * 37 = 1776 files, because 48 and
            // 37 share no factor. The first 1776 files therefore meet every folder once, and later
            // ones find theirs already made.
            if (i < 8 * 6 * 37)
                fs::create_directories(folder);
            char name[96];
            // File 100, for example, becomes P_AllAm_Prop0002_T0.tga in Data/Prop/AllAm/Set26.
            std::snprintf(name, sizeof(name), "%c_%s_%s%04d_T%d.%s", kind[0], culture, kind, i / 48, i % 5,
                          extensions[(i / 3) % 6]);
            // The temporary stream creates an empty file and closes it at once; only the name
            // matters here.
            std::ofstream(folder / name);
            m_Names.push_back(name);
        }
        // The process moves into bin so that the relative path ../Data, used by both fills, leads
        // to this tree.
        m_OldFolder = fs::current_path();
        fs::create_directories(fs::path(m_Root) / "bin");
        fs::current_path(fs::path(m_Root) / "bin");
    }
    ~DataTree()
    {
        // The error_code overloads keep a failed cleanup from throwing out of the destructor. The
        // working folder is left before the tree that holds it is removed.
        std::error_code ignored;
        fs::current_path(m_OldFolder, ignored);
        fs::remove_all(m_Root, ignored);
    }

    const std::vector<std::string>& Names() const { return m_Names; }

private:
    std::string m_Root;
    fs::path m_OldFolder;
    std::vector<std::string> m_Names;
};

DataTree& Tree()
{
    static DataTree s_Tree;
    return s_Tree;
}

cVirtualTable& Table()
{
    // The tree must exist first, since building it sets the working folder that ../Data is
    // resolved against. The table is made once and kept until the process ends.
    static cVirtualTable* s_Table = [] {
        Tree();
        cVirtualTable* table = new cVirtualTable;
        table->AddFolder(qkString("../Data"));
        return table;
    }();
    return *s_Table;
}

// The lookup order: a fixed scramble of the names, a million in all.
const std::vector<qkString>& Queries()
{
    static std::vector<qkString> s_Queries = [] {
        std::vector<qkString> queries;
        const std::vector<std::string>& names = Tree().Names();
        uint32_t state = 1;
        for (int i = 0; i < s_Lookups; ++i)
        {
            // The multiplication wraps modulo 2^32, and the shift drops the low bits, which repeat
            // quickly in such a generator. From state 1 the next state is 2745024, which picks
            // name 10722. The fixed seed gives both lookup benchmarks the same order.
            state = state * 214013u + 2531011u;
            queries.emplace_back(names[(state >> 8) % names.size()].c_str());
        }
        return queries;
    }();
    return s_Queries;
}

void BM_VirtualTableFill(benchmark::State& state)
{
    // Building the tree here keeps the writing of its files out of the timed loop. The table's
    // construction and destruction are inside it.
    Tree();
    for (auto _ : state)
    {
        cVirtualTable table;
        table.AddFolder(qkString("../Data"));
        if (table.GetCount() != uint32_t(s_FileCount))
            state.SkipWithError("not every file was mapped");
        benchmark::DoNotOptimize(table.GetCount());
    }
}

void BM_VirtualTableFind(benchmark::State& state)
{
    // Table and queries are both ready before timing starts, so the loop measures lookups alone.
    cVirtualTable& table = Table();
    const std::vector<qkString>& queries = Queries();
    for (auto _ : state)
    {
        size_t found = 0;
        for (const qkString& query : queries)
            found += table.Find(query) != nullptr ? 1 : 0;
        if (found != queries.size())
            state.SkipWithError("a name was not found");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * s_Lookups);
}

// The peer: the same names lower-cased once as keys; each lookup lower-cases its name into a reused buffer.
void BM_UnorderedMapFind(benchmark::State& state)
{
    std::unordered_map<std::string, std::string> map;
    for (const std::string& name : Tree().Names())
    {
        std::string key = name;
        for (char& c : key)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        // Only the key's presence is tested later; the path is stored to give each entry a value.
        map[key] = "..\\data\\" + name;
    }
    const std::vector<qkString>& queries = Queries();
    std::string key;
    for (auto _ : state)
    {
        size_t found = 0;
        for (const qkString& query : queries)
        {
            // Assigning into the same string reuses its storage once it has grown long enough, so
            // most lookups allocate nothing.
            key.assign(query.c_str(), query.GetLength());
            for (char& c : key)
                c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c == '/' ? '\\' : c;
            found += map.find(key) != map.end() ? 1 : 0;
        }
        if (found != queries.size())
            state.SkipWithError("a name was not found");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * s_Lookups);
}

} // namespace

// Three fixed iterations, each scanning the whole tree again into a new table.
BENCHMARK(BM_VirtualTableFill)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VirtualTableFind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnorderedMapFind)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
