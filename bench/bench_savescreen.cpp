// The save screen's benchmark: its list of 500 saves of a profile rebuilt (the folder read, the titles decoded,
// the dates written, newest first) against the player manager's own list of the same folder's saves, the least
// that reading the folder costs. Aim: 50 ms for the screen's list.
#include "gmoSaveScreen.h"
#include "qkPath.h"
#include "qkString.h"
#include "qkUniString.h"
#include "simPlayerManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int32_t s_Saves = 500;

// A profile "Anna" whose save folder holds the saves, each a small file of its own write time.
struct BenchProfile
{
    std::filesystem::path m_Root;
    simPlayerManager m_Players{nullptr};

    BenchProfile()
    {
        char folder[] = "/tmp/bench_savescreen.XXXXXX";
        if (mkdtemp(folder) == nullptr)
            return;
        m_Root = folder;
        const std::filesystem::path saves = m_Root / "SAVE" / "Anna";
        std::filesystem::create_directories(saves);
        const auto now = std::filesystem::file_time_type::clock::now();
        for (int32_t i = 0; i < s_Saves; ++i)
        {
            char name[32];
            std::snprintf(name, sizeof name, "City %03d", i);
            const qkString title = qkEncodeSaveFileName(qkToWideString(qkString(name)));
            const std::filesystem::path file = saves / (std::string(title.c_str()) + ".vhs");
            std::ofstream(file, std::ios::binary) << "save";
            std::filesystem::last_write_time(file, now - std::chrono::minutes(i));
        }
        m_Players.SetFolders(qkString(m_Root.string().c_str()), qkString(m_Root.string().c_str()));
        m_Players.ListProfiles();
        m_Players.SelectProfile(qkUniString(u"Anna"));
    }
    ~BenchProfile()
    {
        std::error_code error;
        if (!m_Root.empty())
            std::filesystem::remove_all(m_Root, error);
    }
};

BenchProfile& Profile()
{
    static BenchProfile profile;
    return profile;
}

void BM_FillSaveList(benchmark::State& state)
{
    BenchProfile& profile = Profile();
    gmoSaveScreen screen;
    const qkUniString folder = screen.GetSaveFolder();
    for (auto _ : state)
    {
        screen.FillSaveList(folder);
        benchmark::DoNotOptimize(screen.GetLines().size());
    }
    if (screen.GetLines().size() != size_t(s_Saves))
        state.SkipWithError("the list does not hold every save");
    state.counters["saves"] = double(screen.GetLines().size());
    (void)profile;
}
BENCHMARK(BM_FillSaveList)->Unit(benchmark::kMillisecond);

void BM_ListSavesPeer(benchmark::State& state)
{
    BenchProfile& profile = Profile();
    for (auto _ : state)
    {
        profile.m_Players.ListSaves();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ListSavesPeer)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
