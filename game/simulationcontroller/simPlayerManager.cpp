// simPlayerManager: the player manager: the players of the game (slot 4 of the simulation controller), and the
// profiles on disk with their saved games.
#include "simPlayerManager.h"

#include "FileDateList.h"
#include "cSimParameters.h"
#include "cVirtualTable.h"
#include "pfDeleteTree.h"
#include "pfDiskPath.h"
#include "pfFile.h"
#include "qkFileSystem.h"
#include "qkINI.h"
#include "qkPath.h"
#include "qkProbase.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qkVString.h"
#include "simBlockReader.h"
#include "simCitizenHooks.h"
#include "simCity.h"
#include "simPlayer.h"
#include "simPlayerHistoric.h"
#include "simProfileMedal.h"
#include "simTerritoryHooks.h"
#include "wdGeneralHooks.h"
#include "wdNetworkSession.h"
#include "wdSituation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Not an owner: the constructor stores itself here and the destructor clears it only while it
// still points to that same instance, so a manager made later stays published when an earlier one
// goes.
simPlayerManager* s_PlayerManager = nullptr;
// The name the world's hook hands out; it lives as long as the current choice.
qkString s_ProfileNameForHook;

// Gives an empty text while no manager is published or no profile is current.
const char* ProfileNameHook()
{
    qkUniString name;
    const simPlayerManager* manager = simPlayerManager::Get();
    if (manager == nullptr || !manager->GetCurrentProfileName(name))
        return "";
    // The caller gets a bare pointer, so the text must outlive this call; the next successful call
    // overwrites it.
    s_ProfileNameForHook = qkToNarrow(name);
    return s_ProfileNameForHook.c_str();
}

// The name after the last separator, without its extension.
qkString FileTitle(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The dot is looked for after the folders are cut off, so a dot in a folder name does no harm.
    // Only the last one counts: "..//SAVE//Ann//_Town.v2.vhs" gives "_Town.v2".
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return qkString(name.c_str());
}

} // namespace

simPlayerManager::simPlayerManager(wdControllerBase* controller) : wdModuleBase(controller)
{
    m_CurrentProfileFile.Assign("curprofile.txt");
    m_Root.Assign("..");
    m_WorkFolder.Assign(".");
    m_ProfileMedal = new simProfileMedal();
    s_PlayerManager = this;
}

simPlayerManager::~simPlayerManager()
{
    DeleteAllPlayers();
    delete m_ProfileMedal;
    if (s_PlayerManager == this)
    {
        s_PlayerManager = nullptr;
        // The hook is released only if it still holds this function; one that somebody else has
        // set since stays.
        if (wdGetGeneralHooks().m_GetPlayerProfileName.Get() == ProfileNameHook)
            wdGetGeneralHooks().m_GetPlayerProfileName = nullptr;
    }
}

simPlayerManager* simPlayerManager::Get()
{
    return s_PlayerManager;
}

// The order matters: making the players drops the current player, so the choice comes after it,
// and the profiles are listed before the screen showing them is refreshed. Indices count from 0,
// so index 1 is the second player made.
bool simPlayerManager::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    LoadPlayerColours();
    CreatePlayers(PLAYERS);
    SetCurrentPlayer(1);
    ListProfiles();
    wdGetGeneralHooks().m_GetPlayerProfileName = ProfileNameHook;
    simGetCitizenHooks().m_RefreshProfileScreen();
    return true;
}

bool simPlayerManager::Shutdown()
{
    if (wdGetGeneralHooks().m_GetPlayerProfileName.Get() == ProfileNameHook)
        wdGetGeneralHooks().m_GetPlayerProfileName = nullptr;
    // The destructor deletes the players again, which does nothing then, because the list is left
    // empty here. The medal record lives on until the destructor.
    DeleteAllPlayers();
    return wdModuleBase::Shutdown();
}

// The player objects themselves stay, so pointers to them and the choice of the current player
// remain valid.
void simPlayerManager::Reset()
{
    for (simPlayer* player : m_Players)
        player->Reset();
}

void simPlayerManager::CreatePlayers(int32_t count)
{
    DeleteAllPlayers();
    const cSimParameters* parameters = cSimParameters::Get();
    for (int32_t i = 0; i < count; ++i)
    {
        simPlayer* player = AddPlayer();
        // A negative setting is raised to 0 before the unsigned conversion, which would otherwise
        // turn it into a huge amount. Without parameters a player keeps the money it was made
        // with.
        if (parameters != nullptr)
            player->SetMoney(
                float(uint32_t(std::max(0, simFloatToInt(parameters->GetFloat("SIM/StartMoney", 50000.0f))))));
    }
    // Set last, because the deletion above zeroes it and AddPlayer leaves it alone.
    m_PlayerCount = count;
}

