// Tests of the impostor palette on the headless desktop over the weather module's impostors: the lists, a held
// nudge button, typed angles and scales, "Diff Scale", the ground pick, the frame's three clicks and its save,
// the octagon and a shot that cannot be made.
#include "cImpostorPalette.h"
#include "envImpostor.h"
#include "envImpostorModule.h"
#include "envWeatherModule.h"
#include "fwkFrameWnd.h"
#include "genCameraTestWorld.h"
#include "pfDesktopApp.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopLabel.h"
#include "pfDesktopListBox.h"
#include "pfDesktopPushButton.h"
#include "pfFile.h"
#include "pfMessageBox.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qkVString.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr float s_TestPi = 3.14159265f;

// A program folder beside a data folder with the sample's impostor pictures (hills) and a copy named sea; the
// null device's engine, the camera module and the weather module that owns the impostors.
class cImpostorPaletteTest : public genCameraModuleFixture
{
protected:
    void SetUp() override
    {
        genCameraModuleFixture::SetUp();
        setenv("VH_DESKTOP", "headless", 1);
        pfDesktopApp::Shutdown();
        ASSERT_TRUE(pfDesktopApp::Start());
        const std::filesystem::path pictures = m_Folder.Path() / "DATA" / "environment" / "impostors";
        std::filesystem::create_directories(pictures);
        std::filesystem::create_directories(m_Folder.Path() / "program");
        const std::filesystem::path sample = std::filesystem::path(VH_DATA_DIR) / "environment" / "impostors";
        for (int phase = 0; phase < 4; ++phase)
        {
            const std::string name = "hills_" + std::to_string(phase) + ".tga";
            std::filesystem::copy_file(sample / name, pictures / name);
            std::filesystem::copy_file(sample / name, pictures / ("sea_" + std::to_string(phase) + ".tga"));
        }
        m_Previous = pfGetCurrentFolder();
        ASSERT_TRUE(pfSetCurrentFolder((m_Folder.Path() / "program").c_str()));
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        m_Weather = std::make_unique<envWeatherModule>();
        Impostors().Init();
        m_Palette = std::make_unique<cImpostorPalette>(nullptr);
        m_Palette->ShowWindow(true);
        m_KeptAnswer = pfSetMessageBoxAnswer(pfMessageBoxAnswer::Ok);
    }
    void TearDown() override
    {
        pfSetMessageBoxAnswer(m_KeptAnswer);
        m_Palette.reset();
        m_Weather.reset();
        qgEngineDx::Destroy();
        pfSetCurrentFolder(m_Previous.c_str());
        pfDesktopApp::Shutdown();
        unsetenv("VH_DESKTOP");
        genCameraModuleFixture::TearDown();
    }
    envImpostorModule& Impostors() { return m_Weather->GetImpostors(); }
    cImpostorPalette& Palette() { return *m_Palette; }
    pfDesktopEditBox& Edit(int32_t id) { return m_Palette->GetEdit(id); }
    // An impostor of the module, then the palette shown and the impostor chosen in its list.
    void Choose(const char* name, float widthScale = 2.0f, float heightScale = 2.0f)
    {
        Impostors().SetImpostor(qkString(name), qkString("hills"), P3f(100.0f, 200.0f, 300.0f), 0.5f, 0.25f, widthScale,
                                heightScale);
        Palette().OnActivate();
        Impostors().SetModified(false);
        for (size_t i = 0; i < Palette().GetList().GetCount(); ++i)
            if (Palette().GetList().GetString(i) == name)
                Palette().GetList().Choose({int32_t(i)});
    }
    envImpostor& Impostor(const char* name) { return *Impostors().Find(qkString(name)); }

    std::string m_Previous;
    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<envWeatherModule> m_Weather;
    std::unique_ptr<cImpostorPalette> m_Palette;
    pfMessageBoxAnswer m_KeptAnswer = pfMessageBoxAnswer::None;
};

} // namespace

