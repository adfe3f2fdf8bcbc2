// gmoMainScreenModule: the main screen and player profiles, the campaign maps' start files and the editor launch.
#include "gmoMainScreenModule.h"

#include "fwkFrameWnd.h"
#include "gmoFindWidget.h"
#include "gmoGameState.h"
#include "gmoGraphicsOptionsHooks.h"
#include "gmoIntroBriefScreen.h"
#include "gmoSaveScreen.h"
#include "gmoSoundOptionsHooks.h"
#include "pfFile.h"
#include "qkINI.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qkRunProcess.h"
#include "qoWidget.h"
#include "simCitizenHooks.h"
#include "simCity.h"
#include "simPlayerManager.h"
#include "wdMessageCodes.h"
#include "wdProgramHooks.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Decides whether a campaign map starts from its level file or from the current profile's save,
// and handles profile choice, the editor launch and quitting. A reset deletes no save: it stamps a
// marker file, and a save older than the marker is passed over, so file times carry the state. The
// methods taking a map number look up its level file name and hand over to those taking a name.
// StartMap picks the file, gives it to the save screen and reads the game state afterwards to
// learn whether the load worked.
std::string s_ProgramFolder;

// Folder and last ending are cut, with either slash accepted: "LEVELS/north.01.map" gives
// "north.01", and ".map" gives an empty title.
std::string MapTitleOf(const std::string& path)
{
    const size_t cut = path.find_last_of("\\/");
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The last-write time of a file, false when it has none.
bool MapLastWrite(const std::string& path, std::filesystem::file_time_type& out)
{
    // The overload with an error code is used, so a missing file gives false instead of an
    // exception.
    std::error_code error;
    out = std::filesystem::last_write_time(path, error);
    return !error;
}

// Only ASCII letters are compared without case; from 0x80 up the characters have to be equal. The
// bound also keeps the argument within the range std::tolower accepts.
bool SameProfileName(const qkUniString& a, const qkUniString& b)
{
    if (a.GetLength() != b.GetLength())
        return false;
    for (uint32_t i = 0; i < a.GetLength(); ++i)
    {
        const char16_t x = a[i] < 0x80 ? static_cast<char16_t>(std::tolower(a[i])) : a[i];
        const char16_t y = b[i] < 0x80 ? static_cast<char16_t>(std::tolower(b[i])) : b[i];
        if (x != y)
            return false;
    }
    return true;
}

void RefreshProfileScreen()
{
    if (gmoMainScreenModule* screen = gmoMainScreenModule::Get())
        screen->RefreshCurrentProfile();
}

} // namespace

bool gmoGetResetMarkerPath(const qkString& levelFile, qkString& out)
{
    simPlayerManager* players = simPlayerManager::Get();
    qkUniString profile;
    // The profile name becomes a folder in the path, so a name that fails the player manager's
    // check gives no path at all.
    if (players == nullptr || !players->GetCurrentProfileName(profile) ||
        !simPlayerManager::IsValidProfileName(profile))
        return false;
    std::string title = MapTitleOf(levelFile.c_str());
    // The title becomes a file name, so each character not allowed in one is replaced by an
    // underscore.
    for (char& c : title)
        if (!qkIsFileNameChar(static_cast<unsigned char>(c)))
            c = '_';
    if (title.empty() || title == "." || title == "..")
        return false;
    out.Assign(("../SAVE/" + std::string(qkToNarrow(profile).c_str()) + "/" + title + ".reset").c_str());
    return true;
}

// Works on existing files only: false for a missing one is what makes ResetMap create the marker.
bool gmoTouchFile(const qkString& path)
{
    pfFileInfo info;
    if (!pfGetFileInfo(path.c_str(), &info) || info.m_IsFolder)
        return false;
    // The read-only mark is taken off before the time is written and is not put back.
    if (info.m_IsReadOnly)
        pfSetReadOnly(path.c_str(), false);
    std::error_code error;
    std::filesystem::last_write_time(path.c_str(), std::filesystem::file_time_type::clock::now(), error);
    return !error;
}

