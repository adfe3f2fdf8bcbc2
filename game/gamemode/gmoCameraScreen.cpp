// gmoCameraScreen: the photo mode of the in-game screen: day phases, camera and speed buttons, the screenshot.
#include "gmoCameraScreen.h"

#include "appGameCommandsManager.h"
#include "entPosing.h"
#include "envWeatherModule.h"
#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "genModuleEvent.h"
#include "gmoGameSpeed.h"
#include "gmoGraphicsOptionsHooks.h"
#include "gmoInGameScreenModule.h"
#include "gmoInterfacePanel.h"
#include "gmoMainPanel.h"
#include "gmoPannelManager.h"
#include "qkReadUnicodeFile.h"
#include "qkReportError.h"
#include "qkString.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"
#include "qoWidgetManager.h"
#include "simPlayerManager.h"
#include "uniSelectionModule.h"
#include "wdMessageCodes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

// Camera types as plain numbers, compared with the camera module's current type in Leave.
constexpr int32_t s_CamMappy = 3;
constexpr int32_t s_CamSevenDollar = 5;
constexpr int32_t s_CamInternal = 11;

// The index is the phase number given to the weather module and compared with its forced phase in
// Open, so the order must not change.
const char* const s_CamDayNames[4] = {"BUT_CAMERASCREEN_AUBE", "BUT_CAMERASCREEN_JOUR", "BUT_CAMERASCREEN_CREPUSCULE",
                                      "BUT_CAMERASCREEN_NUIT"};
// The index is the speed mode, 0 for pause up to 3, as gmoGetSpeedMode returns it and SetSpeed
// takes it.
const char* const s_CamSpeedNames[4] = {"BUT_CAMERASCREEN_TIME_PAUSE", "BUT_CAMERASCREEN_TIME_PLAY",
                                        "BUT_CAMERASCREEN_TIME_PLAY_2", "BUT_CAMERASCREEN_TIME_PLAY_3"};

gmoCameraScreen::Clock s_CamClock = nullptr;

// A clock set through SetClock takes precedence over the game's chrono. Real time is used, so the
// wait for a screenshot does not depend on the game speed.
int64_t CamNow()
{
    if (s_CamClock != nullptr)
        return s_CamClock();
    genModuleChrono* chrono = genModuleChrono::Get();
    return chrono != nullptr ? chrono->GetRealTime() : 0;
}

qoWidget* CamFind(const char* name)
{
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->FindWidget(qkString(name)) : nullptr;
}

// Changes visibility and enabling together. RequestScreenshot must not use it to hide the root,
// since Update needs the root still enabled.
void CamShow(const char* name, bool on)
{
    if (qoWidget* widget = CamFind(name))
        widget->SetVisibleAndEnable(on);
}

// The callbacks are plain functions without an object, so they reach the screen through its
// instance and must accept null once it is destroyed.
gmoCameraScreen* CamScreen()
{
    return gmoCameraScreen::Get();
}

void CamRunCamera(const char* name)
{
    if (gmoMainPanel::CameraAction action = gmoMainPanel::GetCameraAction())
        action(name);
}

// One handler serves the four buttons; the name of the clicked widget gives the phase.
bool CamOnDay(qoWidget* widget, int32_t, const qoMouseState*)
{
    for (int32_t phase = 0; phase < 4 && CamScreen() != nullptr; ++phase)
        if (widget != nullptr && widget->GetName() == qkString(s_CamDayNames[phase]))
            CamScreen()->PressDayPhase(widget, phase);
    return true;
}

bool CamOnSpeed(qoWidget* widget, int32_t, const qoMouseState*)
{
    for (int32_t speed = 0; speed < 4 && CamScreen() != nullptr; ++speed)
        if (widget != nullptr && widget->GetName() == qkString(s_CamSpeedNames[speed]))
            CamScreen()->PressSpeed(speed);
    return true;
}

bool CamOnLeave(qoWidget*, int32_t, const qoMouseState*)
{
    if (CamScreen() != nullptr)
        CamScreen()->Leave();
    return true;
}

bool CamOnScreenshot(qoWidget*, int32_t, const qoMouseState*)
{
    if (CamScreen() != nullptr)
        CamScreen()->TakeScreenshot();
    return true;
}

