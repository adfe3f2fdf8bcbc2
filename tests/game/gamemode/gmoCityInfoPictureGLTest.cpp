// Tests of the city hall's picture of the city information window on the GL device, headless through EGL: the
// snapshot hook is asked once for a 256 x 256 picture seen from above the door, the picture file is read and
// removed and the widget shown; a refused snapshot is asked again at the next refresh; the device's loss
// releases the picture, which is taken again afterwards, and so does a load of a situation; the widget's draw puts
// the picture over its rectangle.
#include "entTestSupport.h"
#include "gmoCityInfo.h"
#include "gmoGameModeController.h"
#include "gmoNewCityPanel.h"
#include "gmoPannelManager.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qkFileZipDir.h"
#include "qoGraphicCtrl.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "vhBmpFile.h"
#include "vhKeptHooks.h"
#include "vhKeptSetting.h"
#include "wdOverlayHooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Snapshot
{
    std::string m_File;
    int m_Width = 0;
    int m_Height = 0;
    float m_Eye[3] = {};
    float m_Target[3] = {};
};

std::vector<Snapshot> s_Snapshots;
bool s_Refuse = false;

bool RecordSnapshot(const char* file, int width, int height, const float* eye, const float* target)
{
    Snapshot shot;
    shot.m_File = file;
    shot.m_Width = width;
    shot.m_Height = height;
    for (int i = 0; i < 3; ++i)
    {
        shot.m_Eye[i] = eye != nullptr ? eye[i] : -1.0f;
        shot.m_Target[i] = target != nullptr ? target[i] : -1.0f;
    }
    s_Snapshots.push_back(shot);
    if (s_Refuse)
        return false;
    const auto colourOf = [](uint32_t x, uint32_t y) { return (x + y) % 2 != 0 ? 0xC08040u : 0x204060u; };
    return vhWriteBytes(file, vhMakeBmp24(uint32_t(width), uint32_t(height), colourOf));
}

class gmoCityInfoPictureGLTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        s_Snapshots.clear();
        s_Refuse = false;
        setenv("VH_RENDER", "gl", 1);
        setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, 64, 64);
        if (!m_Engine->InitDirect3D() || !m_Engine->Begin3D(nullptr) ||
            std::string(m_Engine->GetRenderSystemName()) != "gl")
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        wdGetOverlayHooks().m_RenderSnapshot = RecordSnapshot;
        for (const char* name : {"WID_CITY_INFO", "WID_CITY_INFO_PHOTO_MAIRIE"})
        {
            qoWidget* widget = qkNEW(0, qoWidget);
            widget->SetName(name);
            widget->SetVisibleAndEnable(true);
            m_Widgets.AddWidget(widget, nullptr);
        }
        // The city hall, 2000 deep and facing +y: its door is the middle of its front, 1000 along +y.
        proPrototype* hall = Prototype("villa");
        hall->m_IsCityHall = true;
        hall->m_GabaritHeight = 2000.0f;
        Make(entCLASS_BUILDING, "villa", 0, 3000.0f, 2000.0f);
        m_Info.Init();
    }
    void TearDown() override
    {
        m_Info.ReleasePicture();
        qgEngineDx::Destroy();
        entWorldTest::TearDown();
    }
    bool PictureShown() { return m_Widgets.FindWidget("WID_CITY_INFO_PHOTO_MAIRIE")->IsVisible(); }

    vhKeptHooks m_Hooks;
    vhKeptSetting m_Render{"VH_RENDER"}, m_Window{"VH_WINDOW"};
    qgEngineDx* m_Engine = nullptr;
    qoWidgetManager m_Widgets;
    gmoCityInfo m_Info;
};

TEST_F(gmoCityInfoPictureGLTest, ThePictureIsTakenOnceFromAboveTheDoorAndShown)
{
    EXPECT_FALSE(PictureShown());
    m_Info.Refresh();
    ASSERT_EQ(s_Snapshots.size(), 1u);
    const Snapshot& shot = s_Snapshots[0];
    EXPECT_EQ(shot.m_Width, gmoCityInfo::PICTURE_SIZE);
    EXPECT_EQ(shot.m_Height, gmoCityInfo::PICTURE_SIZE);
    const float eye[3] = {3000.0f, 12000.0f, 10000.0f};
    const float target[3] = {3000.0f, 2000.0f, 0.0f};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(shot.m_Eye[i], eye[i], 0.5f) << i;
        EXPECT_NEAR(shot.m_Target[i], target[i], 0.5f) << i;
    }
    EXPECT_TRUE(m_Info.IsPictureTaken());
    EXPECT_TRUE(PictureShown());
    // The picture file and its private folder are gone once read.
    EXPECT_FALSE(std::filesystem::exists(shot.m_File)) << shot.m_File;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(shot.m_File).parent_path())) << shot.m_File;
    m_Info.Refresh();
    m_Info.Refresh();
    EXPECT_EQ(s_Snapshots.size(), 1u);
}