TEST_F(cImpostorPaletteTest, ShownItListsTheImpostorsAndTexturesAndSetsTheDefaults)
{
    EXPECT_EQ(Palette().GetTemplateId(), 171u);
    Impostors().SetImpostor(qkString("West"), qkString("sea"), P3f(0, 0, 0), 0, 0, 1, 1);
    Impostors().SetImpostor(qkString("east"), qkString("hills"), P3f(0, 0, 0), 0, 0, 1, 1);
    Palette().OnActivate();
    ASSERT_EQ(Palette().GetList().GetCount(), 2u);
    EXPECT_EQ(Palette().GetList().GetString(0), "east");
    EXPECT_EQ(Palette().GetList().GetString(1), "west");
    ASSERT_EQ(Palette().GetTextures().GetItemCount(), 2u);
    EXPECT_EQ(Palette().GetTextures().GetItem(0), "hills");
    EXPECT_EQ(Palette().GetTextures().GetItem(1), "sea");
    EXPECT_EQ(Palette().GetWidths().GetItem(Palette().GetWidths().GetSelection()), "512");
    EXPECT_EQ(Palette().GetHeights().GetItem(Palette().GetHeights().GetSelection()), "256");
    EXPECT_EQ(Edit(cImpostorPalette::ID_FOV).GetText(), "45");
    EXPECT_EQ(Edit(cImpostorPalette::ID_PITCH).GetText(), "7");
    EXPECT_EQ(Edit(cImpostorPalette::ID_OCTAGON_SCALE).GetText(), "12.0");
    EXPECT_EQ(Edit(cImpostorPalette::ID_OCTAGON_SCALE_H).GetText(), "12.0");
    EXPECT_EQ(Edit(cImpostorPalette::ID_OCTAGON_Z).GetText(), "2000.0");
    EXPECT_EQ(Edit(cImpostorPalette::ID_SCALE).GetText(), "1");
    EXPECT_EQ(Edit(cImpostorPalette::ID_X).GetText(), "0");

    // The selected one's values in the fields.
    Palette().GetList().Choose({1});
    EXPECT_STREQ(Palette().GetCurrentName().c_str(), "west");
    EXPECT_EQ(Palette().GetTextures().GetItem(Palette().GetTextures().GetSelection()), "sea");
    EXPECT_EQ(Edit(cImpostorPalette::ID_NAME).GetText(), "west");
    EXPECT_EQ(Edit(cImpostorPalette::ID_SCALE).GetText(), "1.00");

    // A change of the module's list is seen on the next pass; the current name goes with the refill.
    Impostors().SetImpostor(qkString("north"), qkString("sea"), P3f(0, 0, 0), 0, 0, 1, 1);
    Palette().Refresh();
    EXPECT_FALSE(Impostors().IsModified());
    EXPECT_EQ(Palette().GetList().GetCount(), 3u);
    EXPECT_TRUE(Palette().GetCurrentName().IsEmpty());
}

// Holding "++" of X for three idle passes moves the impostor by 3000; a held button does nothing without a
// current name or a texture, and only the first held button in the table's order steps.
TEST_F(cImpostorPaletteTest, AHeldNudgeButtonStepsAtEveryPass)
{
    Choose("cliff");
    pfDesktopPushButton& fastX = Palette().GetButton(1041);
    fastX.Hold(true);
    for (int pass = 0; pass < 3; ++pass)
        Palette().Refresh();
    EXPECT_FLOAT_EQ(Impostor("cliff").m_Position.x, 3100.0f);
    EXPECT_EQ(Edit(cImpostorPalette::ID_X).GetText(), "3100");
    // With "-" of Y held too, X's button still comes first.
    Palette().GetButton(1044).Hold(true);
    Palette().Refresh();
    EXPECT_FLOAT_EQ(Impostor("cliff").m_Position.x, 4100.0f);
    EXPECT_FLOAT_EQ(Impostor("cliff").m_Position.y, 200.0f);
    fastX.Hold(false);
    Palette().Refresh();
    EXPECT_FLOAT_EQ(Impostor("cliff").m_Position.y, 190.0f);
    Palette().GetButton(1044).Hold(false);

    // Orientation "--" from 28 degrees (0.5 radians shown as 28): 8.
    Palette().GetButton(1054).Hold(true);
    Palette().Refresh();
    Palette().GetButton(1054).Hold(false);
    EXPECT_NEAR(Impostor("cliff").m_Yaw, 8.0f * s_TestPi / 180.0f, 1e-5f);
    // The height scale's buttons are disabled while "Diff Scale" is not checked: never held.
    Palette().GetButton(1065).Hold(true);
    Palette().Refresh();
    EXPECT_FLOAT_EQ(Impostor("cliff").m_HeightScale, 2.0f);
    Palette().GetButton(1065).Hold(false);

    // Without a texture nothing moves.
    Palette().GetTextures().SetSelection(-1);
    fastX.Hold(true);
    Palette().Refresh();
    EXPECT_FLOAT_EQ(Impostor("cliff").m_Position.x, 4100.0f);
    fastX.Hold(false);
    // Without a current name neither.
    Palette().GetList().Choose({});
    EXPECT_TRUE(Palette().GetCurrentName().IsEmpty());
    fastX.Hold(true);
    Palette().Refresh();
    EXPECT_FLOAT_EQ(Impostor("cliff").m_Position.x, 4100.0f);
}

