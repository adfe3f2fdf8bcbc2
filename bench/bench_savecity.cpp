// The save screen's city benchmark: the generated M city saved and loaded through the save screen (the typed name
// built into a file of the profile's folder, the archive written whole; the pending save loaded back into the
// game), against the situation file calls alone on the same world, and against the peer: the archive's entries
// deflated with zlib at the archive's level into one plain file, and read and inflated back.
#include "benchCityWorld.h"
#include "fvSituationFile.h"
#include "fvWorldInstance.h"
#include "gmoGameState.h"
#include "gmoSaveScreen.h"
#include "qkFileZipDir.h"
#include "qkPath.h"
#include "qkStreamBin.h"
#include "simPlayerManager.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The M city, filled, in a world of its own, with a profile "Anna" whose save folder the screen writes into.
struct SaveCity : benchCityWorld
{
    simPlayerManager m_Players{nullptr};
    // Set only when no save screen existed and one had to be made here; m_Screen points to the
    // screen in use in either case and owns nothing.
    std::unique_ptr<gmoSaveScreen> m_OwnScreen;
    gmoSaveScreen* m_Screen = nullptr;
    fs::path m_Root;
    std::string m_ScreenFile;
    std::string m_PlainFile;
    std::string m_PeerFile;
    // The archive's entries, uncompressed, as the peer deflates them.
    std::vector<std::vector<uint8_t>> m_Entries;
    // True only when the city was filled, saved through the screen and its archive read back; the
    // benchmarks check it before timing anything.
    bool m_Ok = false;

    SaveCity() : benchCityWorld("bench_savecity", true)
    {
        // Leaving here keeps m_Ok false and m_Root empty, so the destructor has no folder to
        // remove.
        if (!IsStarted() || !Fill("M"))
            return;
        // The process id keeps runs that overlap in separate folders.
        m_Root = fs::temp_directory_path() / ("bench_savecity_profiles." + std::to_string(::getpid()));
        // The profile's folder has to exist before the profiles are listed, and the listing comes
        // before the selection by name.
        fs::create_directories(m_Root / "SAVE" / "Anna");
        m_Players.SetFolders(qkString(m_Root.string().c_str()), qkString(m_Root.string().c_str()));
        m_Players.ListProfiles();
        m_Players.SelectProfile(qkUniString(u"Anna"));
        m_Screen = gmoSaveScreen::Get();
        if (m_Screen == nullptr)
        {
            m_OwnScreen = std::make_unique<gmoSaveScreen>();
            m_Screen = m_OwnScreen.get();
        }
        // This must be the very name the screen builds from the typed name. ReadEntries opens it
        // right after the first save, so a mismatch leaves m_Ok false instead of timing another
        // file.
        m_ScreenFile = qkToNarrow(m_Screen->GetSaveFolder()).c_str() + std::string("_City_0043006900740079.vhs");
        m_PlainFile = (m_Root / "plain.vhs").string();
        m_PeerFile = (m_Root / "peer.bin").string();
        // The save comes first because ReadEntries opens the file it makes; if it fails, the
        // reading is not tried.
        m_Ok = SaveByScreen() && ReadEntries();
    }
    ~SaveCity()
    {
        m_OwnScreen.reset();
        // With an error code the removal does not throw, which a destructor must not do.
        std::error_code ignored;
        if (!m_Root.empty())
            fs::remove_all(m_Root, ignored);
    }

    // The name is typed again for each save, so every pass goes through the building of the file
    // name and targets the same file.
    bool SaveByScreen()
    {
        m_Screen->SetTypedName(qkUniString(u"City"));
        return m_Screen->SaveNow();
    }
    bool LoadByScreen()
    {
        m_Screen->SetPendingPath(qkToWideString(qkString(m_ScreenFile.c_str())));
        m_Screen->StartLoadOrSave(true);
        // StartLoadOrSave gives no result that is used here, so success is read from the game
        // state it leaves behind.
        return g_GameState == gmoSaveScreen::STATE_IN_GAME;
    }
    // Copies each entry out inflated, in archive order, so the peer works on the same contents as
    // the real save. An entry that cannot be extracted or an archive without entries counts as
    // failure.
    bool ReadEntries()
    {
        qkFileZipDir archive;
        if (!archive.OpenZip(m_ScreenFile.c_str(), "rb"))
            return false;
        for (bool more = archive.GoToFirstFile(); more; more = archive.GoToNextFile())
        {
            qkStreamBin entry;
            if (!archive.ExtractCurrentFile(entry, true))
                return false;
            m_Entries.emplace_back(entry.GetBuffer(), entry.GetBuffer() + entry.GetLength());
        }
        archive.Close();
        return !m_Entries.empty();
    }
};

SaveCity& City()
{
    // The first benchmark to run pays for filling the city and the first save, before its own
    // loop; the later ones reuse the world and the files.
    static SaveCity* s_City = new SaveCity();
    return *s_City;
}

// A missing or unreadable file gives 0 instead of an exception.
uint64_t FileBytes(const std::string& path)
{
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    return error ? 0 : uint64_t(size);
}

void BM_ScreenSave(benchmark::State& state)
{
    SaveCity& city = City();
    if (!city.m_Ok)
    {
        state.SkipWithError("the M city was not saved by the screen");
        return;
    }
    for (auto _ : state)
        if (!city.SaveByScreen())
            state.SkipWithError("the screen's save failed");
    state.counters["citizens"] = double(city.m_Citizens);
    state.counters["file_bytes"] = double(FileBytes(city.m_ScreenFile));
}
BENCHMARK(BM_ScreenSave)->Unit(benchmark::kMillisecond);

