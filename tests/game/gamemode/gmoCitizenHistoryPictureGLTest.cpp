// Tests of the citizen history window of the bundled history.ini drawn by the overlay's frame on the GL device,
// headless through EGL and again in a window on Xvfb: a bookmarked citizen's culture band along the scale, in
// the colour of each culture held, the first piece from the scale's left end, the last to today; the bundled
// portrait and the sample snapshots (texmake photos) drawn in the identity and photo frames; each window drawn
// matches the committed picture of its block means (VH_RECORD_UI_SHOTS records them again from the headless run).
#include "gmoCitizenHistoryPanel.h"
#include "ovwOverlayWidgetController.h"
#include "ovwOverlayWidgetManager.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qkINI.h"
#include "qoWidget.h"
#include "qoWidgetCreators.h"
#include "simBookmarkCitoyenManager.h"
#include "simCitizenIdentityManager.h"
#include "simCity.h"
#include "vhEngineGL.h"
#include "vhKeptHooks.h"
#include "vhStoredPicture.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"
#include "wdGameModeHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_HistWidth = 1024;
constexpr uint32_t s_HistHeight = 768;
constexpr uint32_t s_HistClear = 0xFF000000u;

class gmoCitizenHistoryPictureGLTest : public vhHooksTest
{
protected:
    void SetUp() override
    {
        const bool made = m_GL.Start(s_HistWidth, s_HistHeight);
        m_Engine = m_GL.Engine();
        if (!made && m_GL.Windowed())
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        ASSERT_TRUE(m_Folder.Make("gmoCitizenHistoryGL"));
        // The overlay's fonts and frames are read as the game reads them, from a program folder whose ../DATA is
        // the data, whatever folder the test runs in (the committed pictures hold them).
        std::filesystem::create_directories(m_Folder.Path() / "bin");
        std::filesystem::create_directory_symlink(std::filesystem::absolute(VH_DATA_DIR), m_Folder.Path() / "DATA");
        m_Start = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path() / "bin");
        // The bundled window under the in-game screen's root.
        std::filesystem::copy_file(std::filesystem::path(VH_DATA_DIR) / "overlay" / "history.ini",
                                   m_Folder.Path() / "history.ini");
        std::ofstream(m_Folder.Path() / "overlay.ini")
            << "[INGAMESCREEN]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 0 0 1024 768\n"
               "[#INCLUDE]\nFILE0 = history.ini\n";
        qoRegisterWidgetCreators();
        wdGetGameModeHooks().m_GetGameState = [] { return 13; };
        wdGetGameModeHooks().m_GetUserMessageStamp = [] { return int64_t(-1); };
        m_FolderText = m_Folder.Path().string() + "/";
        ovwOverlayWidgetController::SetOverlayFolder(m_FolderText.c_str());
        m_Controller = std::make_unique<ovwOverlayWidgetController>();
        m_Controller->Ignite("");
        m_Bookmarks = std::make_unique<simBookmarkCitoyenManager>(nullptr);
        m_Bookmarks->SetBookmarkFolder((m_Folder.Path() / "Bookmark").string());
        ASSERT_TRUE(m_Bookmarks->Ignite("simBookmarkCitoyenManager"));
        m_City.SetDate(15, 6, 2010);
        m_History = std::make_unique<LowInterfaceDomain_CitizenHistory>();
        ASSERT_TRUE(m_History->Init());
        m_History->InitRoot();
        m_Controller->GetManager()->BuildTexturePages();
    }
    void TearDown() override
    {
        m_History.reset();
        if (m_Bookmarks)
            m_Bookmarks->Shutdown();
        m_Bookmarks.reset();
        if (m_Controller)
        {
            m_Controller->Shutdown();
            m_Controller.reset();
            ovwOverlayWidgetController::SetOverlayFolder(ovwOverlayWidgetController::s_OverlayFolder);
        }
        m_GL.Stop();
        if (!m_Start.empty())
            std::filesystem::current_path(m_Start);
    }
    std::vector<uint32_t> Frame()
    {
        m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_HistClear, 1.0f, 0);
        m_Controller->PrepareRender();
        std::vector<uint32_t> pixels;
        uint32_t width = 0, height = 0;
        EXPECT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
        EXPECT_EQ(width, s_HistWidth);
        return pixels;
    }
    // The frame compared, block by block, with the committed picture of that name.
    static void MatchesStoredPicture(const std::vector<uint32_t>& pixels, const char* name)
    {
        const std::string path = std::string(VH_FIXTURES_DIR) + "/ui/" + name;
        EXPECT_EQ(vhCompareWithStoredPicture(pixels, s_HistWidth, 0, 0, s_HistWidth, s_HistHeight, path, 3,
                                             vhRecordingStoredPictures() && !vhXvfbRerun::IsChild()),
                  "")
            << path;
    }
    static uint32_t At(const std::vector<uint32_t>& pixels, uint32_t x, uint32_t y)
    {
        return pixels[size_t(y) * s_HistWidth + x] & 0xFFFFFFu;
    }

    qgEngineDx* m_Engine = nullptr;
    vhEngineGL m_GL;
    vhTempFolder m_Folder;
    std::filesystem::path m_Start;
    std::string m_FolderText;
    simCity m_City;
    std::unique_ptr<ovwOverlayWidgetController> m_Controller;
    std::unique_ptr<simBookmarkCitoyenManager> m_Bookmarks;
    std::unique_ptr<LowInterfaceDomain_CitizenHistory> m_History;
};

} // namespace