simPlayer* simPlayerManager::AddPlayer()
{
    simPlayer* player = new simPlayer();
    // The index is the list's size before the append, so a player's index equals its position: the
    // first gets 0, the eighth 7.
    player->SetIndex(int32_t(m_Players.size()));
    m_Players.push_back(player);
    player->CreateHistoric();
    return player;
}

void simPlayerManager::DeleteAllPlayers()
{
    for (simPlayer* player : m_Players)
        delete player;
    m_Players.clear();
    // The pointer would refer to a deleted player. The current index is kept, so a new
    // SetCurrentPlayer is needed once players exist again.
    m_CurrentPlayer = nullptr;
    m_PlayerCount = 0;
}

// Index and pointer change together. An index without a player is still stored, but the pointer
// becomes null, so users of the current player must check it.
void simPlayerManager::SetCurrentPlayer(uint32_t index)
{
    m_CurrentPlayerIndex = int32_t(index);
    m_CurrentPlayer = GetPlayer(index);
}

// Steps through m_PlayerCount players, not through the length of the list; with 8 players, index 7
// is followed by 0.
void simPlayerManager::NextPlayer()
{
    if (m_PlayerCount <= 0)
        return;
    int32_t index = m_CurrentPlayerIndex + 1;
    if (index >= m_PlayerCount)
        index = 0;
    SetCurrentPlayer(uint32_t(index));
}

void simPlayerManager::PreviousPlayer()
{
    if (m_PlayerCount <= 0)
        return;
    int32_t index = m_CurrentPlayerIndex - 1;
    // With 8 players, index 0 steps to -1 and wraps to 7; the unset index -1 also ends at 7.
    if (index < 0)
        index = m_PlayerCount - 1;
    SetCurrentPlayer(uint32_t(index));
}

void simPlayerManager::UpdateHistoric()
{
    qkProbase::StartSample("PlayerManager::UpdateHistoric");
    // The calendar's month counter, 0 to 11: the histories sample once per month.
    int32_t day = 1;
    // Without a city the month stays 1, so the histories are given month 0.
    int32_t month = 1;
    int32_t year = 0;
    if (const simCity* city = simCity::Get())
        city->GetDate(day, month, year);
    for (simPlayer* player : m_Players)
        if (player->GetHistoric() != nullptr)
            player->GetHistoric()->Sample(month - 1);
    qkProbase::StopSample();
}

// Unlike the sampling, this carries no month with which to notice a repeat, so it must be called
// just once at each start of a month.
void simPlayerManager::RollHistoric()
{
    for (simPlayer* player : m_Players)
        if (simPlayerHistoric* historic = player->GetHistoric())
        {
            historic->RollCounterC();
            historic->ClearTaggedList();
            historic->RollCounterB();
            historic->RollCounterA();
            historic->ClearEntryLists();
            historic->RollMoney(simFloatToInt(player->GetMoney()));
        }
}

simPlayerHistoric* simPlayerManager::GetCurrentPlayerHistoric() const
{
    return m_CurrentPlayer != nullptr ? m_CurrentPlayer->GetHistoric() : nullptr;
}

// One 32-bit integer per player in index order, with no count before them. Money is rounded down
// rather than towards zero: 99.9 gives 99 and -0.5 gives -1.
void simPlayerManager::WriteCheckState(qkStreamIO& stream) const
{
    simBlockWriter out(stream);
    for (const simPlayer* player : m_Players)
        out.I32(simFloatToInt(std::floor(player->GetMoney())));
}

uint32_t simPlayerManager::GetColour(int32_t index) const
{
    // The sign is tested before the cast, since a negative index would become a large unsigned
    // one.
    return index >= 0 && uint32_t(index) < m_Colours.size() ? m_Colours[uint32_t(index)] : FALLBACK_COLOUR;
}

