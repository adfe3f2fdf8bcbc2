// Tests of the media report panel on a copy of the sample overlay and its films: the current report's film, title
// colour and detail text, the film's end closing the report through the manager, the missing film, the lists and
// their buttons, the hooks the panel fills, and the snapshot's format by the path's extension.
#include "ovwMediaReportPanelModule.h"
#include "fvWorldInstance.h"
#include "genModuleChrono.h"
#include "ovwOverlayWidgetController.h"
#include "ovwOverlayWidgetManager.h"
#include "qgColor.h"
#include "qgEngineDx.h"
#include "qkClock.h"
#include "qkString.h"
#include "qoGraphicObject.h"
#include "qoWidget.h"
#include "qoWidgetAnimation.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetCreators.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"
#include "qpPropertyManager.h"
#include "qvMovieTexture.h"
#include "qvVideoEngine.h"
#include "simMediaReport.h"
#include "simMediaReportHooks.h"
#include "simMediaReportKind.h"
#include "simMediaReportManager.h"
#include "simMediaReportRequest.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "wdEnvironmentHooks.h"
#include "wdGameModeHooks.h"
#include "wdOverlayHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class ovwStepClock : public qkClock
{
public:
    uint64_t GetTime() override { return m_Now; }
    uint64_t m_Now = 1000;
};

class ovwMediaReportPanelTest : public vhHooksTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
        ASSERT_TRUE(m_Temp.Make("ovwMediaReport"));
        std::filesystem::copy(std::filesystem::path(VH_DATA_DIR) / "overlay", m_Temp.Path() / "overlay",
                              std::filesystem::copy_options::recursive);
        qoRegisterWidgetCreators();
        ovwOverlayWidgetController::SetOverlayFolder(qkString(((m_Temp.Path() / "overlay").string() + "/").c_str()));
        ovwMediaReportPanelModule::SetFilmFolder(
            qkString(((std::filesystem::path(VH_DATA_DIR) / "video" / "mediareport").string() + "/").c_str()));
        m_Video.Init(false, nullptr);
        m_Video.SetClock(&m_FilmClock);
        m_Clock.SetGameTime(10000);
        WriteKinds("[MR_404]\nVideoName=MR_404\n"
                   "[MR_TEST]\nVideoName=mr_test\nTitleColor=0 0 0 255\nDurationMessage=600\n"
                   "[MR_RED]\nVideoName=MR_ABSENT\nTitleColor=200 10 20 255\n"
                   "[MR_OUTSIDE]\nVideoName=../../video/menu\n");
        m_Reports.GetRequests()->Init();
        simMediaReportManager::FillPanelHooks();
        m_Controller = std::make_unique<ovwOverlayWidgetController>();
        m_Controller->Ignite("");
        m_Panel = m_Controller->GetMediaReportPanel();
        ASSERT_NE(m_Panel, nullptr);
        ASSERT_NE(m_Panel->GetPanel(), nullptr);
        ASSERT_NE(m_Panel->GetFrame(), nullptr);
        wdGetGameModeHooks().m_GetGameState = [] { return 13; };
        m_Panel->GetPanel()->SetVisibleAndEnable(true);
    }
    void TearDown() override
    {
        m_Controller->Shutdown();
        m_Controller.reset();
        m_Video.CloseAll();
        ovwOverlayWidgetController::SetOverlayFolder(ovwOverlayWidgetController::s_OverlayFolder);
        ovwMediaReportPanelModule::SetFilmFolder(ovwMediaReportPanelModule::FILM_FOLDER);
        qgEngineDx::Destroy();
        qpPropertyManager::Stop();
    }
    void WriteKinds(const std::string& text)
    {
        const std::string path = (m_Temp.Path() / "MediaReports.ini").string();
        std::ofstream(path) << text;
        ASSERT_TRUE(m_Reports.LoadKinds(path.c_str()));
    }
    // A request of the kind, shown by the manager's next pass and taken by the panel's.
    void Show(const char* kind)
    {
        const float at[3] = {100.0f, 200.0f, 0.0f};
        ASSERT_TRUE(m_Reports.GetRequests()->Request(kind, at, -1, -1, 0, 0, 0));
        m_Reports.Process();
        ASSERT_NE(m_Reports.GetCurrent(), nullptr);
        m_Controller->Process();
    }
    // Ends the report on show: a first end stops a playing film, the next one closes the report.
    void EndReport()
    {
        for (int i = 0; i < 3 && m_Reports.GetCurrent() != nullptr; ++i)
            m_Reports.EndCurrent();
        ASSERT_EQ(m_Reports.GetCurrent(), nullptr);
        m_Controller->Process();
    }
    std::string FilmFile()
    {
        qvMovieTexture* movie = m_Panel->GetFrame()->GetMovie();
        return movie != nullptr ? std::filesystem::path(movie->GetFile().c_str()).filename().string() : "";
    }

    vhTempFolder m_Temp;
    ovwStepClock m_FilmClock;
    qvVideoEngine m_Video;
    genModuleChrono m_Clock{nullptr};
    simMediaReportManager m_Reports{nullptr};
    std::unique_ptr<ovwOverlayWidgetController> m_Controller;
    ovwMediaReportPanelModule* m_Panel = nullptr;
};

} // namespace

