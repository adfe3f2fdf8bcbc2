// Picture tests of the bookmark chooser on the GL device in a town of 50 citizens, headless through EGL and again
// in a window on Xvfb: the sample overlay's chooser opens over the view with its twenty candidates, each marked by
// the badge of its culture in that culture's colour.
#include "cVirtualTable.h"
#include "ovwBookmarkCitizensModule.h"
#include "ovwOverlayWidgetController.h"
#include "ovwOverlayWidgetManager.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetCreators.h"
#include "qoWidgetManager.h"
#include "simBookmarkCitoyenManager.h"
#include "simCitizenIdentity.h"
#include "simCitizenIdentityManager.h"
#include "simCitizenTestSupport.h"
#include "vhEngineGL.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"
#include "wdGameModeHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t s_ChooserWidth = 1024;
constexpr uint32_t s_ChooserHeight = 768;
constexpr uint32_t s_ChooserClear = 0xFF000000u;

// The culture badges' colours of the sample's bookmarks.ini, by culture.
constexpr uint32_t s_CultureColours[ovwBookmarkCitizensModule::CULTURE_COUNT] = {0x4660A8u, 0xD6B240u, 0xB23E3Au,
                                                                                 0x767068u, 0x9252B0u, 0x54A05Cu};

uint32_t ChooserDistance(uint32_t a, uint32_t b)
{
    uint32_t most = 0;
    for (int c = 0; c < 3; ++c)
    {
        const int d = int((a >> (8 * c)) & 0xFF) - int((b >> (8 * c)) & 0xFF);
        most = std::max<uint32_t>(most, uint32_t(std::abs(d)));
    }
    return most;
}

class ovwBookmarkChooserGLTest : public simCitizenTest
{
protected:
    void SetUp() override
    {
        simCitizenTest::SetUp();
        const bool made = m_GL.Start(s_ChooserWidth, s_ChooserHeight);
        m_Engine = m_GL.Engine();
        if (!made && m_GL.Windowed())
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        // The sample data as the game finds it, beside its working folder.
        ASSERT_TRUE(m_Folder.Make("ovwBookmarkChooserGL"));
        std::filesystem::create_directories(m_Folder.Path() / "bin");
        std::filesystem::create_directory_symlink(VH_DATA_DIR, m_Folder.Path() / "Data");
        m_Kept = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path() / "bin");
        qoRegisterWidgetCreators();
        wdGetGameModeHooks().m_GetGameState = [] { return 13; };
        wdGetGameModeHooks().m_GetUserMessageStamp = [] { return int64_t(1); };
        m_Controller = std::make_unique<ovwOverlayWidgetController>();
        m_Controller->Ignite("");
        // The world's page step, which makes the frame's vertex buffer.
        m_Controller->GetManager()->BuildTexturePages();
        m_Module = m_Controller->GetBookmarks();
        ASSERT_NE(m_Module, nullptr);
        m_Bookmarks.SetBookmarkFolder((m_Folder.Path() / "Bookmark").string());
        m_Module->Reset();
        // Only the in-game screen is shown, with nothing of its own open: the chooser opens over an empty view.
        qoWidget* root = m_Controller->GetManager()->GetRoot();
        for (qoWidget* screen : root->GetChildren())
            screen->SetVisible(false);
        m_Screen = m_Controller->GetManager()->FindWidget("INGAMESCREEN");
        ASSERT_NE(m_Screen, nullptr);
        for (qoWidget* panel : m_Screen->GetChildren())
            panel->SetVisible(false);
        m_Screen->SetVisible(true);
    }
    void TearDown() override
    {
        if (m_Controller)
        {
            m_Controller->Shutdown();
            m_Controller.reset();
        }
        if (!m_Kept.empty())
            std::filesystem::current_path(m_Kept);
        m_GL.Stop();
        simCitizenTest::TearDown();
    }
    std::vector<uint32_t> Frame()
    {
        m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_ChooserClear, 1.0f, 0);
        m_Controller->PrepareRender();
        std::vector<uint32_t> pixels;
        uint32_t width = 0, height = 0;
        EXPECT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
        EXPECT_EQ(width, s_ChooserWidth);
        EXPECT_EQ(pixels.size(), size_t(s_ChooserWidth) * s_ChooserHeight);
        return pixels;
    }
    static uint32_t At(const std::vector<uint32_t>& pixels, float x, float y)
    {
        return pixels[size_t(y) * s_ChooserWidth + size_t(x)] & 0xFFFFFFu;
    }

    vhKeptHooks m_KeptHooks;
    qgEngineDx* m_Engine = nullptr;
    vhEngineGL m_GL;
    vhTempFolder m_Folder;
    std::filesystem::path m_Kept;
    simBookmarkCitoyenManager m_Bookmarks{nullptr};
    std::unique_ptr<ovwOverlayWidgetController> m_Controller;
    ovwBookmarkCitizensModule* m_Module = nullptr;
    qoWidget* m_Screen = nullptr;
};

} // namespace