gmoMainScreenModule::gmoMainScreenModule(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
    // The hook holds a function that looks the screen up on each call, so it keeps no pointer to
    // this object.
    simGetCitizenHooks().m_RefreshProfileScreen = RefreshProfileScreen;
    // The save and load screen serves the campaign's loads from here and the in-game menu; the main screen,
    // made first and kept for the whole game, owns it unless one exists already.
    if (gmoSaveScreen::Get() == nullptr)
        m_OwnedSaveScreen = new gmoSaveScreen();
}

gmoMainScreenModule::~gmoMainScreenModule()
{
    // Hook and instance are withdrawn only when they still belong to this object.
    // m_OwnedSaveScreen stays null when another save screen existed first, so that one is not
    // deleted here.
    if (s_Instance == this)
    {
        simGetCitizenHooks().m_RefreshProfileScreen = nullptr;
        s_Instance = nullptr;
    }
    delete m_OwnedSaveScreen;
}

bool gmoMainScreenModule::InitScreen()
{
    FindRoot("MAINSCREEN");
    BindWidgets();
    // Whichever save screen exists, owned here or not, gets its widgets bound along with the main
    // screen's.
    if (gmoSaveScreen* saves = gmoSaveScreen::Get())
        saves->BindWidgets();
    return true;
}

void gmoMainScreenModule::SetProgramFolder(const char* folder)
{
    // A null folder clears the setting, and LaunchEditor then falls back to pfGetProgramFolder.
    s_ProgramFolder = folder != nullptr ? folder : "";
}

void gmoMainScreenModule::RefreshCurrentProfile()
{
    simPlayerManager* players = simPlayerManager::Get();
    if (players == nullptr)
        return;
    qkUniString name;
    // A name read from the file counts only while its profile exists; otherwise the current
    // profile becomes empty and its box is hidden.
    if (!players->ReadCurrentProfileFile(name) || !players->ProfileExists(name))
        name = qkUniString();
    m_CurrentProfile = name;
    m_ProfileBoxShown = !name.IsEmpty();
    ShowCurrentProfileWidgets();
}

gmoMainScreenModule::NewProfile gmoMainScreenModule::ValidateNewProfile(const qkUniString& name)
{
    simPlayerManager* players = simPlayerManager::Get();
    if (name.IsEmpty() || players == nullptr)
    {
        RefreshCurrentProfile();
        return NewProfile::CLOSED;
    }
    // Nothing is changed for a name already taken: the caller can ask the player and then go on
    // with ChooseExistingProfile.
    if (players->ProfileExists(name))
        return NewProfile::ASKED;
    if (!players->CreateProfile(name))
        return NewProfile::REFUSED;
    players->SelectProfile(name);
    SetGameState(4);
    RefreshCurrentProfile();
    return NewProfile::CREATED;
}

void gmoMainScreenModule::ChooseExistingProfile(const qkUniString& name)
{
    if (simPlayerManager* players = simPlayerManager::Get())
    {
        // The profile is the one whose name matches in any case: its folder keeps the case it was made with,
        // and the file system may tell cases apart.
        qkUniString chosen = name;
        for (const qkUniString& profile : players->GetProfiles())
            if (SameProfileName(profile, name))
            {
                chosen = profile;
                break;
            }
        // Without a match the name goes on as it was given.
        players->SelectProfile(chosen);
    }
    SetGameState(4);
    RefreshCurrentProfile();
}