TEST_F(gmoCityInfoPictureGLTest, ARefusedSnapshotIsAskedAgainAtTheNextRefresh)
{
    s_Refuse = true;
    m_Info.Refresh();
    EXPECT_FALSE(m_Info.IsPictureTaken());
    EXPECT_FALSE(PictureShown());
    s_Refuse = false;
    m_Info.Refresh();
    EXPECT_EQ(s_Snapshots.size(), 2u);
    EXPECT_TRUE(m_Info.IsPictureTaken());
    EXPECT_TRUE(PictureShown());
}

TEST_F(gmoCityInfoPictureGLTest, TheDevicesLossReleasesThePictureAndItIsTakenAgain)
{
    const uint32_t listeners = m_Engine->GetDeviceListenerCount();
    m_Info.Refresh();
    ASSERT_TRUE(m_Info.IsPictureTaken());
    EXPECT_EQ(m_Engine->GetDeviceListenerCount(), listeners + 1);
    m_Engine->OnLostDevice();
    EXPECT_FALSE(m_Info.IsPictureTaken());
    EXPECT_FALSE(PictureShown());
    m_Engine->OnResetDevice();
    m_Info.Refresh();
    EXPECT_EQ(s_Snapshots.size(), 2u);
    EXPECT_TRUE(m_Info.IsPictureTaken());
    EXPECT_TRUE(PictureShown());
    // Listed once with the engine, however often the picture is taken.
    EXPECT_EQ(m_Engine->GetDeviceListenerCount(), listeners + 1);
}

TEST_F(gmoCityInfoPictureGLTest, LoadingASituationReleasesTheCityPanelsPictureUntilItsNextRefresh)
{
    gmoGameModeController controller;
    qkFileZipDir archive;
    // Before the panels exist the load has no picture to release.
    EXPECT_TRUE(controller.m_bLoadSituation(archive));
    gmoPannelManager panels;
    panels.Init();
    EXPECT_TRUE(controller.m_bLoadSituation(archive));
    panels.InitPanels();
    gmoCityInfo* info = panels.GetCityPanel()->FindCityInfo();
    ASSERT_NE(info, nullptr);
    info->Refresh();
    ASSERT_TRUE(info->IsPictureTaken());
    ASSERT_TRUE(PictureShown());
    EXPECT_TRUE(controller.m_bLoadSituation(archive));
    EXPECT_FALSE(info->IsPictureTaken());
    EXPECT_FALSE(PictureShown());
    info->Refresh();
    EXPECT_EQ(s_Snapshots.size(), 2u);
    EXPECT_TRUE(info->IsPictureTaken());
    EXPECT_TRUE(PictureShown());
    info->ReleasePicture();
}

TEST_F(gmoCityInfoPictureGLTest, TheWidgetsDrawPutsThePictureOverItsRectangle)
{
    qoWidget* picture = m_Widgets.FindWidget("WID_CITY_INFO_PHOTO_MAIRIE");
    picture->SetPositionAndUpdate(16.0f, 16.0f);
    picture->SetSizeAndUpdate(32.0f, 32.0f);
    m_Info.Refresh();
    ASSERT_TRUE(PictureShown());
    m_Engine->BeginScene();
    m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    qoGraphicCtrl& graphics = m_Widgets.GetGraphicCtrl();
    graphics.BeginFrame();
    m_Widgets.GetRoot()->Draw();
    graphics.EndFrame();
    graphics.Flush();
    m_Engine->EndScene();
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
    ASSERT_EQ(width, 64u);
    ASSERT_EQ(height, 64u);
    // Inside: the checker's two colours or their mix, channel by channel; outside: the clear colour.
    const uint32_t inside = pixels[size_t(32) * width + 32] & 0xFFFFFFu;
    const uint32_t low[3] = {0x20, 0x40, 0x40}, high[3] = {0xC0, 0x80, 0x60};
    for (int c = 0; c < 3; ++c)
    {
        const uint32_t channel = (inside >> (16 - 8 * c)) & 0xFFu;
        EXPECT_GE(channel, low[c] - 2) << std::hex << inside;
        EXPECT_LE(channel, high[c] + 2) << std::hex << inside;
    }
    EXPECT_EQ(pixels[size_t(4) * width + 4] & 0xFFFFFFu, 0u);
    EXPECT_EQ(pixels[size_t(60) * width + 60] & 0xFFFFFFu, 0u);
}

} // namespace
