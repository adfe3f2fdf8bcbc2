// ovwMediaReportPanelModule: the media report panel's layouts, lists, film and buttons, and the snapshots.
#include "ovwMediaReportPanelModule.h"

#include "P3f.h"
#include "fvWorldInstance.h"
#include "genCameraEx.h"
#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "ovw2ndViewportHooks.h"
#include "ovwCursor.h"
#include "ovwOverlayWidgetController.h"
#include "ovwOverlayWidgetManager.h"
#include "pfFile.h"
#include "qgEngineDx.h"
#include "qkFileSystem.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetAnimation.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"
#include "qvMovieTexture.h"
#include "simBuildingColor.h"
#include "simMediaReportHooks.h"
#include "wdEnvironmentHooks.h"
#include "wdGameModeHooks.h"
#include "wdMediaReportPanelHooks.h"
#include "wdOverlayHooks.h"
#include "wdSectorHooks.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Pixel shader version 1.1 as the device gives it: from it on, the sector graph's per-pass step runs first.
constexpr uint32_t s_PixelShader11 = 0xFFFF0101u;
// The weather preset a snapshot with a fixed weather is taken in.
constexpr int32_t s_SnapshotWeather = 1;

// The module made last. The widget callbacks and hooks are plain functions without a module
// argument, so they reach the panel through this pointer and check it for null first.
ovwMediaReportPanelModule* s_Panel = nullptr;
// The game-mode state in which the panel plays: in game.
constexpr int s_PanelGameState = 13;
// The camera type the film's click switches to, at once.
constexpr int32_t s_NeighbourCamera = 1;
// The cursor images of the film's highlight.
constexpr int32_t s_FilmCursor = 8;

// A function-local static is built at the first call, so the folder can be read or replaced
// without depending on the order in which globals are constructed.
qkString& FilmFolder()
{
    static qkString folder = ovwMediaReportPanelModule::FILM_FOLDER;
    return folder;
}

wdMediaReportPanelHooks& Reports()
{
    return wdGetMediaReportPanelHooks();
}

bool HookIsVideoPlaying()
{
    return s_Panel != nullptr && s_Panel->IsFilmPlaying();
}

void HookStopVideo()
{
    if (s_Panel != nullptr)
        s_Panel->StopFilm();
}

void HookHidePanel()
{
    if (s_Panel != nullptr)
        s_Panel->HidePanel();
}

// A length of 0 stands for no panel as well as for no film in the frame.
int64_t HookGetMediaLength()
{
    return s_Panel != nullptr ? s_Panel->GetFilmLength() : 0;
}

// The saves' picture (no eye: the current camera, fixed weather off) and the bookmarks' portraits (an eye and a
// target, fixed weather on).
bool HookRenderSnapshot(const char* file, int width, int height, const float* eye, const float* target)
{
    // The hook's arguments come in another order than SaveSnapshot's: the file goes from first to
    // last. The fifth argument, fixed weather, follows from the eye alone.
    return s_Panel != nullptr && s_Panel->SaveSnapshot(eye, target, width, height, eye != nullptr, file);
}

void SelectPanelCursor(int32_t image)
{
    if (ovwOverlayWidgetController* overlay = ovwOverlayWidgetController::Get())
        overlay->SelectCursor(image);
}

// Gives one widget its own callback table and sets the action for the button's release. A widget
// that was not found is skipped, so that button simply has no action.
void SetPanelButtonUp(qoWidget* widget, bool (*action)(qoWidget*, int32_t, const qoMouseState*))
{
    if (widget != nullptr)
        widget->CreateCallbackTable()->m_OnButtonUp = action;
}

} // namespace

ovwMediaReportPanelModule::ovwMediaReportPanelModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    // A module made later takes over the pointer, and with it the callbacks; the earlier one then
    // leaves the hooks alone in Shutdown and in its destructor.
    s_Panel = this;
}

ovwMediaReportPanelModule::~ovwMediaReportPanelModule()
{
    if (s_Panel == this)
    {
        // Shutdown has to run while s_Panel still points here, since it gives the hooks back only
        // under that condition. A second call is harmless: the hooks are compared before they are
        // cleared, and the base's Shutdown is skipped once the module is no longer registered.
        Shutdown();
        s_Panel = nullptr;
    }
}

