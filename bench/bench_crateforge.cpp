// Crateforge against Info-ZIP on one generated tree of about 200 MB: packing time and archive size against
// `zip -8 -r -q`, and extraction of every entry against `unzip -p`, printed side by side.
#include "qkFileZipDir.h"
#include "qkStreamBin.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

// Both packers and unzip run as child processes through RunProgram, while the crateforge archive
// is read back inside this process. The tree is built once and shared, and the two Pack runs leave
// tree.pak and tree.zip beside it for the Extract runs, so packing has to come first. Times and
// sizes collect in static arrays, slot 0 for Crateforge and slot 1 for Info-ZIP, and main prints
// them with their ratios after the last benchmark.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The tree, made once: text files of words and binary files of structured records and noise.
struct Tree
{
    fs::path m_Root; // holds "tree", the archives and the outputs
    uint64_t m_Bytes = 0;
    uint32_t m_Files = 0;

    Tree()
    {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable string; it then
        // holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "bench_crateforge.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_Root = pattern;
        static const char* const s_Words[] = {"road",  "house",   "citizen", "market", "river", "tower",
                                              "bread", "culture", "budget",  "loan",   "fire",  "medal"};
        // The fixed seed gives the same tree on each run, so archive sizes can be compared between
        // runs.
        uint32_t state = 12345;
        auto next = [&state]() {
            // Wraps at 32 bits on purpose; the result is cut to 0..32767. The first draw is 7584,
            // which makes the first file 8000 + 7584 * 4 = 38336 bytes.
            state = state * 214013u + 2531011u;
            return (state >> 16) & 0x7FFF;
        };
        const uint32_t files = 3000;
        for (uint32_t i = 0; i < files; ++i)
        {
            // 40 and 7 share no factor, so the files spread over 280 folders; file 100 goes to
            // Folder20/Sub2.
            const fs::path folder =
                m_Root / "tree" / ("Folder" + std::to_string(i % 40)) / ("Sub" + std::to_string(i % 7));
            fs::create_directories(folder);
            std::string data;
            const uint32_t size = 8000 + next() * 4; // 8 KB to 139 KB, about 70 KB on average
            const bool text = i % 3 != 0;
            data.reserve(size);
            while (data.size() < size)
            {
                if (text)
                {
                    data += s_Words[next() % 12];
                    data += next() % 9 == 0 ? "\r\n" : " ";
                }
                else if (next() % 4 == 0)
                {
                    for (int k = 0; k < 64; ++k)
                        data += char(next());
                }
                else
                {
                    const uint32_t record = next();
                    data.append(reinterpret_cast<const char*>(&record), 4);
                    // Repeats the record's low two bits as a byte, which leaves a run that packs
                    // well: record 5 is followed by twelve bytes of 1.
                    data.append(12, char(record & 0x3));
                }
            }
            // The last piece can overshoot by up to 63 bytes; cutting it keeps m_Bytes equal to
            // what is written.
            data.resize(size);
            std::ofstream(folder / ("File" + std::to_string(i) + (text ? ".txt" : ".bin")), std::ios::binary) << data;
            m_Bytes += size;
            ++m_Files;
        }
    }
    ~Tree()
    {
        // The error code overload keeps a failed removal from throwing out of the destructor,
        // which would end the program.
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }
};

Tree& GetTree()
{
    static Tree s_Tree;
    return s_Tree;
}

// Waits for the child and returns its exit code, or -1 when it could not be started or did not
// exit normally. The arguments are taken by value because argv points into these strings, which
// must stay alive and writable during the call.
int RunProgram(std::vector<std::string> args, const fs::path& folder)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Discards the child's standard output, which for unzip -p is the content of every entry.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Changes the folder for the child alone, so relative names such as "tree" resolve there and
    // this process stays where it was.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double s_PackSeconds[2] = {};
double s_ExtractSeconds[2] = {};
uint64_t s_ArchiveBytes[2] = {};

