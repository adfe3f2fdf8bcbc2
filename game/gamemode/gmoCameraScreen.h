// gmoCameraScreen: the photo mode of the in-game screen: day phases, camera and speed buttons, the screenshot.
#pragma once

#include "qkUniString.h"

#include <cstdint>
#include <vector>

class qoWidget;

// Photo mode: with one of the three picture cameras current the lower interface gives way to "CAMERASCREEN",
// with the day-phase buttons, the camera's north, zoom and rotate buttons, the speed buttons and the screenshot
// button. Screenshots go to the profile's folder; the first time a message says where, and the player may ask not
// to see it again (the profile is then listed in skipssmsg.txt). The main panel makes it and calls Init.
class gmoCameraScreen
{
public:
    static constexpr const char* SKIP_FILE = "skipssmsg.txt";
    // How long the controls stay hidden for a screenshot.
    static constexpr int64_t HIDE_MILLISECONDS = 1000;

    gmoCameraScreen();
    virtual ~gmoCameraScreen();
    gmoCameraScreen(const gmoCameraScreen&) = delete;
    gmoCameraScreen& operator=(const gmoCameraScreen&) = delete;

    static gmoCameraScreen* Get() { return s_Instance; }

    // Finds the screen's widgets and binds their handlers (a missing widget is skipped).
    void Init();
    // The selection and any placement ended, "CAMERASCREEN" shown, the main interface hidden, the default
    // bindings back, the day-phase, message and speed buttons set, the folder text written.
    void Open();
    // "CAMERASCREEN" hidden and disabled, the main interface and its toggle shown, the day-time buttons synced.
    void Close();
    // Mappy gives way to SevenDollar, the internal view ends, then Close.
    void Leave();
    // The root is visible.
    bool IsOpen() const;
    void HideForMenu();
    void ShowAfterMenu();
    bool IsHiddenByMenu() const { return m_HiddenByMenu; }

    // A day-phase button pressed (phase 0 dawn .. 3 night): a pushed one releases the forced phase.
    void PressDayPhase(qoWidget* button, int32_t phase);
    // Speed s through the game commands, its button alone pushed.
    void PressSpeed(int32_t speed);
    // Listed profile: the controls hidden for a second and a screenshot requested; else the message shown.
    void TakeScreenshot();
    // The message's validation: the profile listed when the player asked (once), then the screenshot.
    void ConfirmMessage();
    // Every update of the root: shown again once the time is past, the speed buttons following the clock.
    void Update();
    // The real time the update compares with (the game clock's by default; tests give theirs).
    using Clock = int64_t (*)();
    static void SetClock(Clock clock);

    bool IsMessageSkipped() const { return m_SkipMessage; }
    void SetMessageSkipped(bool skip) { m_SkipMessage = skip; }
    int64_t GetReshowTime() const { return m_ReshowTime; }
    // The folder shown in the message: the program's parent folder, "SCREENSHOT" and the profile (only a name
    // a profile may have), a blank after every separator so that the list can break the line.
    static qkUniString FolderText(const qkUniString& programFolder, const qkUniString& profile);

    // skipssmsg.txt: one profile a line, a line's carriage return dropped; a missing file is an empty list.
    static std::vector<qkUniString> ReadSkipList(const char* path);
    // Compared as the profile list does (letters without regard to case); an empty line matches an empty name.
    static bool IsListed(const std::vector<qkUniString>& lines, const qkUniString& name);
    // The lines joined by line feeds, written whole (through a temporary file) or not at all; false then.
    static bool WriteSkipList(const char* path, const std::vector<qkUniString>& lines);

    // Set by a situation's load: the next frame of the controller opens or closes photo mode by the camera type.
    bool m_RefreshPending = false;

    // The camera types that open photo mode: SevenDollar, PostalCard and ThirdPerson.
    static bool IsPictureCamera(int type) { return type == 5 || type == 6 || type == 8; }

private:
    void SetSpeedButtons(int32_t speed);
    void RequestScreenshot();
    static qkUniString CurrentProfile();

    qoWidget* m_DayButtons[4] = {};
    qoWidget* m_SpeedButtons[4] = {};
    int64_t m_ReshowTime = -1;
    bool m_SkipMessage = false;
    bool m_HiddenByMenu = false;
    static inline gmoCameraScreen* s_Instance = nullptr;
};