ovwMediaReportPanelModule* ovwMediaReportPanelModule::Get()
{
    return s_Panel;
}

// Null when the overlay, its manager or the widget is not there. Ignite stores such nulls in its
// members, so code that uses a widget member has to test it.
qoWidget* ovwMediaReportPanelModule::Find(const char* name) const
{
    ovwOverlayWidgetController* overlay = ovwOverlayWidgetController::Get();
    ovwOverlayWidgetManager* manager = overlay != nullptr ? overlay->GetManager() : nullptr;
    return manager != nullptr ? manager->FindWidget(qkString(name)) : nullptr;
}

// Sets visibility and enabling together and accepts null, which lets the layouts run through lists
// of widgets without testing each one.
void ovwMediaReportPanelModule::SetShown(qoWidget* widget, bool on)
{
    if (widget != nullptr)
        widget->SetVisibleAndEnable(on);
}

// Looks up the widgets once, hides the buttons that the starting layout does without, then binds
// the callbacks and hooks. The widgets have to exist in the overlay by now, because the pointers
// are not looked up again later.
bool ovwMediaReportPanelModule::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    m_Panel = Find("MEDIAREPORT_BACK");
    // The cast gives null both for a missing widget and for one of another class, so the film code
    // needs only a null test.
    m_Frame = dynamic_cast<qoWidgetAnimation*>(Find("MEDIAREPORT_FRAME"));
    m_TestLaunch = Find("MEDIAREPORT_TEST_LAUNCH");
    m_SeeCurrent = Find("MEDIAREPORT_SEE_CUR");
    m_SeeLast = Find("MEDIAREPORT_SEE_LAST");
    m_SeeArchive = Find("MEDIAREPORT_SEE_ARCHIVE");
    m_LaunchRecent = Find("MEDIAREPORT_LAUNCH_CUR_RECENT");
    m_SaveRecent = Find("MEDIAREPORT_SAVE_CUR_RECENT");
    m_LaunchArchive = Find("MEDIAREPORT_LAUNCH_CUR_ARCHIVE");
    m_DeleteArchive = Find("MEDIAREPORT_DELETE_CUR_ARCHIVE");
    m_RecentList = dynamic_cast<qoWidgetListBox*>(Find("MEDIAREPORT_LIST_RECENT"));
    m_ArchiveList = dynamic_cast<qoWidgetListBox*>(Find("MEDIAREPORT_LIST_ARCHIVE"));
    m_TitleList = dynamic_cast<qoWidgetListBox*>(Find("LISTBOX_MEDIAREPORT_DETAIL_TITLE"));
    m_DetailBox = Find("MEDIAREPORT_BOX_DETAIL");
    m_DetailText = dynamic_cast<qoWidgetListBox*>(Find("LISTBOX_MEDIAREPORT_BOX_DETAIL_TEXT"));
    m_DetailEnd = Find("MEDIAREPORT_BOX_DETAIL_END");

    for (qoWidget* hidden :
         {m_SeeCurrent, m_LaunchRecent, m_LaunchArchive, m_SaveRecent, m_DeleteArchive, m_SeeArchive})
        SetShown(hidden, false);
    SetPanelButtonUp(m_SeeCurrent, OnSeeCurrent);
    SetPanelButtonUp(m_SeeLast, OnSeeLast);
    SetPanelButtonUp(m_SeeArchive, OnSeeArchive);
    SetPanelButtonUp(m_LaunchRecent, OnLaunchRecent);
    SetPanelButtonUp(m_SaveRecent, OnSaveRecent);
    SetPanelButtonUp(m_LaunchArchive, OnLaunchArchive);
    SetPanelButtonUp(m_DeleteArchive, OnDeleteArchive);
    SetPanelButtonUp(m_TestLaunch, OnTestLaunch);
    SetPanelButtonUp(m_Frame, OnFrameClick);
    if (m_DetailEnd != nullptr && m_Panel != nullptr)
    {
        // Relative to its parent: at the panel's x, its own height above the panel's y.
        const qoWidget* parent = m_DetailEnd->GetParent();
        const float px = parent != nullptr ? parent->GetX() : 0.0f;
        const float py = parent != nullptr ? parent->GetY() : 0.0f;
        // With the panel at (300, 600), an end piece 20 high and a parent at (100, 50), the
        // relative position is (200, 530), which is (300, 580) on the screen: the piece's lower
        // edge meets the panel's top.
        m_DetailEnd->SetRelativePosition(m_Panel->GetX() - px, m_Panel->GetY() - m_DetailEnd->GetHeight() - py);
    }
    // This callback is shared by the widgets rather than set on one of them, so OnHighlight has to
    // sort out the panel and the frame itself.
    qoWidgetCallbacks::GetStatic().m_OnHighlight = OnHighlight;
    simMediaReportHooks& hooks = simGetMediaReportHooks();
    hooks.m_IsVideoPlaying = HookIsVideoPlaying;
    hooks.m_StopVideo = HookStopVideo;
    hooks.m_HidePanel = HookHidePanel;
    hooks.m_GetMediaLength = HookGetMediaLength;
    wdGetOverlayHooks().m_RenderSnapshot = HookRenderSnapshot;
    return true;
}

