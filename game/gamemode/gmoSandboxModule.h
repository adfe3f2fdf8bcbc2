// gmoSandboxModule: the sandbox screen, a carousel of the free-play maps the profile unlocked.
#pragma once

#include "gmoMapPicture.h"
#include "gmoScreenModule.h"
#include "qkString.h"
#include "qkUniString.h"

#include <cstdint>
#include <vector>

// The sandbox screen (game state 23). Every campaign map the profile unlocked is copied into the shared sandbox
// folder ("../Sandbox") and from there into the profile's sandbox folder; the carousel lists the shared maps the
// profile unlocked, each by the newest file of that map in the profile's folder, and shows the current, next and
// previous entries with their pictures, titles and the current one's briefing. A launch loads the current entry
// from the profile's folder; a reset copies the shared map over a fresh copy, which becomes its entry.
class gmoSandboxModule : public gmoScreenModule
{
public:
    static constexpr int32_t STATE_SANDBOX = 23;
    // A title-brief block is read only up to this size.
    static constexpr uint32_t MAX_TITLE_BRIEF_BYTES = 64u * 1024u;

    // The keys of a situation's title-brief block, read into a record of their own.
    struct TitleBrief
    {
        uint32_t m_Version = 0;
        qkString m_Title;
        qkString m_Brief;
    };

    explicit gmoSandboxModule(wdControllerBase* controller);
    ~gmoSandboxModule() override;

    // The one screen, or null.
    static gmoSandboxModule* Get() { return s_Instance; }

    const char* GetName() override { return "gmoSandboxModule"; }
    bool InitScreen() override;
    // The root shown, the ten widgets enabled, the profile's name, the list emptied, the saves listed, the maps
    // scanned and the entries shown.
    void Show() override;
    void Hide() override;
    void SetButtonsEnabled(bool on);

    // Copies the unlocked campaign maps (shared copy, then the profile's copy when missing), lists both folders
    // and builds the entries; the first scan of the run makes the ROCK_LAKE map current.
    void ScanMaps();
    // The newest file of the shared map in the profile's folder (its name contains the map's decoded name from
    // its second character on, without regard to case), else the shared file's own name.
    qkString FindEntryFile(const qkString& sharedPath) const;
    // Moves the current position by k, wrapping both ways, and shows the current, next and previous entries.
    void Step(int32_t k);
    // An entry's picture into the slot, its title into the widget and, with a list, its briefing.
    void ShowEntry(const qkString& entry, gmoMapPicture& slot, const char* titleWidget, const char* list);
    // The title-brief block of a situation file; false when the file or the block is missing or damaged. Reads
    // into the record only: the program's loaded version and the title-brief module stay as they are.
    static bool ReadTitleBrief(const qkString& path, TitleBrief& out);
    // Loads the current entry from the profile's folder and enters the game, the level's scoring read.
    bool OnLaunch();
    // A fresh copy of the current shared map into the profile's folder, stamped now, then scanned and shown.
    void OnReset();

    // The profile's sandbox folder "../Sandbox/<profile>/", empty without a current profile.
    static qkString GetProfileFolder();
    // The shared sandbox folder.
    static const char* GetSharedFolder() { return "../Sandbox"; }

    const std::vector<qkString>& GetSharedList() const { return m_Shared; }
    // The entries: file names in the profile's folder, one for each listed shared map.
    const std::vector<qkString>& GetEntries() const { return m_Entries; }
    int32_t GetPosition() const { return m_Position; }
    const gmoMapPicture& GetPicture(uint32_t which) const { return m_Pictures[which < 3 ? which : 0]; }
    // The next scan is taken as the run's first (tests).
    static void ResetFirstScan() { s_FirstScan = true; }

    // Picture slots.
    static constexpr uint32_t SLOT_CURRENT = 0;
    static constexpr uint32_t SLOT_PREVIOUS = 1;
    static constexpr uint32_t SLOT_NEXT = 2;

private:
    std::vector<qkString> m_Shared;      // shared files listed, each a path
    std::vector<qkString> m_ProfileList; // the profile's files, names only
    std::vector<qkString> m_Entries;
    gmoMapPicture m_Pictures[3];
    int32_t m_Position = 0;
    static inline bool s_FirstScan = true;
    static inline gmoSandboxModule* s_Instance = nullptr;
};
