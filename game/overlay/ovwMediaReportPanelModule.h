// ovwMediaReportPanelModule: the panel of the media reports (the film, the recent and archived lists) and the
// snapshot renderer of the saves and the bookmarks.
#pragma once

#include "qkString.h"
#include "wdModuleBase.h"

#include <cstdint>

class qoWidget;
class qoWidgetAnimation;
class qoWidgetListBox;
struct wdMediaReportInfo;
struct qoMouseState;

// While the panel "MEDIAREPORT_BACK" is shown in game, the media report manager's current report plays in the
// film frame "MEDIAREPORT_FRAME" with its title and text beside it; the buttons switch between the current
// report, the recent list and the archive, replay, archive and delete reports. The module answers the manager
// through its hooks (whether the film plays, stopping it, hiding the panel, the film's length) and draws the
// world into a picture for the saves and the bookmarks.
class ovwMediaReportPanelModule : public wdModuleBase
{
public:
    static constexpr const char* MISSING_FILM = "../Data/Video/MediaReport/MR_404.bik";
    static constexpr const char* FILM_FOLDER = "../Data/Video/MediaReport/";

    explicit ovwMediaReportPanelModule(wdControllerBase* controller);
    ~ovwMediaReportPanelModule() override;
    // The module made last, or null (also the snapshot renderer's handle).
    static ovwMediaReportPanelModule* Get();

    // Finds the widgets, hides the buttons of the other layouts, gives the buttons their actions, places the
    // detail box's end under the panel, sets the static highlight hook and fills the manager's hooks.
    bool Ignite(const char* name) override;
    // Empties the hooks it filled, then the base's.
    bool Shutdown() override;
    void Reset() override {}
    // The lists refreshed when the manager changed them; the current report shown while the panel is, else the
    // film closed.
    void Process() override;
    const char* GetName() override { return "simMediaReportManager"; }

    // Rewinds the frame's film and plays it again.
    void RestartFilm();
    // The frame's film: whether it plays, stopping it, and its length in milliseconds (0 without a film).
    bool IsFilmPlaying();
    void StopFilm();
    int64_t GetFilmLength();
    void HidePanel();

    // The film path of a report's video name: under the film folder, with ".bik" when the name has no
    // extension; empty when the name is not a plain file name (a folder, a parent or a drive in it).
    static qkString FilmPath(const qkString& videoName);
    // The films' folder of the next paths (the tests' copy of the data; FILM_FOLDER by default), ending in '/'.
    static void SetFilmFolder(const qkString& folder);
    static qkString GetMissingFilm();
    // Whether a path is saved as JPEG: the text after the file name's last point is "jpg" in any case.
    static bool IsJpegPath(const char* path);
    // The world drawn into a picture of the size and written to the file (its kind by the file's extension),
    // every pixel opaque: from the eye to the target when both are given (the current camera takes them for
    // the picture and gets its own back), else from the current camera; with the sky box on, the placement
    // preview and the entities' display flag off and the shown simulation map hidden, all put back after.
    // False when no picture was made or written, or while a snapshot is being taken.
    bool RenderSnapshot(const float* eye, const float* target, int32_t width, int32_t height, bool fixedWeather,
                        const char* file);
    // RenderSnapshot written to the path, in JPEG or BMP by IsJpegPath (the picture is made as the kind of a
    // temporary name and moved there). False when no picture was made or written.
    bool SaveSnapshot(const float* eye, const float* target, int32_t width, int32_t height, bool fixedWeather,
                      const char* path);
    bool IsSnapshotBusy() const { return m_SnapshotBusy != 0; }

    // The button actions and the film's click (all answer true).
    static bool OnSeeCurrent(qoWidget* widget, int32_t button, const qoMouseState* state);
    static bool OnSeeLast(qoWidget* widget, int32_t button, const qoMouseState* state);
    static bool OnSeeArchive(qoWidget* widget, int32_t button, const qoMouseState* state);
    static bool OnLaunchRecent(qoWidget* widget, int32_t button, const qoMouseState* state);
    static bool OnLaunchArchive(qoWidget* widget, int32_t button, const qoMouseState* state);
    static bool OnSaveRecent(qoWidget* widget, int32_t button, const qoMouseState* state);
    static bool OnDeleteArchive(qoWidget* widget, int32_t button, const qoMouseState* state);
    static bool OnTestLaunch(qoWidget* widget, int32_t button, const qoMouseState* state);
    static bool OnFrameClick(qoWidget* widget, int32_t button, const qoMouseState* state);
    // The static highlight hook: the detail box over the panel and the frame.
    static void OnHighlight(qoWidget* widget, bool on);

    qoWidget* GetPanel() const { return m_Panel; }
    qoWidgetAnimation* GetFrame() const { return m_Frame; }
    qoWidgetListBox* GetRecentList() const { return m_RecentList; }
    qoWidgetListBox* GetArchiveList() const { return m_ArchiveList; }
    qoWidgetListBox* GetTitleList() const { return m_TitleList; }
    qoWidgetListBox* GetDetailText() const { return m_DetailText; }
    qoWidget* GetDetailBox() const { return m_DetailBox; }
    qoWidget* GetDetailEnd() const { return m_DetailEnd; }
    // Whether a report is shown, and its key.
    bool HasCurrentReport() const { return m_HasCurrent != 0; }
    int32_t GetCurrentKey() const { return m_CurrentKey; }
    bool IsDetailShown() const { return m_DetailShown != 0; }

private:
    qoWidget* Find(const char* name) const;
    void CloseFilm();
    void CurrentReportLayout();
    void FillList(qoWidgetListBox* list, bool archive);
    void ShowReport(const wdMediaReportInfo& report);
    void EmptyTitleAndHideDetail();
    void Launch(qoWidgetListBox* list, bool archive);
    static void SetShown(qoWidget* widget, bool on);

    qoWidget* m_Panel = nullptr;
    qoWidgetAnimation* m_Frame = nullptr;
    qoWidget* m_TestLaunch = nullptr;
    qoWidget* m_SeeCurrent = nullptr;
    qoWidget* m_SeeLast = nullptr;
    qoWidget* m_SeeArchive = nullptr;
    qoWidget* m_LaunchRecent = nullptr;
    qoWidget* m_SaveRecent = nullptr;
    qoWidget* m_LaunchArchive = nullptr;
    qoWidget* m_DeleteArchive = nullptr;
    qoWidgetListBox* m_RecentList = nullptr;
    qoWidgetListBox* m_ArchiveList = nullptr;
    qoWidgetListBox* m_TitleList = nullptr;
    qoWidget* m_DetailBox = nullptr;
    qoWidgetListBox* m_DetailText = nullptr;
    qoWidget* m_DetailEnd = nullptr;
    uint8_t m_HasCurrent = 0;
    int32_t m_CurrentKey = 0;
    uint8_t m_SnapshotBusy = 0;
    uint8_t m_DetailShown = 0;
};