bool ovwMediaReportPanelModule::Shutdown()
{
    if (s_Panel == this)
    {
        simMediaReportHooks& hooks = simGetMediaReportHooks();
        // The four hooks are set together in Ignite, so the first one stands for all of them. If
        // another function has been put there since, they are left as they are.
        if (hooks.m_IsVideoPlaying.Get() == HookIsVideoPlaying)
        {
            hooks.m_IsVideoPlaying = nullptr;
            hooks.m_StopVideo = nullptr;
            hooks.m_HidePanel = nullptr;
            hooks.m_GetMediaLength = nullptr;
        }
        if (wdGetOverlayHooks().m_RenderSnapshot.Get() == HookRenderSnapshot)
            wdGetOverlayHooks().m_RenderSnapshot = nullptr;
        if (qoWidgetCallbacks::GetStatic().m_OnHighlight == OnHighlight)
            qoWidgetCallbacks::GetStatic().m_OnHighlight = nullptr;
    }
    m_HasCurrent = 0;
    // Reached with an unregistered module when the destructor follows an earlier Shutdown; the
    // base has nothing left to undo then.
    if (!IsRegistered())
        return true;
    return wdModuleBase::Shutdown();
}

// Turns a report's video name into a path in the films' folder. An empty result means the name was
// refused, and ShowReport then plays the replacement film.
qkString ovwMediaReportPanelModule::FilmPath(const qkString& videoName)
{
    const std::string name = videoName.c_str() != nullptr ? videoName.c_str() : "";
    // A plain file name only: no folder, parent or drive can take the film outside the films' folder.
    if (name.empty() || name.find_first_of("/\\:") != std::string::npos || name.find("..") != std::string::npos)
        return qkString();
    const bool hasExtension = name.find('.') != std::string::npos;
    // The folder and the name are joined without a separator, so the folder must end in one.
    // "news" becomes the folder plus "news.bik", while "news.avi" keeps its own extension.
    return qkString((std::string(FilmFolder().c_str()) + name + (hasExtension ? "" : ".bik")).c_str());
}

void ovwMediaReportPanelModule::SetFilmFolder(const qkString& folder)
{
    FilmFolder() = folder;
}

qkString ovwMediaReportPanelModule::GetMissingFilm()
{
    return FilmFolder() + "MR_404.bik";
}

