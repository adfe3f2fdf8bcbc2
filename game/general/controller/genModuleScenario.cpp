// genModuleScenario: the scenario's file list, the snapshot's countdown and pictures, and the archive's pack.
#include "genModuleScenario.h"

#include "genScenarioPage.h"
#include "pfDeleteTree.h"
#include "pfDesktopPanel.h"
#include "pfDiskPath.h"
#include "pfFile.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qkFileZipDir.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkZipEntryInfo.h"
#include "simSimulationController.h"
#include "tbmTabManager.h"
#include "wdMessageCodes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

// Set by Ignite. Shutdown and the destructor clear it only when it still points at the module
// going away, so a later instance keeps its place.
genModuleScenario* genModuleScenario::s_Instance = nullptr;

namespace {

constexpr const char* SNAPSHOT_FILE = "game_snap.bmp";
// The engine's full-size shot goes here; the reduced picture made from it goes to SNAPSHOT_FILE,
// which is the one packed.
constexpr const char* SHOT_FILE = "tmp.bmp";

// The file name part of a path in either separator.
qkString FileNamePart(const qkString& path)
{
    const std::string text = path.c_str();
    // "maps/town\\a.scp" gives "a.scp", a path without a separator is returned whole, and one that
    // ends in a separator gives an empty name.
    const size_t slash = text.find_last_of("\\/");
    return qkString(slash == std::string::npos ? text.c_str() : text.c_str() + slash + 1);
}

std::string LowerExtension(const std::string& name)
{
    // "Old.Script.SCP" gives "scp"; a name without a dot gives an empty extension.
    const size_t dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    // The parameter is unsigned char because tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

bool ReadWholeFile(const char* name, std::string& bytes)
{
    FILE* file = std::fopen(pfDiskPath(name).c_str(), "rb");
    if (file == nullptr)
        return false;
    bytes.clear();
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.append(buffer, got);
    // fread returns 0 both at the end of the file and on an error, so ferror tells them apart. An
    // empty file is a success with empty bytes.
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

bool AddBytes(qkFileZipDir& archive, const std::string& name, const std::string& bytes)
{
    qkStreamBin stream;
    // An empty file skips the copy and is added as an entry of length 0 from the untouched stream.
    if (!bytes.empty() && !stream.CreateCopy(bytes.data(), uint32_t(bytes.size())))
        return false;
    return archive.AddFile(name.c_str(), stream, bytes.size(), false);
}

} // namespace

genModuleScenario::genModuleScenario(wdControllerBase* controller) : wdModuleBase(controller) {}

genModuleScenario::~genModuleScenario()
{
    // Repeats Shutdown's detaching, so a module destroyed without a Shutdown leaves neither the
    // page nor s_Instance pointing at it.
    DetachPage();
    if (s_Instance == this)
        s_Instance = nullptr;
}

void genModuleScenario::DetachPage()
{
    // The page outlives the module (the controllers window deletes it later): it forgets the module.
    if (m_Page != nullptr)
    {
        m_Page->SetDestroyHandler(nullptr);
        m_Page->SetUserData(nullptr);
    }
    m_Page = nullptr;
}

wdModuleBase* genModuleScenario::Create(wdControllerBase* controller)
{
    return new genModuleScenario(controller);
}

bool genModuleScenario::Ignite(const char*)
{
    wdModuleBase::Ignite("");
    s_Instance = this;
    genRegisterScenarioTemplates();
    // The page lives on the controllers window's "General" page, made here when nobody made it before.
    if (tbmTabManager* tabs = tbmTabManager::Get())
        tabs->AddPage("General");
    // The module goes to the page as its user data, which is why DetachPage has to clear it.
    // Without a page no category is checked, yet Ignite still succeeds.
    if (pfDesktopPanel* page = AddRollout("General", "Scenario", genSCENARIO_PAGE, genScenarioPageProc, this))
        genCheckScenarioCategory(page, CATEGORY_SCRIPT);
    return true;
}

bool genModuleScenario::Shutdown()
{
    genCloseScenarioPreview();
    DetachPage();
    if (s_Instance == this)
        s_Instance = nullptr;
    return wdModuleBase::Shutdown();
}

// Steps the snapshot once per call. After a request the countdown is 2: the first pass makes it 1,
// the second makes it 0 and asks for the shot, and later passes wait until the engine has written
// it. While the page is hidden nothing advances, so a started snapshot resumes when the page is
// shown again.
void genModuleScenario::Process()
{
    if (m_Page == nullptr || !m_Page->IsShown())
        return;
    if (m_WaitingForShot)
    {
        qgEngineDx* engine = qgEngineDx::Get();
        if (engine != nullptr && engine->IsScreenShotPending())
            return;
        // The state is reset before the picture is read and the interface comes back whatever
        // MakeSnapshotFrom returns, so a failed shot still leaves the module idle.
        m_WaitingForShot = false;
        m_SnapshotCountdown = -1;
        MakeSnapshotFrom(SHOT_FILE);
        simSimulationController::ShowGameInterface();
        return;
    }
    if (m_SnapshotCountdown == -1)
        return;
    if (m_SnapshotCountdown > 0)
        --m_SnapshotCountdown;
    if (m_SnapshotCountdown == 0)
        TakeSnapshot();
}

bool genModuleScenario::AddFile(const qkString& fullPath, int32_t category)
{
    // Both category and path must match, so one file may be listed once as a script and once as a
    // localisation file.
    for (const FileEntry& entry : m_Files)
        if (entry.m_Category == category && entry.m_FullPath == fullPath)
            return false;
    m_Files.push_back(FileEntry{FileNamePart(fullPath), fullPath, category});
    return true;
}

bool genModuleScenario::RemoveFile(const qkString& fileName, int32_t category)
{
    // Names can repeat within a category: "a/x.scp" and "b/x.scp" are both listed as "x.scp", and
    // the one added first goes. Returning straight after the erase matters, since the iterator is
    // then invalid.
    for (auto at = m_Files.begin(); at != m_Files.end(); ++at)
        if (at->m_Category == category && at->m_FileName == fileName)
        {
            m_Files.erase(at);
            return true;
        }
    return false;
}

void genModuleScenario::RequestSnapshot()
{
    // The interface hidden here is shown again by Process once the shot is read, or by
    // TakeSnapshot when there is no engine. A second request during the countdown starts it at 2
    // again.
    simSimulationController::HideGameInterface();
    m_SnapshotCountdown = SNAPSHOT_FRAMES;
}

void genModuleScenario::TakeSnapshot()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
    {
        m_SnapshotCountdown = -1;
        simSimulationController::ShowGameInterface();
        return;
    }
    // The engine writes the whole 3-D view when the frame presents; the next pass reads it.
    engine->RequestScreenshot(SHOT_FILE, nullptr, 1);
    // The countdown stays at 0 while waiting; this flag is what keeps the next Process from asking
    // for another shot.
    m_WaitingForShot = true;
}

bool genModuleScenario::MakeSnapshotFrom(const char* imageFile)
{
    // Each step works into its own image, and the preview members are not touched until the file
    // is saved, so an early return keeps the old preview.
    qgImageClass image;
    if (imageFile == nullptr || !image.Load(imageFile))
        return false;
    qgImageClass shrunk;
    if (!shrunk.Resize(image, SNAPSHOT_WIDTH, SNAPSHOT_HEIGHT))
        return false;
    qgImageClass picture;
    if (!picture.Convert(shrunk, qgImageClass::PixelFormat_24) || !picture.Save(SNAPSHOT_FILE))
        return false;
    // The old preview goes; the new one is the file just written.
    m_Preview.clear();
    m_PreviewWidth = m_PreviewHeight = 0;
    // The preview is read back from the saved file, so it shows the picture that PackScenario will
    // read.
    return LoadPreview();
}

bool genModuleScenario::LoadPreview()
{
    // Cleared before loading, so a failed read leaves no preview rather than a stale one.
    m_Preview.clear();
    m_PreviewWidth = m_PreviewHeight = 0;
    qgImageClass image;
    qgImageClass argb;
    if (!image.Load(SNAPSHOT_FILE) || !argb.ConvertToARGB(image))
        return false;
    m_PreviewWidth = int32_t(argb.GetWidth());
    m_PreviewHeight = int32_t(argb.GetHeight());
    // The sizes are widened before multiplying, so the product is not computed in 32-bit signed
    // arithmetic on a 64-bit build.
    m_Preview.resize(size_t(m_PreviewWidth) * size_t(m_PreviewHeight));
    for (int32_t y = 0; y < m_PreviewHeight; ++y)
    {
        const uint8_t* row = argb.GetRow(uint32_t(y));
        for (int32_t x = 0; x < m_PreviewWidth; ++x)
        {
            // The pixel is copied with memcpy because a byte row promises no 32-bit alignment. As
            // an example, 0xFF102030 becomes 0x00302010: red and blue change places, green stays
            // and alpha is dropped.
            uint32_t word = 0;
            std::memcpy(&word, row + size_t(x) * 4, 4);
            // 0xAARRGGBB to the desktop's 0x00BBGGRR.
            m_Preview[size_t(y) * size_t(m_PreviewWidth) + size_t(x)] =
                ((word & 0xFF) << 16) | (word & 0xFF00) | ((word >> 16) & 0xFF);
        }
    }
    return true;
}

qkString genModuleScenario::BuildManifest() const
{
    std::string text;
    char line[600];
    // The section number is the place in m_Files, not a count of sections written. With a script,
    // a file of another category and a localisation file, the sections are [FILE0] and [FILE2].
    for (size_t n = 0; n < m_Files.size(); ++n)
    {
        const FileEntry& entry = m_Files[n];
        const char* type = entry.m_Category == CATEGORY_SCRIPT         ? "SCRIPT"
                           : entry.m_Category == CATEGORY_LOCALISATION ? "LOCALISATION"
                                                                       : nullptr;
        if (type == nullptr)
            continue;
        std::snprintf(line, sizeof(line), "[FILE%d]\ntype=%s\nfile=%s\n\n", int(n), type, entry.m_FileName.c_str());
        text += line;
    }
    return qkString(text.c_str());
}

bool genModuleScenario::IsSafeEntryName(const char* name)
{
    const std::string text = name != nullptr ? name : "";
    if (text.empty() || text[0] == '/' || text[0] == '\\' || (text.size() >= 2 && text[1] == ':'))
        return false;
    // No step up, whatever the separator: "..", "a/../b", "..\\x".
    size_t start = 0;
    // The path is checked part by part, comparing whole parts: "a/.." is refused at its second
    // part, while "a..b" passes. The <= lets the empty part after a trailing separator be
    // examined, after which the missing next separator ends the loop.
    while (start <= text.size())
    {
        const size_t end = text.find_first_of("\\/", start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

// The folder must already exist. The names list is both the result and the record used to drop
// repeats, so names already in it on entry are skipped as well.
bool genModuleScenario::ExtractMap(const qkString& archive, const char* folder, bool insertSnapshot,
                                   std::vector<std::string>& names)
{
    qkFileZipDir source;
    if (!source.OpenZip(archive.c_str(), "rbpk"))
    {
        qkREPORT(wdMSG_WARNING, "[genModuleScenario] cannot read the map %s", archive.c_str());
        return false;
    }
    qkZipEntryInfo info;
    qkString name;
    bool read = true;
    for (bool more = source.GoToFirstFile(); more; more = source.GoToNextFile())
    {
        if (!source.GetCurrentFileInfo(info, name))
            break;
        // An entry that would land outside the work folder, or that no map holds, is refused.
        if (!IsSafeEntryName(name.c_str()) || info.m_UncompressedSize > MAX_ENTRY_BYTES)
        {
            qkREPORT(wdMSG_WARNING, "[genModuleScenario] the entry %s of the map %s is refused", name.c_str(),
                     archive.c_str());
            continue;
        }
        // Folders inside the map are flattened: "town/tex/a.tga" is written as "a.tga". A folder
        // entry such as "town/" gives an empty name and is skipped below.
        const std::string entry = FileNamePart(name).c_str();
        // Dropping "ini" removes the old manifest and dropping "scp" the old scripts; "bmp" goes
        // only when a new snapshot is to be inserted.
        const std::string extension = LowerExtension(entry);
        // One entry of each file name: the first one the map lists.
        if (entry.empty() || extension == "ini" || extension == "scp" || (insertSnapshot && extension == "bmp") ||
            std::find(names.begin(), names.end(), entry) != names.end())
            continue;
        qkStreamBin bytes;
        if (!source.ExtractCurrentFile(bytes, true))
        {
            qkREPORT(wdMSG_WARNING, "[genModuleScenario] cannot read %s of the map %s", entry.c_str(), archive.c_str());
            read = false;
            break;
        }
        const std::string path = std::string(folder) + "/" + entry;
        FILE* file = std::fopen(pfDiskPath(path.c_str()).c_str(), "wb");
        // A short write counts as a failure just like a file that cannot be opened.
        const bool written =
            file != nullptr && std::fwrite(bytes.GetBuffer(), 1, bytes.GetLength(), file) == bytes.GetLength();
        if (file != nullptr)
            std::fclose(file);
        if (!written)
        {
            read = false;
            break;
        }
        // Listed only after a complete write, so each name added here has its file in the folder
        // for PackScenario to read back.
        names.push_back(entry);
    }
    // Failed extractions and writes break out of the loop instead of returning, so the archive is
    // closed for them too.
    source.Close();
    return read;
}

bool genModuleScenario::PackScenario(const qkString& archive, bool insertSnapshot)
{
    // The work folder: one spelling, made afresh and removed on every way out.
    pfDeleteTree(WORK_FOLDER);
    if (!pfCreateFolder(WORK_FOLDER))
    {
        qkREPORT(wdMSG_WARNING, "[genModuleScenario] cannot make the folder %s", WORK_FOLDER);
        return false;
    }
    // The map's entries, but its old scripts and texts (and its pictures when a new one goes in).
    std::vector<std::string> names;
    if (!ExtractMap(archive, WORK_FOLDER, insertSnapshot, names))
    {
        pfDeleteTree(WORK_FOLDER);
        return false;
    }
    // The entries are held in memory from here on, so the work folder can go before the new
    // archive is written.
    std::vector<std::pair<std::string, std::string>> kept;
    for (const std::string& entry : names)
    {
        std::string bytes;
        if (!ReadWholeFile((std::string(WORK_FOLDER) + "/" + entry).c_str(), bytes))
        {
            pfDeleteTree(WORK_FOLDER);
            return false;
        }
        kept.emplace_back(entry, bytes);
    }
    pfDeleteTree(WORK_FOLDER);
    // Cannot clash with an entry of the map, because ExtractMap leaves out every "ini" file.
    kept.emplace_back("extract.ini", std::string(BuildManifest().c_str()));
    // The entries in the order of their names, as a folder lists them; one of each name.
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // unique removes only neighbours, so it depends on the sort just above.
    kept.erase(std::unique(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
               kept.end());

    // The new archive is written beside the map and replaces it only once complete.
    const std::string target = std::string(archive.c_str()) + ".pack";
    // The inner block ends the life of the pack object before the finished file is copied.
    bool written = false;
    {
        qkFileZipDir pack;
        if (pack.OpenZip(target.c_str(), "wbpk"))
        {
            written = true;
            std::string bytes;
            // A snapshot file that cannot be read is left out without failing the pack; one that
            // is read but cannot be added does fail it.
            if (insertSnapshot && ReadWholeFile(SNAPSHOT_FILE, bytes))
                written = AddBytes(pack, SNAPSHOT_FILE, bytes);
            // After a first failure the && skips further adds, and the result stays false.
            for (const auto& entry : kept)
                written = written && AddBytes(pack, entry.first, entry.second);
            // A listed file that cannot be read is left out; the pack goes on.
            for (const FileEntry& file : m_Files)
            {
                // Read from its full path but stored under its bare name, the same name
                // BuildManifest writes in "file=".
                if (!ReadWholeFile(file.m_FullPath.c_str(), bytes))
                {
                    qkREPORT(wdMSG_WARNING, "[genModuleScenario] cannot read %s: left out of the scenario",
                             file.m_FullPath.c_str());
                    continue;
                }
                written = written && AddBytes(pack, file.m_FileName.c_str(), bytes);
            }
            // Close stands first so that it runs even after a failed add; a failing Close also
            // fails the pack.
            written = pack.Close() && written;
        }
    }
    // The order matters: when writing failed, the copy is not tried and the map keeps its old
    // content. The temporary pack is deleted on both ways out.
    if (!written || !pfCopyFile(target.c_str(), archive.c_str(), false))
    {
        qkREPORT(wdMSG_WARNING, "[genModuleScenario] cannot write the scenario into %s", archive.c_str());
        pfDeleteFile(target.c_str());
        return false;
    }
    pfDeleteFile(target.c_str());
    return true;
}