bool simPlayerManager::Serialize(qkStreamIO& stream)
{
    // For these versions the stream is left untouched, tag included, and the players stay as they
    // are.
    if (wdGetLoadedVersion() < 25)
        return true;
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, BLOCK_VERSION);
    const uint32_t version = tag.GetVersion();
    bool ok = true;
    if (!reading)
    {
        simBlockWriter out(stream);
        out.I32(m_PlayerCount);
        out.I32(m_CurrentPlayerIndex);
        // The number of blocks is stored apart from m_PlayerCount, as AddPlayer lengthens the list
        // without changing that count.
        out.U32(uint32_t(m_Players.size()));
        for (simPlayer* player : m_Players)
            player->Serialize(stream);
        return tag.CheckSectionTag() && out.Ok();
    }
    // The block version is 0 and unsigned, so any other value is a higher one.
    if (version != BLOCK_VERSION)
    {
        // The tag is checked on this path too, although its result no longer matters.
        tag.CheckSectionTag();
        qkREPORT(qkERR_CORRUPT_DATA, "[simPlayerManager] the players were saved by a newer version (%u)", version);
        ok = false;
    }
    else
    {
        simBlockReader in(stream);
        const int32_t playerCount = in.I32();
        // The saved current index is read only to move past it; the choice is made again below.
        in.I32();
        const uint32_t blocks = in.U32();
        // A count beyond the existing players (or one the bytes left cannot hold) is damage: no player is made.
        ok = in.Ok() && blocks <= m_Players.size() && blocks <= stream.GetRemaining() / 16;
        for (uint32_t i = 0; i < blocks && ok; ++i)
            ok = m_Players[i]->Serialize(stream);
        // The tag check stands first in the condition so that it runs even after a player block
        // has failed.
        ok = tag.CheckSectionTag() && ok && !stream.HasDataError();
        // The saved count is brought into the range from 0 to the number of players: with 8
        // players, 12 becomes 8 and -3 becomes 0.
        if (ok)
            m_PlayerCount = std::min<int32_t>(std::max<int32_t>(playerCount, 0), int32_t(m_Players.size()));
        else
            qkREPORT(qkERR_CORRUPT_DATA, "[simPlayerManager] damaged save: the player block cannot be read");
    }
    // This also runs after a failed read, so that a current player is chosen in either case.
    if (!m_Players.empty())
    {
        // The saved current index is replaced: in a network game the local player's, else player 1.
        const int32_t local = wdIsNetworkSession() ? simGetCitizenHooks().m_GetLocalNetworkPlayer() + 1 : 1;
        SetCurrentPlayer(uint32_t(local));
    }
    return ok;
}

// Stores the paths only; the profile and save lists keep their contents until they are listed
// again.
void simPlayerManager::SetFolders(const qkString& root, const qkString& workFolder)
{
    m_Root = root;
    m_WorkFolder = workFolder;
}

void simPlayerManager::LoadPlayerColours()
{
    // Cleared first, so that a missing or unreadable table leaves every index with the fallback
    // colour.
    m_Colours.clear();
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* path = table != nullptr ? table->Find("player.ini") : nullptr;
    qkINI ini;
    if (path == nullptr || !ini.Load(*path, false, false))
        return;
    for (int32_t i = 0;; ++i)
    {
        char section[32];
        std::snprintf(section, sizeof section, "PLAYER%d", i);
        // The first missing section ends the list, because a colour's position is its player
        // index: with PLAYER0, PLAYER1 and PLAYER3 only two colours are loaded.
        if (!ini.HasSection(section))
            break;
        m_Colours.push_back(ini.GetColor(section, "color"));
    }
}

// Builds a folder path that ends in separators, ready for a file name: root "..", sub "SAVE" and
// name "Ann" give "..//SAVE//Ann//".
qkString simPlayerManager::SavePath(const char* sub, const qkString& name) const
{
    qkString path = m_Root;
    path.Append("//");
    path.Append(sub);
    path.Append("//");
    path.Append(name);
    path.Append("//");
    return path;
}

void simPlayerManager::ListProfiles()
{
    m_Profiles.clear();
    qkString root = m_Root;
    root.Append("//SAVE//");
    qkVString folders;
    qkListFiles(folders, root, qkString("*.*"), false, true, true);
    for (const qkString& folder : folders)
    {
        std::string path = folder.c_str();
        // Trailing separators go first, as the text after the last one would otherwise be empty:
        // "..//SAVE//Ann//" becomes "..//SAVE//Ann" and then "Ann".
        while (!path.empty() && (path.back() == '\\' || path.back() == '/'))
            path.pop_back();
        const size_t slash = path.find_last_of("\\/");
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (!name.empty())
            m_Profiles.push_back(qkToWideString(qkString(name.c_str())));
    }
}

bool simPlayerManager::ProfileExists(const qkUniString& name) const
{
    for (const qkUniString& profile : m_Profiles)
        if (profile == name)
            return true;
    return false;
}

