// The campaign screens' benchmark: the temperate map choice screen's Show with a save and its snapshot for each of
// its five maps, against decoding the five snapshots alone (the least the pictures cost); and the sandbox's second
// scan of maps already copied, which must copy nothing.
#include "gmoChoiceMapTemperateModule.h"
#include "gmoIntroBriefScreen.h"
#include "gmoMainScreenModule.h"
#include "gmoSandboxModule.h"
#include "gmoSaveScreen.h"
#include "qgImageClass.h"
#include "qkFileZipDir.h"
#include "qkPath.h"
#include "qkStreamBin.h"
#include "simPlayerManager.h"
#include "wdControllerBase.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t s_Maps[5] = {4, 5, 6, 7, 8};

// A 24-bit picture of the size, as a save's snapshot.
std::vector<uint8_t> Bitmap(uint32_t width, uint32_t height)
{
    // A bitmap row is padded to a multiple of 4 bytes: 5 pixels take 15 bytes and get 16, while
    // 256 pixels take 768 and need no padding.
    const uint32_t row = (width * 3 + 3) & ~3u;
    const uint32_t size = 54 + row * height;
    std::vector<uint8_t> b(size, 0);
    // The bytes go lowest first, as the format wants, whatever the byte order of the machine.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    // These two fields are 16 bits wide; their high bytes, like the header fields not set here,
    // keep the buffer's zeros.
    b[26] = 1;
    b[28] = 24;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width * 3; ++x)
            b[54 + size_t(y) * row + x] = uint8_t(x * 7 + y * 3);
    return b;
}

bool WriteSituation(const std::string& path, const std::vector<uint8_t>& picture)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    stream.Write(picture.data(), 1, uint32_t(picture.size()));
    // The stream is rewound and turned to reading so that AddFile takes the picture from its first
    // byte.
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
    qkFileZipDir archive;
    if (!archive.OpenZip(path.c_str(), "wb"))
        return false;
    const bool added = archive.AddFile("game_snap.bmp", stream, picture.size(), false);
    archive.Close();
    return added;
}

// A program tree: bin/, the temperate levels in DATA/LEVELS, a profile "Anna" with a save of each of them.
struct BenchCampaign
{
    fs::path m_Root;
    fs::path m_OldFolder;
    std::vector<std::string> m_Saves;
    simPlayerManager m_Players{nullptr};
    wdControllerBase m_Controller;
    // Owned here and deleted in the destructor's body, thus before the controller whose address it
    // was given is destroyed.
    gmoMainScreenModule* m_Main = nullptr;

    BenchCampaign()
    {
        // mkdtemp needs the six X at the end and replaces them in the string itself, so pattern
        // holds the real folder afterwards. If it fails, m_Root stays empty, which tells the
        // destructor that there is no tree to remove.
        std::string pattern = (fs::temp_directory_path() / "bench_campaign.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        m_Root = pattern;
        for (const char* sub : {"bin", "SAVE/Anna", "DATA/LEVELS", "Sandbox/Anna"})
            fs::create_directories(m_Root / sub);
        m_OldFolder = fs::current_path();
        // Paths used below, such as ..//SAVE//Anna//, are relative to bin, so the working
        // directory of the whole process moves there before the first of them is used.
        fs::current_path(m_Root / "bin");
        m_Players.SetFolders(qkString(".."), qkString("."));
        m_Players.ListProfiles();
        m_Players.SelectProfile(qkUniString(u"Anna"));
        const std::vector<uint8_t> picture = Bitmap(256, 192);
        for (uint32_t map : s_Maps)
        {
            qkString level;
            gmoIntroBriefScreen::GetLevelPath(map, level);
            WriteSituation(level.c_str(), picture);
            qkString name;
            gmoIntroBriefScreen::GetLevelFileName(map, name);
            // The name loses its last four characters, so it must have at least that many.
            const std::string title = std::string(name.c_str()).substr(0, name.GetLength() - 4);
            qkUniString save;
            gmoSaveScreen::BuildSaveFileName(save, qkToWideString(qkString("..//SAVE//Anna//")),
                                             qkString(title.c_str()), qkUniString(u"Home"), false);
            m_Saves.push_back(qkToNarrow(save).c_str());
            WriteSituation(m_Saves.back(), picture);
        }
        // The saves are listed only once they have all been written.
        m_Players.ListSaves();
        m_Main = new gmoMainScreenModule(&m_Controller);
    }
    ~BenchCampaign()
    {
        delete m_Main;
        std::error_code error;
        // The process leaves the tree before the tree is removed. Both calls take an error code,
        // so a failure here does not throw out of the destructor.
        fs::current_path(m_OldFolder, error);
        if (!m_Root.empty())
            fs::remove_all(m_Root, error);
    }
};

BenchCampaign& Campaign()
{
    // Built by whichever benchmark asks first and shared by the others; its destructor runs at the
    // program's normal end and removes the tree.
    static BenchCampaign campaign;
    return campaign;
}

void BM_MapChoiceShow(benchmark::State& state)
{
    BenchCampaign& campaign = Campaign();
    gmoChoiceMapTemperateModule screen(&campaign.m_Controller);
    for (auto _ : state)
    {
        screen.Show();
        benchmark::DoNotOptimize(screen.GetPicture(0).IsEmpty());
    }
    // Checked once, after the timing, so that a Show that loaded nothing is reported as an error
    // and not as a fast result.
    for (uint32_t slot = 0; slot < 5; ++slot)
        if (screen.GetPicture(slot).IsEmpty())
            state.SkipWithError("a map's picture was not loaded");
}
BENCHMARK(BM_MapChoiceShow)->Unit(benchmark::kMillisecond);

void BM_DecodePicturesAlone(benchmark::State& state)
{
    BenchCampaign& campaign = Campaign();
    qgImageClass pictures[5];
    for (auto _ : state)
        for (size_t i = 0; i < 5; ++i)
        {
            gmoSaveScreen::LoadSnapshot(qkToWideString(qkString(campaign.m_Saves[i].c_str())), pictures[i]);
            benchmark::DoNotOptimize(pictures[i].IsEmpty());
        }
    if (pictures[4].IsEmpty())
        state.SkipWithError("a picture was not decoded");
}
BENCHMARK(BM_DecodePicturesAlone)->Unit(benchmark::kMillisecond);

// The files of the sandbox folders with their write times.
std::vector<std::pair<std::string, fs::file_time_type>> SandboxFiles(const fs::path& root)
{
    // Comparing two such lists shows a new copy as an extra path and a rewritten file as a changed
    // time.
    std::vector<std::pair<std::string, fs::file_time_type>> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / "Sandbox"))
        if (entry.is_regular_file())
            files.emplace_back(entry.path().string(), entry.last_write_time());
    return files;
}

void BM_SecondScanMaps(benchmark::State& state)
{
    BenchCampaign& campaign = Campaign();
    gmoSandboxModule sandbox(&campaign.m_Controller);
    // The first scan stays outside the timing, and the file list is taken after it, so a
    // difference found later comes from the repeated scans.
    sandbox.ScanMaps();
    const auto before = SandboxFiles(campaign.m_Root);
    for (auto _ : state)
    {
        sandbox.ScanMaps();
        benchmark::DoNotOptimize(sandbox.GetEntries().size());
    }
    if (SandboxFiles(campaign.m_Root) != before)
        state.SkipWithError("a second scan copied or touched a file");
    if (sandbox.GetEntries().size() != 5)
        state.SkipWithError("the five maps are not listed");
    state.counters["entries"] = double(sandbox.GetEntries().size());
}
BENCHMARK(BM_SecondScanMaps)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
