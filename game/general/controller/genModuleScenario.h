// genModuleScenario: the scenario's file list, its snapshot picture and its packing into a map archive.
#pragma once

#include "qkString.h"
#include "wdModuleBase.h"

#include <cstdint>
#include <string>
#include <vector>

class pfDesktopPanel;

// The module behind the scenario page of the controllers window: the scripts and localisation files that go
// with a map, the snapshot that shows it in the choice screens ("game_snap.bmp", 320 x 240), taken from the
// 3-D view or loaded from a picture, and the packing of both into the map's archive.
class genModuleScenario : public wdModuleBase
{
public:
    enum : int32_t
    {
        CATEGORY_SCRIPT = 1,
        CATEGORY_LOCALISATION = 2,
        SNAPSHOT_WIDTH = 320,
        SNAPSHOT_HEIGHT = 240,
        // The frames the page waits after hiding the game interface before the picture is taken.
        SNAPSHOT_FRAMES = 2,
    };

    // One file of the list: its name in the archive (the file name part), where it is read from, its category.
    struct FileEntry
    {
        qkString m_FileName;
        qkString m_FullPath;
        int32_t m_Category = CATEGORY_SCRIPT;
    };

    explicit genModuleScenario(wdControllerBase* controller);
    ~genModuleScenario() override;
    // The general controller's maker of the module.
    static wdModuleBase* Create(wdControllerBase* controller);
    // The program's one module, null before Ignite and after Shutdown.
    static genModuleScenario* GetInstance() { return s_Instance; }

    // Adds the page "Scenario" under the controllers window's "General" page, with the script category.
    bool Ignite(const char* name) override;
    bool Shutdown() override;
    // While the page is shown: counts a requested snapshot down and takes it.
    void Process() override;
    const char* GetName() override { return "genModuleScenario"; }

    // The file list. A file already listed under the category (same full path) is not added again: false.
    bool AddFile(const qkString& fullPath, int32_t category);
    // Removes the first file of the category of that name; false when none has it.
    bool RemoveFile(const qkString& fileName, int32_t category);
    void ClearFiles() { m_Files.clear(); }
    const std::vector<FileEntry>& GetFiles() const { return m_Files; }
    int32_t GetCategory() const { return m_Category; }
    void SetCategory(int32_t category) { m_Category = category; }

    // The snapshot: asked for (the game interface hidden, the countdown started), its countdown (-1: none).
    void RequestSnapshot();
    int32_t GetSnapshotCountdown() const { return m_SnapshotCountdown; }
    // Makes the picture file "game_snap.bmp" (in the current folder) from an image file, shrunk or stretched
    // to 320 x 240, and takes it as the preview; false, with the preview kept, when the image cannot be read
    // or the file not written.
    bool MakeSnapshotFrom(const char* imageFile);
    // The preview picture (0x00BBGGRR words, top row first; empty when none).
    bool HasPreview() const { return !m_Preview.empty(); }
    int32_t GetPreviewWidth() const { return m_PreviewWidth; }
    int32_t GetPreviewHeight() const { return m_PreviewHeight; }
    const std::vector<uint32_t>& GetPreview() const { return m_Preview; }
    // Reads "game_snap.bmp" of the current folder as the preview; false (no preview) when it cannot be read.
    bool LoadPreview();

    // Packs the listed files, the map's own entries (without its old scripts, texts and, with the snapshot,
    // pictures) and the snapshot when asked into the map archive, with the manifest "extract.ini" naming the
    // scripts and texts; false, with the archive untouched, when it cannot be read or the new one not written.
    bool PackScenario(const qkString& archive, bool insertSnapshot);
    // The manifest the pack writes for the list.
    qkString BuildManifest() const;
    // The folder the map's entries are extracted into while packing (removed afterwards), and the largest entry
    // taken from a map.
    static constexpr const char* WORK_FOLDER = "__PackMLTempory";
    static constexpr uint32_t MAX_ENTRY_BYTES = 256u << 20;
    // An entry name that stays inside the folder it is extracted into: not empty, no leading separator, no
    // drive letter, no ".." step.
    static bool IsSafeEntryName(const char* name);
    // The map's entries (refused and skipped ones left out) written into the folder by their file names, listed
    // once each; false when the map cannot be read or an entry not written.
    static bool ExtractMap(const qkString& archive, const char* folder, bool insertSnapshot,
                           std::vector<std::string>& names);

    // The page's window, set by its procedure (null while there is none).
    void SetPage(pfDesktopPanel* page) { m_Page = page; }
    pfDesktopPanel* GetPage() const { return m_Page; }

private:
    void TakeSnapshot();
    void DetachPage();

    static genModuleScenario* s_Instance;
    std::vector<FileEntry> m_Files;
    int32_t m_Category = CATEGORY_SCRIPT;
    int32_t m_SnapshotCountdown = -1;
    // The screenshot asked of the engine, read once it is written.
    bool m_WaitingForShot = false;
    std::vector<uint32_t> m_Preview;
    int32_t m_PreviewWidth = 0;
    int32_t m_PreviewHeight = 0;
    pfDesktopPanel* m_Page = nullptr;
};
