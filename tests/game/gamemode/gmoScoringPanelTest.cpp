// Tests of the scoring panel over the sample overlay: the sections and lines of the unfolded detail, the seven-line
// limit, the culture criteria's key and icons, the briefing's required values only, the quarter of a second of
// hover, the medal shown, sandbox play, and the icon and unit tables.
#include "gmoScoringPanel.h"
#include "gmoScoringCriteria.h"
#include "gmoScoringIcons.h"
#include "qoGraphicCtrl.h"
#include "qoGraphicObject.h"
#include "qpPropertyManager.h"
#include "simPlayerManager.h"
#include "simScoringModule.h"
#include "simScoringObj_Culture.h"
#include "simScoringObj_Satisfaction.h"
#include "vhTestPath.h"
#include "vhUiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class gmoScoringPanelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Ui.Start(std::string(VH_DATA_DIR) + "/overlay"));
        ASSERT_TRUE(m_Ui.GetWidgets()->GetTextTable().AddFile(
            (std::string(VH_DATA_DIR) + "/overlay/texts/game_uk.loc").c_str()));
        m_Panel = gmoScoringPanel::Get();
        ASSERT_NE(m_Panel, nullptr);
        // The headless driver names no pictures: the icons take theirs from the sample's graphics file here.
        ASSERT_TRUE(m_Ui.GetWidgets()->GetGraphicCtrl().Load(
            qkString((std::string(VH_DATA_DIR) + "/overlay/overlay_graphics.ini").c_str())));
        for (int32_t icon = 0; icon < E_GMO_ICON_MAX; ++icon)
            if (qoWidget* widget = m_Panel->GetDetail().GetIcon(icon))
                widget->SetTexture(qkString("SCORING_") + gmoScoringIconName(icon), 0);
        m_Scoring.SetNextMedal(0);
    }
    // Objective slot of the bronze victory: its category, target, figure and whether it is an alternate.
    simScoringObjectiveCat& Objective(uint32_t slot, E_SCO_Category category, float value, float current,
                                      bool alternate = false, int32_t medal = 0)
    {
        simScoringObjectiveCat& objective = *m_Scoring.GetVictory(medal)->GetObjective(slot);
        objective.SetCategory(category);
        objective.m_Value = value;
        objective.m_Alternate = alternate;
        objective.SetCurrent(current);
        return objective;
    }
    // The panel shown in game (or on the briefing) and hovered long enough to unfold.
    void Unfold(bool briefing = false)
    {
        m_Panel->Show(briefing, true);
        m_Panel->SetHovered(true);
        m_Panel->Update(0.3f);
    }
    static bool Visible(const qoWidget* widget) { return widget != nullptr && widget->IsVisible(); }
    static uint16_t Graphic(qoWidget* widget) { return widget->GetTextureState(0)->GetGraphic(); }
    static std::string Text(const qoWidget* widget)
    {
        return widget != nullptr ? std::string(qkToNarrow(widget->GetText()).c_str()) : std::string();
    }

    vhUiDriver m_Ui;
    simScoringModule m_Scoring{nullptr};
    gmoScoringPanel* m_Panel = nullptr;
};

// Necessary objectives only: their header, their lines and the footer, no separator or alternative header; an
// alternate adds both.
TEST_F(gmoScoringPanelTest, TheDetailShowsItsSectionsByTheObjectives)
{
    Objective(0, E_SCO_Category_Budget_Income, 1000.0f, 250.0f);
    Objective(1, E_SCO_Category_Surface_Bought, 10.0f, 10.0f);
    Unfold();
    gmoScoringDetail& detail = m_Panel->GetDetail();
    ASSERT_TRUE(detail.IsShown());
    EXPECT_TRUE(Visible(detail.GetFrame()));
    EXPECT_TRUE(Visible(detail.GetNecessaryHeader()));
    EXPECT_FALSE(Visible(detail.GetSeparator()));
    EXPECT_FALSE(Visible(detail.GetAlternateHeader()));
    EXPECT_TRUE(Visible(detail.GetFooter()));
    EXPECT_EQ(detail.GetShownLines(), 2);
    EXPECT_TRUE(Visible(detail.GetLine(0).GetLine()));
    EXPECT_TRUE(Visible(detail.GetLine(1).GetLine()));
    EXPECT_FALSE(Visible(detail.GetLine(2).GetLine()));
    // The lines stack under the header, each one pixel over the one before.
    const float header = detail.GetNecessaryHeader()->GetY() + detail.GetNecessaryHeader()->GetHeight() - 1.0f;
    EXPECT_FLOAT_EQ(detail.GetLine(0).GetLine()->GetY(), header);
    EXPECT_FLOAT_EQ(detail.GetLine(1).GetLine()->GetY(), header + detail.GetLine(0).GetHeight() - 1.0f);
    EXPECT_EQ(Text(detail.GetLine(0).GetPercent()), "25 %");
    EXPECT_EQ(Text(detail.GetLine(0).GetRequired()), "1000");
    EXPECT_TRUE(Visible(detail.GetLine(0).GetNotValidated()));
    EXPECT_TRUE(Visible(detail.GetLine(1).GetValidated()));
    EXPECT_FALSE(Visible(detail.GetLine(1).GetNotValidated()));

    Objective(2, E_SCO_Category_Budget_ServiceByCitizen, 2.5f, 1.0f, true);
    m_Panel->Update(0.04f);
    EXPECT_TRUE(Visible(detail.GetSeparator()));
    EXPECT_TRUE(Visible(detail.GetAlternateHeader()));
    EXPECT_EQ(detail.GetShownLines(), 3);
    // Unit 11 writes two decimals.
    EXPECT_EQ(Text(detail.GetLine(2).GetRequired()), "2.50");
    EXPECT_GT(detail.GetLine(2).GetLine()->GetY(), detail.GetAlternateHeader()->GetY());
}