bool simPlayerManager::IsValidProfileName(const qkUniString& name)
{
    const uint32_t length = name.GetLength();
    if (length == 0 || length > MAX_PROFILE_NAME)
        return false;
    for (uint32_t i = 0; i < length; ++i)
    {
        const char16_t c = name[i];
        // Paths are made of the 8-bit form of the name, so a wider character would lose its high byte.
        if (c < 0x20 || c == 0x7F || c > 0xFF || c == u'/' || c == u'\\')
            return false;
    }
    // These two pass the character test but mean the folder itself and its parent, so a path built
    // with them would leave the profile's own folder.
    return !(name == u"." || name == u"..");
}

bool simPlayerManager::CreateProfile(const qkUniString& name)
{
    if (!IsValidProfileName(name))
        return false;
    const qkString narrow = qkToNarrow(name);
    // Each shared folder comes before the profile's folder inside it, so that the parent is there
    // when the child is created.
    const qkString folders[] = {m_Root + "\\SAVE\\" + narrow, m_Root + "\\Music", m_Root + "\\Music\\" + narrow,
                                m_Root + "\\Sandbox", m_Root + "\\Sandbox\\" + narrow};
    // A folder that cannot be created is skipped.
    for (const qkString& folder : folders)
        if (!pfDiskPathExists(folder.c_str()))
            pfCreateFolder(folder.c_str());
    // Lists from disk again, so the new profile appears only if its save folder really exists; the
    // result is true for every valid name.
    ListProfiles();
    return true;
}

bool simPlayerManager::DeleteProfile(const qkUniString& name)
{
    const qkUniString* listed = nullptr;
    for (const qkUniString& profile : m_Profiles)
        if (profile == name)
            listed = &profile;
    // The name must be both listed and valid, because the folder listing takes names from the disk
    // without applying the name rule.
    if (listed == nullptr || !IsValidProfileName(*listed))
        return false;
    // The narrow copy is made while the listed entry still exists; ListProfiles below rebuilds the
    // list it points into. The profile's music folder is not deleted.
    const qkString narrow = qkToNarrow(*listed);
    pfDeleteTree(SavePath("SAVE", narrow).c_str());
    pfDeleteTree(SavePath("sandbox", narrow).c_str());
    ListProfiles();
    return true;
}

void simPlayerManager::WriteCurrentProfileFile(const qkUniString& name) const
{
    // The mark 0xFEFF and the characters are written low byte first, whatever the machine's byte
    // order: "Ab" becomes FF FE 41 00 62 00.
    std::string bytes = "\xFF\xFE";
    for (uint32_t i = 0; i < name.GetLength(); ++i)
    {
        bytes += char(name[i] & 0xFF);
        bytes += char(name[i] >> 8);
    }
    qkString path = m_WorkFolder + "\\" + m_CurrentProfileFile;
    // A file that cannot be written leaves the choice made all the same.
    pfReplaceFile(path.c_str(), bytes.data(), bytes.size());
}

bool simPlayerManager::ReadCurrentProfileFile(qkUniString& out) const
{
    const qkString path = m_WorkFolder + "\\" + m_CurrentProfileFile;
    std::FILE* file = std::fopen(pfDiskPath(path.c_str()).c_str(), "rb");
    if (file == nullptr)
        return false;
    // A name of 64 characters and the mark fill 130 bytes; one byte more is enough to see a longer file.
    const size_t limit = 2 + 2 * MAX_PROFILE_NAME;
    std::string bytes(limit + 1, '\0');
    const size_t size = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    // A full read of 131 bytes shows that the file is too long. A file of just the mark passes
    // here with an empty name, which the name rule refuses below.
    if (size > limit || size < 2 || size % 2 != 0 || uint8_t(bytes[0]) != 0xFF || uint8_t(bytes[1]) != 0xFE)
        return false;
    std::u16string text;
    // The bytes are made unsigned before they are joined, otherwise E9 00 could be sign-extended
    // and not give 0x00E9.
    for (size_t i = 2; i < size; i += 2)
        text += char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
    qkUniString name(text.c_str());
    // A zero character inside the file ends the name early, so the lengths differ and the file is
    // refused.
    if (name.GetLength() != text.size() || !IsValidProfileName(name))
        return false;
    out = name;
    return true;
}

