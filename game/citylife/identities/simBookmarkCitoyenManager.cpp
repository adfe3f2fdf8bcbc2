// simBookmarkCitoyenManager: the bookmarked citizens (slot 10 of the simulation controller).
#include "simBookmarkCitoyenManager.h"

#include "pfFolderFiles.h"
#include "qkProbase.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qkString.h"
#include "simBlockReader.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simPlayerManager.h"
#include "wdOverlayHooks.h"
#include "wdSituation.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

// Keeps a fixed set of slots with the identities of bookmarked citizens and records their culture
// changes, moves and pictures. Ignite installs two hooks that reach the manager through this
// pointer; Shutdown and the destructor take them out again. A recorded move first renders a
// picture into the bookmark folder and then stores the event. After a load the slots hold only
// saved citizen numbers, until the link step finds the matching citizens. A change flag, cleared
// when it is read, tells that something may have to be shown again.
simBookmarkCitoyenManager* s_BookmarkCitoyenManager = nullptr;

bool IsLiving(const simCitoyen* citizen)
{
    // Contains is asked before IsLeaving, so a pointer the citizen manager no longer lists is
    // never dereferenced.
    const simCitoyenManager* citizens = simCitoyenManager::Get();
    return citizens != nullptr && citizens->Contains(citizen) && !citizen->IsLeaving();
}

// The hooks are plain functions, so their addresses can later be compared to see whether the
// installed hook is still this one.
void RecordHistoryHook(simCitoyen* citizen, int32_t kind, float x, float y)
{
    if (s_BookmarkCitoyenManager != nullptr)
        s_BookmarkCitoyenManager->RecordHistory(citizen, kind, x, y);
}

bool IsBookmarkedHook(const simCitoyen* citizen)
{
    return s_BookmarkCitoyenManager != nullptr && s_BookmarkCitoyenManager->IsCitizenBookmarked(citizen);
}

// Renders the picture into a private temporary folder and gives its bytes (at most the picture limit).
bool RenderPicture(const float eye[3], const float target[3], std::vector<uint8_t>& bytes)
{
    bool (*render)(const char*, int, int, const float*, const float*) = wdGetOverlayHooks().m_RenderSnapshot.Get();
    if (render == nullptr)
        return false;
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/vhsnapXXXXXX";
    // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer with a
    // terminating zero.
    std::vector<char> folder(pattern.begin(), pattern.end());
    folder.push_back(0);
    if (::mkdtemp(folder.data()) == nullptr)
        return false;
    const std::string file = std::string(folder.data()) + "/snapshot.jpg";
    bool ok = render(file.c_str(), simBookmarkCitoyenManager::SNAPSHOT_SIZE, simBookmarkCitoyenManager::SNAPSHOT_SIZE,
                     eye, target);
    pfFolderFiles temporary;
    // A failed render skips the reading, and the result is true only when the picture was
    // rendered, opened and read.
    ok = ok && temporary.Open(folder.data(), false) &&
         temporary.ReadFile("snapshot.jpg", simCitizenIdentity::MAX_PICTURE_SIZE, bytes);
    // Runs on failure too, and before the folder is removed, because rmdir only takes an empty
    // folder.
    temporary.DeleteFile("snapshot.jpg");
    temporary.Close();
    ::rmdir(folder.data());
    return ok;
}

} // namespace

simBookmarkCitoyenManager::simBookmarkCitoyenManager(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_BookmarkCitoyenManager = this;
}

simBookmarkCitoyenManager::~simBookmarkCitoyenManager()
{
    for (simCitizenIdentityRef& slot : m_Slots)
        slot.reset();
    // Only the published instance touches the hooks, and each only while it still holds this
    // module's function, so one set by someone else stays. This also covers destruction without a
    // Shutdown.
    if (s_BookmarkCitoyenManager == this)
    {
        s_BookmarkCitoyenManager = nullptr;
        simCitizenHooks& hooks = simGetCitizenHooks();
        if (hooks.m_RecordHistory.Get() == RecordHistoryHook)
            hooks.m_RecordHistory = nullptr;
        if (hooks.m_IsBookmarked.Get() == IsBookmarkedHook)
            hooks.m_IsBookmarked = nullptr;
    }
}

simBookmarkCitoyenManager* simBookmarkCitoyenManager::Get()
{
    return s_BookmarkCitoyenManager;
}

bool simBookmarkCitoyenManager::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    for (simCitizenIdentityRef& slot : m_Slots)
        slot.reset();
    m_HasHolders = true;
    m_Changed = true;
    simCitizenHooks& hooks = simGetCitizenHooks();
    hooks.m_RecordHistory = RecordHistoryHook;
    hooks.m_IsBookmarked = IsBookmarkedHook;
    return true;
}