bool CamOnSkipSwitch(qoWidget* widget, int32_t, const qoMouseState*)
{
    // The button has already changed state when its handler runs, so pushed (2) means that the
    // player has just asked to skip the message.
    if (CamScreen() != nullptr)
        CamScreen()->SetMessageSkipped(gmoInterfacePanel::GetButtonState(widget) == 2);
    return true;
}

bool CamOnConfirm(qoWidget*, int32_t, const qoMouseState*)
{
    if (CamScreen() != nullptr)
        CamScreen()->ConfirmMessage();
    return true;
}

bool CamOnNorth(qoWidget*, int32_t, const qoMouseState*)
{
    if (genCameraModule* cameras = genCameraModule::Get())
        cameras->ResetRotation();
    return true;
}

bool CamOnZoomIn(qoWidget*, int32_t, const qoMouseState*)
{
    CamRunCamera("CameraZoomIn");
    return true;
}

bool CamOnZoomOut(qoWidget*, int32_t, const qoMouseState*)
{
    CamRunCamera("CameraZoomOut");
    return true;
}

void CamOnRootUpdate(qoWidget*, bool, bool)
{
    if (CamScreen() != nullptr)
        CamScreen()->Update();
}

// A held rotate button turns the camera one step a frame.
void CamOnRotateUpdate(qoWidget*, bool, bool)
{
    // The direction comes from the widget under the mouse, not from the one being updated, so the
    // turning stops when the mouse leaves the button even if it is still held.
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    const qoWidget* hovered = widgets != nullptr ? widgets->GetHoveredWidget() : nullptr;
    if (hovered == nullptr || gmoInterfacePanel::GetButtonState(hovered) != 2)
        return;
    if (hovered->GetName() == qkString("BUT_CAMERASCREEN_NP_CAMERALEFT"))
        CamRunCamera("CameraRotateLeft");
    else if (hovered->GetName() == qkString("BUT_CAMERASCREEN_NP_CAMERARIGHT"))
        CamRunCamera("CameraRotateRight");
}

void CamBind(const char* name, bool (*handler)(qoWidget*, int32_t, const qoMouseState*))
{
    if (qoWidget* widget = CamFind(name))
        widget->CreateCallbackTable()->m_OnButtonUp = handler;
}

} // namespace

gmoCameraScreen::gmoCameraScreen()
{
    s_Instance = this;
}

gmoCameraScreen::~gmoCameraScreen()
{
    // Only the current instance clears the pointer: destroying an older screen after a new one was
    // made leaves the new one reachable.
    if (s_Instance == this)
        s_Instance = nullptr;
}

void gmoCameraScreen::SetClock(Clock clock)
{
    s_CamClock = clock;
}

// Must run before Open, because the day and speed button arrays stay null until they are filled
// here.
void gmoCameraScreen::Init()
{
    if (qoWidget* root = CamFind("CAMERASCREEN"))
        root->CreateCallbackTable()->m_OnUpdate = CamOnRootUpdate;
    for (int32_t i = 0; i < 4; ++i)
    {
        m_DayButtons[i] = CamFind(s_CamDayNames[i]);
        CamBind(s_CamDayNames[i], CamOnDay);
        m_SpeedButtons[i] = CamFind(s_CamSpeedNames[i]);
        CamBind(s_CamSpeedNames[i], CamOnSpeed);
    }
    CamBind("BUT_CAMERASCREEN_CHOOSE_FOLDER", CamOnLeave);
    CamBind("BUT_CAMERASCREEN_TAKE_SCREENSHOT", CamOnScreenshot);
    CamBind("BUT_CAMERASCREEN_SAVEFOLDER_ON_HDD_MESSAGE_ONOFF", CamOnSkipSwitch);
    CamBind("BUT_CAMERASCREEN_SAVEFOLDER_ON_HDD_MESSAGE_VALID", CamOnConfirm);
    CamBind("BUT_CAMERASCREEN_NP_NORD", CamOnNorth);
    CamBind("BUT_CAMERASCREEN_NP_ZOOMIN", CamOnZoomIn);
    CamBind("BUT_CAMERASCREEN_NP_ZOOMOUT", CamOnZoomOut);
    for (const char* name : {"BUT_CAMERASCREEN_NP_CAMERALEFT", "BUT_CAMERASCREEN_NP_CAMERARIGHT"})
        if (qoWidget* widget = CamFind(name))
            widget->CreateCallbackTable()->m_OnUpdate = CamOnRotateUpdate;
}