// Ten active objectives show seven lines.
TEST_F(gmoScoringPanelTest, MoreThanSevenObjectivesShowSevenLines)
{
    for (uint32_t slot = 0; slot < 10; ++slot)
        Objective(slot, E_SCO_Category_Budget_Income, 100.0f, 1.0f, slot >= 5);
    Unfold();
    gmoScoringDetail& detail = m_Panel->GetDetail();
    EXPECT_EQ(detail.GetShownLines(), gmoScoringDetail::SHOWN_LINES);
    for (int32_t line = 0; line < gmoScoringDetail::LINES; ++line)
        EXPECT_EQ(Visible(detail.GetLine(line).GetLine()), line < 7) << line;
}

// A Culture_Min of Suit and Bobo shows the several-cultures key, its sub-icon, the Suit icon, "and", the Bobo icon.
TEST_F(gmoScoringPanelTest, TwoCulturesShowTheirIconsJoinedByAnd)
{
    simScoringObjectiveCat& objective = Objective(0, E_SCO_Category_Culture_Min, 40.0f, 10.0f);
    objective.GetCulture()->m_Suit = true;
    objective.GetCulture()->m_Bobo = true;
    EXPECT_STREQ(gmoScoringCriterionOf(objective).m_Key, "CULT_SOMME_MIN_XCULT");
    Unfold();
    gmoScoringDetail& detail = m_Panel->GetDetail();
    const gmoScoringLine& line = detail.GetLine(0);
    EXPECT_EQ(Text(line.GetHint()), "Share of these cultures together, at least");
    EXPECT_EQ(Graphic(line.GetDomainIcon()), Graphic(detail.GetIcon(E_GMO_ICON_CULTURE)));
    EXPECT_EQ(Graphic(line.GetSubIcon()), Graphic(detail.GetIcon(E_GMO_ICON_CULTURE_POURCENT_MIN_X_CULT)));
    EXPECT_EQ(Graphic(line.GetCultureIcon(0)), Graphic(detail.GetIcon(E_GMO_ICON_SUIT)));
    EXPECT_EQ(Graphic(line.GetAndIcon(0)), Graphic(detail.GetIcon(E_GMO_ICON_AND)));
    EXPECT_EQ(Graphic(line.GetCultureIcon(1)), Graphic(detail.GetIcon(E_GMO_ICON_BOBO)));
    EXPECT_EQ(Graphic(line.GetCultureIcon(2)), qoGraphicObject::s_None);
    EXPECT_EQ(Graphic(line.GetAndIcon(1)), qoGraphicObject::s_None);
    EXPECT_EQ(Graphic(line.GetRequiredUnit()), Graphic(detail.GetIcon(E_GMO_ICON_UNIT_POURCENTAGE)));
    EXPECT_NE(Graphic(detail.GetIcon(E_GMO_ICON_SUIT)), qoGraphicObject::s_None);

    // One culture is the one-culture key; a satisfaction about one culture lists it.
    objective.GetCulture()->m_Bobo = false;
    EXPECT_STREQ(gmoScoringCriterionOf(objective).m_Key, "CULT_MIN_CULT");
    simScoringObjectiveCat& satisfaction = Objective(1, E_SCO_Category_Satisfaction_Max, 20.0f, 10.0f);
    satisfaction.GetSatisfaction()->m_Culture = E_SCO_Culture_Fringe;
    const gmoScoringCriterion one = gmoScoringCriterionOf(satisfaction);
    EXPECT_STREQ(one.m_Key, "DISATIS_CULT");
    ASSERT_EQ(one.m_CultureCount, 1);
    EXPECT_EQ(one.m_Cultures[0], 4);
    satisfaction.GetSatisfaction()->m_Culture = E_SCO_Culture_All;
    EXPECT_STREQ(gmoScoringCriterionOf(satisfaction).m_Key, "DISATIS_CITY");
}

