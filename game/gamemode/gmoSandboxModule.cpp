// gmoSandboxModule: the sandbox screen, a carousel of the free-play maps the profile unlocked.
#include "gmoSandboxModule.h"

#include "gmoChoiceRegionModule.h"
#include "gmoFindWidget.h"
#include "gmoGameState.h"
#include "gmoIntroBriefScreen.h"
#include "gmoMainScreenModule.h"
#include "gmoSaveScreen.h"
#include "gmoTutorial.h"
#include "lcDataHandlerL.h"
#include "pfDiskPath.h"
#include "qkFileSystem.h"
#include "qkFileZipDir.h"
#include "qkPath.h"
#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "qkVString.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "simPlayerManager.h"
#include "simScoringModule.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Runs the carousel that picks, launches and resets a sandbox map. ScanMaps copies unlocked levels
// into a shared folder and from there into the profile's folder, then pairs each shared map with
// the profile file that stands for it. Step moves the position and fills the current, next and
// previous slots through ShowEntry, OnLaunch loads the current entry, and OnReset puts the shared
// copy back. m_Shared and m_Entries are parallel and m_Position indexes both, so they must change
// together.
constexpr int32_t s_SbxStateMain = 4;
constexpr int32_t s_SbxStateRegion = 16;
constexpr int32_t s_SbxStateTutorial = 22;
constexpr int32_t s_SbxStateInGame = 13;

// The ten widgets enabled and disabled together.
const char* const s_SbxTogether[] = {"BUT_SANDBOXSCREEN_ACTUAL_MAP",    "BUT_SANDBOXSCREEN_ACTUAL_MAP_RESET",
                                     "BUT_SANDBOXSCREEN_SEARCH_BEFORE", "BUT_SANDBOXSCREEN_QUICKSEARCH_BEFORE",
                                     "BUT_SANDBOXSCREEN_SEARCH_AFTER",  "BUT_SANDBOXSCREEN_QUICKSEARCH_AFTER",
                                     "BUT_SANDBOXSCREEN_LOAD",          "BUT_SANDBOXSCREEN_RETURN_MAINSCREEN",
                                     "BUT_SANDBOXSCREEN_REGION",        "BUT_SANDBOXSCREEN_TUTORIAL"};

qoWidget* SbxFind(const char* name)
{
    return gmoFindWidget(name, "gmoSandboxModule");
}

