// Tests of the game-mode interface over the sample overlay, driven by widget names: the main screen first, the
// lower interface in game, its tabs and hints, and one screen at most whatever is clicked.
#include "gmoConstructionPanel.h"
#include "gmoHintBlock.h"
#include "gmoHintConstructionPanel.h"
#include "gmoLeaf.h"
#include "qoWidget.h"
#include "vhTestPath.h"
#include "vhUiDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class gmoUiDriverTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Ui.Start(std::string(VH_DATA_DIR) + "/overlay")); }
    vhUiDriver m_Ui;
};

} // namespace

TEST_F(gmoUiDriverTest, TheSampleOverlayStartsOnTheMainScreenAndShowsTheLowerInterfaceInGame)
{
    EXPECT_TRUE(m_Ui.IsVisible("MAINSCREEN"));
    EXPECT_FALSE(m_Ui.IsVisible("INGAMESCREEN"));
    EXPECT_EQ(m_Ui.ShownScreens(), 1u);

    m_Ui.SetGameState(13);
    m_Ui.Frames(1);
    EXPECT_FALSE(m_Ui.IsVisible("MAINSCREEN"));
    for (const char* name : {"INGAMESCREEN", "LOW_INFORMATIONS", "WID_NAVIGATION", "LOW_BUTTON_CITY",
                             "BUT_NAVIGATION_JOUR", "LOW_INFO_TREASURE_TEXT"})
        EXPECT_TRUE(m_Ui.IsVisible(name)) << name;
    // Entering the game closes photo mode, and the day-time buttons follow the forced day phase: none here.
    for (const char* name :
         {"BUT_NAVIGATION_AUBE", "BUT_NAVIGATION_JOUR", "BUT_NAVIGATION_CYCLE", "BUT_NAVIGATION_NUIT"})
        EXPECT_EQ(m_Ui.ButtonState(name), 1) << name;
    EXPECT_EQ(m_Ui.Text("LOW_INFO_STANDING_TEXT"), "0");
    EXPECT_EQ(m_Ui.ShownScreens(), 1u);
}

TEST_F(gmoUiDriverTest, ClickingATabOpensItsPanelAndClickingItAgainClosesAll)
{
    m_Ui.SetGameState(13);
    m_Ui.Frames(1);
    ASSERT_TRUE(m_Ui.Click("LOW_BUTTON_CITY"));
    EXPECT_EQ(m_Ui.ButtonState("LOW_BUTTON_CITY"), 2);
    ASSERT_NE(gmoPannelManager::Get(), nullptr);
    EXPECT_TRUE(gmoPannelManager::Get()->IsBudgetOpen());
    ASSERT_TRUE(m_Ui.Click("LOW_BUTTON_REGION"));
    EXPECT_EQ(m_Ui.ButtonState("LOW_BUTTON_CITY"), 1);
    EXPECT_EQ(m_Ui.ButtonState("LOW_BUTTON_REGION"), 2);
    ASSERT_TRUE(m_Ui.Click("LOW_BUTTON_REGION"));
    for (const char* name :
         {"LOW_BUTTON_CITY", "LOW_BUTTON_FOOD", "LOW_BUTTON_TRANSPORT", "LOW_BUTTON_POPULATION", "LOW_BUTTON_REGION"})
        EXPECT_EQ(m_Ui.ButtonState(name), 1) << name;
    EXPECT_FALSE(gmoPannelManager::Get()->IsRegionOpen());
}

TEST_F(gmoUiDriverTest, TheTreasuryHintShowsAfterTheDelayOfTheSampleTree)
{
    m_Ui.SetGameState(13);
    m_Ui.Frames(1);
    ASSERT_TRUE(m_Ui.Hover("LOW_INFO_TREASURE_TEXT"));
    m_Ui.Frames(10, 100);
    EXPECT_FALSE(m_Ui.IsVisible("WID_LOW_INFO_TREASURE_HINTDETAIL"));
    m_Ui.Frames(6, 100);
    EXPECT_TRUE(m_Ui.IsVisible("WID_LOW_INFO_TREASURE_HINTDETAIL"));
    m_Ui.MoveTo(10, 700);
    m_Ui.Frames(1);
    EXPECT_FALSE(m_Ui.IsVisible("WID_LOW_INFO_TREASURE_HINTDETAIL"));
}

// A state written directly while the controller runs shows its screen at once and only once: a widget hidden
// after the write stays hidden through the following frames.
TEST_F(gmoUiDriverTest, AStateWrittenDirectlyIsAppliedOnce)
{
    gmoGameModeController::WriteGameState(13);
    EXPECT_TRUE(m_Ui.IsVisible("INGAMESCREEN"));
    EXPECT_FALSE(m_Ui.IsVisible("MAINSCREEN"));
    EXPECT_FALSE(g_GameStateChanged);
    m_Ui.Find("INGAMESCREEN")->SetVisibleAndEnable(false);
    m_Ui.Frames(3);
    EXPECT_FALSE(m_Ui.IsVisible("INGAMESCREEN"));
    EXPECT_EQ(m_Ui.ShownScreens(), 1u);
}

// In a game the construction panel holds the hint with its 35 blocks bound to the bundled overlay: a road type's
// hint laid out beside a button shows its road blocks, and leaving hides them.
TEST_F(gmoUiDriverTest, TheInGameHintShowsARoadTypesBlocksFromTheBundledOverlay)
{
    m_Ui.SetGameState(13);
    m_Ui.Frames(2);
    gmoConstructionPanel* panel = gmoConstructionPanel::Get();
    ASSERT_NE(panel, nullptr);
    gmoHintConstructionPanel* hint = panel->GetHintPanel();
    ASSERT_NE(hint, nullptr);
    ASSERT_EQ(hint->GetBlocks().size(), 35u);
    gmoLeaf road;
    road.m_Name = "ROADS2_TYPE2";
    road.m_Button = m_Ui.Find("LOW_BUTTON_CITY");
    hint->ShowDetailedHint(&road, 0.0f, 0.0f, -1, false);
    EXPECT_TRUE(m_Ui.IsVisible("BOX_CONST_BLOC_ID_ROUTE_LVL1_HINTDETAIL"));
    EXPECT_TRUE(m_Ui.IsVisible("BOX_CONST_BLOC_COUT_ROUTE_LVL1_HINTDETAIL"));
    EXPECT_TRUE(m_Ui.IsVisible("BOX_CONST_BLOC_DESCRIPTIF_DOMAINE_LVL5"));
    EXPECT_FALSE(m_Ui.IsVisible("BOX_CONST_BLOC_ID_LVL1_HINTDETAIL"));
    EXPECT_EQ(m_Ui.Text("BOX_CONST_BLOC_ID_ROUTE_LVL1_TITLE_HINTDETAIL"), "Medium road");
    // The hint starts under the treasury box of the lower interface.
    EXPECT_FLOAT_EQ(m_Ui.Find("BOX_CONST_BLOC_ID_ROUTE_LVL1_HINTDETAIL")->GetY(), hint->GetTopLimit());
    hint->HideHint();
    EXPECT_FALSE(m_Ui.IsVisible("BOX_CONST_BLOC_ID_ROUTE_LVL1_HINTDETAIL"));
}
