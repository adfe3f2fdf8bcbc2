// Tests of the citizen history window of the bundled history.ini drawn by the overlay's frame on the GL device,
// headless through EGL and again in a window on Xvfb: a bookmarked citizen's culture band along the scale, in
// the colour of each culture held, the first piece from the scale's left end, the last to today.
#include "gmoCitizenHistoryPanel.h"
#include "ovwOverlayWidgetController.h"
#include "ovwOverlayWidgetManager.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qoWidget.h"
#include "qoWidgetCreators.h"
#include "simBookmarkCitoyenManager.h"
#include "simCity.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"
#include "wdGameModeHooks.h"

#include <gtest/gtest.h>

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
        const char* render = std::getenv("VH_RENDER");
        m_HadRender = render != nullptr;
        m_Render = render != nullptr ? render : "";
        setenv("VH_RENDER", "gl", 1);
        const bool windowed = vhXvfbRerun::IsChild();
        if (!windowed)
            setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, int32_t(s_HistWidth), int32_t(s_HistHeight));
        const bool made = m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr) &&
                          std::string(m_Engine->GetRenderSystemName()) == "gl";
        if (!made && windowed)
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        ASSERT_TRUE(m_Folder.Make("gmoCitizenHistoryGL"));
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
        qgEngineDx::Destroy();
        pfWindowShutdown();
        if (m_HadRender)
            setenv("VH_RENDER", m_Render.c_str(), 1);
        else
            unsetenv("VH_RENDER");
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
    static uint32_t At(const std::vector<uint32_t>& pixels, uint32_t x, uint32_t y)
    {
        return pixels[size_t(y) * s_HistWidth + x] & 0xFFFFFFu;
    }

    qgEngineDx* m_Engine = nullptr;
    bool m_HadRender = false;
    std::string m_Render;
    vhTempFolder m_Folder;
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

    m_History->HideWindow();
    pixels = Frame();
    EXPECT_EQ(At(pixels, left + 10, y), s_HistClear & 0xFFFFFFu) << "no window once closed";
}

// The same picture in the engine's window on an X server, in a child process.
TEST(gmoCitizenHistoryPictureGLXvfbTest, TheSamePictureInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("gmoCitizenHistoryPictureGLTest.*", 1));
}