TEST_F(gmoCitizenHistoryPictureGLTest, TheBandShowsEachCultureHeldOverTheLastTenYears)
{
    qoWidget* scale = m_Controller->GetManager()->FindWidget(qkString("WID_HISTORY_CITOYEN_ECHELLE"));
    ASSERT_NE(scale, nullptr);
    const uint32_t left = uint32_t(scale->GetX()), right = uint32_t(scale->GetX() + scale->GetWidth());
    const uint32_t y = uint32_t(scale->GetY() + scale->GetHeight() / 2);
    std::vector<uint32_t> pixels = Frame();
    ASSERT_EQ(pixels.size(), size_t(s_HistWidth) * s_HistHeight);
    EXPECT_EQ(At(pixels, left + 10, y), s_HistClear & 0xFFFFFFu) << "no window before a citizen";

    // LOWLIFE until 2003, BOBO since: the band's first piece from the left end, the last to today.
    auto identity = std::make_shared<simCitizenIdentity>();
    identity->m_PedestrianId = 5;
    identity->m_CultureEvents.push_back({{1, 1, 2003}, 3});
    identity->m_CultureEvents.push_back({{1, 1, 2009}, 5});
    m_Bookmarks->AddBookmark(identity);
    m_History->Show();
    m_History->SetCitizen(identity.get());
    pixels = Frame();
    EXPECT_EQ(At(pixels, left + 10, y), 0xC8503Cu) << std::hex << At(pixels, left + 10, y);
    EXPECT_EQ(At(pixels, right - 40, y), 0x5AC86Eu) << std::hex << At(pixels, right - 40, y);
    // Left of the scale, inside the window: not the band.
    EXPECT_NE(At(pixels, left - 20, y), 0xC8503Cu);
    MatchesStoredPicture(pixels, "history_band.tga");

    m_History->HideWindow();
    pixels = Frame();
    EXPECT_EQ(At(pixels, left + 10, y), s_HistClear & 0xFFFFFFu) << "no window once closed";
}

