// Tests of the second viewport on a small overlay and an ignited camera module: the frame and viewport, the camera
// set up, when the view shows, the camera over the target, the situation block, and the view's pass with the
// decorations switched off and given back.
#include "ovw2ndViewportModule.h"
#include "genCameraTestWorld.h"
#include "ovw2ndViewportHooks.h"
#include "ovwOverlayWidgetController.h"
#include "ovwOverlayWidgetManager.h"
#include "qgEngineDx.h"
#include "qkStreamBin.h"
#include "qoWidget.h"
#include "qoWidgetCreators.h"
#include "qoWidgetManager.h"
#include "wdEnvironmentHooks.h"
#include "wdGameModeHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the second viewport from the outside, between a two-widget overlay and the camera module
// of the base fixture. The fixture writes the overlay's ini file, ignites the overlay controller
// on it and takes the module from there. Visibility is read from the frame widget and movement
// from the camera found by name. Drawing is seen through global hooks that read and write s_Pass,
// so that log is reset before each test and the hooks are cleared after it.
struct PassLog
{
    bool m_Preview = true;
    bool m_Display = true;
    bool m_Weather = true;
    std::vector<std::string> m_Steps;
};
// Stands in for the game's decoration switches as well as logging the pass. All three start on, so
// a pass that fails to switch one off shows in the log.
PassLog s_Pass;

class ovw2ndViewportModuleTest : public genCameraModuleFixture
{
protected:
    void SetUp() override
    {
        genCameraModuleFixture::SetUp();
        ASSERT_TRUE(m_Overlay.Make("ovw2ndViewport"));
        // The stream is a temporary and closes with this statement, so the file is complete before
        // Ignite. The inner widget's place is relative to its parent, which gives the viewport its
        // corner: 760 + 8 = 768 and 420 + 8 = 428.
        std::ofstream(m_Overlay.Path() / "overlay.ini")
            << "[WID_2NDVIEWPORT]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 760 420 256 200\nVISIBLE = 0\n"
               "[WID_2NDVPINSIDE]\nTYPE = WIDGET\nPARENT = WID_2NDVIEWPORT\nSIZE = 8 8 240 180\n";
        qoRegisterWidgetCreators();
        m_Engine = qgEngineDx::Create();
        // The smallest screen on which the view may show, so tests that leave the size alone are
        // just inside the limit.
        m_Engine->SetSize(1024, 768);
        // The folder is static and must be set before the controller ignites; TearDown puts the
        // default back for later tests.
        ovwOverlayWidgetController::SetOverlayFolder((m_Overlay.Path().string() + "/").c_str());
        m_Controller = std::make_unique<ovwOverlayWidgetController>();
        m_Controller->Ignite("");
        m_Controller->PostIgnite();
        m_View = m_Controller->GetSecondViewport();
        ASSERT_NE(m_View, nullptr);
        s_Pass = PassLog();
    }
    // Undoes SetUp in reverse: the controller shuts down before the engine is destroyed, and the
    // camera fixture goes last. The hooks are global and would otherwise go on writing to s_Pass
    // in other tests.
    void TearDown() override
    {
        ovw2ndViewportHooks& hooks = ovwGet2ndViewportHooks();
        hooks.m_IsPlacementPreviewShown = nullptr;
        hooks.m_ShowPlacementPreview = nullptr;
        hooks.m_IsEntityDisplayOn = nullptr;
        hooks.m_SetEntityDisplay = nullptr;
        hooks.m_ApplyGraphicsOptions = nullptr;
        wdGetEnvironmentHooks().m_SetWeatherCaptureFlag = nullptr;
        wdGetEnvironmentHooks().m_IsWeatherCaptureFlagOn = nullptr;
        m_Controller->Shutdown();
        m_Controller.reset();
        ovwOverlayWidgetController::SetOverlayFolder(ovwOverlayWidgetController::s_OverlayFolder);
        qgEngineDx::Destroy();
        genCameraModuleFixture::TearDown();
    }
    // Searches by name at each call, so a test does not hold on to a camera across a read of the
    // camera block.
    genCameraEx* Second() const { return m_Module.FindCamera(ovw2ndViewportModule::CAMERA_NAME); }
    qoWidget* Frame() const { return m_Controller->GetManager()->FindWidget(qkString("WID_2NDVIEWPORT")); }
    // Builds a block as the module stores it: four bytes of version in the machine's byte order,
    // then the given bytes. Block(0, {1}) is five bytes, four zeros and a one.
    static std::vector<uint8_t> Block(uint32_t version, std::initializer_list<uint8_t> bytes)
    {
        std::vector<uint8_t> block(4);
        std::memcpy(block.data(), &version, 4);
        block.insert(block.end(), bytes);
        return block;
    }
    // Each call reads from a new stream, so a refused block leaves no read position behind for the
    // next one.
    bool Read(const std::vector<uint8_t>& bytes)
    {
        qkStreamBin in;
        EXPECT_TRUE(in.CreateCopy(bytes.data(), uint32_t(bytes.size())));
        in.SetMode(qkSTREAM_MODE_READ);
        return m_View->Serialize(in);
    }
    // Hooks that log the pass: the decorations' values and the camera current when the options are applied.
    void WatchThePass()
    {
        // The setters write the values that the getters return, so the module reads back its own
        // changes as it would in the game.
        ovw2ndViewportHooks& hooks = ovwGet2ndViewportHooks();
        hooks.m_IsPlacementPreviewShown = [] { return s_Pass.m_Preview; };
        hooks.m_ShowPlacementPreview = [](bool on) { s_Pass.m_Preview = on; };
        hooks.m_IsEntityDisplayOn = [] { return s_Pass.m_Display; };
        hooks.m_SetEntityDisplay = [](bool on) { s_Pass.m_Display = on; };
        wdGetEnvironmentHooks().m_IsWeatherCaptureFlagOn = [] { return s_Pass.m_Weather; };
        wdGetEnvironmentHooks().m_SetWeatherCaptureFlag = [](bool on) { s_Pass.m_Weather = on; };
        hooks.m_ApplyGraphicsOptions = [] {
            const genCameraEx* current = genCameraModule::Get()->GetCurrentCamera();
            // An entry is the current camera's name followed by a word for each decoration still
            // on. The bare name 2ndVP_Camera means all three were off; with the weather left on it
            // would read "2ndVP_Camera weather".
            s_Pass.m_Steps.push_back(std::string(current->GetName().c_str()) + (s_Pass.m_Preview ? " preview" : "") +
                                     (s_Pass.m_Display ? " display" : "") + (s_Pass.m_Weather ? " weather" : ""));
        };
    }

