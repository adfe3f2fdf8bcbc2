// Tests of the population panel: the culture shares and their rounding, the detail table of a town without
// citizens and of a hand-computed one, the overlay buttons (a second click restores the standard colours, an
// overlay resets the culture) and the culture named by a button.
#include "LowInterfaceDomain_NewPopulation.h"
#include "gmoPopulationDetail.h"
#include "gmoPopulationStatistics.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetManager.h"
#include "simBuildingColor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string PopulationText(const qkUniString& text)
{
    return qkToNarrow(text).c_str();
}

TEST(gmoPopulationStatisticsTest, TheSharesAreWholePercentsThatMakeAHundred)
{
    struct Case
    {
        int32_t citizens[6];
        uint32_t shares[6];
    } cases[] = {
        // Suits at 0.4 % shows 1 %, the rest goes to the largest culture.
        {{4, 0, 996, 0, 0, 0}, {1, 0, 99, 0, 0, 0}},
        // Fringe at 0.4 % stays 0 %.
        {{0, 0, 996, 0, 4, 0}, {0, 0, 100, 0, 0, 0}},
        // Thirds: the missing point goes to the first of the equal largest.
        {{1, 1, 1, 0, 0, 0}, {34, 33, 33, 0, 0, 0}},
        // Three raised small shares: the largest gives back what they add beyond 100.
        {{2, 2, 0, 994, 0, 2}, {1, 1, 0, 97, 0, 1}},
        {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        uint32_t shares[7];
        gmoPopulationStatistics::ComputeShares(c.citizens, shares);
        uint32_t total = 0;
        for (int32_t k = 0; k < 6; ++k)
        {
            EXPECT_EQ(shares[k], c.shares[k]) << k;
            total += shares[k];
        }
        const bool any =
            c.citizens[0] + c.citizens[1] + c.citizens[2] + c.citizens[3] + c.citizens[4] + c.citizens[5] > 0;
        EXPECT_EQ(total, any ? 100u : 0u);
        EXPECT_EQ(shares[6], any ? 100u : 0u);
    }
}

TEST(gmoPopulationStatisticsTest, ATownWithoutCitizensShowsZeroPercentAndDashes)
{
    gmoPopulationStatistics statistics;
    gmoPopulationInputs inputs;
    inputs.m_Homes.push_back({0, 0, true, 0, 4});
    statistics.Compute(inputs);
    for (int32_t column = 0; column < 7; ++column)
    {
        EXPECT_EQ(PopulationText(gmoPopulationDetail::CellText(statistics, 0, column)), "0 %");
        for (int32_t row = 1; row < 9; ++row)
            EXPECT_EQ(PopulationText(gmoPopulationDetail::CellText(statistics, row, column)), "-") << row;
    }
}

TEST(gmoPopulationStatisticsTest, TheHandComputedTownGivesItsPercentages)
{
    gmoPopulationInputs inputs;
    // Suits: two homes of 4 places with 3 and 1 occupants, one attractive to Suits, one coveted by Preppy, one
    // with its services satisfied. Preppy: one home of 2 places, full, attracting nobody.
    inputs.m_Homes = {{0, 0, true, 3, 4}, {0, 1, false, 1, 4}, {1, -1, true, 2, 2}};
    inputs.m_Citizens[0] = 4;
    inputs.m_Employed[0] = 3;
    inputs.m_Citizens[1] = 2;
    inputs.m_Employed[1] = 0;
    gmoPopulationWorkplace shop;
    shop.m_Offered[0] = 4;
    shop.m_Filled[0] = 3;
    shop.m_Offered[1] = 2;
    inputs.m_Workplaces.push_back(shop);
    gmoPopulationStatistics s;
    s.Compute(inputs);
    EXPECT_EQ(s.m_FreeHousing[0], 50u);
    EXPECT_EQ(s.m_FreeHousing[1], 0u);
    EXPECT_EQ(s.m_FreeHousing[6], 40u);
    EXPECT_EQ(s.m_Attractive[0], 50u);
    EXPECT_EQ(s.m_Coveted[0], 50u);
    EXPECT_EQ(s.m_Attractive[6], 33u);
    EXPECT_FLOAT_EQ(s.m_ServicesOk[0], 50.0f);
    EXPECT_FLOAT_EQ(s.m_ServicesOk[6], 200.0f / 3.0f);
    EXPECT_EQ(s.m_Employed[0], 75u);
    EXPECT_EQ(s.m_Employed[6], 50u);
    EXPECT_EQ(s.m_VacantJobs[0], 25u);
    EXPECT_EQ(s.m_VacantJobs[1], 100u);
    EXPECT_EQ(s.m_VacantJobs[6], 50u);
    EXPECT_EQ(s.m_Share[0], 67u);
    EXPECT_EQ(s.m_Share[1], 33u);
    EXPECT_EQ(PopulationText(gmoPopulationDetail::CellText(s, 0, 0)), "67 %");
    EXPECT_EQ(PopulationText(gmoPopulationDetail::CellText(s, 5, 0)), "25 %");
    EXPECT_EQ(PopulationText(gmoPopulationDetail::CellText(s, 8, 6)), "34 %");
    EXPECT_EQ(PopulationText(gmoPopulationDetail::CellText(s, 1, 2)), "-") << "no AllAm citizens";
}

TEST(gmoPopulationPanelTest, ASecondClickOnTheOverlayRestoresTheColoursAndAnOverlayResetsTheCulture)
{
    qoWidgetManager widgets;
    LowInterfaceDomain_NewPopulation panel;
    const auto add = [&](const char* name) {
        qoWidgetButton* button = qkNEW(0, qoWidgetButton);
        button->SetName(name);
        button->SetVisibleAndEnable(true);
        widgets.AddWidget(button, nullptr);
        return button;
    };
    qoWidget* root = qkNEW(0, qoWidget);
    root->SetName("WID_POPULATION");
    widgets.AddWidget(root, nullptr);
    qoWidgetButton* occupancy = add("BUT_HABITATIONS_POP_CHECK_HABITAT_OQP_TEXT");
    qoWidgetButton* jobs = add("BUT_TRAVAIL_POP_CHECK_EMPLOISDISPO_TEXT");
    qoWidgetButton* bobo = add("BUT_SERVICES_CULT_BOBO");
    qoWidgetButton* all = add("BUT_SERVICES_CULT_ALLCULTURES");
    ASSERT_TRUE(panel.Init());
    simBuildingColor::SetDisplayFlag(1, 0);

    panel.OnOverlayButton(occupancy);
    EXPECT_EQ(panel.GetOverlay(), 0);
    EXPECT_EQ(simBuildingColor::GetDisplayFlag(0), 0) << "the standard colours are off";
    panel.OnCultureButton(bobo);
    EXPECT_EQ(panel.GetCulture(), 5);
    EXPECT_EQ(all->GetButtonState(), 1);
    panel.OnOverlayButton(jobs);
    EXPECT_EQ(panel.GetOverlay(), 6);
    EXPECT_EQ(panel.GetCulture(), 6) << "an overlay resets the culture to all";
    EXPECT_EQ(occupancy->GetButtonState(), 1);
    EXPECT_EQ(all->GetButtonState(), 2);
    panel.OnOverlayButton(jobs);
    EXPECT_EQ(panel.GetOverlay(), 10);
    EXPECT_EQ(jobs->GetButtonState(), 1);
    EXPECT_EQ(simBuildingColor::GetDisplayFlag(0), 1) << "the standard colours are back";

    EXPECT_EQ(LowInterfaceDomain_NewPopulation::CultureOfButton("BUT_SERVICES_CULT_LOWLIFE"), 3);
    EXPECT_EQ(LowInterfaceDomain_NewPopulation::CultureOfButton("BUT_SERVICES_CULT_NOBODY"), 6);
}

} // namespace
