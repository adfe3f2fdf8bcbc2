// simBookmarkCitoyenManager: the bookmarked citizens (slot 10 of the simulation controller).
#pragma once

#include "simCitizenIdentity.h"
#include "wdModuleBase.h"

#include <string>

class simCitoyen;

// Keeps up to ten bookmarked citizens, each through a shared reference to its identity, with their history
// (culture changes, home moves and job changes) and the snapshot pictures of their homes and workplaces. The
// pictures live in the current profile's bookmark folder and travel inside the module's save block; every file
// of that folder is reached through the folder's descriptor by a plain name in the snapshots' form, so a saved
// game never writes a file elsewhere. The one instance is published through a global pointer while it lives.
class simBookmarkCitoyenManager : public wdModuleBase
{
public:
    static constexpr uint32_t SLOT_COUNT = 10;
    // The version of the save block this code writes, and the first data version of the situations that have it.
    static constexpr uint32_t BLOCK_VERSION = 2;
    static constexpr uint32_t FIRST_DATA_VERSION = 30;
    static constexpr int32_t SNAPSHOT_SIZE = 256;

    explicit simBookmarkCitoyenManager(wdControllerBase* controller);
    ~simBookmarkCitoyenManager() override;

    // The published instance, or null.
    static simBookmarkCitoyenManager* Get();

    bool Ignite(const char* name) override;
    bool Shutdown() override;
    void Reset() override;
    bool Serialize(qkStreamIO& stream) override;
    bool m_bLinkSituation() override;
    const char* GetName() override { return "simBookmarkCitoyenManager"; }

    bool TakeChangedFlag();
    simCitizenIdentityRef GetBookmark(uint32_t index) const;
    bool IsBookmarked(const simCitizenIdentity* identity) const;
    bool IsCitizenBookmarked(const simCitoyen* citizen) const;
    simCitizenIdentityRef FindByPedestrianId(int32_t id) const;
    // The bookmark that records the identity's citizen: the identity's own slot, else the slot of the same
    // pedestrian, else the slot of the same citizen (an identity without a figure, or followed through another
    // figure); none otherwise. The bookmark window bookmarks a copy of the citizen panel's identity.
    simCitizenIdentityRef FindBookmarkOf(const simCitizenIdentity* identity) const;
    // The first empty slot takes the identity and its two snapshots; nothing for none, an identity already
    // bookmarked, or ten bookmarks.
    void AddBookmark(const simCitizenIdentityRef& identity);
    void RemoveBookmark(uint32_t index);
    void RemoveBookmark(const simCitizenIdentity* identity);
    void DropDeadBookmarks();
    // The picture of the citizen's home (or workplace) named after the pedestrian, the kind and the city date;
    // the name is appended also when there is no building (then empty).
    void Snapshot(simCitizenIdentity& identity, bool home);
    // A history event of a bookmarked citizen: kind 0 a culture change (x is the culture), 1 a home move and 2
    // a job change at (x, y).
    void RecordHistory(simCitoyen* citizen, int32_t kind, float x, float y);
    void DeleteBookmarkFolderFiles();

    // The bookmark folder: the profile's save folder followed by "Bookmark", unless a folder was set (tests,
    // tools).
    std::string GetBookmarkFolder() const;
    void SetBookmarkFolder(const std::string& folder) { m_FolderOverride = folder; }
    // The snapshot's name for the pedestrian, kind and date, as "%d-%c-%04d%02d%02d.jpg".
    static std::string PictureName(int32_t pedestrianId, bool home, int32_t year, int32_t month, int32_t day);

private:
    int32_t FindCitizenSlot(const simCitoyen* citizen) const;

    bool m_Changed = false;
    bool m_HasHolders = false;
    simCitizenIdentityRef m_Slots[SLOT_COUNT];
    std::string m_FolderOverride;
};
