// The import engine against Info-ZIP on one pack of 10,000 entries: mounting it and reading its Main.ini (an
// import of a Main.ini without sections) against listing it with `unzip -l`.
#include "plImportHost.h"
#include "plImportOp.h"
#include "plImporter.h"
#include "qkDateTime.h"
#include "qkFileZipDir.h"
#include "qkStreamBin.h"
#include "qkString.h"
#include "qkUniString.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// Times an in-process pack import against a spawned unzip process listing the same archive. Both
// benchmarks fetch one shared pack before their loops, so building it is never timed. Each pass
// measures itself with a steady clock, hands the seconds to the benchmark library and adds them to
// running totals. After the benchmarks have run, main divides the two means taken from those
// totals.
extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr uint32_t s_Entries = 10000;

// The pack, made once in the standard form so that Info-ZIP reads it: Main.ini and 9,999 small files in 50
// folders.
struct Pack
{
    fs::path m_Root;

    Pack()
    {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = (fs::temp_directory_path() / "bench_packimport.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_Root = pattern;
        fs::create_directories(m_Root / "DATA");
        qkFileZipDir zip((m_Root / "big.pkb").c_str(), "wbpk");
        qkDateTime time;
        time.Set(2006, 1, 2, 3, 4, 6);
        const std::string mainIni = "; a pack of many files and no operation\n";
        qkStreamBin main;
        main.CreateCopy(mainIni.data(), uint32_t(mainIni.size()));
        zip.AddFile("main.ini", main, mainIni.size(), time, false);
        std::string data(200, 'x');
        // Starts at 1 because main.ini is already the first entry, which brings the total to
        // exactly s_Entries.
        for (uint32_t i = 1; i < s_Entries; ++i)
        {
            data.replace(0, 12, std::to_string(1000000000000ull + i));
            qkStreamBin file;
            file.CreateCopy(data.data(), uint32_t(data.size()));
            // For i = 123 this gives buildings\set23\house123.xml; the full index in the name
            // keeps entries from colliding.
            const std::string name = "buildings\\set" + std::to_string(i % 50) + "\\house" + std::to_string(i) + ".xml";
            zip.AddFile(name.c_str(), file, data.size(), time, false);
        }
        if (!zip.Close())
            std::abort();
    }
    ~Pack()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }
};

Pack& GetPack()
{
    // Built on the first call and destroyed at normal program exit, so the folder outlives both
    // benchmarks.
    static Pack s_Pack;
    return s_Pack;
}

class BenchHost : public plImportHost
{
public:
    qkUniString& GetCurrentFile() override { return m_File; }
    int32_t ShowResult(int32_t) override { return plAnswer_Ok; }

private:
    qkUniString m_File;
};

// Returns the program's exit code, or -1 if it could not be started or was ended by a signal. The
// arguments are taken by value because argv needs writable pointers into strings that stay alive
// through the spawn.
int RunProgram(std::vector<std::string> args, const fs::path& folder)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Changes the folder of the child only, so the relative pack name resolves there while this
    // process stays where it is.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    // Waiting here makes the caller's measurement cover the program's whole run, and reaps the
    // child.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The total time and the count of the iterations of each side, for the ratio of their means.
double s_Seconds[2] = {};
// Index 0 is the import, index 1 the listing. The library may call a benchmark several times while
// choosing its iteration count, and those passes are summed here too.
uint64_t s_Runs[2] = {};

void BM_MountAndReadMainIni(benchmark::State& state)
{
    Pack& pack = GetPack();
    const fs::path old = fs::current_path();
    // The import gets the bare name big.pkb, so the pack's folder is made current and the old one
    // put back after the loop.
    fs::current_path(pack.m_Root);
    BenchHost host;
    plImporter importer(host);
    importer.SetDataFolder((pack.m_Root / "DATA").c_str());
    const qkUniString name = qkToWideString(qkString("big.pkb"));
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        const int32_t result = importer.Import(name);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result != plResult_Success)
            state.SkipWithError("the import failed");
        // Required by UseManualTime: the library reports this value instead of its own clock.
        state.SetIterationTime(seconds);
        s_Seconds[0] += seconds;
        ++s_Runs[0];
    }
    fs::current_path(old);
    state.counters["entries"] = s_Entries;
}

void BM_UnzipList(benchmark::State& state)
{
    Pack& pack = GetPack();
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        // The measured time includes starting the process as well as the listing.
        const int result = RunProgram({"unzip", "-l", "big.pkb"}, pack.m_Root);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result != 0)
            state.SkipWithError("unzip failed");
        state.SetIterationTime(seconds);
        s_Seconds[1] += seconds;
        ++s_Runs[1];
    }
    state.counters["entries"] = s_Entries;
}

BENCHMARK(BM_MountAndReadMainIni)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_UnzipList)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A command-line filter can leave one side without runs; the check then avoids dividing by
    // zero. With 2 s over 100 imports and 1 s over 100 listings, the means are 20 ms and 10 ms and
    // 2.00 is printed.
    if (s_Runs[0] > 0 && s_Runs[1] > 0 && s_Seconds[1] > 0)
        std::printf("mount and read Main.ini / unzip -l (means): %.2f\n",
                    (s_Seconds[0] / double(s_Runs[0])) / (s_Seconds[1] / double(s_Runs[1])));
    return 0;
}
