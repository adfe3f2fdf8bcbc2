// The import engine copying a pack of 2,000 files (300 MB) into a data folder against `unzip -q` and `cp -r` of
// the same pack, and merging a custom-graphics file of 10,000 records.
#include "CustomizeRepro.h"
#include "CustomizeTemplateFile.h"
#include "plImportHost.h"
#include "plImportOp.h"
#include "plImporter.h"
#include "qkDateTime.h"
#include "qkFileZipDir.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "qkString.h"
#include "qkUniString.h"

#include <benchmark/benchmark.h>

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

// Times an import of a generated pack against running unzip and cp on it, and times reading,
// extending and writing a file of 10,000 records. The two copying benchmarks share one pack, built
// on first use, and add their own seconds and run counts to two global arrays. After all
// benchmarks have run, main divides the two means and prints the ratio. The variable declared here
// passes the environment on to the spawned programs.
extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr uint32_t s_Files = 2000;
// 2,000 files of 150,000 bytes make the 300,000,000 bytes of the pack.
constexpr uint32_t s_FileBytes = 150000;
constexpr uint32_t s_Sections = 20;

// The pack, made once in the standard form so that Info-ZIP reads it: 20 copy sections of 100 files each.
struct Pack
{
    fs::path m_Root;

    Pack()
    {
        // mkdtemp writes the chosen name over the X characters, so it needs a string it may
        // change.
        std::string pattern = (fs::temp_directory_path() / "bench_packcopy.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_Root = pattern;
        qkFileZipDir zip((m_Root / "big.pkb").c_str(), "wbpk");
        qkDateTime time;
        // A fixed time, like the fixed seed below, gives the entries the same content and date in
        // each run.
        time.Set(2006, 1, 2, 3, 4, 6);
        std::string mainIni;
        for (uint32_t section = 0; section < s_Sections; ++section)
        {
            mainIni.append("[s").append(std::to_string(section)).append("]\nType = BuildingGraph\nPath = set");
            mainIni.append(std::to_string(section)).append("\nElements =");
            // Files are dealt out in steps of 20: section 3 lists f3, f23 and so on to f1983, 100
            // names.
            for (uint32_t i = section; i < s_Files; i += s_Sections)
                mainIni.append(" f").append(std::to_string(i)).append(".bin");
            mainIni.append("\n");
        }
        qkStreamBin main;
        main.CreateCopy(mainIni.data(), uint32_t(mainIni.size()));
        zip.AddFile("main.ini", main, mainIni.size(), time, false);
        std::vector<uint8_t> data(s_FileBytes);
        uint32_t seed = 12345;
        for (uint32_t i = 0; i < s_Files; ++i)
        {
            for (uint8_t& byte : data)
            {
                // The product wraps at 32 bits by design. The byte is taken from bits 16 to 23,
                // because the low bits of such a generator repeat after short periods. The seed
                // carries over from file to file, so the files differ.
                seed = seed * 1103515245u + 12345u;
                byte = uint8_t(seed >> 16);
            }
            qkStreamBin file;
            file.CreateCopy(data.data(), uint32_t(data.size()));
            std::string name("f");
            name.append(std::to_string(i)).append(".bin");
            zip.AddFile(name.c_str(), file, data.size(), time, false);
        }
        if (!zip.Close())
            std::abort();
    }
    ~Pack()
    {
        // A destructor must not throw, so a failed removal is ignored.
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }
};

Pack& GetPack()
{
    // Built at the first call and removed at exit, so a run filtered to the merge alone never
    // creates the 300 MB.
    static Pack s_Pack;
    return s_Pack;
}

class BenchHost : public plImportHost
{
public:
    qkUniString& GetCurrentFile() override { return m_File; }
    // Answers every result with Ok, so an import never waits for a person.
    int32_t ShowResult(int32_t) override { return plAnswer_Ok; }

private:
    qkUniString m_File;
};

int RunProgram(std::vector<std::string> args, const fs::path& folder)
{
    // The pointers lead into the strings of args, which is a copy owned by this call and lives
    // until the program has ended. The list must close with a null pointer.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only the child changes its folder; this process stays where it is.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A program that was ended by a signal has no exit code and counts as -1, like one that did
    // not start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Index 0 is the import, index 1 unzip with cp.
double s_Seconds[2] = {};
uint64_t s_Runs[2] = {};

void BM_ImportCopies(benchmark::State& state)
{
    Pack& pack = GetPack();
    // The current folder belongs to the whole process, so it is put back after the loop. The
    // import names the pack by a relative path.
    const fs::path old = fs::current_path();
    fs::current_path(pack.m_Root);
    BenchHost host;
    plImporter importer(host);
    const qkUniString name = qkToWideString(qkString("big.pkb"));
    for (auto _ : state)
    {
        std::error_code ignored;
        // Clearing the old copy happens before the clock starts, so it is not part of the manual
        // time.
        fs::remove_all(pack.m_Root / "DATA", ignored);
        fs::create_directories(pack.m_Root / "DATA");
        importer.SetDataFolder((pack.m_Root / "DATA").c_str());
        const auto start = std::chrono::steady_clock::now();
        const int32_t result = importer.Import(name);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result != plResult_Success)
            state.SkipWithError("the import failed");
        state.SetIterationTime(seconds);
        s_Seconds[0] += seconds;
        ++s_Runs[0];
    }
    fs::current_path(old);
    state.counters["files"] = s_Files;
}

void BM_UnzipAndCopy(benchmark::State& state)
{
    Pack& pack = GetPack();
    for (auto _ : state)
    {
        std::error_code ignored;
        // Both folders must go: unzip would ask before overwriting, and cp would put its copy
        // inside an existing DATA2.
        fs::remove_all(pack.m_Root / "out", ignored);
        fs::remove_all(pack.m_Root / "DATA2", ignored);
        const auto start = std::chrono::steady_clock::now();
        const int unzipped = RunProgram({"unzip", "-q", "big.pkb", "-d", "out"}, pack.m_Root);
        const int copied = RunProgram({"cp", "-r", "out", "DATA2"}, pack.m_Root);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (unzipped != 0 || copied != 0)
            state.SkipWithError("unzip or cp failed");
        state.SetIterationTime(seconds);
        s_Seconds[1] += seconds;
        ++s_Runs[1];
    }
    state.counters["files"] = s_Files;
}

void BM_MergeTenThousandRecords(benchmark::State& state)
{
    CustomizeTemplateFile::Templates templates(100);
    for (uint32_t i = 0; i < 10000; ++i)
    {
        CustomizeRepro* repro = qkNEW(qkMEM_CAT_DEFAULT, CustomizeRepro);
        repro->Resize(4);
        repro->SetElement(1, qkString("roof"), 1, 4, 0, 100);
        repro->SetElement(1, qkString("roof"), 2, 5, 0, 100);
        repro->SetElement(1, qkString("roof"), 3, 6, 0, 100);
        templates.Insert(qkString(("house" + std::to_string(i)).c_str()), repro);
    }
    qkStreamBin file;
    CustomizeTemplateFile::Write(file, templates, true);
    for (auto _ : state)
    {
        // The merge's own steps: the whole file read, one record added, the whole file written in name order.
        file.Seek(0, qkSEEK_SET);
        // A new table for each iteration, so the added record does not carry over to the next.
        CustomizeTemplateFile::Templates read(100);
        if (!CustomizeTemplateFile::Read(file, read))
            state.SkipWithError("the file did not read");
        // The names run from house0 to house9999, so house1 is there to be cloned.
        read.Insert(qkString("newhouse"), read.Find(qkString("house1"))->Clone());
        qkStreamBin written;
        CustomizeTemplateFile::Write(written, read, true);
        benchmark::DoNotOptimize(written.GetLength());
    }
    state.counters["records"] = 10000;
}

// Three runs each, timed by the seconds the loops report themselves.
BENCHMARK(BM_ImportCopies)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnzipAndCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MergeTenThousandRecords)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A filter may leave out either benchmark, and then there is no ratio. With 1.5 s and 3 s over
    // three runs each it prints 0.50; below 1 the import is faster.
    if (s_Runs[0] > 0 && s_Runs[1] > 0 && s_Seconds[1] > 0)
        std::printf("import copies / unzip -q + cp -r (means): %.2f\n",
                    (s_Seconds[0] / double(s_Runs[0])) / (s_Seconds[1] / double(s_Runs[1])));
    return 0;
}
