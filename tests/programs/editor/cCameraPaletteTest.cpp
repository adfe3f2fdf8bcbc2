// The camera palette on the headless desktop over a camera module: the type list and its grid, the follow flag,
// Free and FPS, the position text, and the ride controls with their file and a given clock.
#include "cCameraPalette.h"
#include "genCameraTestWorld.h"
#include "pfDesktopApp.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopListView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

class cCameraPaletteTest : public genCameraModuleFixture
{
protected:
    void SetUp() override
    {
        genCameraModuleFixture::SetUp();
        setenv("VH_DESKTOP", "headless", 1);
        pfDesktopApp::Shutdown();
        ASSERT_TRUE(pfDesktopApp::Start());
        m_RideFile = (m_Folder.Path() / "SaveRide" / "MyRide.dat").string();
        m_Palette = Make();
    }
    void TearDown() override
    {
        m_Palette.reset();
        pfDesktopApp::Shutdown();
        unsetenv("VH_DESKTOP");
        genCameraModuleFixture::TearDown();
    }
    std::unique_ptr<cCameraPalette> Make()
    {
        return std::make_unique<cCameraPalette>(nullptr, m_RideFile, [this] { return m_Now; });
    }
    void Place(const P3f& eye, const P3f& target)
    {
        m_Camera->SetPosition(eye, true);
        m_Camera->SetTarget(target, true);
    }

    std::string m_RideFile;
    int64_t m_Now = 0;
    std::unique_ptr<cCameraPalette> m_Palette;
};

} // namespace

TEST_F(cCameraPaletteTest, ShowingThePaletteSelectsTheCurrentTypeAndNothingIsSavedBefore)
{
    EXPECT_EQ(m_Palette->GetSelectedType(), -1);
    EXPECT_FALSE(m_Palette->OnSaveXml());
    EXPECT_FALSE(m_Palette->OnLoadXml());
    EXPECT_FALSE(std::filesystem::exists(m_Folder.Path() / "camera_Game.xml"));
    m_Palette->OnActivate();
    EXPECT_EQ(m_Palette->GetSelectedType(), int32_t(GCM_CAMERA_GAME));
    EXPECT_EQ(m_Palette->GetTypeList().GetSelection(), int32_t(GCM_CAMERA_GAME));
    EXPECT_GT(m_Palette->GetGrid().GetRowCount(), 0u);
    // The twelve types in value order, "Max" never listed.
    ASSERT_EQ(m_Palette->GetTypeList().GetItemCount(), 12u);
    EXPECT_EQ(m_Palette->GetTypeList().GetItem(0), "Street");
    EXPECT_EQ(m_Palette->GetTypeList().GetItem(7), "Free");
    EXPECT_EQ(m_Palette->GetTypeList().GetItem(11), "FPS");
    // Saved now, the selected set's file is written.
    EXPECT_TRUE(m_Palette->OnSaveXml());
    EXPECT_TRUE(std::filesystem::exists(m_Folder.Path() / "camera_Game.xml"));
    EXPECT_TRUE(m_Palette->OnLoadXml());
}

TEST_F(cCameraPaletteTest, WithTheFollowFlagTheNextPassSelectsTheGamesType)
{
    m_Palette->OnActivate();
    m_Palette->GetFollowBox().Click();
    ASSERT_TRUE(m_Palette->IsFollowing());
    m_Module.SetCameraType(GCM_CAMERA_STREET, true);
    m_Palette->Refresh();
    EXPECT_EQ(m_Palette->GetSelectedType(), int32_t(GCM_CAMERA_STREET));
    EXPECT_EQ(m_Palette->GetTypeList().GetSelection(), int32_t(GCM_CAMERA_STREET));
    // Another choice while following is undone at the next pass; unfollowed it stays.
    m_Palette->GetTypeList().Choose(GCM_CAMERA_MAPPY);
    EXPECT_EQ(m_Palette->GetSelectedType(), int32_t(GCM_CAMERA_MAPPY));
    m_Palette->Refresh();
    EXPECT_EQ(m_Palette->GetSelectedType(), int32_t(GCM_CAMERA_STREET));
    m_Palette->GetFollowBox().Click();
    m_Palette->GetTypeList().Choose(GCM_CAMERA_MAPPY);
    m_Palette->Refresh();
    EXPECT_EQ(m_Palette->GetSelectedType(), int32_t(GCM_CAMERA_MAPPY));
}

TEST_F(cCameraPaletteTest, FreeThenUncheckedReturnsAndFpsIsNeverRemembered)
{
    m_Palette->OnActivate();
    m_Palette->GetFreeBox().Click();
    EXPECT_EQ(m_Module.GetCurrentCameraType(), GCM_CAMERA_FREE);
    m_Palette->Refresh();
    EXPECT_TRUE(m_Palette->GetFreeBox().IsChecked());
    // FPS while Free: the pass unchecks Free; unchecking FPS returns to the type before Free.
    m_Palette->GetFpsBox().Click();
    EXPECT_EQ(m_Module.GetCurrentCameraType(), GCM_CAMERA_FPS);
    m_Palette->Refresh();
    EXPECT_FALSE(m_Palette->GetFreeBox().IsChecked());
    EXPECT_TRUE(m_Palette->GetFpsBox().IsChecked());
    m_Palette->GetFpsBox().Click();
    EXPECT_EQ(m_Module.GetCurrentCameraType(), GCM_CAMERA_GAME);
    m_Palette->Refresh();
    EXPECT_FALSE(m_Palette->GetFpsBox().IsChecked());
}