qkUniString gmoCameraScreen::CurrentProfile()
{
    qkUniString name;
    if (const simPlayerManager* players = simPlayerManager::Get())
        players->GetCurrentProfileName(name);
    return name;
}

qkUniString gmoCameraScreen::FolderText(const qkUniString& programFolder, const qkUniString& profile)
{
    // The program runs from a folder beside the data ("bin"): its last four characters give way.
    std::u16string text(programFolder.c_str() != nullptr ? programFolder.c_str() : u"");
    // A text shorter than four characters becomes empty; subtracting without the test would wrap
    // the unsigned size round to a huge length.
    text.resize(text.size() >= 4 ? text.size() - 4 : 0);
    text += u"/SCREENSHOT";
    if (simPlayerManager::IsValidProfileName(profile))
        text += u"/" + std::u16string(profile.c_str());
    std::u16string spaced;
    for (char16_t c : text)
    {
        spaced += c;
        if (c == u'/' || c == u'\\')
            spaced += u' ';
    }
    return qkUniString(spaced.c_str());
}

// Undoes what the player was doing before the screen appears, then sets each button from the
// current state of the game, so nothing is carried over from the previous opening.
void gmoCameraScreen::Open()
{
    if (uniSelectionModule* selection = uniSelectionModule::Get())
        selection->Unselect(uniSelectionModule::GetSelectedEntity(), true);
    if (entPosing* posing = entPosing::Get())
        posing->Cancel();
    CamShow("CAMERASCREEN", true);
    m_HiddenByMenu = false;
    if (gmoInGameScreenModule* inGame = gmoInGameScreenModule::Get())
        inGame->HideMainInterface();
    CamShow("BUT_NP_TOGGLEMAININTERFACE", false);
    if (genModuleEvent* events = genModuleEvent::Get())
        events->RestoreDefaultBindings();

    // Without a weather module the phase is -1, which matches no index and leaves the four buttons
    // released.
    const envWeatherModule* weather = envWeatherModule::Get();
    const int32_t phase = weather != nullptr ? weather->GetForcedDayEffect() : -1;
    for (int32_t i = 0; i < 4; ++i)
        gmoInterfacePanel::SetButtonState(m_DayButtons[i], i == phase ? 2 : 1);

    if (auto* list = dynamic_cast<qoWidgetListBox*>(CamFind("WID_CAMERASCREEN_SAVEFOLDER_ON_HDD_LOCATION")))
    {
        // With an error code the call reports a failure there instead of throwing, and the folder
        // is then empty.
        std::error_code error;
        const std::string folder = std::filesystem::current_path(error).string();
        list->Reset();
        if (qoWidgetListBoxLine* line = list->AddLine())
            line->SetCellText(0, FolderText(qkToWideString(qkString(folder.c_str())), CurrentProfile()));
        list->ScrollLayout();
    }

    // Read again at each opening, so that the answer belongs to the profile current now and not to
    // the one that last used the screen.
    m_SkipMessage = IsListed(ReadSkipList(SKIP_FILE), CurrentProfile());
    gmoInterfacePanel::SetButtonState(CamFind("BUT_CAMERASCREEN_SAVEFOLDER_ON_HDD_MESSAGE_ONOFF"),
                                      m_SkipMessage ? 2 : 1);
    SetSpeedButtons(gmoGetSpeedMode());
}

void gmoCameraScreen::Close()
{
    CamShow("CAMERASCREEN", false);
    m_HiddenByMenu = false;
    if (gmoInGameScreenModule* inGame = gmoInGameScreenModule::Get())
        inGame->ShowMainInterface();
    CamShow("BUT_NP_TOGGLEMAININTERFACE", true);
    if (gmoPannelManager* panels = gmoPannelManager::Get())
        panels->SyncDayTimeButtons();
}