TEST_F(cImpostorPaletteTest, TypedAnglesStayWithinATurnAndScalesAtLeastATenth)
{
    Choose("cliff");
    const struct
    {
        const char* m_Text;
        float m_Degrees;
    } angles[] = {{"370", 10.0f}, {"-370", -10.0f}, {"0", 0.0f}, {"720", 0.0f}, {"45.5", 45.5f}, {"nan", 0.0f}};
    for (const auto& angle : angles)
    {
        SCOPED_TRACE(angle.m_Text);
        Edit(cImpostorPalette::ID_ORIENTATION).Type(angle.m_Text);
        EXPECT_NEAR(Impostor("cliff").m_Yaw, angle.m_Degrees * s_TestPi / 180.0f, 1e-5f);
        Edit(cImpostorPalette::ID_INCLINATION).Type(angle.m_Text);
        EXPECT_NEAR(Impostor("cliff").m_Pitch, angle.m_Degrees * s_TestPi / 180.0f, 1e-5f);
    }
    for (const char* scale : {"0", "-3", "0.05"})
    {
        SCOPED_TRACE(scale);
        Edit(cImpostorPalette::ID_SCALE).Type(scale);
        EXPECT_FLOAT_EQ(Impostor("cliff").m_WidthScale, 0.1f);
        EXPECT_FLOAT_EQ(Impostor("cliff").m_HeightScale, 0.1f);
    }
    // "Create" with a new name makes the impostor with the fields' values.
    Edit(cImpostorPalette::ID_NAME).Type("Ridge");
    Edit(cImpostorPalette::ID_X).Type("42.9");
    ASSERT_NE(Impostors().Find(qkString("ridge")), nullptr);
    EXPECT_FLOAT_EQ(Impostor("ridge").m_Position.x, 42.9f);
    EXPECT_STREQ(Impostor("ridge").m_TextureBase.c_str(), "hills");
    Palette().GetButton(cImpostorPalette::ID_DESTROY).Click();
    EXPECT_EQ(Impostors().Find(qkString("ridge")), nullptr);
    Palette().GetButton(cImpostorPalette::ID_DESTROY_ALL).Click();
    EXPECT_EQ(Impostors().GetCount(), 0u);
}