TEST_F(cCameraPaletteTest, TheRefreshButtonWritesThePositionAndTarget)
{
    Place(P3f(1, 2, 3), P3f(4.5f, -6, 0));
    m_Palette->OnRefreshPosition();
    EXPECT_EQ(m_Palette->GetPositionText().GetText(), "1.000000,2.000000,3.000000");
    EXPECT_EQ(m_Palette->GetTargetText().GetText(), "4.500000,-6.000000,0.000000");
}

TEST_F(cCameraPaletteTest, TheRideControlsEditPlayAndKeepTheRidesInTheirFile)
{
    // No file: no ride, and the first is Ride0.
    EXPECT_EQ(m_Palette->GetRideList().GetItemCount(), 0u);
    m_Palette->OnAddCam();
    m_Palette->OnNewRide();
    ASSERT_EQ(m_Palette->GetRides().size(), 1u);
    EXPECT_EQ(m_Palette->GetRideList().GetItem(0), "Ride0");
    EXPECT_EQ(m_Palette->GetRideList().GetSelection(), 0);
    Place(P3f(0, 0, 1000), P3f(0, 1000, 0));
    m_Palette->OnAddCam();
    Place(P3f(2000, 0, 1000), P3f(2000, 1000, 0));
    m_Palette->OnAddCam();
    m_Palette->OnAddCam();
    ASSERT_EQ(m_Palette->GetKeyList().GetRowCount(), 3u);
    EXPECT_EQ(m_Palette->GetKeyList().GetItemText(2, 0), "Cam2");
    // Choosing a key places the camera on it and shows its time in seconds.
    m_Palette->GetKeyList().Select(1);
    m_Palette->OnSelectKey(1);
    EXPECT_EQ(m_Palette->GetTimeText().GetText(), "1.000");
    // Modify: the time typed in seconds, cut to milliseconds; the keys sorted again.
    m_Palette->GetKeyList().Select(0);
    m_Palette->GetTimeText().Type("2.5");
    m_Palette->OnModify();
    EXPECT_EQ(m_Palette->GetRides()[0].m_Keys[1].m_Time, 2000);
    EXPECT_EQ(m_Palette->GetRides()[0].m_Keys[2].m_Time, 2500);
    EXPECT_EQ(m_Palette->GetKeyList().GetItemText(2, 0), "Cam0");
    m_Palette->GetKeyList().Select(2);
    m_Palette->OnDelCam();
    EXPECT_EQ(m_Palette->GetKeyList().GetRowCount(), 2u);

    // Cam1 taken again at x = 0, one second in: the ride runs from x = 0 at 1,000 ms to x = 2,000 at 2,000 ms,
    // so that 1,500 ms after its start the camera is halfway.
    m_Palette->GetKeyList().Select(0);
    Place(P3f(0, 0, 1000), P3f(0, 1000, 0));
    m_Palette->GetTimeText().Type("1.9999");
    m_Palette->OnModify();
    EXPECT_EQ(m_Palette->GetRides()[0].m_Keys[0].m_Time, 1999);
    // The refilled list has no selection: Modify changes nothing until a key is chosen again.
    m_Palette->GetTimeText().Type("1");
    m_Palette->OnModify();
    EXPECT_EQ(m_Palette->GetRides()[0].m_Keys[0].m_Time, 1999);
    m_Palette->GetKeyList().Select(0);
    m_Palette->OnModify();
    m_Now = 10000;
    m_Palette->OnPlayRide();
    EXPECT_EQ(m_Palette->GetPlayingRide(), 0);
    m_Now = 11500;
    m_Palette->Refresh();
    EXPECT_FLOAT_EQ(m_Camera->GetPosition().x, 1000.0f);
    EXPECT_EQ(m_Palette->GetPlayingRide(), 0);
    m_Now = 12500;
    m_Palette->Refresh();
    EXPECT_EQ(m_Palette->GetPlayingRide(), -1);
    EXPECT_FLOAT_EQ(m_Camera->GetPosition().x, 2000.0f);

    // Every edit wrote the file: another palette reads the same rides.
    m_Palette->OnNewRide();
    std::unique_ptr<cCameraPalette> again = Make();
    ASSERT_EQ(again->GetRides().size(), 2u);
    EXPECT_EQ(again->GetRideCounter(), 2u);
    EXPECT_TRUE(again->GetRides()[0] == m_Palette->GetRides()[0]);
    EXPECT_EQ(again->GetRideList().GetItem(1), "Ride1");
    // Deleting keeps the selection's index.
    again->GetRideList().Choose(0);
    again->OnDelRide();
    EXPECT_EQ(again->GetRideList().GetItemCount(), 1u);
    EXPECT_EQ(again->GetRideList().GetItem(0), "Ride1");
    EXPECT_EQ(again->GetRideList().GetSelection(), 0);
}