    vhTempFolder m_Overlay;
    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<ovwOverlayWidgetController> m_Controller;
    ovw2ndViewportModule* m_View = nullptr;
};

TEST_F(ovw2ndViewportModuleTest, IgniteBindsTheFrameAndViewportAndTheCameraIsSetUp)
{
    EXPECT_EQ(ovw2ndViewportModule::Get(), m_View);
    EXPECT_STREQ(m_View->GetName(), "ovw2ndViewportModule");
    EXPECT_EQ(m_View->GetFrame(), Frame());
    const qgViewPort& viewport = m_View->GetViewport();
    EXPECT_EQ(viewport.m_X, 768u);
    EXPECT_EQ(viewport.m_Y, 428u);
    EXPECT_EQ(viewport.m_Width, 240u);
    EXPECT_EQ(viewport.m_Height, 180u);
    EXPECT_FLOAT_EQ(viewport.m_MaxZ, 1.0f);
    EXPECT_FALSE(m_View->IsActive());
    EXPECT_TRUE(m_View->IsHidden());
    EXPECT_TRUE(m_View->IsEnabled());
    // The field of view is held in radians: 60 degrees is about 1.0472.
    EXPECT_FLOAT_EQ(m_View->GetFov(), 60.0f * 0.017453292f);
    genCameraEx* camera = Second();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->GetValue(0), m_View->GetFov());
    // The aspect comes from the inner widget, 240 by 180 or about 1.333, not from the outer
    // frame's 256 by 200.
    EXPECT_FLOAT_EQ(camera->GetValue(1), 240.0f / 180.0f);
    EXPECT_FLOAT_EQ(camera->GetValue(2), 100.0f);
    EXPECT_FLOAT_EQ(camera->GetValue(3), 10000000.0f);
    EXPECT_FLOAT_EQ(camera->GetPosition().z, 190000.0f);
    EXPECT_FLOAT_EQ(camera->GetTarget().z, -79800.0f);
    // A camera block read sets the camera up again.
    camera->SetValue(2, 5.0f);
    // The block is written while value 2 is 5. If the module did not set its camera up again after
    // the read, the last check would find 5 and not 100.
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Module.Serialize(out));
    qkStreamBin in;
    ASSERT_TRUE(in.CreateCopy(out.GetBuffer(), out.GetLength()));
    in.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(m_Module.Serialize(in));
    EXPECT_FLOAT_EQ(Second()->GetValue(2), 100.0f);
}