void Pack(benchmark::State& state, bool ours)
{
    Tree& tree = GetTree();
    const fs::path archive = tree.m_Root / (ours ? "tree.pak" : "tree.zip");
    for (auto _ : state)
    {
        // zip updates an archive that already exists, so an old one would change the work being
        // timed.
        fs::remove(archive);
        const auto start = std::chrono::steady_clock::now();
        const int result = ours ? RunProgram({VH_CRATEFORGE, "tree", archive.string()}, tree.m_Root)
                                : RunProgram({"zip", "-8", "-r", "-q", archive.string(), "."}, tree.m_Root / "tree");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result != 0)
            state.SkipWithError("the packer failed");
        // The work happens in a child process, so its wall time is handed over by hand.
        state.SetIterationTime(seconds);
        s_PackSeconds[ours ? 0 : 1] = seconds;
    }
    s_ArchiveBytes[ours ? 0 : 1] = fs::file_size(archive);
    state.counters["archive_MB"] = double(fs::file_size(archive)) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations() * tree.m_Bytes));
}

void Extract(benchmark::State& state, bool ours)
{
    Tree& tree = GetTree();
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        if (ours)
        {
            // Opening the archive counts as part of the time, just as unzip's time includes
            // starting its process.
            qkFileZipDir zip;
            if (!zip.Open((tree.m_Root / "tree.pak").c_str(), "rb"))
                state.SkipWithError("no archive");
            uint64_t total = 0;
            for (bool more = zip.GoToFirstFile(); more; more = zip.GoToNextFile())
            {
                qkStreamBin stream;
                if (!zip.ExtractCurrentFile(stream, true))
                    state.SkipWithError("an entry failed");
                total += stream.GetLength();
            }
            benchmark::DoNotOptimize(total);
        }
        else if (RunProgram({"unzip", "-p", (tree.m_Root / "tree.zip").string()}, tree.m_Root) != 0)
            state.SkipWithError("unzip failed");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        s_ExtractSeconds[ours ? 0 : 1] = seconds;
    }
    state.SetBytesProcessed(int64_t(state.iterations() * tree.m_Bytes));
}

} // namespace

// One iteration each, so the stored seconds are those of the single run. Registration order puts
// both Pack runs before the Extract runs that need their archives.
BENCHMARK_CAPTURE(Pack, Crateforge, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pack, InfoZip_zip_8, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Extract, qkFileZipDir, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Extract, InfoZip_unzip_p, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The first GetTree call generates the files here, before any timing begins.
    std::printf("tree: %u files, %.1f MB\n", GetTree().m_Files, double(GetTree().m_Bytes) / 1e6);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-28s %12s %12s %8s\n", "", "Crateforge", "Info-ZIP", "ratio");
    // A ratio below 1 favours Crateforge: 2 s against 4 s prints 0.500. A benchmark that was
    // filtered out leaves 0 in its slot, and the test avoids dividing by it.
    std::printf("%-28s %12.3f %12.3f %8.3f\n", "pack time (s)", s_PackSeconds[0], s_PackSeconds[1],
                s_PackSeconds[1] > 0 ? s_PackSeconds[0] / s_PackSeconds[1] : 0.0);
    std::printf("%-28s %12.3f %12.3f %8.4f\n", "archive size (MB)", double(s_ArchiveBytes[0]) / 1e6,
                double(s_ArchiveBytes[1]) / 1e6,
                s_ArchiveBytes[1] > 0 ? double(s_ArchiveBytes[0]) / double(s_ArchiveBytes[1]) : 0.0);
    std::printf("%-28s %12.3f %12.3f %8.3f\n", "extract every entry (s)", s_ExtractSeconds[0], s_ExtractSeconds[1],
                s_ExtractSeconds[1] > 0 ? s_ExtractSeconds[0] / s_ExtractSeconds[1] : 0.0);
    return 0;
}