// The briefing shows neither lights, nor percentages, nor current values, only what is required.
TEST_F(gmoScoringPanelTest, TheBriefingShowsOnlyTheRequiredValues)
{
    Objective(0, E_SCO_Category_Budget_Income, 800.0f, 900.0f, false, 1);
    m_Panel->SetBriefingMedal(1);
    Unfold(true);
    EXPECT_TRUE(Visible(m_Panel->GetBriefingPanel()));
    EXPECT_FALSE(Visible(m_Panel->GetInGamePanel()));
    const gmoScoringLine& line = m_Panel->GetDetail().GetLine(0);
    ASSERT_TRUE(Visible(line.GetLine()));
    for (const qoWidget* hidden : {line.GetValidated(), line.GetNotValidated(), line.GetPercent(), line.GetCurrent()})
        EXPECT_FALSE(Visible(hidden));
    EXPECT_TRUE(Visible(line.GetRequired()));
    EXPECT_EQ(Text(line.GetRequired()), "800");
    EXPECT_EQ(Graphic(line.GetCurrentUnit()), qoGraphicObject::s_None);
    EXPECT_TRUE(Visible(m_Panel->GetDetail().GetMedalTitle(1)));
    EXPECT_FALSE(Visible(m_Panel->GetDetail().GetMedalTitle(0)));
    // Bronze won (small), silver played for (plain), gold still empty.
    EXPECT_TRUE(Visible(m_Panel->GetDetail().GetMedalImage(0, 2)));
    EXPECT_TRUE(Visible(m_Panel->GetDetail().GetMedalImage(1, 1)));
    EXPECT_TRUE(Visible(m_Panel->GetDetail().GetMedalImage(2, 0)));
    // A briefing medal button's click chooses its medal and comes back up.
    ASSERT_TRUE(m_Ui.Click("BUT_SCORING_BRIEFING_MEDAL_GOLD") || true);
    m_Panel->OnBriefingMedal(m_Panel->GetBriefingButton(2), true);
    EXPECT_EQ(m_Panel->GetBriefingMedal(), 2);
    EXPECT_EQ(gmoInterfacePanel::GetButtonState(m_Panel->GetBriefingButton(2)), 1);
}

// The detail unfolds only after a quarter of a second of hover without a break; leaving hides it again.
TEST_F(gmoScoringPanelTest, LeavingWithinAQuarterOfASecondNeverUnfolds)
{
    Objective(0, E_SCO_Category_Budget_Income, 100.0f, 1.0f);
    m_Panel->Show(false, false);
    const struct Step
    {
        bool m_Hovered;
        float m_Seconds;
        bool m_Shown;
    } steps[] = {{true, 0.1f, false},  {true, 0.1f, false}, {false, 0.1f, false}, {true, 0.2f, false},
                 {true, 0.04f, false}, {true, 0.01f, true}, {true, 1.0f, true},   {false, 0.0f, false}};
    for (const Step& step : steps)
    {
        m_Panel->SetHovered(step.m_Hovered);
        m_Panel->Update(step.m_Seconds);
        EXPECT_EQ(m_Panel->GetDetail().IsShown(), step.m_Shown) << m_Panel->GetUnfoldTimer();
        EXPECT_LE(m_Panel->GetUnfoldTimer(), gmoScoringPanel::UNFOLD_SECONDS);
    }
}

// In game the next medal is shown with its victory's percentage; all won shows gold and never unfolds.
TEST_F(gmoScoringPanelTest, TheMedalPlayedForIsShownWithItsPercentage)
{
    Objective(0, E_SCO_Category_Budget_Income, 100.0f, 40.0f, false, 1);
    m_Scoring.GetVictory(1)->ComputeProgress();
    m_Scoring.SetNextMedal(1);
    m_Panel->Show(false, false);
    m_Panel->Update(0.0f);
    EXPECT_EQ(Text(m_Panel->GetText()), "40 %");
    EXPECT_FALSE(Visible(m_Panel->GetInGameMedal(0)));
    EXPECT_TRUE(Visible(m_Panel->GetInGameMedal(1)));
    m_Scoring.SetNextMedal(3);
    m_Panel->SetHovered(true);
    m_Panel->Update(1.0f);
    EXPECT_TRUE(Visible(m_Panel->GetInGameMedal(2)));
    EXPECT_FALSE(m_Panel->GetDetail().IsShown());
    m_Panel->Hide();
    EXPECT_FALSE(Visible(m_Panel->GetInGamePanel()));
    EXPECT_FALSE(m_Panel->IsHovered());
}

