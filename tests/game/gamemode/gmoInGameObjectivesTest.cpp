// Tests of the in-game menu's objectives over the sample overlay, driven by widget names: they open the briefing of
// the map being played, from the game, and the briefing leads back to it.
#include "fwkTestSupport.h"
#include "gmoInGameScreenModule.h"
#include "gmoIntroBriefScreen.h"
#include "simCity.h"
#include "simPlayerManager.h"
#include "vhTestPath.h"
#include "vhUiDriver.h"
#include "wdTestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A profile "Anna" with its save folder, a world of one module, and the game-mode interface over the sample overlay
// in game.
class gmoInGameObjectivesTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        fs::create_directories(m_Folder / "root" / "SAVE" / "Anna");
        m_Players.SetFolders(qkString((m_Folder / "root").string().c_str()), qkString(m_Folder.string().c_str()));
        m_Players.ListProfiles();
        m_Players.SelectProfile(qkUniString(u"Anna"));
        m_Module = &m_World.Add("city").Add("block");
        m_Module->m_Payload = "first city";
        ASSERT_TRUE(m_Ui.Start(std::string(VH_DATA_DIR) + "/overlay"));
        m_Ui.SetGameState(13);
        m_Ui.Frames(1);
        m_Screen = gmoInGameScreenModule::Get();
        ASSERT_NE(m_Screen, nullptr);
        m_Brief = gmoIntroBriefScreen::Get();
        ASSERT_NE(m_Brief, nullptr);
        m_City = simCity::Get();
        ASSERT_NE(m_City, nullptr);
    }
    void TearDown() override
    {
        m_Ui.Stop();
        fwkFolderTest::TearDown();
    }
    void OpenMenu()
    {
        m_Screen->ToggleMenu();
        m_Ui.Frames(1, 0);
    }

    simPlayerManager m_Players{nullptr};
    wdTestWorld m_World;
    wdTestModule* m_Module = nullptr;
    vhUiDriver m_Ui;
    gmoInGameScreenModule* m_Screen = nullptr;
    gmoIntroBriefScreen* m_Brief = nullptr;
    simCity* m_City = nullptr;
};

} // namespace

TEST_F(gmoInGameObjectivesTest, TheObjectivesOpenTheBriefingOfTheMapBeingPlayedFromTheGame)
{
    m_City->m_MapScreenIndex = 7;
    m_Brief->SetMap(3, false);
    OpenMenu();
    ASSERT_TRUE(m_Ui.Click("MENUINGAME_OBJECTIVES"));
    EXPECT_EQ(g_GameState, 15);
    EXPECT_EQ(m_Brief->GetSelectedMap(), 7u);
    EXPECT_TRUE(m_Brief->IsFromGame());
    ASSERT_TRUE(m_Ui.Click("BUT_MAPSCREEN_DETAIL_RETURN_REGIONSCREEN"));
    EXPECT_EQ(g_GameState, 13) << "the briefing leads back to the game";
}