bool Near(uint32_t a, uint32_t b, int32_t tolerance)
{
    for (int32_t shift : {0, 8, 16})
        if (std::abs(int32_t((a >> shift) & 0xFF) - int32_t((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// Whether the picture file holds the colour near (u, v), fractions of its width and height: a pixel within
// three of that place, so that the scaling's rounding and filtering at an edge of the picture do not matter.
bool PictureHasNear(const char* file, float u, float v, uint32_t colour, int32_t tolerance)
{
    qgImageClass image, argb;
    if (!image.Load(file) || !argb.ConvertToARGB(image))
        return false;
    const int32_t cx = int32_t(u * float(argb.GetWidth())), cy = int32_t(v * float(argb.GetHeight()));
    for (int32_t y = std::max(cy - 3, 0); y <= std::min(cy + 3, int32_t(argb.GetHeight()) - 1); ++y)
        for (int32_t x = std::max(cx - 3, 0); x <= std::min(cx + 3, int32_t(argb.GetWidth()) - 1); ++x)
        {
            const uint8_t* p = argb.GetRow(uint32_t(y)) + x * 4;
            if (Near(colour, uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0], tolerance))
                return true;
        }
    return false;
}

TEST_F(gmoCitizenHistoryPictureGLTest, ThePortraitAndTheSnapshotsOfTheHomeAndTheWorkplaceAreDrawn)
{
    // The portraits are read as the game reads them, from a program folder whose ../DATA is the data.
    vhTempFolder install;
    ASSERT_TRUE(install.Make("gmoCitizenHistoryPortrait"));
    std::filesystem::create_directories(install.Path() / "bin");
    std::filesystem::create_directory_symlink(std::filesystem::absolute(VH_DATA_DIR), install.Path() / "DATA");
    const std::filesystem::path start = std::filesystem::current_path();
    std::filesystem::current_path(install.Path() / "bin");
    simCitizenIdentityManager identities;
    qkINI heads;
    ASSERT_TRUE(heads.Load((std::string(VH_DATA_DIR) + "/system/Bookmark_Heads.ini").c_str(), false, false));
    identities.LoadNamesAndPortraits(nullptr, &heads);
    const std::filesystem::path photos = std::filesystem::path(VH_FIXTURES_DIR) / "bookmark";
    std::filesystem::create_directories(m_Folder.Path() / "Bookmark");
    for (const char* name : {"5-h-20090601.jpg", "5-w-20090601.jpg"})
        std::filesystem::copy_file(photos / name, m_Folder.Path() / "Bookmark" / name);

    auto identity = std::make_shared<simCitizenIdentity>();
    identity->m_PedestrianId = 5;
    identity->m_Portrait = 0;
    identity->m_CultureEvents.push_back({{1, 1, 2003}, 3});
    identity->m_HomeMoves.push_back({{1, 6, 2009}, 10.0f, 20.0f});
    identity->m_JobChanges.push_back({{1, 6, 2009}, 30.0f, 40.0f});
    m_Bookmarks->AddBookmark(identity);
    // Taken after the bookmark's own snapshots (none drawn without a world): the last of each list.
    identity->m_HomePictures.push_back(qkString("5-h-20090601.jpg"));
    identity->m_WorkPictures.push_back(qkString("5-w-20090601.jpg"));
    m_History->Show();
    m_History->SetCitizen(identity.get());
    std::filesystem::current_path(start);
    const std::vector<uint32_t> pixels = Frame();
    ASSERT_EQ(pixels.size(), size_t(s_HistWidth) * s_HistHeight);
    MatchesStoredPicture(pixels, "history_photos.tga");

    const std::string portraitFile =
        (std::filesystem::path(VH_DATA_DIR) / "interface" / "overlay_graph" / "interf_flottantes" /
         (std::string(identities.GetPortraitNames()[0].c_str()) + ".PNG"))
            .string();
    // Points inside each frame in plain parts of its picture (sky, wall, face; away from the frame's border and
    // the picture's edges, which the scaling blends): the picture's colour there (the overlay keeps its pictures
    // in 16 bits).
    using Points = std::vector<std::pair<float, float>>;
    const Points photoPoints = {{0.5f, 0.15f}, {0.5f, 0.4f}, {0.3f, 0.62f}, {0.5f, 0.8f}};
    struct Shown
    {
        const char* m_Widget;
        std::string m_File;
        Points m_Points;
    };
    const std::vector<Shown> frames = {
        {"WID_HISTORY_CITOYEN_ID_PHOTO", portraitFile, {{0.5f, 0.05f}, {0.5f, 0.42f}, {0.15f, 0.5f}, {0.6f, 0.7f}}},
        {"WID_HISTORY_CITOYEN_PHOTO_RESIDENCE", (photos / "5-h-20090601.jpg").string(), photoPoints},
        {"WID_HISTORY_CITOYEN_PHOTO_TRAVAIL", (photos / "5-w-20090601.jpg").string(), photoPoints}};
    for (const Shown& frame : frames)
    {
        SCOPED_TRACE(frame.m_Widget);
        const qoWidget* widget = m_Controller->GetManager()->FindWidget(qkString(frame.m_Widget));
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->IsVisible());
        for (const auto& [u, v] : frame.m_Points)
        {
            const uint32_t x = uint32_t(widget->GetX() + u * widget->GetWidth());
            const uint32_t y = uint32_t(widget->GetY() + v * widget->GetHeight());
            EXPECT_TRUE(PictureHasNear(frame.m_File.c_str(), u, v, At(pixels, x, y), 16))
                << u << " " << v << ": " << std::hex << At(pixels, x, y);
        }
    }
}

// The same picture in the engine's window on an X server, in a child process.
TEST(gmoCitizenHistoryPictureGLXvfbTest, TheSamePictureInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("gmoCitizenHistoryPictureGLTest.*", 2));
}