// Decides by the last extension, whatever its case: "shot.JPG" is true, "shot.jpeg" and
// "shot.jpg.bmp" are false. Null counts as an empty path and gives false.
bool ovwMediaReportPanelModule::IsJpegPath(const char* path)
{
    const std::string text = path != nullptr ? path : "";
    const size_t slash = text.find_last_of("/\\");
    // The folders are cut off before the dot is sought; otherwise "saves.jpg/slot" would pass as a
    // picture of that kind.
    const std::string file = slash == std::string::npos ? text : text.substr(slash + 1);
    const size_t point = file.rfind('.');
    if (point == std::string::npos)
        return false;
    std::string extension = file.substr(point + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == "jpg";
}

// A film counts as playing only while it is open, neither paused nor at its end. A frame without a
// movie gives false.
bool ovwMediaReportPanelModule::IsFilmPlaying()
{
    qvMovieTexture* movie = m_Frame != nullptr ? m_Frame->GetMovie() : nullptr;
    return movie != nullptr && movie->m_Open != 0 && movie->m_Paused == 0 && movie->m_Finished == 0;
}

// Stops the film only: the report stays current and its title and text stay on the panel, unlike
// in HidePanel.
void ovwMediaReportPanelModule::StopFilm()
{
    if (m_Frame != nullptr)
        m_Frame->PauseVideo();
    CloseFilm();
}

int64_t ovwMediaReportPanelModule::GetFilmLength()
{
    qvMovieTexture* movie = m_Frame != nullptr ? m_Frame->GetMovie() : nullptr;
    return movie != nullptr ? int64_t(movie->GetLength()) : 0;
}

void ovwMediaReportPanelModule::HidePanel()
{
    CloseFilm();
    m_HasCurrent = 0;
    EmptyTitleAndHideDetail();
}

// Plays the film already in the frame from its start; no file is opened here, so ShowReport must
// have done that before.
void ovwMediaReportPanelModule::RestartFilm()
{
    if (m_Frame == nullptr)
        return;
    m_Frame->RewindVideo();
    m_Frame->PlayVideo();
}

void ovwMediaReportPanelModule::CloseFilm()
{
    if (m_Frame != nullptr)
        m_Frame->ResetState();
}

// The text list is hidden but keeps its lines; ShowReport empties it before it fills it again. The
// detail box and its end piece are not touched here.
void ovwMediaReportPanelModule::EmptyTitleAndHideDetail()
{
    if (m_TitleList != nullptr)
        m_TitleList->Reset();
    SetShown(m_DetailText, false);
}

// The layout for watching a report: the frame with the title and text, without the two lists and
// their buttons. Launch uses it after a replay, OnSeeCurrent to return from a list.
void ovwMediaReportPanelModule::CurrentReportLayout()
{
    SetShown(m_Frame, true);
    SetShown(m_TestLaunch, false);
    SetShown(m_SeeCurrent, true);
    SetShown(m_SeeLast, true);
    for (qoWidget* hidden : {m_SaveRecent, m_LaunchRecent, m_LaunchArchive, m_DeleteArchive,
                             static_cast<qoWidget*>(m_RecentList), static_cast<qoWidget*>(m_ArchiveList)})
        SetShown(hidden, false);
    if (m_TitleList != nullptr)
    {
        // Visible yet disabled, a pair that SetShown cannot give because it sets both to the same
        // value.
        m_TitleList->SetVisible(true);
        m_TitleList->SetEnable(false);
    }
    SetShown(m_DetailText, true);
}

// Rebuilds a list from the reports. Each line carries its report's key as the user id of cell 0,
// which SelectedReportKey reads back when a button is released.
void ovwMediaReportPanelModule::FillList(qoWidgetListBox* list, bool archive)
{
    if (list == nullptr)
        return;
    list->Reset();
    qkVector<qkUniString> titles;
    qkVector<int32_t> keys;
    // The two vectors run in parallel: keys[i] belongs to titles[i], so the hook has to fill both
    // to the same length.
    Reports().m_ListReports(archive, titles, keys);
    for (size_t i = 0; i < titles.size(); ++i)
    {
        qoWidgetListBoxLine* line = list->AddLine();
        if (line == nullptr)
            continue;
        line->SetCellText(0, titles[i]);
        if (qoWidget* cell = line->GetCell(0))
            cell->SetUserId(keys[i]);
        // Cell 1 exists only in lists with more than one column; it is left blank.
        if (line->GetCellCount() > 1)
            line->SetCellText(1, qkUniString());
    }
}

// Puts a report on the panel: film, title, text, then the place of the detail box. Process calls
// it once for a report marked as new, not on each step, since every call starts the film over.
void ovwMediaReportPanelModule::ShowReport(const wdMediaReportInfo& report)
{
    m_HasCurrent = 1;
    m_CurrentKey = report.m_Key;
    // A report without a video name leaves the frame as it is; a name that is refused or has no
    // file brings up the replacement film instead.
    if (!report.m_VideoName.IsEmpty() && m_Frame != nullptr)
    {
        const qkString path = FilmPath(report.m_VideoName);
        const bool exists = !path.IsEmpty() && qkFileExists(path, false);
        m_Frame->SetLoop(false);
        m_Frame->OpenVideo(exists ? path : GetMissingFilm(), false);
        m_Frame->RewindVideo();
        m_Frame->PlayVideo();
    }
    if (genModuleChrono* clock = genModuleChrono::Get())
        Reports().m_SetShownTime(clock->GetGameTime());
    if (m_TitleList != nullptr)
    {
        const uint32_t colour = report.m_TitleColour;
        // The colour is read as red, green and blue from the third byte down: 0x00FF8000 gives
        // 255, 128, 0. The top byte is ignored, as the alpha is fixed at 255.
        uint8_t blue = uint8_t(colour), green = uint8_t(colour >> 8), red = uint8_t(colour >> 16);
        // Zero in all three stands for no colour of its own and becomes a light grey; 0x00000001
        // is already kept as it is.
        if (red == 0 && green == 0 && blue == 0)
            red = green = blue = 245;
        m_TitleList->SetTextColor(red, green, blue, 255);
        m_TitleList->Reset();
        m_TitleList->InsertText(report.m_Title);
        m_TitleList->SetEnable(false);
    }
    if (m_DetailText != nullptr)
    {
        m_DetailText->Reset();
        // A text of a single full stop counts as empty. The list then has no lines, and the test
        // at the end hides the detail box with its end piece.
        if (!report.m_Text.IsEmpty() && !(report.m_Text == u"."))
            m_DetailText->InsertText(report.m_Text);
        SetShown(m_DetailText, true);
    }
    if (m_DetailBox != nullptr && m_Panel != nullptr && m_TitleList != nullptr)
    {
        const float lines = float(m_TitleList->GetNbLines());
        const float y = std::max(m_Panel->GetY() - (lines * m_TitleList->GetLineHeight() + 25.0f),
                                 m_Panel->GetY() - m_DetailBox->GetHeight());
        m_DetailBox->SetPositionAndUpdate(m_DetailBox->GetX(), y);
    }
    if (m_DetailText == nullptr || m_DetailText->GetNbLines() == 0)
    {
        SetShown(m_DetailBox, false);
        SetShown(m_DetailEnd, false);
    }
}

// Brings the panel in step with the reports: refills the lists when they changed, shows a new
// report, and closes a finished one. Without a current report, outside the game state or with the
// panel hidden, it clears the film and the title on every step.
void ovwMediaReportPanelModule::Process()
{
    wdMediaReportPanelHooks& reports = Reports();
    if (reports.m_TakeListsChanged())
    {
        FillList(m_RecentList, false);
        FillList(m_ArchiveList, true);
    }
    wdMediaReportInfo report;
    if (reports.m_GetCurrent(report) && wdGetGameModeHooks().m_GetGameState() == s_PanelGameState &&
        m_Panel != nullptr && m_Panel->IsVisible())
    {
        // Asked only once the panel is visible in the game, so a new report's mark is not used up
        // while the player cannot see it.
        if (reports.m_TakeNewReport())
            ShowReport(report);
        qvMovieTexture* movie = m_Frame != nullptr ? m_Frame->GetMovie() : nullptr;
        // The end of the film closes the report on the reports' side only; the panel itself is
        // cleared by a later step that finds no current report.
        if (movie != nullptr && movie->m_Finished != 0)
            reports.m_CloseCurrent();
        return;
    }
    CloseFilm();
    m_HasCurrent = 0;
    EmptyTitleAndHideDetail();
}

// Back from a list to the film layout. The report is closed as well, so the frame stays empty
// until another one becomes current.
bool ovwMediaReportPanelModule::OnSeeCurrent(qoWidget*, int32_t, const qoMouseState*)
{
    if (s_Panel == nullptr)
        return true;
    s_Panel->CloseFilm();
    s_Panel->EmptyTitleAndHideDetail();
    Reports().m_CloseCurrent();
    s_Panel->CurrentReportLayout();
    return true;
}

// Switches to the list of recent reports. The film and the current report are closed first,
// because the frame is hidden and Process would otherwise go on with a report nobody sees.
bool ovwMediaReportPanelModule::OnSeeLast(qoWidget*, int32_t, const qoMouseState*)
{
    ovwMediaReportPanelModule* panel = s_Panel;
    if (panel == nullptr)
        return true;
    panel->CloseFilm();
    panel->EmptyTitleAndHideDetail();
    Reports().m_CloseCurrent();
    panel->FillList(panel->m_RecentList, false);
    for (qoWidget* hidden :
         {static_cast<qoWidget*>(panel->m_Frame), panel->m_TestLaunch, panel->m_SeeLast, panel->m_LaunchArchive,
          panel->m_DeleteArchive, static_cast<qoWidget*>(panel->m_ArchiveList)})
        SetShown(hidden, false);
    for (qoWidget* shown : {panel->m_SeeCurrent, panel->m_LaunchRecent, static_cast<qoWidget*>(panel->m_RecentList)})
        SetShown(shown, true);
    if (panel->m_TitleList != nullptr)
    {
        panel->m_TitleList->Reset();
        SetShown(panel->m_TitleList, false);
    }
    SetShown(panel->m_DetailText, false);
    return true;
}

// The counterpart of OnSeeLast for the archive: the list is refilled before it is shown, and the
// buttons to launch and delete an archived report come with it.
bool ovwMediaReportPanelModule::OnSeeArchive(qoWidget*, int32_t, const qoMouseState*)
{
    ovwMediaReportPanelModule* panel = s_Panel;
    if (panel == nullptr)
        return true;
    panel->CloseFilm();
    panel->EmptyTitleAndHideDetail();
    Reports().m_CloseCurrent();
    panel->FillList(panel->m_ArchiveList, true);
    for (qoWidget* hidden : {static_cast<qoWidget*>(panel->m_Frame), panel->m_TestLaunch, panel->m_SeeArchive,
                             panel->m_SaveRecent, panel->m_LaunchRecent, static_cast<qoWidget*>(panel->m_RecentList)})
        SetShown(hidden, false);
    for (qoWidget* shown : {panel->m_SeeCurrent, panel->m_SeeLast, panel->m_LaunchArchive, panel->m_DeleteArchive,
                            static_cast<qoWidget*>(panel->m_ArchiveList)})
        SetShown(shown, true);
    if (panel->m_TitleList != nullptr)
    {
        panel->m_TitleList->Reset();
        SetShown(panel->m_TitleList, false);
    }
    SetShown(panel->m_DetailText, false);
    return true;
}

namespace {

// The report key of the list's selected line (its cell 0's user id); false without a selected line.
bool SelectedReportKey(const qoWidgetListBox* list, int32_t& key)
{
    if (list == nullptr)
        return false;
    const qoWidgetListBoxLine* line = list->GetLine(list->GetSelectedLine());
    const qoWidget* cell = line != nullptr ? line->GetCell(0) : nullptr;
    if (cell == nullptr)
        return false;
    key = int32_t(cell->GetUserId());
    return true;
}

} // namespace

// Only asks for the replay and marks it as new; the film is opened by the next Process, which
// finds the mark and calls ShowReport. The layout is set here because ShowReport does not make the
// frame visible.
void ovwMediaReportPanelModule::Launch(qoWidgetListBox* list, bool archive)
{
    int32_t key = 0;
    if (!SelectedReportKey(list, key))
        return;
    Reports().m_Replay(archive, key);
    Reports().m_SetNewReport();
    CurrentReportLayout();
    m_HasCurrent = 0;
}

bool ovwMediaReportPanelModule::OnLaunchRecent(qoWidget*, int32_t, const qoMouseState*)
{
    if (s_Panel != nullptr)
        s_Panel->Launch(s_Panel->m_RecentList, false);
    return true;
}

bool ovwMediaReportPanelModule::OnLaunchArchive(qoWidget*, int32_t, const qoMouseState*)
{
    if (s_Panel != nullptr)
        s_Panel->Launch(s_Panel->m_ArchiveList, true);
    return true;
}

bool ovwMediaReportPanelModule::OnSaveRecent(qoWidget* widget, int32_t button, const qoMouseState* state)
{
    int32_t key = 0;
    // Without a selected line the click ends here and nothing is archived.
    if (s_Panel == nullptr || !SelectedReportKey(s_Panel->m_RecentList, key))
        return true;
    Reports().m_Archive(key);
    return OnLaunchArchive(widget, button, state);
}

bool ovwMediaReportPanelModule::OnDeleteArchive(qoWidget*, int32_t, const qoMouseState*)
{
    int32_t key = 0;
    if (s_Panel != nullptr && SelectedReportKey(s_Panel->m_ArchiveList, key))
        Reports().m_Delete(key);
    return true;
}

bool ovwMediaReportPanelModule::OnTestLaunch(qoWidget*, int32_t, const qoMouseState*)
{
    return true;
}

bool ovwMediaReportPanelModule::OnFrameClick(qoWidget*, int32_t, const qoMouseState*)
{
    wdMediaReportInfo report;
    // A place counts only when its x is above 0.01, so a report with x = 0 has nowhere to go and
    // the click does nothing. Written as a negated comparison, the test also turns away a NaN.
    if (s_Panel == nullptr || s_Panel->m_Frame == nullptr || !s_Panel->m_Frame->IsVisible() ||
        !Reports().m_GetCurrent(report) || !(report.m_Place[0] > 0.01f))
        return true;
    const float* place = report.m_Place;
    genCameraModule* cameras = genCameraModule::Get();
    genCameraEx* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return true;
    // The eye moves by the target's translation: the camera looks at the place from where it looked before.
    const P3f target(place[0], place[1], place[2]);
    // Taken before the target changes. From target (100, 0, 50) to place (300, 0, 80) the move is
    // (200, 0, 30), so an eye at (90, 40, 20) goes to (290, 40, 50).
    const P3f move = target - camera->GetTarget();
    camera->SetPosition(camera->GetPosition() + move, true);
    camera->SetTarget(target, true);
    cameras->SetCameraType(s_NeighbourCamera, true);
    return true;
}

// Shows the detail box while the pointer is on the panel or the frame and hides it when it leaves.
// Highlights of other widgets are ignored.
void ovwMediaReportPanelModule::OnHighlight(qoWidget* widget, bool on)
{
    ovwMediaReportPanelModule* panel = s_Panel;
    if (panel == nullptr || widget == nullptr ||
        (widget != panel->m_Panel && widget != static_cast<qoWidget*>(panel->m_Frame)))
        return;
    // Without a movie there is nothing to show details of. Only the switching on is refused;
    // switching off always goes through, so the box and the cursor cannot stay behind after the
    // film is gone.
    if (on && (panel->m_Frame == nullptr || panel->m_Frame->GetMovie() == nullptr))
        return;
    SetShown(panel->m_DetailBox, on);
    SetShown(panel->m_DetailEnd, on);
    panel->m_DetailShown = on ? 1 : 0;
    if (panel->m_DetailBox != nullptr && panel->m_Panel != nullptr)
    {
        const float lowest = panel->m_Panel->GetY() - panel->m_DetailBox->GetHeight();
        // The same limit as in ShowReport: the box reaches at most its own height above the panel.
        if (panel->m_DetailBox->GetY() < lowest)
            panel->m_DetailBox->SetPositionAndUpdate(panel->m_DetailBox->GetX(), lowest);
    }
    // Comes after the box was shown, so that a report without text ends with both pieces hidden
    // even under the pointer.
    if (panel->m_DetailText == nullptr || panel->m_DetailText->GetNbLines() == 0)
    {
        SetShown(panel->m_DetailBox, false);
        SetShown(panel->m_DetailEnd, false);
    }
    SelectPanelCursor(on ? s_FilmCursor : 0);
}

// Sets the scene up for the picture, draws it and puts everything back. There is no return between
// setting the busy mark and clearing it; one added there would leave the changed state behind and
// block all later snapshots.
bool ovwMediaReportPanelModule::RenderSnapshot(const float* eye, const float* target, int32_t width, int32_t height,
                                               bool fixedWeather, const char* file)
{
    fvWorldInstance* world = dynamic_cast<fvWorldInstance*>(wdWorldInstanceBase::GetCurrent());
    if (file == nullptr || *file == 0 || m_SnapshotBusy != 0 || world == nullptr)
        return false;
    m_SnapshotBusy = 1;
    // What the picture is taken without, kept to be put back: the weather capture flag, the placement preview,
    // the entities' display flag, the camera's eye and target, the weather in force, the simulation map shown
    // over the ground.
    wdEnvironmentHooks& environment = wdGetEnvironmentHooks();
    ovw2ndViewportHooks& entities = ovwGet2ndViewportHooks();
    const bool weather = environment.m_IsWeatherCaptureFlagOn();
    const bool preview = entities.m_IsPlacementPreviewShown();
    const bool display = entities.m_IsEntityDisplayOn();
    // Must be read before the snapshot's preset is forced below, or the old weather could not be
    // put back.
    const int32_t forcedWeather = environment.m_GetForcedWeather();
    qkString shownMap;
    const bool mapHidden = Reports().m_HideShownMap(shownMap);
    environment.m_SetWeatherCaptureFlag(true);
    entities.m_ShowPlacementPreview(false);
    entities.m_SetEntityDisplay(false);
    genCameraModule* cameras = genCameraModule::Get();
    genCameraEx* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    const P3f keptEye = camera != nullptr ? camera->GetPosition() : P3f();
    const P3f keptTarget = camera != nullptr ? camera->GetTarget() : P3f();
    // The camera is moved only when both points are given; the same condition guards the way back,
    // so a snapshot from the current camera does not write to it.
    if (camera != nullptr && eye != nullptr && target != nullptr)
    {
        camera->SetPosition(P3f(eye[0], eye[1], eye[2]), true);
        camera->SetTarget(P3f(target[0], target[1], target[2]), true);
    }
    simBuildingColor::Refresh();
    if (fixedWeather)
    {
        // Setting the preset alone is not enough for the picture: the weather is processed at
        // once, here and again on the way back, instead of waiting for the next step.
        environment.m_SetForcedWeather(s_SnapshotWeather);
        environment.m_ProcessWeather();
    }
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr && engine->GetPixelShaderVersion() >= s_PixelShader11)
        wdGetSectorHooks().m_RenderSectorShadowPass();
    // The moved eye and target take effect only when the camera is applied, so this has to come
    // after they are set and before the world is drawn.
    if (cameras != nullptr)
        cameras->ApplyCurrentCamera();
    entities.m_ApplyGraphicsOptions();
    // The world draws itself from the eye (the camera's when none is given) into a target of the size and
    // saves it with every pixel opaque.
    const bool ok = world->RenderSnapshot(file, width, height, eye, target);
    if (camera != nullptr && eye != nullptr && target != nullptr)
    {
        camera->SetPosition(keptEye, true);
        camera->SetTarget(keptTarget, true);
    }
    if (cameras != nullptr)
        cameras->ApplyCurrentCamera();
    entities.m_ApplyGraphicsOptions();
    // The three flags return to the values read at the start, not to fixed ones, so a preview that
    // was hidden before stays hidden.
    environment.m_SetWeatherCaptureFlag(weather);
    entities.m_ShowPlacementPreview(preview);
    entities.m_SetEntityDisplay(display);
    // The map is shown again only if one was hidden above; otherwise the name was not filled for
    // this purpose.
    if (mapHidden)
        Reports().m_ShowMap(shownMap);
    simBuildingColor::Refresh();
    simBuildingColor::Refresh();
    if (fixedWeather)
    {
        environment.m_SetForcedWeather(forcedWeather);
        environment.m_ProcessWeather();
    }
    m_SnapshotBusy = 0;
    return ok;
}

// Draws into a temporary file beside the path and copies it over only on success, so a failed
// drawing leaves an existing picture as it was.
bool ovwMediaReportPanelModule::SaveSnapshot(const float* eye, const float* target, int32_t width, int32_t height,
                                             bool fixedWeather, const char* path)
{
    // The busy test is repeated here although RenderSnapshot has it: a nested call for the same
    // path would otherwise go on to delete the temporary file of the snapshot under way.
    if (path == nullptr || *path == 0 || m_SnapshotBusy != 0)
        return false;
    // The picture is made as the kind its extension asks, under a name of that kind, then moved to the path.
    const std::string made = std::string(path) + (IsJpegPath(path) ? ".snap.jpg" : ".snap.bmp");
    bool ok = RenderSnapshot(eye, target, width, height, fixedWeather, made.c_str());
    if (ok)
        ok = pfCopyFile(made.c_str(), path, false);
    // Runs after a failure too, so a partly written temporary file does not stay behind.
    pfDeleteFile(made.c_str());
    return ok;
}