bool simBookmarkCitoyenManager::Shutdown()
{
    for (simCitizenIdentityRef& slot : m_Slots)
        slot.reset();
    m_HasHolders = false;
    simCitizenHooks& hooks = simGetCitizenHooks();
    if (hooks.m_RecordHistory.Get() == RecordHistoryHook)
        hooks.m_RecordHistory = nullptr;
    if (hooks.m_IsBookmarked.Get() == IsBookmarkedHook)
        hooks.m_IsBookmarked = nullptr;
    return wdModuleBase::Shutdown();
}

void simBookmarkCitoyenManager::Reset()
{
    for (simCitizenIdentityRef& slot : m_Slots)
        slot.reset();
    m_Changed = true;
}

bool simBookmarkCitoyenManager::TakeChangedFlag()
{
    // Reading the flag clears it, so one change is reported to one caller only.
    const bool changed = m_Changed;
    m_Changed = false;
    return changed;
}

simCitizenIdentityRef simBookmarkCitoyenManager::GetBookmark(uint32_t index) const
{
    return index < SLOT_COUNT ? m_Slots[index] : simCitizenIdentityRef();
}

bool simBookmarkCitoyenManager::IsBookmarked(const simCitizenIdentity* identity) const
{
    if (identity == nullptr)
        return false;
    for (const simCitizenIdentityRef& slot : m_Slots)
        if (slot.get() == identity)
            return true;
    return false;
}

simCitizenIdentityRef simBookmarkCitoyenManager::FindBookmarkOf(const simCitizenIdentity* identity) const
{
    // Matches from the strictest test to the loosest: the same object, then the same pedestrian
    // id, then the same citizen. This finds the bookmark of a person who is described by a second
    // identity object.
    if (identity == nullptr)
        return simCitizenIdentityRef();
    for (const simCitizenIdentityRef& slot : m_Slots)
        if (slot.get() == identity)
            return slot;
    // Negative ids are kept out, since two identities that both carry -1 would otherwise count as
    // the same person.
    if (identity->m_PedestrianId >= 0)
        if (simCitizenIdentityRef same = FindByPedestrianId(identity->m_PedestrianId))
            return same;
    if (identity->m_Citizen == nullptr)
        return simCitizenIdentityRef();
    const int32_t slot = FindCitizenSlot(identity->m_Citizen);
    return slot >= 0 ? m_Slots[uint32_t(slot)] : simCitizenIdentityRef();
}

int32_t simBookmarkCitoyenManager::FindCitizenSlot(const simCitoyen* citizen) const
{
    // A null citizen matches nothing, so slots not yet linked to a citizen are never returned for
    // it.
    for (uint32_t i = 0; i < SLOT_COUNT; ++i)
        if (m_Slots[i] && citizen != nullptr && m_Slots[i]->m_Citizen == citizen)
            return int32_t(i);
    return -1;
}

bool simBookmarkCitoyenManager::IsCitizenBookmarked(const simCitoyen* citizen) const
{
    return FindCitizenSlot(citizen) >= 0;
}

simCitizenIdentityRef simBookmarkCitoyenManager::FindByPedestrianId(int32_t id) const
{
    for (const simCitizenIdentityRef& slot : m_Slots)
        if (slot && slot->m_PedestrianId == id)
            return slot;
    return simCitizenIdentityRef();
}

void simBookmarkCitoyenManager::AddBookmark(const simCitizenIdentityRef& identity)
{
    if (!identity || IsBookmarked(identity.get()))
        return;
    // Takes the first free slot; when all are occupied the request is dropped and no picture is
    // made.
    for (simCitizenIdentityRef& slot : m_Slots)
        if (!slot)
        {
            slot = identity;
            // The slot shares the caller's identity object, so the pictures added here appear in
            // the bookmark as well. Home comes first, then work.
            Snapshot(*identity, true);
            Snapshot(*identity, false);
            return;
        }
}

void simBookmarkCitoyenManager::RemoveBookmark(uint32_t index)
{
    if (index < SLOT_COUNT)
        m_Slots[index].reset();
}

void simBookmarkCitoyenManager::RemoveBookmark(const simCitizenIdentity* identity)
{
    for (simCitizenIdentityRef& slot : m_Slots)
        if (identity != nullptr && slot.get() == identity)
        {
            slot.reset();
            return;
        }
}