void BM_FileCallSave(benchmark::State& state)
{
    SaveCity& city = City();
    if (!city.m_Ok)
    {
        state.SkipWithError("the M city was not saved by the screen");
        return;
    }
    // The result goes to a file of its own, so the archive that the load benchmarks read stays the
    // one written by the screen.
    for (auto _ : state)
        if (!fvSaveSituationFile(*city.m_World.GetWorld(), city.m_PlainFile.c_str()))
            state.SkipWithError("the save failed");
    state.counters["file_bytes"] = double(FileBytes(city.m_PlainFile));
}
BENCHMARK(BM_FileCallSave)->Unit(benchmark::kMillisecond);

void BM_ScreenLoad(benchmark::State& state)
{
    SaveCity& city = City();
    if (!city.m_Ok)
    {
        state.SkipWithError("the M city was not saved by the screen");
        return;
    }
    for (auto _ : state)
        if (!city.LoadByScreen())
            state.SkipWithError("the screen's load failed");
}
BENCHMARK(BM_ScreenLoad)->Unit(benchmark::kMillisecond);

void BM_FileCallLoad(benchmark::State& state)
{
    SaveCity& city = City();
    if (!city.m_Ok)
    {
        state.SkipWithError("the M city was not saved by the screen");
        return;
    }
    // This reads the same archive as the load through the screen, so the two times compare on
    // equal bytes.
    for (auto _ : state)
        if (!fvLoadSituationFile(*city.m_World.GetWorld(), city.m_ScreenFile.c_str()))
            state.SkipWithError("the load failed");
}
BENCHMARK(BM_FileCallLoad)->Unit(benchmark::kMillisecond);

// The peer's file: per entry its raw size, its deflated size and the deflated bytes.
bool PeerWrite(const SaveCity& city)
{
    std::FILE* file = std::fopen(city.m_PeerFile.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool ok = true;
    std::vector<uint8_t> packed;
    for (const std::vector<uint8_t>& entry : city.m_Entries)
    {
        // The bound is the largest size the deflated entry can take. compress2 then replaces it
        // with the real size, so the header can be filled only after that call.
        uLongf size = compressBound(uLong(entry.size()));
        packed.resize(size);
        ok = ok && compress2(packed.data(), &size, entry.data(), uLong(entry.size()), 8) == Z_OK;
        // An entry of 1000 bytes deflated to 300 is stored as the pair 1000 and 300, 16 bytes in
        // all, followed by the 300 bytes.
        const uint64_t header[2] = {entry.size(), size};
        ok =
            ok && std::fwrite(header, sizeof header, 1, file) == 1 && std::fwrite(packed.data(), 1, size, file) == size;
    }
    // The file is closed first, even after a failure, and the closing itself is checked because
    // buffered bytes may be written only then.
    return std::fclose(file) == 0 && ok;
}

bool PeerRead(const SaveCity& city, std::vector<std::vector<uint8_t>>& entries)
{
    std::FILE* file = std::fopen(city.m_PeerFile.c_str(), "rb");
    if (file == nullptr)
        return false;
    bool ok = true;
    entries.clear();
    std::vector<uint8_t> packed;
    uint64_t header[2];
    // There is no entry count in the file: the loop ends when no whole header is left. The
    // comparison with the archive's entries at the end therefore catches a file cut off between
    // two entries.
    while (ok && std::fread(header, sizeof header, 1, file) == 1)
    {
        packed.resize(size_t(header[1]));
        std::vector<uint8_t> entry(static_cast<size_t>(header[0]));
        // It goes in as the room in the entry and comes back as the bytes produced; both must
        // equal the stored raw size.
        uLongf size = uLongf(header[0]);
        ok = std::fread(packed.data(), 1, packed.size(), file) == packed.size() &&
             uncompress(entry.data(), &size, packed.data(), uLong(packed.size())) == Z_OK && size == header[0];
        // A damaged entry is appended too, but ok is then false, so the caller is told to
        // disregard the list.
        entries.push_back(std::move(entry));
    }
    std::fclose(file);
    return ok && entries.size() == city.m_Entries.size();
}

void BM_PeerZlibWrite(benchmark::State& state)
{
    SaveCity& city = City();
    if (!city.m_Ok)
    {
        state.SkipWithError("the M city was not saved by the screen");
        return;
    }
    for (auto _ : state)
        if (!PeerWrite(city))
            state.SkipWithError("the peer's write failed");
    state.counters["file_bytes"] = double(FileBytes(city.m_PeerFile));
}
BENCHMARK(BM_PeerZlibWrite)->Unit(benchmark::kMillisecond);

void BM_PeerZlibRead(benchmark::State& state)
{
    SaveCity& city = City();
    // The file is written here, untimed, so this benchmark also works when it is run without the
    // write benchmark.
    if (!city.m_Ok || !PeerWrite(city))
    {
        state.SkipWithError("the peer's file was not written");
        return;
    }
    // The outer list is reused between passes, while each entry gets a newly allocated buffer, and
    // that allocation is part of the time.
    std::vector<std::vector<uint8_t>> entries;
    for (auto _ : state)
        if (!PeerRead(city, entries))
            state.SkipWithError("the peer's read failed");
}
BENCHMARK(BM_PeerZlibRead)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