// The camera type is read again for the second test because the first may have changed it. The
// camera is settled before Close brings the main interface back.
void gmoCameraScreen::Leave()
{
    if (genCameraModule* cameras = genCameraModule::Get())
    {
        if (int32_t(cameras->GetCurrentCameraType()) == s_CamMappy)
            cameras->SetCameraType(s_CamSevenDollar, true);
        if (int32_t(cameras->GetCurrentCameraType()) == s_CamInternal)
            cameras->ToggleFpsCamera(false);
    }
    Close();
}

bool gmoCameraScreen::IsOpen() const
{
    const qoWidget* root = CamFind("CAMERASCREEN");
    return root != nullptr && root->IsVisible();
}

// The main interface stays hidden, unlike in Close, and the flag records that photo mode is only
// suspended. The root is disabled as well, so the test in Update cannot take it for one hidden by
// a screenshot.
void gmoCameraScreen::HideForMenu()
{
    CamShow("CAMERASCREEN", false);
    m_HiddenByMenu = true;
}

void gmoCameraScreen::ShowAfterMenu()
{
    CamShow("BUT_NP_TOGGLEMAININTERFACE", false);
    CamShow("CAMERASCREEN", true);
    m_HiddenByMenu = false;
}

void gmoCameraScreen::PressDayPhase(qoWidget* button, int32_t phase)
{
    // The click has already released a pushed button: released now means the player took the phase back.
    const bool release = gmoInterfacePanel::GetButtonState(button) == 1;
    // All four are released first, so at most one phase is ever pushed. On a release none is
    // pushed again, and the weather module gets -1, meaning no forced phase.
    for (qoWidget* day : m_DayButtons)
        gmoInterfacePanel::SetButtonState(day, 1);
    if (!release)
        gmoInterfacePanel::SetButtonState(button, 2);
    if (envWeatherModule* weather = envWeatherModule::Get())
        weather->SetForcedDayEffect(release ? -1 : phase);
    if (gmoPannelManager* panels = gmoPannelManager::Get())
        panels->SyncDayTimeButtons();
}

// Pushes one button and releases the others; a speed outside 0..3 releases all four.
void gmoCameraScreen::SetSpeedButtons(int32_t speed)
{
    for (int32_t i = 0; i < 4; ++i)
        gmoInterfacePanel::SetButtonState(m_SpeedButtons[i], i == speed ? 2 : 1);
}

void gmoCameraScreen::PressSpeed(int32_t speed)
{
    if (speed < 0 || speed > 3)
        return;
    SetSpeedButtons(speed);
    // Through the game commands: a network game sends the change, a lone game applies it at once.
    if (appGameCommandsManager* commands = appGameCommandsManager::Get())
        commands->SetSpeed(speed);
    else if (genModuleChrono* chrono = genModuleChrono::Get())
        chrono->SetSpeed(speed, false);
    // The main panel has speed buttons of its own, which have to follow the change made here.
    if (gmoMainPanel* panel = gmoMainPanel::Get())
        panel->RefreshSpeedButtons();
}

// At a time of 5000 the controls are due back after 6000. The comparison in Update is strict, so
// 6001 is the first time that shows them. They are hidden before the request goes out, to keep
// them off the picture.
void gmoCameraScreen::RequestScreenshot()
{
    m_ReshowTime = CamNow() + HIDE_MILLISECONDS;
    // Hidden by its visibility only: still enabled, its update keeps running and shows it again.
    if (qoWidget* root = CamFind("CAMERASCREEN"))
        root->SetVisible(false);
    gmoGetGraphicsOptionsHooks().m_RequestScreenshot();
}

void gmoCameraScreen::TakeScreenshot()
{
    // The flag comes from the skip list at opening and from the message's switch afterwards.
    if (m_SkipMessage)
        RequestScreenshot();
    else
        CamShow("CAMERASCREEN_SAVEFOLDER_ON_HDD_MESSAGE", true);
}