TEST_F(ovwBookmarkChooserGLTest, TheChooserShowsTwentyCandidatesWithTheirCultureBadges)
{
    for (int32_t i = 0; i < 50; ++i)
        Citizen(i % ovwBookmarkCitizensModule::CULTURE_COUNT);
    // The identities come from the data's citoyen.ini.
    cVirtualTable* table = cVirtualTable::Create();
    table->AddFolder(qkString(VH_DATA_DIR));
    ASSERT_TRUE(m_Manager.Init());
    cVirtualTable::Destroy();
    qoWidget* chooser = m_Controller->GetManager()->FindWidget("WID_BOOKMARK_CHOOSE_CITOYENS");
    ASSERT_NE(chooser, nullptr);
    // A point of the chooser's panel clear of its buttons, heads and texts.
    const float panel[2] = {chooser->GetX() + chooser->GetWidth() - 12.0f,
                            chooser->GetY() + chooser->GetHeight() - 12.0f};
    const std::vector<uint32_t> closed = Frame();
    ASSERT_EQ(closed.size(), size_t(s_ChooserWidth) * s_ChooserHeight);
    EXPECT_EQ(At(closed, panel[0], panel[1]), s_ChooserClear & 0xFFFFFFu) << "nothing before the chooser opens";

    m_Module->ShowBookmarkList(true);
    m_Module->OpenChoosePanel(true);
    ASSERT_TRUE(m_Module->IsChoosePanelVisible());
    const std::vector<uint32_t> open = Frame();
    ASSERT_EQ(open.size(), size_t(s_ChooserWidth) * s_ChooserHeight);
    EXPECT_NE(At(open, panel[0], panel[1]), s_ChooserClear & 0xFFFFFFu) << "the chooser's panel";
    // Fifty citizens fill the twenty candidates; each shows one badge, in its culture's colour.
    int32_t shown = 0;
    for (int32_t i = 0; i < ovwBookmarkCitizensModule::CANDIDATE_COUNT; ++i)
    {
        if (!m_Module->GetCandidateButton(i)->IsVisible())
            continue;
        ++shown;
        int32_t badges = 0;
        for (int32_t c = 0; c < ovwBookmarkCitizensModule::CULTURE_COUNT; ++c)
        {
            const qoWidget* badge = m_Module->GetCandidateBadge(c, i);
            if (badge == nullptr || !badge->IsVisible())
                continue;
            ++badges;
            const float x = badge->GetX() + badge->GetWidth() * 0.5f, y = badge->GetY() + badge->GetHeight() * 0.5f;
            EXPECT_LE(ChooserDistance(At(open, x, y), s_CultureColours[c]), 3u)
                << "candidate " << i << " culture " << c << ": " << std::hex << At(open, x, y);
            EXPECT_EQ(At(closed, x, y), s_ChooserClear & 0xFFFFFFu) << "candidate " << i;
        }
        EXPECT_EQ(badges, 1) << "candidate " << i;
    }
    EXPECT_EQ(shown, ovwBookmarkCitizensModule::CANDIDATE_COUNT);

    // Closed again, the view is empty.
    m_Module->OpenChoosePanel(false);
    EXPECT_EQ(At(Frame(), panel[0], panel[1]), s_ChooserClear & 0xFFFFFFu) << "nothing once the chooser closes";
}

