// gmoMainScreenModule: the main screen and player profiles, the campaign maps' start files and the editor launch.
#pragma once

#include "gmoScreenModule.h"
#include "qkString.h"
#include "qkUniString.h"

class gmoSaveScreen;

// The reset marker of a campaign map (its level file's title) for the current profile: "../SAVE/%s/%s.reset";
// false, and nothing written, without a current profile.
bool gmoGetResetMarkerPath(const qkString& levelFile, qkString& out);
// The same for a campaign map of the briefing screen's map table; false for 22 or more.
bool gmoGetResetMarkerPath(uint32_t map, qkString& out);
// Clears the file's read-only attribute and sets its times to now; false when the file is missing.
bool gmoTouchFile(const qkString& path);

// The main screen and player profiles (game state 4): the current profile read from "curprofile.txt", the new
// profile box and its question for a name in use, the campaign maps' start files (a save, unless the map's
// reset marker is newer) and the editor launch.
class gmoMainScreenModule : public gmoScreenModule
{
public:
    // What a typed new profile name did.
    enum class NewProfile
    {
        CLOSED, // an empty name: the box closed
        ASKED,  // a profile of that name (in any case) exists: the question is asked
        CREATED,
        REFUSED // a name the profiles refuse
    };

    explicit gmoMainScreenModule(wdControllerBase* controller);
    ~gmoMainScreenModule() override;

    // The one screen, or null.
    static gmoMainScreenModule* Get() { return s_Instance; }

    const char* GetName() override { return "gmoMainScreenModule"; }
    bool InitScreen() override;
    // Shows the root, the menu film over "ANIMATION_VIDEOMENU" when the overlay has it, the current profile, and
    // enables the seven main buttons.
    void Show() override;
    // Hides the root and the film (its video let go).
    void Hide() override;

    // The screen's widgets: its buttons bound, the version label cleared and placed, the name box's type.
    void BindWidgets();
    // The new-profile box, the profile list and the current-profile box hidden, the name box emptied.
    void CloseProfileBoxes();
    // "SAUVEGARDE_PROFIL_EXIT": the name box emptied and closed, the current profile read again.
    void CancelNewProfile();
    // "SAUVEGARDE_PROFIL_VALID" and Enter: ValidateNewProfile with the name box's text, and its boxes.
    void ValidateTypedProfile();
    // The profile list: a line per profile of the player manager, in its order; the highlight placed.
    void FillProfileList();
    // The highlight on the selected line while that line lies inside the list; hidden otherwise.
    void PlaceListSelection();
    // The seven main buttons enabled or disabled together.
    void EnableMainButtons(bool on);
    // The name of the profile list's selected line, empty without one.
    qkUniString GetSelectedListProfile() const;

    // Reads "curprofile.txt" and keeps the name only when its profile exists; the current-profile box shows it.
    void RefreshCurrentProfile();
    const qkUniString& GetCurrentProfile() const { return m_CurrentProfile; }
    bool IsCurrentProfileBoxShown() const { return m_ProfileBoxShown; }
    // "SAUVEGARDE_PROFIL_VALID" and Enter in the name box.
    NewProfile ValidateNewProfile(const qkUniString& name);
    // The question's yes: the existing profile chosen.
    void ChooseExistingProfile(const qkUniString& name);

    // The file a campaign map (its level file name) starts from for the current profile: its save, true, unless
    // the map's reset marker is newer than the save (UTC times in nanoseconds); else "..//DATA//LEVELS//<file>",
    // false.
    bool GetMapStartFile(const qkString& levelFile, qkString& out) const;
    bool IsFreshStart(const qkString& levelFile) const;
    // Stamps the map's reset marker (made when missing), so that its current save is no longer used.
    bool ResetMap(const qkString& levelFile);
    // Loads the map's start file through the save screen and enters the game; nothing when the file is missing.
    bool StartMap(const qkString& levelFile);
    // The same for a campaign map of the briefing screen's map table (its level file); StartMap also keeps the
    // map as the campaign map being played. False, and nothing done, for 22 or more.
    bool GetMapStartFile(uint32_t map, qkString& out) const;
    bool IsFreshStart(uint32_t map) const;
    bool ResetMap(uint32_t map);
    bool StartMap(uint32_t map);
    // The campaign map being played (22: none, e.g. a save loaded from the save screen or the sandbox), kept in the
    // city model so that it is saved with the city; 22 without a city.
    uint32_t GetCampaignMap() const;
    void SetCampaignMap(uint32_t map);

    // "BUT_MAINSCREEN_EDITOR": runs the setting [LAUNCH_EDITOR] CommandLine of "../Data/DefaultGlobal.INI" with its
    // program looked for beside the game's, and quits once it started; else "EDITOR_NOT_STARTED". Nothing inside
    // the editor program. True when the editor started.
    bool LaunchEditor();
    // "BUT_MAINSCREEN_EXIT": in a window the game ends (frame message 2); in full screen the question is asked.
    // True when it asked.
    bool Exit(bool fullScreen);
    bool IsQuitQuestionShown() const { return m_QuitAsked; }
    // The key of the last failure text shown, empty after a success.
    const qkString& GetMessage() const { return m_Message; }

    // The program folder the editor is looked for in (the game's own by default; tests give theirs).
    static void SetProgramFolder(const char* folder);

    // The quit question's answers: no closes it, yes ends the game (frame message 2, the logs flushed).
    void AnswerQuit(bool yes);

private:
    void ShowCurrentProfileWidgets();
    void ShowQuitQuestion();

    gmoSaveScreen* m_OwnedSaveScreen = nullptr;
    qkUniString m_CurrentProfile;
    qkString m_Message;
    bool m_ProfileBoxShown = false;
    bool m_QuitAsked = false;
    static inline gmoMainScreenModule* s_Instance = nullptr;
};