// A launched report plays its film in the frame; the manager's length is the film's, and the film's end closes the
// report, which goes to the recent list.
TEST_F(ovwMediaReportPanelTest, AReportPlaysItsFilmAndEndsWithIt)
{
    Show("MR_TEST");
    ASSERT_TRUE(m_Panel->HasCurrentReport());
    EXPECT_EQ(m_Panel->GetCurrentKey(), m_Reports.GetCurrent()->m_Key);
    EXPECT_EQ(FilmFile(), "mr_test.bik");
    qvMovieTexture* movie = m_Panel->GetFrame()->GetMovie();
    ASSERT_NE(movie, nullptr);
    ASSERT_EQ(movie->m_Open, 1);
    EXPECT_TRUE(simGetMediaReportHooks().m_IsVideoPlaying());
    const int64_t length = simGetMediaReportHooks().m_GetMediaLength();
    EXPECT_GT(length, 0);
    EXPECT_EQ(length, int64_t(movie->GetLength()));
    EXPECT_EQ(m_Reports.GetCurrent()->m_ShownAt, 10000);
    for (int frame = 0; frame < 5000 && m_Reports.GetCurrent() != nullptr; ++frame)
    {
        m_FilmClock.m_Now += 40;
        m_Controller->Process();
    }
    EXPECT_EQ(m_Reports.GetCurrent(), nullptr) << "the film's end closes the report";
    EXPECT_EQ(m_Reports.GetRecent().size(), 1u);
    EXPECT_LE(m_FilmClock.m_Now - 1000, uint64_t(length) + 400);
    m_Controller->Process();
    EXPECT_FALSE(m_Panel->HasCurrentReport());
}

// The title takes the kind's colour, black shown as (245, 245, 245); a film that is missing or that names a
// place outside the films' folder plays MR_404.
TEST_F(ovwMediaReportPanelTest, TheTitleColourAndTheFilmOfEachKind)
{
    const struct
    {
        const char* m_Kind;
        uint32_t m_Colour; // red, green, blue
        const char* m_Film;
    } cases[] = {{"MR_TEST", 0xF5F5F5, "mr_test.bik"},
                 {"MR_RED", 0xC80A14, "mr_404.bik"},
                 {"MR_OUTSIDE", 0xF5F5F5, "mr_404.bik"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Kind);
        EndReport();
        Show(c.m_Kind);
        const qgColor colour(m_Panel->GetTitleList()->GetTextureState(0)->GetTextColor());
        EXPECT_EQ(colour.GetRed(), uint8_t(c.m_Colour >> 16));
        EXPECT_EQ(colour.GetGreen(), uint8_t(c.m_Colour >> 8));
        EXPECT_EQ(colour.GetBlue(), uint8_t(c.m_Colour));
        EXPECT_EQ(colour.GetAlpha(), 255);
        EXPECT_FALSE(m_Panel->GetTitleList()->IsEnabled());
        std::string film = FilmFile();
        for (char& ch : film)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(film, c.m_Film);
    }
}

