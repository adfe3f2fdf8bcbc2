// Tests of the victory and end screen over the sample overlay: the medal and the victory's widgets by outcome, the
// tabs, the way back to the main screen, the graphs' labels and stacking, the building counts and the developer
// keys' end of the game.
#include "gmoVictoryEndModule.h"
#include "gmoGameModeController.h"
#include "qoGraphicCtrl.h"
#include "qoGraphicObject.h"
#include "uniUnitHooks.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"
#include "vhUiDriver.h"
#include "wdSoundHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class gmoVictoryEndModuleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Ui.Start(std::string(VH_DATA_DIR) + "/overlay"));
        m_Screen = gmoVictoryEndModule::Get();
        ASSERT_NE(m_Screen, nullptr);
        // The headless driver names no pictures: the medals are found in the sample's graphics file here.
        ASSERT_TRUE(m_Ui.GetWidgets()->GetGraphicCtrl().Load(
            qkString((std::string(VH_DATA_DIR) + "/overlay/overlay_graphics.ini").c_str())));
    }
    // The screen of that outcome shown, as the scripts' end of a game shows it.
    void End(bool won, int32_t medal)
    {
        m_Screen->SetOutcome(won, medal);
        m_Ui.SetGameState(7);
        m_Ui.Frames(1);
    }
    uint16_t Graphic(const char* name) const
    {
        qoWidget* widget = m_Ui.Find(name);
        return widget != nullptr ? widget->GetTextureState(0)->GetGraphic() : qoGraphicObject::s_None;
    }
    int32_t GraphicOf(const char* file) const { return m_Ui.GetWidgets()->GetGraphicCtrl().FindGraphic(file); }
    std::string Text(const qoWidget* widget) const
    {
        return widget != nullptr ? std::string(qkToNarrow(widget->GetText()).c_str()) : std::string();
    }

    vhUiDriver m_Ui;
    gmoVictoryEndModule* m_Screen = nullptr;
};

// A victory shows its medal either side of the title; a defeat hides both (and the population graph, which every
// show leaves hidden until its tab is chosen); a medal outside 0 to 2 has no picture.
TEST_F(gmoVictoryEndModuleTest, TheOutcomeChoosesTheMedalAndTheVictorysWidgets)
{
    struct Case
    {
        bool m_Won;
        int32_t m_Medal;
        bool m_Shown;
        const char* m_Picture;
    } cases[] = {
        {true, 0, true, "DEBRIEF_MEDAL-CUIVRE.PNG"},   {true, 2, true, "DEBRIEF_MEDAL-GOLD.PNG"},
        {false, 1, false, "DEBRIEF_MEDAL-SILVER.PNG"}, {true, 7, true, nullptr},
        {true, 1, true, "DEBRIEF_MEDAL-SILVER.PNG"},   {false, -1, false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Won << " medal " << c.m_Medal);
        End(c.m_Won, c.m_Medal);
        EXPECT_TRUE(m_Ui.IsVisible("WID_END"));
        for (const char* title : {"WID_END_MEDAILLE_TITLE_GAUCHE", "WID_END_MEDAILLE_TITLE_DROITE"})
        {
            EXPECT_EQ(m_Ui.Find(title)->IsVisible(), c.m_Shown) << title;
            if (c.m_Picture == nullptr)
            {
                EXPECT_EQ(Graphic(title), qoGraphicObject::s_None) << title;
                continue;
            }
            ASSERT_GE(GraphicOf(c.m_Picture), 0);
            EXPECT_EQ(Graphic(title), GraphicOf(c.m_Picture)) << title;
        }
        // The population graph is a victory's widget and a tab: it waits, hidden, for its tab button either way.
        for (const char* tab : {"WID_END_INFO_POPU_FOND", "WID_END_INFO_POGNON_FOND", "WID_END_INFO_BATIMENT_FOND",
                                "WID_END_INFO_POPU_GRAPH"})
            EXPECT_FALSE(m_Ui.Find(tab)->IsVisible()) << tab;
        m_Ui.SetGameState(4);
        m_Ui.Frames(1);
    }
    EXPECT_EQ(gmoVictoryEndModule::MedalPicture(3), nullptr);
    EXPECT_EQ(gmoVictoryEndModule::MedalPicture(-1), nullptr);
}

// Each tab button hides every tab, then shows its own: the money tab after the population's hides the population
// tab and its graph. Quit goes back to the main screen, the game's sounds stopped and their 3-D sources freed.
TEST_F(gmoVictoryEndModuleTest, TabsShowOneAtATimeAndQuitGoesToTheMainScreen)
{
    End(true, 0);
    struct Case
    {
        const char* m_Button;
        bool m_Population, m_Graph, m_Money, m_Buildings;
    } cases[] = {
        {"BUT_END_POPU_GRAPH", true, true, false, false},
        {"BUT_END_POGNON_GRAPH", false, false, true, false},
        {"BUT_END_BATIMENTS_GRAPH", false, false, false, true},
        {"BUT_END_POPU_GRAPH", true, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Button);
        ASSERT_TRUE(m_Ui.Click(c.m_Button));
        EXPECT_EQ(m_Ui.IsVisible("WID_END_INFO_POPU_FOND"), c.m_Population);
        EXPECT_EQ(m_Ui.IsVisible("WID_END_INFO_POPU_GRAPH"), c.m_Graph);
        EXPECT_EQ(m_Ui.IsVisible("WID_END_INFO_POGNON_FOND"), c.m_Money);
        EXPECT_EQ(m_Ui.IsVisible("WID_END_INFO_BATIMENT_FOND"), c.m_Buildings);
    }
    vhKeptHooks kept;
    static std::vector<std::string>* s_Calls = nullptr;
    std::vector<std::string> calls;
    s_Calls = &calls;
    wdSoundHooks& sound = wdGetSoundHooks();
    sound.m_StopAllSounds = [] { s_Calls->push_back("stop"); };
    sound.m_Release3DSounds = [] { s_Calls->push_back("release 3-D"); };
    ASSERT_TRUE(m_Ui.Click("BUT_END_QUIT"));
    m_Ui.Frames(1);
    EXPECT_EQ(gmoGameModeController::GetGameState(), 4);
    EXPECT_FALSE(m_Ui.IsVisible("WID_END"));
    EXPECT_TRUE(m_Ui.IsVisible("MAINSCREEN"));
    // Leaving the screen stops the game's sounds and then frees their 3-D sources.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2),
              (std::vector<std::string>{"stop", "release 3-D"}));
    s_Calls = nullptr;
}