void simPlayerManager::SelectProfile(const qkUniString& name)
{
    // Cleared before the search, so a name that is refused or not listed leaves no profile
    // current.
    m_CurrentProfileIndex = -1;
    if (IsValidProfileName(name))
        for (uint32_t i = 0; i < m_Profiles.size(); ++i)
            if (m_Profiles[i] == name)
            {
                m_CurrentProfileIndex = int32_t(i);
                simGetCitizenHooks().m_SetProfileMusic(m_Profiles[i]);
                // Only a name that matched is remembered on disk; a failed choice leaves the file
                // as it was.
                WriteCurrentProfileFile(name);
                break;
            }
    // Must follow the search, as it lists the saves of the index just set; without a current
    // profile it empties both lists.
    ListSaves();
    // The record of the name is read even when no profile matched (a refused name has no file to read).
    if (IsValidProfileName(name))
        m_ProfileMedal->Load((m_Root + "/SAVE/" + qkToNarrow(name) + "/player.profile").c_str());
    else
        m_ProfileMedal->SetBestMedal(-1);
}

bool simPlayerManager::GetCurrentProfileName(qkUniString& out) const
{
    // The index is checked against the list as it is now, since a new listing may have made it
    // shorter. On failure the output is left alone.
    if (m_CurrentProfileIndex < 0 || uint32_t(m_CurrentProfileIndex) >= m_Profiles.size())
        return false;
    out = m_Profiles[uint32_t(m_CurrentProfileIndex)];
    return true;
}

// Without a current profile this gives the common save folder, even in sandbox mode.
void simPlayerManager::GetSaveFolder(qkString& out) const
{
    qkUniString name;
    if (!GetCurrentProfileName(name))
    {
        out = m_Root + "//SAVE//";
        return;
    }
    out = SavePath(m_Sandbox ? "Sandbox" : "SAVE", qkToNarrow(name));
}

void simPlayerManager::ListSaves()
{
    // Both lists are filled in step, so the same index means the same save in each.
    m_SaveNames.clear();
    m_SaveTitles.clear();
    qkUniString name;
    if (!GetCurrentProfileName(name))
        return;
    const qkString folder = SavePath(m_Sandbox ? "Sandbox" : "SAVE", qkToNarrow(name));
    FileDateList list;
    ListFilesByDate(list, qkToWideString(folder), qkToWideString(qkString("*.vhs")));
    struct Save
    {
        uint64_t m_Time;
        qkString m_Title;
    };
    qkVector<Save> saves;
    for (const FileDateEntry& entry : list.m_Entries)
        saves.push_back({entry.GetFileTime(), FileTitle(qkToNarrow(entry.m_Path).c_str())});
    // Newest first; saves of the same time in the order of their names, so that every listing agrees.
    std::stable_sort(saves.begin(), saves.end(), [](const Save& a, const Save& b) {
        // Saves timed 300 "_B", 500 "_C" and 300 "_A" come out as "_C", "_A", "_B".
        if (a.m_Time != b.m_Time)
            return a.m_Time > b.m_Time;
        return std::string(a.m_Title.c_str()) < std::string(b.m_Title.c_str());
    });
    for (const Save& save : saves)
    {
        m_SaveTitles.push_back(save.m_Title);
        // The name a save shows is its title read back, never joined into a path.
        m_SaveNames.push_back(qkDecodeSaveFileName(save.m_Title));
    }
}

bool simPlayerManager::FindSave(const qkString& name, qkString& title) const
{
    for (const qkString& save : m_SaveTitles)
    {
        const std::string text = save.c_str();
        // The title's first character is skipped, so "Town" finds "_Town1": the start of a name is
        // enough. With several matches the newest save wins, as the titles are sorted that way. An
        // empty name is found at position 0 and so matches nothing.
        if (text.size() > 1 && text.find(name.c_str()) == 1)
        {
            title = save;
            return true;
        }
    }
    return false;
}

bool simPlayerManager::SaveCurrentProfile()
{
    // The name is joined to the save folder only when it passes the profile-name rule, so that no name leads
    // the file out of its profile's folder.
    qkUniString name;
    if (!GetCurrentProfileName(name) || !IsValidProfileName(name))
        return false;
    // The record stays under SAVE in sandbox mode too, the same path from which SelectProfile
    // loads it.
    return m_ProfileMedal->Save((m_Root + "/SAVE/" + qkToNarrow(name) + "/player.profile").c_str());
}

// Only asks and takes no money. An exact amount is enough: 500 covers a cost of 500. Without a
// current player a positive cost is refused unless prices are free.
bool simPlayerManager::CanAfford(float cost) const
{
    if (cost <= 0.0f || simGetTerritoryHooks().m_IsFreePrice())
        return true;
    return m_CurrentPlayer != nullptr && m_CurrentPlayer->GetMoney() >= cost;
}