void simBookmarkCitoyenManager::DropDeadBookmarks()
{
    m_Changed = true;
    // An identity without a citizen pointer is kept, as there is nothing to test; one whose
    // citizen is leaving or no longer listed goes.
    for (simCitizenIdentityRef& slot : m_Slots)
        if (slot && slot->m_Citizen != nullptr && !IsLiving(slot->m_Citizen))
            slot.reset();
}

std::string simBookmarkCitoyenManager::PictureName(int32_t pedestrianId, bool home, int32_t year, int32_t month,
                                                   int32_t day)
{
    char name[96];
    // Id 42 at home on 7 March 2013 gives "42-h-20130307.jpg". The name has no time of day, so two
    // pictures of the same kind for one citizen on one day share a name.
    std::snprintf(name, sizeof name, "%d-%c-%04d%02d%02d.jpg", pedestrianId, home ? 'h' : 'w', year, month, day);
    return name;
}

std::string simBookmarkCitoyenManager::GetBookmarkFolder() const
{
    // The override wins over the player's save folder. Without either the result is empty, which
    // callers pass on to Open as it is.
    if (!m_FolderOverride.empty())
        return m_FolderOverride;
    const simPlayerManager* players = simPlayerManager::Get();
    if (players == nullptr)
        return std::string();
    qkString folder;
    players->GetSaveFolder(folder);
    if (folder.IsEmpty())
        return std::string();
    // No separator is put in between, so the save folder has to end with its own.
    return std::string(folder.c_str()) + "Bookmark";
}

void simBookmarkCitoyenManager::Snapshot(simCitizenIdentity& identity, bool home)
{
    qkVString& list = home ? identity.m_HomePictures : identity.m_WorkPictures;
    entBase* building = nullptr;
    if (identity.m_Citizen != nullptr)
        building = home ? identity.m_Citizen->GetHome() : identity.m_Citizen->GetJob();
    if (building == nullptr)
    {
        // A missing home or job still adds an entry. Bookmarking adds one picture per list and
        // each recorded move adds one picture and one event, so skipping it would shift later
        // pictures against their events.
        list.push_back(qkString(""));
        return;
    }
    simCitizenHooks& hooks = simGetCitizenHooks();
    float p[3] = {0.0f, 0.0f, 0.0f};
    hooks.m_GetGroundPosition(building, p[0], p[1]);
    // Starts at the building's position, so if the hook leaves these values alone the direction
    // has length zero and the fallback below applies.
    float door[2] = {p[0], p[1]};
    srdMeshSegment* segment = nullptr;
    hooks.m_GetDoor(building, door[0], door[1], segment);
    // A door on the building's own position gives no direction: the camera then looks along the x axis.
    float ux = p[0] - door[0];
    float uy = p[1] - door[1];
    const float length = std::sqrt(ux * ux + uy * uy);
    // Guards the division against a zero length and against values that are not finite.
    if (length > 0.0f && std::isfinite(length))
        ux /= length, uy /= length;
    else
        ux = 1.0f, uy = 0.0f;
    // The camera stands on the door's side, 10000 out and 15000 up, aimed at the building. With
    // the building at (50000, 20000) and the door at (50000, 19000) the direction is (0, 1) and
    // the eye is at (50000, 10000, 15000).
    const float eye[3] = {p[0] - ux * 10000.0f, p[1] - uy * 10000.0f, p[2] + 15000.0f};
    simDate date;
    date.SetToCityDate();
    const std::string name = PictureName(identity.m_PedestrianId, home, date.m_Year, date.m_Month, date.m_Day);
    std::vector<uint8_t> bytes;
    if (RenderPicture(eye, p, bytes))
    {
        pfFolderFiles folder;
        if (folder.Open(GetBookmarkFolder().c_str(), true))
            folder.WriteFile(name.c_str(), bytes.data(), uint32_t(bytes.size()));
    }
    // The name is listed even if rendering or writing failed, so a listed picture may have no
    // file.
    list.push_back(qkString(name.c_str()));
}