bool gmoMainScreenModule::GetMapStartFile(const qkString& levelFile, qkString& out) const
{
    const std::string level = levelFile.c_str();
    // The level file is the answer until a usable save is found, so false means a fresh start with
    // a filled path, not a failure.
    out.Assign(("..//DATA//LEVELS//" + level).c_str());
    simPlayerManager* players = simPlayerManager::Get();
    if (players == nullptr)
        return false;
    // The title is cut before the decoding and again after it, so a folder part that appears only
    // in the decoded text is dropped too.
    const std::string shown = MapTitleOf(qkToNarrow(qkDecodeSaveFileName(qkString(MapTitleOf(level).c_str()))).c_str());
    qkString title;
    if (shown.empty() || !players->FindSave(qkString(shown.c_str()), title))
        return false;
    qkString folder;
    players->GetSaveFolder(folder);
    // The path is built from the title FindSave gives back, not from the one searched for.
    const std::string save = std::string(folder.c_str()) + title.c_str() + ".vhs";
    std::filesystem::file_time_type saved, reset;
    if (!MapLastWrite(save, saved))
        return false;
    qkString marker;
    // A save of 10:00 with a reset at 11:00 gives a fresh start; saving again at 12:00 makes the
    // save count once more. Equal times, or no marker, favour the save.
    if (gmoGetResetMarkerPath(levelFile, marker) && MapLastWrite(marker.c_str(), reset) && saved < reset)
        return false;
    out.Assign(save.c_str());
    return true;
}

bool gmoMainScreenModule::IsFreshStart(const qkString& levelFile) const
{
    qkString path;
    return !GetMapStartFile(levelFile, path);
}

bool gmoMainScreenModule::ResetMap(const qkString& levelFile)
{
    qkString marker;
    if (!gmoGetResetMarkerPath(levelFile, marker))
        return false;
    if (gmoTouchFile(marker))
        return true;
    // Opening for writing creates the empty marker, whose own file time is the reset time. The
    // folder is not created, so a missing one ends in the warning.
    std::FILE* file = std::fopen(marker.c_str(), "wt");
    if (file == nullptr)
    {
        qkREPORT(wdMSG_WARNING, "[gmoMainScreenModule] the reset marker %s can not be made", marker.c_str());
        return false;
    }
    std::fclose(file);
    return true;
}

bool gmoMainScreenModule::StartMap(const qkString& levelFile)
{
    qkString path;
    // The result is ignored on purpose, as the path is filled either way; the check below catches
    // a file that is not there.
    GetMapStartFile(levelFile, path);
    pfFileInfo info;
    gmoSaveScreen* saves = gmoSaveScreen::Get();
    if (saves == nullptr || !pfGetFileInfo(path.c_str(), &info) || info.m_IsFolder)
        return false;
    saves->SetPendingPath(qkToWideString(path));
    saves->StartLoadOrSave(true);
    // StartLoadOrSave's outcome is read from the game state: anything but in game counts as a
    // failed start.
    return g_GameState == gmoSaveScreen::STATE_IN_GAME;
}

bool gmoGetResetMarkerPath(uint32_t map, qkString& out)
{
    qkString level;
    return gmoIntroBriefScreen::GetLevelFileName(map, level) && gmoGetResetMarkerPath(level, out);
}

bool gmoMainScreenModule::GetMapStartFile(uint32_t map, qkString& out) const
{
    qkString level;
    if (!gmoIntroBriefScreen::GetLevelFileName(map, level))
    {
        // Emptied for an unknown map, so the caller does not go on with an old path.
        out.Assign("");
        return false;
    }
    return GetMapStartFile(level, out);
}

bool gmoMainScreenModule::IsFreshStart(uint32_t map) const
{
    qkString path;
    // An unknown map also counts as fresh, so true does not prove that the map exists.
    return !GetMapStartFile(map, path);
}

bool gmoMainScreenModule::ResetMap(uint32_t map)
{
    qkString level;
    return gmoIntroBriefScreen::GetLevelFileName(map, level) && ResetMap(level);
}