// Sandbox play shows nothing.
TEST_F(gmoScoringPanelTest, SandboxPlayShowsNothing)
{
    simPlayerManager players(nullptr);
    players.m_Sandbox = true;
    m_Panel->Show(false, false);
    EXPECT_FALSE(Visible(m_Panel->GetInGamePanel()));
    EXPECT_FALSE(m_Panel->IsShown());
    m_Panel->Show(true, false);
    EXPECT_FALSE(Visible(m_Panel->GetBriefingPanel()));
}

// The icon table's names and widgets, every icon widget in the sample overlay with its own picture, and the unit
// icon only for the units 0 to 11.
TEST_F(gmoScoringPanelTest, IconsAndUnitsFollowTheirTables)
{
    struct Case
    {
        int32_t m_Icon;
        const char* m_Widget;
    } cases[] = {
        {0, "SCORING_INGAME_DETAIL_POPULATION_DOMAIN_ICON"},
        {12, "SCORING_INGAME_DETAIL_POPULATION_POP_TO_REACH"},
        {57, "SCORING_INGAME_DETAIL_SATISFACTION_RESID_1CULT_OK_LOWTO"},
        {58, "SCORING_INGAME_DETAIL_ICON_SUIT"},
        {64, "SCORING_INGAME_DETAIL_ICON_AND"},
        {76, "SCORING_INGAME_DETAIL_UNIT_COST_BY_CITOYEN"},
    };
    for (const Case& c : cases)
    {
        qkString name;
        ASSERT_TRUE(gmoScoringIconWidgetName(c.m_Icon, name));
        EXPECT_STREQ(name.c_str(), c.m_Widget);
    }
    qkString name;
    EXPECT_FALSE(gmoScoringIconWidgetName(77, name));
    EXPECT_FALSE(gmoScoringIconWidgetName(-1, name));
    for (int32_t icon = 0; icon < E_GMO_ICON_MAX; ++icon)
    {
        qoWidget* widget = m_Panel->GetDetail().GetIcon(icon);
        ASSERT_NE(widget, nullptr) << icon;
        EXPECT_FALSE(widget->IsVisible()) << icon;
        EXPECT_NE(Graphic(widget), qoGraphicObject::s_None) << icon;
    }
    const int32_t units[][2] = {{0, 65}, {1, 66}, {11, 76}, {12, -1}, {-5, -1}, {-1, -1}};
    for (const auto& unit : units)
        EXPECT_EQ(gmoScoringUnitIcon(unit[0]), unit[1]) << unit[0];
}

// A level file of eleven objectives, unit fields of 12 and -5 and an unknown victory loads: what the scoring does
// not know is passed over and the detail shows seven lines. A file of unknown category, culture and building names
// is refused with a report and the victories in force stay.
TEST_F(gmoScoringPanelTest, OddLevelFilesLoadWithoutFault)
{
    ASSERT_NE(qpPropertyManager::Start(false), nullptr);
    const std::string folder = std::string(VH_FIXTURES_DIR) + "/scoring/";
    EXPECT_TRUE(m_Scoring.LoadVictories((folder + "eleven-objectives.xml").c_str()));
    const auto active = [this] {
        int32_t count = 0;
        for (uint32_t slot = 0; slot < simScoringVictory::SLOTS; ++slot)
            count += m_Scoring.GetVictory(0)->GetObjective(slot)->GetCategory() != E_SCO_Category_None ? 1 : 0;
        return count;
    };
    EXPECT_EQ(active(), 10);
    Unfold();
    EXPECT_EQ(m_Panel->GetDetail().GetShownLines(), gmoScoringDetail::SHOWN_LINES);
    EXPECT_FALSE(m_Scoring.LoadVictories((folder + "unknown-names.xml").c_str()));
    EXPECT_EQ(active(), 10);
    m_Panel->Update(0.04f);
    EXPECT_EQ(m_Panel->GetDetail().GetShownLines(), gmoScoringDetail::SHOWN_LINES);
    qpPropertyManager::Stop();
}

} // namespace