qkUniString SbxText(const qkString& key)
{
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->GetTextTable().GetText(key.c_str()) : qkUniString();
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes above 127 can be in a signed char.
std::string SbxLower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string SbxFileName(const qkString& path)
{
    qkString name;
    qkGetFileName(name, path);
    return name.c_str();
}

// Cuts at the last dot only: a.b.vhs becomes a.b.
std::string SbxTitle(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The last-write time in nanoseconds, false when the file has none.
bool SbxLastWrite(const std::string& path, std::filesystem::file_time_type& out)
{
    // The overload with an error code reports a missing file through the return value instead of
    // throwing.
    std::error_code error;
    out = std::filesystem::last_write_time(pfDiskPath(path.c_str()), error);
    return !error;
}

// One handler serves every button and tells them apart by widget name. Only button 0 on an enabled
// widget acts.
bool SbxOnClick(qoWidget* widget, int32_t button, const qoMouseState*)
{
    gmoSandboxModule* screen = gmoSandboxModule::Get();
    if (screen == nullptr || widget == nullptr || button != 0 || !widget->IsEnabled())
        return true;
    const qkString& name = widget->GetName();
    if (name == "BUT_SANDBOXSCREEN_ACTUAL_MAP" || name == "WID_SANDBOXSCREEN_ACTUAL_MAP_PLAY")
        screen->OnLaunch();
    else if (name == "BUT_SANDBOXSCREEN_ACTUAL_MAP_RESET")
        screen->OnReset();
    else if (name == "BUT_SANDBOXSCREEN_SEARCH_BEFORE")
        screen->Step(-1);
    else if (name == "BUT_SANDBOXSCREEN_QUICKSEARCH_BEFORE")
        screen->Step(-5);
    else if (name == "BUT_SANDBOXSCREEN_SEARCH_AFTER")
        screen->Step(1);
    else if (name == "BUT_SANDBOXSCREEN_QUICKSEARCH_AFTER")
        screen->Step(5);
    else if (name == "BUT_SANDBOXSCREEN_LOAD")
    {
        if (gmoSaveScreen* saves = gmoSaveScreen::Get())
        {
            // The screen's buttons stay off behind the load screen until SetButtonsEnabled(true)
            // is called, as Show does.
            screen->SetButtonsEnabled(false);
            saves->OpenLoadScreen();
        }
    }
    else if (name == "BUT_SANDBOXSCREEN_RETURN_MAINSCREEN")
        SetGameState(s_SbxStateMain);
    else if (name == "BUT_SANDBOXSCREEN_REGION")
        SetGameState(s_SbxStateRegion);
    else if (name == "BUT_SANDBOXSCREEN_TUTORIAL")
    {
        // The return target is set before the state changes, so that it is in place when the
        // tutorial state starts.
        if (gmoTutorial* tutorial = gmoTutorial::Get())
            tutorial->SetReturnTarget(gmoTutorial::RETURN_SANDBOX_SCREEN);
        SetGameState(s_SbxStateTutorial);
    }
    return true;
}

void SbxOnDraw(qoWidget*)
{
    gmoSandboxModule* screen = gmoSandboxModule::Get();
    if (screen == nullptr)
        return;
    // All three pictures are drawn from the draw callback of the current map's widget; the two
    // neighbours have no callback of their own here.
    const_cast<gmoMapPicture&>(screen->GetPicture(gmoSandboxModule::SLOT_CURRENT))
        .DrawOn(SbxFind("BUT_SANDBOXSCREEN_ACTUAL_MAP"));
    const_cast<gmoMapPicture&>(screen->GetPicture(gmoSandboxModule::SLOT_NEXT))
        .DrawOn(SbxFind("BUT_SANDBOXSCREEN_AFTER_MAP"));
    const_cast<gmoMapPicture&>(screen->GetPicture(gmoSandboxModule::SLOT_PREVIOUS))
        .DrawOn(SbxFind("BUT_SANDBOXSCREEN_BEFORE_MAP"));
}

} // namespace

gmoSandboxModule::gmoSandboxModule(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoSandboxModule::~gmoSandboxModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoSandboxModule::InitScreen()
{
    FindRoot("SANDBOXSCREEN");
    for (const char* name : s_SbxTogether)
        if (qoWidget* widget = SbxFind(name))
            widget->CreateCallbackTable()->m_OnButtonUp = SbxOnClick;
    // This widget is not in s_SbxTogether, so it is bound apart and SetButtonsEnabled leaves it
    // alone.
    if (qoWidget* play = SbxFind("WID_SANDBOXSCREEN_ACTUAL_MAP_PLAY"))
        play->CreateCallbackTable()->m_OnButtonUp = SbxOnClick;
    if (qoWidget* current = SbxFind("BUT_SANDBOXSCREEN_ACTUAL_MAP"))
        current->CreateCallbackTable()->m_OnDraw = SbxOnDraw;
    for (const char* name :
         {"WID_SANDBOXSCREEN_PROFIL_EN_COURS", "BUT_SANDBOXSCREEN_BEFORE_MAP", "WID_SANDBOXSCREEN_BEFORE_MAP_TITLE",
          "BUT_SANDBOXSCREEN_AFTER_MAP", "WID_SANDBOXCREEN_AFTER_MAP_TITLE", "WID_SANDBOXSCREEN_ACTUAL_MAP_TITLE",
          "LISTBOX_SANDBOXSCREEN_ACTUAL_MAP_TEXT"})
        SbxFind(name);
    return true;
}

void gmoSandboxModule::SetButtonsEnabled(bool on)
{
    for (const char* name : s_SbxTogether)
        if (qoWidget* widget = SbxFind(name))
            widget->SetEnable(on);
}

// The path ends in a slash, so callers append a file name directly. It is empty without a player
// manager, a current profile or a valid profile name; the name is checked because it becomes part
// of a path.
qkString gmoSandboxModule::GetProfileFolder()
{
    const simPlayerManager* players = simPlayerManager::Get();
    qkUniString profile;
    if (players == nullptr || !players->GetCurrentProfileName(profile) ||
        !simPlayerManager::IsValidProfileName(profile))
        return qkString();
    return qkString((std::string(GetSharedFolder()) + "/" + qkToNarrow(profile).c_str() + "/").c_str());
}

void gmoSandboxModule::Show()
{
    gmoScreenModule::Show();
    SetButtonsEnabled(true);
    qkUniString profile;
    simPlayerManager* players = simPlayerManager::Get();
    if (players != nullptr)
    {
        players->GetCurrentProfileName(profile);
        players->ListSaves();
    }
    if (qoWidget* name = SbxFind("WID_SANDBOXSCREEN_PROFIL_EN_COURS"))
        name->SetText(profile);
    if (qoWidgetListBox* list = dynamic_cast<qoWidgetListBox*>(SbxFind("LISTBOX_SANDBOXSCREEN_ACTUAL_MAP_TEXT")))
        list->Reset();
    ScanMaps();
    // A step of 0 keeps the position and reloads all three slots from the fresh scan.
    Step(0);
}

void gmoSandboxModule::Hide()
{
    gmoScreenModule::Hide();
    // The pictures are loaded again by the Step in Show.
    for (gmoMapPicture& picture : m_Pictures)
        picture.Release();
}

// Rebuilds the lists from disk. Without a profile folder they stay empty, and Step, OnLaunch and
// OnReset then do nothing.
void gmoSandboxModule::ScanMaps()
{
    m_Shared.clear();
    m_ProfileList.clear();
    m_Entries.clear();
    const std::string shared = GetSharedFolder();
    const std::string profile = GetProfileFolder().c_str();
    if (profile.empty())
        return;
    qkMakeDirectory(qkString(shared.c_str()));
    const int32_t unlock = gmoGetUnlockLevel();
    for (uint32_t i = 0; i < gmoIntroBriefScreen::MAP_COUNT; ++i)
    {
        // Levels above the unlock level are not copied to the shared folder.
        if (gmoIntroBriefScreen::GetMapDifficulty(i) > unlock)
            continue;
        qkString level;
        gmoIntroBriefScreen::GetLevelFileName(i, level);
        const qkString copy((shared + "/" + level.c_str()).c_str());
        qkString source;
        gmoIntroBriefScreen::GetLevelPath(i, source);
        // A missing level file is not told: the copy fails and the map is not listed.
        if (!qkFileExists(copy, false) && qkFileExists(source, false))
            qkCopyFileForced(copy, source);
    }
    qkVString found;
    qkListFilesToVector(found, qkString(shared.c_str()), qkString("*.vhs"));
    // Only the maps this profile unlocked are listed: a campaign map another profile opened is not.
    for (uint32_t i = 0; i < found.size(); ++i)
    {
        const qkString& path = found[i];
        const uint32_t map = gmoIntroBriefScreen::FindMapByFileName(path);
        // A file that matches no campaign map passes this test and is listed whatever the unlock
        // level.
        if (map < gmoIntroBriefScreen::MAP_COUNT && gmoIntroBriefScreen::GetMapDifficulty(map) > unlock)
            continue;
        const qkString own((profile + SbxFileName(path)).c_str());
        // An existing profile file is kept, so a scan does not overwrite what the player has
        // there; OnReset is what replaces it.
        if (!qkFileExists(own, false))
            qkCopyFileForced(own, path);
        // Tested again because the copy may have failed; such a map is left out of the list.
        if (qkFileExists(own, false))
            m_Shared.push_back(path);
    }
    qkVString mine;
    // Listed after the copying, so that the new copies are included.
    qkListFilesToVector(mine, qkString(profile.c_str()), qkString("*.vhs"));
    for (uint32_t i = 0; i < mine.size(); ++i)
        m_ProfileList.push_back(qkString(SbxFileName(mine[i]).c_str()));
    // Needs m_ProfileList complete, since FindEntryFile searches it.
    for (const qkString& path : m_Shared)
        m_Entries.push_back(FindEntryFile(path));
    // The first scan that gets past the profile check starts on ROCK_LAKE, or on the first map if
    // that is not found. Later scans keep the position, so the player comes back to the same
    // place.
    if (s_FirstScan)
    {
        m_Position = 0;
        for (size_t i = 0; i < m_Shared.size(); ++i)
            if (std::string(m_Shared[i].c_str()).find("ROCK_LAKE") != std::string::npos)
            {
                m_Position = int32_t(i);
                break;
            }
        s_FirstScan = false;
    }
    // The list can be shorter than at the last scan, for instance under another profile.
    if (m_Position >= int32_t(m_Entries.size()))
        m_Position = 0;
}

// Returns the most recently written profile file that belongs to the shared map, so a later save
// of a map takes the place of its plain copy. With no match it returns the shared file's own name.
qkString gmoSandboxModule::FindEntryFile(const qkString& sharedPath) const
{
    const std::string title = SbxTitle(SbxFileName(sharedPath));
    const std::string map = SbxLower(SbxTitle(qkToNarrow(qkDecodeSaveFileName(qkString(title.c_str()))).c_str()));
    const std::string profile = GetProfileFolder().c_str();
    const qkString* best = nullptr;
    std::filesystem::file_time_type bestTime;
    for (const qkString& name : m_ProfileList)
    {
        // The map title must start at the second character of the file name, in any case; the
        // first character is not compared. For a map rock_lake, both Xrock_lake.vhs and
        // XRock_Lake2.vhs match.
        if (map.empty() || SbxLower(name.c_str()).find(map, 1) != 1)
            continue;
        std::filesystem::file_time_type time;
        if (!SbxLastWrite(profile + name.c_str(), time))
            continue;
        if (best == nullptr || time > bestTime)
        {
            best = &name;
            bestTime = time;
        }
    }
    return best != nullptr ? *best : qkString(SbxFileName(sharedPath).c_str());
}

void gmoSandboxModule::Step(int32_t k)
{
    const int32_t n = int32_t(m_Entries.size());
    if (n == 0)
        return;
    // The remainder of a negative number is negative in C++, so n is added before the second one.
    // With 7 entries at position 1, a step of -5 gives -4, then 3.
    m_Position = ((m_Position + k) % n + n) % n;
    ShowEntry(m_Entries[size_t(m_Position)], m_Pictures[SLOT_CURRENT], "WID_SANDBOXSCREEN_ACTUAL_MAP_TITLE",
              "LISTBOX_SANDBOXSCREEN_ACTUAL_MAP_TEXT");
    // With two entries the next and the previous slot show the same map, with one entry all three
    // do.
    ShowEntry(m_Entries[size_t((m_Position + 1) % n)], m_Pictures[SLOT_NEXT], "WID_SANDBOXCREEN_AFTER_MAP_TITLE",
              nullptr);
    ShowEntry(m_Entries[size_t((m_Position + n - 1) % n)], m_Pictures[SLOT_PREVIOUS],
              "WID_SANDBOXSCREEN_BEFORE_MAP_TITLE", nullptr);
}

// The widgets are cleared before the keys are looked up, so an entry without keys shows no text
// left from the one before. The neighbours pass a null list and get only a picture and a title.
void gmoSandboxModule::ShowEntry(const qkString& entry, gmoMapPicture& slot, const char* titleWidget, const char* list)
{
    const std::string path = std::string(GetProfileFolder().c_str()) + entry.c_str();
    slot.Load(qkToWideString(qkString(path.c_str())));
    qoWidgetListBox* text = list != nullptr ? dynamic_cast<qoWidgetListBox*>(SbxFind(list)) : nullptr;
    if (text != nullptr)
        text->Reset();
    qoWidget* title = SbxFind(titleWidget);
    if (title != nullptr)
        title->SetText(qkUniString(u""));
    qkString titleKey;
    qkString briefKey;
    const uint32_t map = gmoIntroBriefScreen::FindMapByFileName(entry);
    // A campaign map takes its keys from the brief screen's table; only other files are opened to
    // read the keys stored inside.
    if (map < gmoIntroBriefScreen::MAP_COUNT)
    {
        gmoIntroBriefScreen::GetTitleKey(map, titleKey);
        gmoIntroBriefScreen::GetBriefKey(map, briefKey);
    }
    else
    {
        TitleBrief keys;
        if (ReadTitleBrief(qkString(path.c_str()), keys))
        {
            titleKey = keys.m_Title;
            briefKey = keys.m_Brief;
        }
    }
    if (title != nullptr && !titleKey.IsEmpty())
        title->SetText(SbxText(titleKey));
    if (text != nullptr && !briefKey.IsEmpty())
        text->InsertText(SbxText(briefKey));
}

// Looks through the zip archive for the title-brief block. out is reset first and filled only when
// the whole block was read, so a false return leaves it at its defaults.
bool gmoSandboxModule::ReadTitleBrief(const qkString& path, TitleBrief& out)
{
    out = TitleBrief();
    if (!qkFileExists(path, false))
        return false;
    qkFileZipDir archive;
    if (!archive.OpenZip(path.c_str(), "rb"))
        return false;
    bool read = false;
    qkZipEntryInfo info;
    qkString name;
    for (bool more = archive.GoToFirstFile(); more; more = archive.GoToNextFile())
    {
        if (!archive.GetCurrentFileInfo(info, name))
            break;
        if (!(name == "simTitleBriefModule.situation.auto"))
            continue;
        qkStreamBin block;
        // The size is checked before extraction, so that an oversized block is not unpacked into
        // memory.
        if (info.m_UncompressedSize > MAX_TITLE_BRIEF_BYTES || !archive.ExtractCurrentFile(block, true))
            break;
        // The stream was just written by the extraction, so it is rewound and switched to reading.
        block.Seek(0, qkSEEK_SET);
        block.SetMode(qkSTREAM_MODE_READ);
        TitleBrief keys;
        if (block.Read(&keys.m_Version, 4, 1) != 1)
            break;
        // The block's own layout, as the title-brief module writes it: a tag of version 0 and the two keys.
        bool ok = true;
        {
            qkSerializeTag tag(block, 0);
            ok = tag.GetVersion() == 0 && keys.m_Title.Serialize(block) && keys.m_Brief.Serialize(block);
            // CheckSectionTag stands on the left so that it runs even when a key failed; with ok
            // first, the && would skip it.
            ok = tag.CheckSectionTag() && ok;
        }
        ok = ok && !block.HasDataError();
        if (ok)
        {
            out = keys;
            read = true;
        }
        // Only the first block of that name counts, whether or not it could be read.
        break;
    }
    archive.Close();
    return read;
}

// True means the game is running with the map. False comes back when the list is empty, the entry
// is not among the profile's files, there is no save screen or the load did not reach the in-game
// state.
bool gmoSandboxModule::OnLaunch()
{
    if (m_Entries.empty())
        return false;
    const qkString& entry = m_Entries[size_t(m_Position)];
    bool listed = false;
    for (const qkString& name : m_ProfileList)
        listed = listed || name == entry;
    gmoSaveScreen* saves = gmoSaveScreen::Get();
    if (!listed || saves == nullptr)
        return false;
    const std::string path = std::string(GetProfileFolder().c_str()) + entry.c_str();
    saves->SetPendingPath(qkToWideString(qkString(path.c_str())));
    qoWidget* label = SbxFind("LOAD_SAVE_TXT_CHARGEMENT");
    if (label != nullptr)
        label->SetVisibleAndEnable(true);
    saves->StartLoadOrSave(true);
    if (label != nullptr)
        label->SetVisibleAndEnable(false);
    // The game state tells whether the load succeeded; the campaign map and the victories are
    // touched only after that.
    if (g_GameState != s_SbxStateInGame)
        return false;
    if (gmoMainScreenModule* main = gmoMainScreenModule::Get())
        main->SetCampaignMap(gmoIntroBriefScreen::NO_MAP);
    // The level's scoring file is that of the campaign map the entry was made from.
    const uint32_t map = gmoIntroBriefScreen::FindMapByFileName(m_Shared[size_t(m_Position)]);
    qkString scoring;
    if (simScoringModule* module = simScoringModule::Get();
        module != nullptr && gmoIntroBriefScreen::GetScoringPath(map, scoring))
        module->LoadVictories(scoring.c_str());
    return true;
}

void gmoSandboxModule::OnReset()
{
    if (m_Entries.empty())
        return;
    const qkString& shared = m_Shared[size_t(m_Position)];
    const qkString copy((std::string(GetProfileFolder().c_str()) + SbxFileName(shared)).c_str());
    // FindEntryFile takes the newest match, so the fresh copy is touched to come before older
    // saves of the same map. Those saves are not deleted.
    if (qkCopyFileForced(copy, shared))
        gmoTouchFile(copy);
    // shared refers into m_Shared, which the scan clears, so it must not be used from here on.
    ScanMaps();
    Step(0);
}