bool gmoMainScreenModule::StartMap(uint32_t map)
{
    qkString level;
    if (!gmoIntroBriefScreen::GetLevelFileName(map, level))
        return false;
    qoWidget* label = gmoFindWidget("LOAD_SAVE_TXT_CHARGEMENT", "gmoMainScreenModule");
    if (label != nullptr)
        label->SetVisibleAndEnable(true);
    const bool started = StartMap(level);
    // Hidden after success and failure alike, since the label is meant for the duration of the
    // load.
    if (label != nullptr)
        label->SetVisibleAndEnable(false);
    // The index is kept in the city, so it is written after the load; a failed start leaves it as
    // it was.
    if (started)
        SetCampaignMap(map);
    return started;
}

uint32_t gmoMainScreenModule::GetCampaignMap() const
{
    const simCity* city = simCity::Get();
    return city != nullptr ? city->m_MapScreenIndex : gmoIntroBriefScreen::NO_MAP;
}

void gmoMainScreenModule::SetCampaignMap(uint32_t map)
{
    if (simCity* city = simCity::Get())
        city->m_MapScreenIndex = map;
}

bool gmoMainScreenModule::LaunchEditor()
{
    if (wdGetProgramHooks().m_IsWorldEditor())
        return false;
    qkINI settings;
    qkString line("VarnholmEditor");
    if (settings.Load(qkString("../Data/DefaultGlobal.INI"), false, false))
        settings.GetValueIn("LAUNCH_EDITOR", "CommandLine", line);
    std::string command = line.c_str();
    // An empty command line ends here without touching m_Message, unlike a failed start further
    // down.
    if (command.empty())
        return false;
    // Only the program's file name is taken from the setting: the program is the one beside the game's.
    const size_t blank = command.find(' ');
    std::string program = command.substr(0, blank);
    // The arguments keep their leading blank, so they can follow the quoted path directly:
    // "tools/Editor.exe -w 2" becomes program "Editor" and arguments " -w 2".
    const std::string arguments = blank == std::string::npos ? std::string() : command.substr(blank);
    const size_t cut = program.find_last_of("\\/");
    if (cut != std::string::npos)
        program = program.substr(cut + 1);
    // The ending is dropped in any case, ".EXE" too; a name that is nothing but ".exe" is left
    // whole.
    if (program.size() > 4)
    {
        std::string ending = program.substr(program.size() - 4);
        for (char& c : ending)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ending == ".exe")
            program.resize(program.size() - 4);
    }
    const std::string folder = s_ProgramFolder.empty() ? pfGetProgramFolder() : s_ProgramFolder;
    const std::string path = folder + "/" + program;
    pfFileInfo info;
    bool started = false;
    // The path is put in quotes below, so a quote inside the name would end it early; "." and ".."
    // would name a folder. A return of 0 from qkRunProcess counts as started.
    if (!program.empty() && program != "." && program != ".." && program.find('"') == std::string::npos &&
        pfGetFileInfo(path.c_str(), &info) && !info.m_IsFolder)
        started = qkRunProcess(("\"" + path + "\"" + arguments).c_str(), nullptr, 0) == 0;
    if (!started)
    {
        m_Message.Assign("EDITOR_NOT_STARTED");
        qkREPORT(wdMSG_WARNING, "[gmoMainScreenModule] EDITOR_NOT_STARTED: %s", program.c_str());
        return false;
    }
    // The message of an earlier failed attempt is cleared once the editor runs.
    m_Message = qkString();
    // The settings are saved before the game ends for the editor.
    gmoGetGraphicsOptionsHooks().m_SaveSettings();
    gmoGetSoundOptionsHooks().m_SaveConfig();
    fwkFrameWnd::PostFrameMessage(2, 0, nullptr);
    return true;
}

// True means the question is up and nothing has been posted yet; false means the frame message has
// gone out at once, the same one LaunchEditor posts.
bool gmoMainScreenModule::Exit(bool fullScreen)
{
    if (fullScreen)
    {
        m_QuitAsked = true;
        ShowQuitQuestion();
        return true;
    }
    fwkFrameWnd::PostFrameMessage(2, 0, nullptr);
    return false;
}