// The money label is the whole part of the largest sample, "10" when that is 0; without a player the money graph
// draws nothing and says "10". Six empty or zero histories give the population label "10".
TEST_F(gmoVictoryEndModuleTest, TheGraphLabelsFollowTheLargestSample)
{
    struct Case
    {
        std::vector<float> m_Samples;
        int32_t m_Label;
    } cases[] = {
        {{120.5f, 300.9f, 0.0f}, 300}, {{}, 10}, {{0.0f, 0.0f}, 10}, {{-5.5f, -2.0f}, -2}, {{9.99f}, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gmoVictoryEndModule::MoneyLabel(c.m_Samples), c.m_Label) << c.m_Samples.size();
    End(true, 1);
    m_Screen->DrawMoney();
    EXPECT_EQ(Text(m_Screen->GetMoneyLabel()), "10");

    std::vector<float> zeros[6];
    for (std::vector<float>& history : zeros)
        history.assign(60, 0.0f);
    int32_t label = 0;
    EXPECT_EQ(gmoVictoryEndModule::StackPopulation(zeros, label).size(), 6u);
    EXPECT_EQ(label, 10);
    std::vector<float> none[6];
    gmoVictoryEndModule::StackPopulation(none, label);
    EXPECT_EQ(label, 10);
    m_Screen->DrawPopulation();
    EXPECT_EQ(Text(m_Screen->GetPopulationLabel()), "10");
}

// The cultures stack in the order LowLife, Fringe, AllAm, Bobo, Suit, Preppy: Preppy's series ends as the total,
// and a shorter history counts 0 where it has no sample.
TEST_F(gmoVictoryEndModuleTest, ThePopulationStacksInItsOrder)
{
    std::vector<float> histories[6] = {{1.0f, 1.0f}, {2.0f, 2.0f}, {4.0f, 4.0f}, {8.0f, 8.0f}, {16.0f}, {32.0f, 32.0f}};
    int32_t label = 0;
    const std::vector<gmoGraphSeries> series = gmoVictoryEndModule::StackPopulation(histories, label);
    ASSERT_EQ(series.size(), 6u);
    const float expected[6][2] = {{61.0f, 45.0f}, {63.0f, 47.0f}, {28.0f, 12.0f},
                                  {8.0f, 8.0f},   {24.0f, 8.0f},  {60.0f, 44.0f}};
    for (int32_t k = 0; k < 6; ++k)
    {
        ASSERT_EQ(series[k].m_Samples.size(), 2u) << k;
        EXPECT_FLOAT_EQ(series[k].m_Samples[0], expected[k][0]) << k;
        EXPECT_FLOAT_EQ(series[k].m_Samples[1], expected[k][1]) << k;
    }
    EXPECT_EQ(label, 63);
}

// The buildings by row and culture; a culture or row out of range is left out. The screen writes them all.
TEST_F(gmoVictoryEndModuleTest, BuildingsAreCountedByRowAndCulture)
{
    using B = gmoVictoryEndModule::Building;
    const std::vector<B> buildings = {{0, 0}, {0, 0}, {0, 5}, {1, 2}, {2, 3}, {2, 3}, {2, 3}, {1, -1}, {3, 0}, {0, 6}};
    int32_t counts[3][6] = {};
    counts[1][1] = 99;
    gmoVictoryEndModule::CountBuildings(buildings, counts);
    const int32_t expected[3][6] = {{2, 0, 0, 0, 0, 1}, {0, 0, 1, 0, 0, 0}, {0, 0, 0, 3, 0, 0}};
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t culture = 0; culture < 6; ++culture)
            EXPECT_EQ(counts[row][culture], expected[row][culture]) << row << " " << culture;
    End(true, 0);
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t culture = 0; culture < 6; ++culture)
        {
            ASSERT_NE(m_Screen->GetBuildingWidget(row, culture), nullptr) << row << " " << culture;
            EXPECT_EQ(Text(m_Screen->GetBuildingWidget(row, culture)), "0");
        }
}

// The developer keys' end of the game reaches the screen through the units' hook: 2 a gold victory, -1 a defeat.
TEST_F(gmoVictoryEndModuleTest, TheUnitsEndOfTheGameGivesTheOutcome)
{
    uniGetUnitHooks().m_EndGame(2, "");
    EXPECT_TRUE(m_Screen->IsWon());
    EXPECT_EQ(m_Screen->GetMedal(), 2);
    uniGetUnitHooks().m_EndGame(-1, "");
    EXPECT_FALSE(m_Screen->IsWon());
    EXPECT_EQ(m_Screen->GetMedal(), -1);
}

} // namespace