// Unchecked, the height scale follows the scale; an impostor whose scales differ checks "Diff Scale" when chosen,
// which enables the height scale's field, label and buttons and names the scale "ScaleW".
TEST_F(cImpostorPaletteTest, DiffScale)
{
    Choose("cliff");
    EXPECT_FALSE(Palette().GetDiffScale().IsChecked());
    EXPECT_FALSE(Edit(cImpostorPalette::ID_SCALE_H).IsEnabled());
    EXPECT_FALSE(Palette().GetButton(1063).IsEnabled());
    EXPECT_EQ(Palette().GetScaleLabel().GetText(), "Scale");
    Edit(cImpostorPalette::ID_SCALE).Type("3");
    EXPECT_FLOAT_EQ(Impostor("cliff").m_HeightScale, 3.0f);

    Choose("tall", 2.0f, 5.0f);
    EXPECT_TRUE(Palette().GetDiffScale().IsChecked());
    EXPECT_TRUE(Edit(cImpostorPalette::ID_SCALE_H).IsEnabled());
    EXPECT_TRUE(Palette().GetButton(1066).IsEnabled());
    EXPECT_EQ(Palette().GetScaleLabel().GetText(), "ScaleW");
    EXPECT_EQ(Edit(cImpostorPalette::ID_SCALE_H).GetText(), "5.00");
    Edit(cImpostorPalette::ID_SCALE).Type("3");
    EXPECT_FLOAT_EQ(Impostor("tall").m_HeightScale, 5.0f);
    Palette().GetButton(1065).Hold(true);
    Palette().Refresh();
    EXPECT_FLOAT_EQ(Impostor("tall").m_HeightScale, 6.0f);
    Palette().GetButton(1065).Hold(false);
    // Unchecked by a click: the height scale takes the scale at once.
    Palette().GetDiffScale().Click();
    EXPECT_FLOAT_EQ(Impostor("tall").m_HeightScale, 3.0f);
    EXPECT_EQ(Palette().GetScaleLabel().GetText(), "Scale");
}

// In frame-edit mode the first two clicks set the corners and the third starts a new rectangle; the preview
// follows the mouse while the second corner is not set; "Save Frame" asks the module for the rectangle.
TEST_F(cImpostorPaletteTest, ThreeFrameClicksAndSaveFrame)
{
    Palette().OnActivate();
    Palette().GetButton(cImpostorPalette::ID_SAVE_FRAME).Click();
    EXPECT_EQ(Impostors().m_ShotPhase, 3);
    EXPECT_STREQ(Impostors().m_ShotName.c_str(), "temp");
    EXPECT_EQ(Impostors().m_ShotRect[2], 0);

    Palette().GetButton(cImpostorPalette::ID_EDIT_FRAME).Click();
    ASSERT_TRUE(Palette().IsFrameEdit());
    Palette().SetMouse(300.0f, 40.0f);
    Palette().SetClick();
    Palette().Refresh();
    EXPECT_FLOAT_EQ(Palette().GetFirstCorner()[0], 300.0f);
    EXPECT_FLOAT_EQ(Palette().GetSecondCorner()[0], -1.0f);
    Palette().SetMouse(120.5f, 200.7f);
    Palette().Refresh();
    EXPECT_FLOAT_EQ(Impostors().m_DebugLine[2], 120.5f);
    Palette().SetClick();
    Palette().Refresh();
    EXPECT_FLOAT_EQ(Palette().GetSecondCorner()[1], 200.7f);
    Edit(cImpostorPalette::ID_FRAME_TEXTURE).Type("Ridge");
    Palette().GetButton(cImpostorPalette::ID_SAVE_FRAME).Click();
    EXPECT_STREQ(Impostors().m_ShotName.c_str(), "ridge");
    EXPECT_EQ(Impostors().m_ShotRect[0], 120);
    EXPECT_EQ(Impostors().m_ShotRect[1], 40);
    EXPECT_EQ(Impostors().m_ShotRect[2], 300);
    EXPECT_EQ(Impostors().m_ShotRect[3], 200);
    Palette().SetMouse(10.0f, 20.0f);
    Palette().SetClick();
    Palette().Refresh();
    EXPECT_FLOAT_EQ(Palette().GetFirstCorner()[0], 10.0f);
    EXPECT_FLOAT_EQ(Palette().GetSecondCorner()[0], -1.0f);
    // With one corner the rectangle is zeros.
    Palette().GetButton(cImpostorPalette::ID_SAVE_FRAME).Click();
    EXPECT_EQ(Impostors().m_ShotRect[2], 0);

    // A name with a folder part is refused: nothing is asked.
    Impostors().m_ShotPhase = -1;
    for (const char* name : {"../sky", "a/b", "..", "c:\\x"})
    {
        SCOPED_TRACE(name);
        Edit(cImpostorPalette::ID_FRAME_TEXTURE).Type(name);
        Palette().GetButton(cImpostorPalette::ID_SAVE_FRAME).Click();
        EXPECT_EQ(Impostors().m_ShotPhase, -1);
    }
}