// A text of "." shows no detail: the box and its end stay hidden, also when the film is highlighted; a real
// text shows the box over the panel on the highlight, and the cursor takes the film's image.
TEST_F(ovwMediaReportPanelTest, ADotTextHidesTheDetail)
{
    const struct
    {
        const char* m_Text;
        bool m_Shown;
    } cases[] = {{".", false}, {"", false}, {"Crowds gather at the new town hall.", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        EndReport();
        WriteKinds(std::string("[MR_TEST]\nVideoName=mr_test\n"));
        const_cast<simMediaReportKind*>(m_Reports.FindKind("MR_TEST"))->m_Text =
            qkUniString(std::u16string(c.m_Text, c.m_Text + std::strlen(c.m_Text)).c_str());
        Show("MR_TEST");
        EXPECT_EQ(m_Panel->GetDetailText()->GetNbLines() > 0, c.m_Shown);
        qoWidgetCallbacks::GetStatic().m_OnHighlight(m_Panel->GetFrame(), true);
        EXPECT_EQ(m_Panel->GetDetailBox()->IsVisible(), c.m_Shown);
        EXPECT_EQ(m_Panel->GetDetailEnd()->IsVisible(), c.m_Shown);
        EXPECT_EQ(m_Controller->GetSelectedCursor(), 8);
        if (c.m_Shown)
        {
            EXPECT_GE(m_Panel->GetDetailBox()->GetY(),
                      m_Panel->GetPanel()->GetY() - m_Panel->GetDetailBox()->GetHeight());
        }
        qoWidgetCallbacks::GetStatic().m_OnHighlight(m_Panel->GetFrame(), false);
        EXPECT_FALSE(m_Panel->GetDetailBox()->IsVisible());
        EXPECT_EQ(m_Controller->GetSelectedCursor(), 0);
    }
}

// The recent list holds the closed reports with their keys; a launch without a selected line does nothing, with
// one it shows that report again; saving archives it, and deleting takes it out of the archive.
TEST_F(ovwMediaReportPanelTest, TheListsAndTheirButtons)
{
    // Only titled reports are listed.
    const_cast<simMediaReportKind*>(m_Reports.FindKind("MR_TEST"))->m_Title = qkUniString(u"The new town hall");
    Show("MR_TEST");
    EXPECT_EQ(m_Panel->GetTitleList()->GetNbLines(), 1);
    EndReport();
    qoWidget* seeLast = m_Controller->GetManager()->FindWidget(qkString("MEDIAREPORT_SEE_LAST"));
    ASSERT_NE(seeLast, nullptr);
    seeLast->CreateCallbackTable()->m_OnButtonUp(seeLast, 0, nullptr);
    qoWidgetListBox* recent = m_Panel->GetRecentList();
    ASSERT_EQ(recent->GetNbLines(), 1);
    EXPECT_TRUE(recent->IsVisible());
    EXPECT_FALSE(m_Panel->GetFrame()->IsVisible());
    EXPECT_EQ(recent->GetLine(0)->GetCell(0)->GetUserId(), m_Reports.GetRecent()[0].m_Key);

    recent->SetSelectedLine(-1);
    EXPECT_TRUE(ovwMediaReportPanelModule::OnLaunchRecent(nullptr, 0, nullptr));
    EXPECT_EQ(m_Reports.GetCurrent(), nullptr) << "no line selected: nothing";
    EXPECT_TRUE(ovwMediaReportPanelModule::OnSaveRecent(nullptr, 0, nullptr));
    EXPECT_TRUE(m_Reports.GetSaved().empty());

    recent->SetSelectedLine(0);
    EXPECT_TRUE(ovwMediaReportPanelModule::OnSaveRecent(nullptr, 0, nullptr));
    EXPECT_EQ(m_Reports.GetSaved().size(), 1u);
    m_Controller->Process();
    ASSERT_EQ(m_Panel->GetArchiveList()->GetNbLines(), 1);
    EndReport();
    recent->SetSelectedLine(0);
    EXPECT_TRUE(ovwMediaReportPanelModule::OnLaunchRecent(nullptr, 0, nullptr));
    ASSERT_NE(m_Reports.GetCurrent(), nullptr);
    EXPECT_TRUE(m_Panel->GetFrame()->IsVisible()) << "the current report's layout";
    EXPECT_FALSE(recent->IsVisible());

    m_Panel->GetArchiveList()->SetSelectedLine(0);
    EXPECT_TRUE(ovwMediaReportPanelModule::OnDeleteArchive(nullptr, 0, nullptr));
    EXPECT_TRUE(m_Reports.GetSaved().empty());
}

// Outside the game state or with the panel hidden the film is closed and the report let go.
TEST_F(ovwMediaReportPanelTest, AHiddenPanelClosesTheFilm)
{
    Show("MR_TEST");
    ASSERT_NE(m_Panel->GetFrame()->GetMovie(), nullptr);
    m_Panel->GetPanel()->SetVisibleAndEnable(false);
    m_Controller->Process();
    EXPECT_EQ(m_Panel->GetFrame()->GetMovie(), nullptr);
    EXPECT_FALSE(m_Panel->HasCurrentReport());
    EXPECT_FALSE(simGetMediaReportHooks().m_IsVideoPlaying());
    EXPECT_EQ(simGetMediaReportHooks().m_GetMediaLength(), 0);
}

// The panel answers the manager and the snapshots from its Ignite to its Shutdown.
TEST_F(ovwMediaReportPanelTest, TheHooksAreFilledFromIgniteToShutdown)
{
    EXPECT_TRUE(simGetMediaReportHooks().m_IsVideoPlaying.Get() != nullptr);
    EXPECT_TRUE(simGetMediaReportHooks().m_GetMediaLength.Get() != nullptr);
    EXPECT_TRUE(wdGetOverlayHooks().m_RenderSnapshot.Get() != nullptr);
    m_Panel->Shutdown();
    EXPECT_TRUE(simGetMediaReportHooks().m_IsVideoPlaying.Get() == nullptr);
    EXPECT_TRUE(simGetMediaReportHooks().m_HidePanel.Get() == nullptr);
    EXPECT_TRUE(wdGetOverlayHooks().m_RenderSnapshot.Get() == nullptr);
    m_Panel->Ignite("");
    EXPECT_TRUE(simGetMediaReportHooks().m_StopVideo.Get() != nullptr);
}

// A snapshot with a fixed weather is taken in weather preset 1, and the weather forced before (none, or a preset)
// comes back, each time put in force by the weather's own step; one without a fixed weather leaves it alone.
TEST_F(ovwMediaReportPanelTest, AFixedWeatherSnapshotForcesPresetOneAndPutsTheWeatherBack)
{
    static std::vector<int32_t> s_Forced;
    static int32_t s_Current = -1;
    static int s_Steps = 0;
    wdEnvironmentHooks& weather = wdGetEnvironmentHooks();
    weather.m_GetForcedWeather = [] { return s_Current; };
    weather.m_SetForcedWeather = [](int32_t index) {
        s_Forced.push_back(index);
        s_Current = index;
    };
    weather.m_ProcessWeather = [] { ++s_Steps; };
    fvWorldInstance world;
    world.wdWorldInstanceBase::Ignite();
    const float eye[3] = {100.0f, -200.0f, 300.0f};
    const float target[3] = {100.0f, 0.0f, 0.0f};
    const std::string file = (m_Temp.Path() / "snap.bmp").string();
    const struct
    {
        bool m_Fixed;
        int32_t m_Before;
        std::vector<int32_t> m_Forced;
    } cases[] = {{true, -1, {1, -1}}, {true, 3, {1, 3}}, {false, 2, {}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Before);
        s_Forced.clear();
        s_Current = c.m_Before;
        s_Steps = 0;
        // No started engine: nothing is drawn, the picture is not written, and everything is put back.
        EXPECT_FALSE(m_Panel->RenderSnapshot(eye, target, 320, 240, c.m_Fixed, file.c_str()));
        EXPECT_EQ(s_Forced, c.m_Forced);
        EXPECT_EQ(s_Current, c.m_Before);
        EXPECT_EQ(s_Steps, c.m_Fixed ? 2 : 0);
        EXPECT_FALSE(m_Panel->IsSnapshotBusy());
    }
}

// JPEG only for the extension "jpg" in any letter case; every other path, with no extension too, is a BMP.
TEST(ovwMediaReportPanelModule, TheSnapshotsFormatComesFromTheExtension)
{
    const struct
    {
        const char* m_Path;
        bool m_Jpeg;
    } cases[] = {{"snap.jpg", true},       {"snap.JPG", true}, {"snap.Jpg", true},    {"snap.jpeg", false},
                 {"snap.png", false},      {"snap", false},    {"a.jpg/snap", false}, {"dir.v2/snap.JpG", true},
                 {"game_snap.bmp", false}, {"", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Path);
        EXPECT_EQ(ovwMediaReportPanelModule::IsJpegPath(c.m_Path), c.m_Jpeg);
    }
}

// A film path is the name in the films' folder with ".bik" when it has no extension; a name with a folder, a
// parent or a drive gives no path.
TEST(ovwMediaReportPanelModule, AFilmPathStaysInTheFilmsFolder)
{
    const struct
    {
        const char* m_Name;
        const char* m_Path;
    } cases[] = {{"MR_TEST", "../Data/Video/MediaReport/MR_TEST.bik"},
                 {"MR_HARR_Suit.bik", "../Data/Video/MediaReport/MR_HARR_Suit.bik"},
                 {"../menu", ""},
                 {"..", ""},
                 {"sub/MR_TEST", ""},
                 {"sub\\MR_TEST", ""},
                 {"C:MR_TEST", ""},
                 {"", ""}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        EXPECT_STREQ(ovwMediaReportPanelModule::FilmPath(qkString(c.m_Name)).c_str(), c.m_Path);
    }
}