void gmoCameraScreen::ConfirmMessage()
{
    if (m_SkipMessage)
    {
        // The file is read again and only added to, so the other profiles keep their lines, and
        // the test avoids a second line for this one. If writing fails the screenshot is still
        // taken, but the choice lasts only until Open reads the list again.
        std::vector<qkUniString> lines = ReadSkipList(SKIP_FILE);
        const qkUniString profile = CurrentProfile();
        if (!IsListed(lines, profile))
        {
            lines.push_back(profile);
            if (!WriteSkipList(SKIP_FILE, lines))
                qkREPORT(wdMSG_WARNING, "[gmoCameraScreen] %s could not be written", SKIP_FILE);
        }
    }
    CamShow("CAMERASCREEN_SAVEFOLDER_ON_HDD_MESSAGE", false);
    RequestScreenshot();
}

void gmoCameraScreen::Update()
{
    qoWidget* root = CamFind("CAMERASCREEN");
    // Enabled but invisible is the state that RequestScreenshot leaves; a screen closed or hidden
    // for a menu is disabled too. A time of -1 means that no return is pending.
    if (root != nullptr && root->IsEnabled() && !root->IsVisible() && m_ReshowTime >= 0 && CamNow() > m_ReshowTime)
    {
        m_ReshowTime = -1;
        root->SetVisible(true);
    }
    // The speed can also change outside this screen. The buttons are touched only when the one for
    // the current speed is not pushed, and an out-of-range speed leaves them as they are.
    const int32_t speed = gmoGetSpeedMode();
    if (speed >= 0 && speed < 4 && gmoInterfacePanel::GetButtonState(m_SpeedButtons[speed]) != 2)
        SetSpeedButtons(speed);
}

// An unreadable file gives an empty list just as a missing one does, so the message is then shown
// again.
std::vector<qkUniString> gmoCameraScreen::ReadSkipList(const char* path)
{
    std::vector<qkUniString> lines;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return lines;
    qkUniString text;
    if (!qkReadUnicodeFile(text, path))
        return lines;
    std::u16string line;
    // Ends the current line. "A\r\nB" gives "A" and "B", and an empty line in the middle is kept
    // as an empty entry.
    const auto keep = [&lines, &line] {
        if (!line.empty() && line.back() == u'\r')
            line.pop_back();
        lines.emplace_back(line.c_str());
        line.clear();
    };
    for (uint32_t i = 0; i < text.GetLength(); ++i)
    {
        if (text[i] == u'\n')
            keep();
        else
            line += text[i];
    }
    // Keeps a last line that has no line feed after it; a file ending in a line feed gets no extra
    // empty entry.
    if (!line.empty())
        keep();
    return lines;
}

bool gmoCameraScreen::IsListed(const std::vector<qkUniString>& lines, const qkUniString& name)
{
    // The lengths are compared first, and two empty names match without reaching the string
    // comparison.
    for (const qkUniString& line : lines)
        if (line.GetLength() == name.GetLength() && (name.GetLength() == 0 || line == name))
            return true;
    return false;
}

bool gmoCameraScreen::WriteSkipList(const char* path, const std::vector<qkUniString>& lines)
{
    // The byte order mark of little-endian UTF-16. Each character follows with its low byte first,
    // so "A" is written as 41 00.
    std::string bytes = "\xFF\xFE";
    for (size_t i = 0; i < lines.size(); ++i)
    {
        // The length is given because the second byte is zero: built from the literal alone, the
        // string would end before it. Line feeds go between lines only, so none follows the last.
        if (i != 0)
            bytes += std::string("\n\0", 2);
        for (uint32_t c = 0; c < lines[i].GetLength(); ++c)
        {
            bytes += char(lines[i][c] & 0xFF);
            bytes += char(lines[i][c] >> 8);
        }
    }
    // The data goes to a neighbouring file first, so a write that fails halfway does not damage
    // the existing list. The inner block closes the stream before the rename.
    const std::string temporary = std::string(path) + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), std::streamsize(bytes.size()));
        // Flushed before the test, so that an error in writing the buffered bytes shows up in the
        // stream's state. A file that could not be opened fails the same test.
        file.flush();
        if (!file)
        {
            // Closed before removal, since some systems refuse to delete an open file.
            file.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    // A failed rename also removes the temporary file, so no failure path is meant to leave one
    // behind.
    if (std::rename(temporary.c_str(), path) != 0)
    {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
