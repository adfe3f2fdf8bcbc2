// bench_paths: opening a relative name through four search folders with case-insensitive lookup, against a
// plain fopen of the exact path.
#include "pfDiskPath.h"
#include "qkFileSystem.h"
#include "qkString.h"
#include "qkVString.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Four search folders in mixed case, each with a few dozen entries and a Data/Maps folder of its own; only
// the last one holds the file, so every open walks all four. The names are given in lower case.
class PathTree
{
public:
    PathTree()
    {
        m_OldFolder = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "bench_paths.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_Root = pattern;
        const char* folders[] = {"Search1", "SEARCH2", "Search3", "SeArCh4"};
        for (const char* folder : folders)
        {
            const fs::path maps = fs::path(m_Root) / folder / "Data" / "Maps";
            fs::create_directories(maps);
            for (int i = 0; i < 40; ++i)
            {
                std::ofstream(fs::path(m_Root) / folder / ("Entry" + std::to_string(i) + ".ini")) << "x";
                std::ofstream(maps / ("Map" + std::to_string(i) + ".ini")) << "x";
            }
        }
        std::ofstream(fs::path(m_Root) / "SeArCh4" / "Data" / "Maps" / "X.ini") << "the file";
        fs::current_path(m_Root);
        qkVString& search = qkGetSearchFolders();
        search.clear();
        for (const char* folder : {"search1", "search2", "search3", "search4"})
            search.push_back(qkString(folder));
    }
    ~PathTree()
    {
        qkGetSearchFolders().clear();
        fs::current_path(m_OldFolder);
        std::error_code error;
        fs::remove_all(m_Root, error);
    }

private:
    std::string m_Root;
    fs::path m_OldFolder;
};

void BM_PlainFopen(benchmark::State& state)
{
    PathTree tree;
    for (auto _ : state)
    {
        FILE* file = std::fopen("SeArCh4/Data/Maps/X.ini", "rb");
        if (file == nullptr)
            state.SkipWithError("fopen failed");
        else
            std::fclose(file);
    }
}
BENCHMARK(BM_PlainFopen);

// The opener's way: one lookup of the name in the current folder and the four search folders gives the disk
// path, which is opened.
void BM_SearchedOpen(benchmark::State& state)
{
    PathTree tree;
    const qkString name("data\\maps\\x.ini");
    qkString disk;
    // The first open reads and caches the folder listings.
    qkResolveDiskPath(disk, name);
    for (auto _ : state)
    {
        qkResolveDiskPath(disk, name);
        FILE* file = std::fopen(disk.c_str(), "rb");
        if (file == nullptr)
            state.SkipWithError("searched open failed");
        else
            std::fclose(file);
    }
}
BENCHMARK(BM_SearchedOpen);

// The first open, before any listing is cached: every folder on the way is read and watched.
void BM_SearchedOpenUncached(benchmark::State& state)
{
    PathTree tree;
    const qkString name("data\\maps\\x.ini");
    qkString disk;
    for (auto _ : state)
    {
        pfDiskPathFlushCache();
        qkResolveDiskPath(disk, name);
        FILE* file = std::fopen(disk.c_str(), "rb");
        if (file == nullptr)
            state.SkipWithError("uncached open failed");
        else
            std::fclose(file);
    }
}
BENCHMARK(BM_SearchedOpenUncached);

// The same through the name: qkResolvePath, then pfDiskPath of the name it gives (two lookups).
void BM_ResolvedNameOpen(benchmark::State& state)
{
    PathTree tree;
    const qkString name("data\\maps\\x.ini");
    qkString resolved;
    qkResolvePath(resolved, name);
    for (auto _ : state)
    {
        qkResolvePath(resolved, name);
        FILE* file = std::fopen(pfDiskPath(resolved.c_str()).c_str(), "rb");
        if (file == nullptr)
            state.SkipWithError("resolved open failed");
        else
            std::fclose(file);
    }
}
BENCHMARK(BM_ResolvedNameOpen);

} // namespace

BENCHMARK_MAIN();