TEST_F(ovw2ndViewportModuleTest, TheViewShowsOnlyActiveShownEnabledAndOnALargeEnoughScreen)
{
    // The first two rows show; each of the others breaks a single condition. A screen one line or
    // one column short, 1024 x 767 or 1023 x 768, is enough to keep the view away.
    const struct
    {
        bool m_Active;
        bool m_Hidden;
        bool m_Enabled;
        uint32_t m_Width;
        uint32_t m_Height;
        bool m_Shows;
    } rows[] = {
        {true, false, true, 1024, 768, true},   {true, false, true, 1600, 1200, true},
        {true, false, true, 1024, 767, false},  {true, false, true, 1023, 768, false},
        {false, false, true, 1024, 768, false}, {true, true, true, 1024, 768, false},
        {true, false, false, 1024, 768, false},
    };
    for (const auto& row : rows)
    {
        // Clears what the row before left, so that each row depends on its own settings alone.
        m_View->Reset();
        m_Engine->SetSize(row.m_Width, row.m_Height);
        m_View->SetActive(row.m_Active);
        m_View->SetEnabled(row.m_Enabled);
        if (row.m_Hidden)
            m_View->Hide();
        else
            m_View->Show();
        EXPECT_EQ(m_View->IsShowing(), row.m_Shows) << row.m_Width << "x" << row.m_Height;
        EXPECT_EQ(Frame()->IsVisible(), row.m_Shows) << row.m_Width << "x" << row.m_Height;
        // Processed only while it shows: the camera stands south of the target.
        m_View->SetTarget(1000.0f, 2000.0f, 30.0f);
        // A marker position: if Process leaves the camera alone, its height is still 1 afterwards.
        Second()->SetPosition(P3f(1.0f, 1.0f, 1.0f), true);
        m_View->Process();
        if (row.m_Shows)
        {
            EXPECT_NEAR(Second()->GetPosition().x, 1000.0f, 1.0f);
            // The camera stands 100000 south of the target, at y = 2000 - 100000 = -98000. Its
            // height stays 190000 whatever the target's height, while the point it looks at does
            // take the target's 30.
            EXPECT_NEAR(Second()->GetPosition().y, 2000.0f - 100000.0f, 1.0f);
            EXPECT_FLOAT_EQ(Second()->GetPosition().z, 190000.0f);
            EXPECT_FLOAT_EQ(Second()->GetTarget().x, 1000.0f);
            EXPECT_FLOAT_EQ(Second()->GetTarget().z, 30.0f);
        }
        else
            EXPECT_FLOAT_EQ(Second()->GetPosition().z, 1.0f);
    }
    // Hiding hides the frame; Reset deactivates and enables.
    m_Engine->SetSize(1024, 768);
    m_View->SetActive(true);
    // Both flags are set against their reset values, so the checks below cannot pass unless Reset
    // changes them.
    m_View->SetEnabled(false);
    m_View->Show();
    m_View->Reset();
    EXPECT_FALSE(m_View->IsActive());
    EXPECT_TRUE(m_View->IsEnabled());
    EXPECT_FALSE(Frame()->IsVisible());
}

TEST_F(ovw2ndViewportModuleTest, TheBlockKeepsTheEnabledFlagAndRefusesWhatItCannotRead)
{
    m_View->SetEnabled(false);
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_View->Serialize(out));
    // Four bytes of version and one of flag.
    ASSERT_EQ(out.GetLength(), 5u);
    EXPECT_EQ(std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + 5), Block(0, {0}));
    const struct
    {
        // The refused blocks have an unknown version, a version with no flag after it, and too few
        // bytes for a version. For them the last column is the value set before the read: a
        // refused block must leave the module enabled.
        std::vector<uint8_t> m_Block;
        bool m_Read;
        bool m_Enabled;
    } rows[] = {
        {Block(0, {1}), true, true}, {Block(0, {0}), true, false}, {Block(1, {1}), false, true},
        {Block(0, {}), false, true}, {{0, 0}, false, true},
    };
    for (const auto& row : rows)
    {
        // Set before every read, so the row that stores 0 has something to change.
        m_View->SetEnabled(true);
        EXPECT_EQ(Read(row.m_Block), row.m_Read);
        EXPECT_EQ(m_View->IsEnabled(), row.m_Enabled);
    }
}

TEST_F(ovw2ndViewportModuleTest, ThePassDrawsFromTheSecondCameraWithoutTheDecorationsAndGivesThemBack)
{
    WatchThePass();
    // Kept to show that the pass hands the current camera back.
    genCameraEx* main = m_Module.GetCurrentCamera();
    // Not shown: no pass.
    m_View->Draw();
    EXPECT_TRUE(s_Pass.m_Steps.empty());
    m_View->SetActive(true);
    m_View->Show();
    m_View->Draw();
    // The options are applied twice: once from the second camera, and once after the main camera
    // is current again. The second entry has no words after its name either, so the decorations
    // come back only after that second application.
    EXPECT_EQ(s_Pass.m_Steps, (std::vector<std::string>{"2ndVP_Camera", "genDefaultCamera"}));
    EXPECT_TRUE(s_Pass.m_Preview);
    EXPECT_TRUE(s_Pass.m_Display);
    EXPECT_TRUE(s_Pass.m_Weather);
    EXPECT_FALSE(m_View->IsDrawing());
    EXPECT_EQ(m_Module.GetCurrentCamera(), main);
    // Decorations already off stay off.
    s_Pass.m_Steps.clear();
    // One decoration is off before the pass. The module must give back the value it found;
    // switching everything on afterwards would fail here.
    s_Pass.m_Display = false;
    m_View->Draw();
    EXPECT_FALSE(s_Pass.m_Display);
    EXPECT_TRUE(s_Pass.m_Preview);
    // At 1024 x 767 nothing is drawn, even active.
    s_Pass.m_Steps.clear();
    // The view is still active and shown from above, so the size alone stops this pass: Draw goes
    // by the screen as it is now.
    m_Engine->SetSize(1024, 767);
    m_View->Draw();
    EXPECT_TRUE(s_Pass.m_Steps.empty());
}

} // namespace