// Whether the picture file holds the colour near (u, v), fractions of its width and height: a pixel within three
// of that place, so that the scaling's rounding and filtering do not matter.
bool PortraitHasNear(const std::string& file, float u, float v, uint32_t colour, uint32_t tolerance)
{
    qgImageClass image, argb;
    if (!image.Load(file.c_str()) || !argb.ConvertToARGB(image))
        return false;
    const int32_t cx = int32_t(u * float(argb.GetWidth())), cy = int32_t(v * float(argb.GetHeight()));
    for (int32_t y = std::max(cy - 3, 0); y <= std::min(cy + 3, int32_t(argb.GetHeight()) - 1); ++y)
        for (int32_t x = std::max(cx - 3, 0); x <= std::min(cx + 3, int32_t(argb.GetWidth()) - 1); ++x)
        {
            const uint8_t* p = argb.GetRow(uint32_t(y)) + x * 4;
            if (ChooserDistance(colour, uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]) <= tolerance)
                return true;
        }
    return false;
}

// Each candidate's head shows the portrait of its identity: the bundled portrait file's colours inside the head's
// frame (the portraits are registered under their upper-case names, as the graphics are looked up).
TEST_F(ovwBookmarkChooserGLTest, EveryCandidatesHeadShowsItsPortrait)
{
    for (int32_t i = 0; i < 30; ++i)
        Citizen(i % ovwBookmarkCitizensModule::CULTURE_COUNT);
    cVirtualTable* table = cVirtualTable::Create();
    table->AddFolder(qkString(VH_DATA_DIR));
    ASSERT_TRUE(m_Manager.Init());
    cVirtualTable::Destroy();
    m_Module->ShowBookmarkList(true);
    m_Module->OpenChoosePanel(true);
    const std::vector<uint32_t> open = Frame();
    ASSERT_EQ(open.size(), size_t(s_ChooserWidth) * s_ChooserHeight);
    const std::filesystem::path folder =
        std::filesystem::path(VH_DATA_DIR) / "interface" / "overlay_graph" / "interf_flottantes";
    const simCitizenIdentityManager* identities = simCitizenIdentityManager::GetInstance();
    ASSERT_NE(identities, nullptr);
    int32_t checked = 0;
    for (int32_t i = 0; i < ovwBookmarkCitizensModule::CANDIDATE_COUNT; ++i)
    {
        const qoWidget* head = m_Module->GetCandidateHead(i);
        const qoWidgetButton* button = m_Module->GetCandidateButton(i);
        const simCitizenIdentity* record =
            button != nullptr ? button->GetUserPointer<const simCitizenIdentity>() : nullptr;
        if (head == nullptr || !head->IsVisible() || record == nullptr || record->m_Portrait < 0)
            continue;
        SCOPED_TRACE("candidate " + std::to_string(i));
        ++checked;
        const std::string file =
            (folder / (std::string(identities->GetPortraitNames()[uint32_t(record->m_Portrait)].c_str()) + ".PNG"))
                .string();
        // Points in plain parts of the face and the background, away from the frame's border.
        int32_t matched = 0;
        for (const auto& [u, v] : {std::pair{0.5f, 0.42f}, std::pair{0.5f, 0.05f}, std::pair{0.6f, 0.7f}})
        {
            const uint32_t pixel = At(open, head->GetX() + u * head->GetWidth(), head->GetY() + v * head->GetHeight());
            matched += PortraitHasNear(file, u, v, pixel, 16) ? 1 : 0;
        }
        EXPECT_EQ(matched, 3) << file;
    }
    EXPECT_GT(checked, 0);
}

// The same pictures in the engine's window on an X server, in a child process that takes the display and the
// windowed mode from its settings.
TEST(ovwBookmarkChooserGLXvfbTest, TheSamePicturesInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture test itself";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("ovwBookmarkChooserGLTest.*", 2));
}