// A click with "Show selected impostor" checked puts the impostor where the current camera's ray through the
// mouse meets the ground; a ray that does not come down meets it nowhere.
TEST_F(cImpostorPaletteTest, AClickPicksTheGroundUnderTheMouse)
{
    fwkFrameWnd::SetCurrentMode(1024, 768, 32, false);
    m_Camera->SetPosition(P3f(1000.0f, 2000.0f, 500.0f), true);
    m_Camera->SetTarget(P3f(1500.0f, 2000.0f, 0.0f), true);
    m_Camera->Apply();
    float x = 0.0f;
    float y = 0.0f;
    ASSERT_TRUE(cImpostorPalette::PickGround(512.0f, 384.0f, x, y));
    EXPECT_NEAR(x, 1500.0f, 1.0f);
    EXPECT_NEAR(y, 2000.0f, 1.0f);

    Choose("cliff");
    Palette().SetMouse(512.0f, 384.0f);
    Palette().SetClick();
    Palette().Refresh();
    // Not shown: no pick.
    EXPECT_FLOAT_EQ(Impostor("cliff").m_Position.x, 100.0f);
    Palette().GetShowSelected().Click();
    Palette().SetClick();
    Palette().Refresh();
    EXPECT_NEAR(Impostor("cliff").m_Position.x, 1500.0f, 1.0f);
    EXPECT_NEAR(Impostor("cliff").m_Position.y, 2000.0f, 1.0f);
    EXPECT_FLOAT_EQ(Impostor("cliff").m_Position.z, 0.0f);
    EXPECT_STREQ(Impostors().m_Highlighted.c_str(), "cliff");

    // Looking up from below the ground, or straight down: no point.
    m_Camera->SetPosition(P3f(1000.0f, 2000.0f, 500.0f), true);
    m_Camera->SetTarget(P3f(1500.0f, 2000.0f, 900.0f), true);
    m_Camera->Apply();
    EXPECT_FALSE(cImpostorPalette::PickGround(512.0f, 384.0f, x, y));
    m_Camera->SetPosition(P3f(1000.0f, 2000.0f, -50.0f), true);
    m_Camera->SetTarget(P3f(1500.0f, 2000.0f, -100.0f), true);
    m_Camera->Apply();
    EXPECT_FALSE(cImpostorPalette::PickGround(512.0f, 384.0f, x, y));
}

// The octagon's eight panels from the fields; a shot without a world, or with a name that is not plain, reports
// that it could not export, names the pictures' folder and writes nothing.
TEST_F(cImpostorPaletteTest, TheOctagonAndAShotThatCannotBeMade)
{
    Palette().OnActivate();
    Edit(cImpostorPalette::ID_OCTAGON_TEXTURE).Type("hills");
    Palette().GetButton(cImpostorPalette::ID_OCTAGON_CREATE).Click();
    ASSERT_EQ(Impostors().GetCount(), 8u);
    EXPECT_STREQ(Impostors().GetAt(7).m_Name.c_str(), "hills_nordouest");
    EXPECT_FLOAT_EQ(Impostors().GetAt(0).m_WidthScale, 12.0f);
    EXPECT_FLOAT_EQ(Impostors().GetAt(0).m_Position.z, 2000.0f);
    Palette().Refresh();
    EXPECT_EQ(Palette().GetList().GetCount(), 8u);

    for (const char* name : {"baie", "../baie", ""})
    {
        SCOPED_TRACE(name);
        Edit(cImpostorPalette::ID_SHOOTER_NAME).Type(name);
        EXPECT_FALSE(Palette().OnShoot());
        pfMessageBoxRecord box;
        pfMessageBoxGetLast(&box);
        EXPECT_STREQ(box.m_Caption, "Shoot error !");
        EXPECT_EQ(std::string(box.m_Text),
                  std::string("Unable to export ../DATA/environment/impostors/") + name + "*.tga.");
        EXPECT_EQ(box.m_Icon, pfMessageBoxIcon::Warning);
    }
    EXPECT_FALSE(std::filesystem::exists(m_Folder.Path() / "DATA" / "environment" / "impostors" / "baie_nord_0.tga"));
}