void simBookmarkCitoyenManager::RecordHistory(simCitoyen* citizen, int32_t kind, float x, float y)
{
    const int32_t index = FindCitizenSlot(citizen);
    if (index < 0)
        return;
    simCitizenIdentity& identity = *m_Slots[index];
    // The slot search only compared pointers. A citizen the manager does not list loses its
    // bookmark here, before anything reads from it.
    if (simCitoyenManager::Get() == nullptr || !simCitoyenManager::Get()->Contains(citizen))
    {
        m_Slots[index].reset();
        m_Changed = true;
        return;
    }
    if (kind == 0)
    {
        simCitizenIdentity::CultureEvent event;
        event.m_Date.SetToCityDate();
        // For kind 0 the culture arrives in x as a float and is cut back to an integer, 3.0 to 3;
        // y is not used.
        event.m_Culture = int32_t(x);
        identity.m_CultureEvents.push_back(event);
    }
    else if (kind == 1 || kind == 2)
    {
        // Pictures the home or job the citizen has at this moment, so the hook must be called
        // after the move for the new building to appear.
        Snapshot(identity, kind == 1);
        simCitizenIdentity::MoveEvent event;
        event.m_Date.SetToCityDate();
        event.m_X = x;
        event.m_Y = y;
        (kind == 1 ? identity.m_HomeMoves : identity.m_JobChanges).push_back(event);
    }
    // Set for a kind other than 0, 1 and 2 as well, though such a kind stores no event.
    m_Changed = true;
}

void simBookmarkCitoyenManager::DeleteBookmarkFolderFiles()
{
    pfFolderFiles folder;
    if (!folder.Open(GetBookmarkFolder().c_str(), false))
        return;
    std::vector<std::string> names;
    // All names are collected before the first deletion, so the folder is not changed while it is
    // being listed.
    folder.ListFiles(names);
    for (const std::string& name : names)
        folder.DeleteFile(name.c_str());
}

bool simBookmarkCitoyenManager::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    // Leaves before the tag is created, so for older data nothing is taken from the stream.
    if (wdGetLoadedVersion() < FIRST_DATA_VERSION)
        return false;
    qkSerializeTag tag(stream, BLOCK_VERSION);
    const uint32_t version = tag.GetVersion();
    bool ok = true;
    // A block newer than this code is not parsed, but control still reaches the closing tag check.
    if (version > BLOCK_VERSION)
        ok = false;
    else if (version >= 1)
    {
        // Has to come before the identities are read, since they are given the same folder and
        // files they put there would be lost.
        if (reading && version == 2)
            DeleteBookmarkFolderFiles();
        pfFolderFiles folder;
        const bool hasFolder = folder.Open(GetBookmarkFolder().c_str(), reading);
        simBlockReader in(stream);
        simBlockWriter out(stream);
        if (reading)
            in.U32();
        else
            out.U32(SLOT_COUNT);
        for (uint32_t i = 0; i < SLOT_COUNT && ok; ++i)
        {
            uint8_t occupied = m_Slots[i] ? 1 : 0;
            if (reading)
            {
                // One byte per slot tells whether an identity follows. It is checked at once, so a
                // short stream does not lead to an identity being built from a failed read.
                occupied = in.U8();
                if (!in.Ok())
                {
                    ok = false;
                    break;
                }
            }
            else
                out.U8(occupied);
            if (occupied == 0)
                continue;
            if (reading)
                m_Slots[i] = std::make_shared<simCitizenIdentity>();
            // Without a usable folder the identity gets null and is still serialized.
            ok = m_Slots[i]->Serialize(stream, hasFolder ? &folder : nullptr);
        }
        ok = ok && in.Ok() && out.Ok();
    }
    else if (reading)
    {
        simBlockReader in(stream);
        // Version 0 data is a count and that many integers; they are read to move past them, and
        // no bookmark is made from them.
        const uint32_t count = in.Count(4);
        for (uint32_t i = 0; i < count && in.Ok(); ++i)
            in.I32();
        ok = in.Ok();
    }
    // The tag check stands first so that it runs even when the contents failed.
    return tag.CheckSectionTag() && ok;
}

bool simBookmarkCitoyenManager::m_bLinkSituation()
{
    qkProbase::StartSample("simBookmarkCitoyenManager::m_bLinkSituation");
    const simCitoyenManager* citizens = simCitoyenManager::Get();
    for (simCitizenIdentityRef& slot : m_Slots)
    {
        if (!slot)
            continue;
        simCitoyen* found = nullptr;
        // A saved number of -1 means no citizen, so the search is skipped. Otherwise the whole
        // list is searched by guid, which needs the citizens to be loaded already.
        if (slot->m_SavedCitizen != -1 && citizens != nullptr)
            for (simCitoyen* citizen : citizens->GetCitizenList())
                if (int32_t(citizen->GetGuid()) == slot->m_SavedCitizen)
                {
                    found = citizen;
                    break;
                }
        // A bookmark whose citizen cannot be found is dropped, so after this step each occupied
        // slot has a citizen pointer.
        if (found == nullptr)
            slot.reset();
        else
            slot->m_Citizen = found;
    }
    m_Changed = true;
    qkProbase::StopSample();
    return true;
}
