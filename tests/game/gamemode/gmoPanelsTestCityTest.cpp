// Tests of the information panels in a test city's headless world: with every panel closed, the frames of play
// compute the budget's and the population's figures and hand them to scoring, the income and the satisfaction
// objectives following them.
#include "vhTestCity.h"

#include "LowInterfaceDomain_NewBudget.h"
#include "LowInterfaceDomain_NewBudgetDetail.h"
#include "LowInterfaceDomain_NewPopulation.h"
#include "gmoBudgetFigures.h"
#include "gmoNewCityPanel.h"
#include "gmoPannelManager.h"
#include "gmoPopulationDetail.h"
#include "gmoPopulationStatistics.h"
#include "simCity.h"
#include "simScoringModule.h"
#include "simScoringObj_Satisfaction.h"
#include "simScoringObjectiveCat.h"
#include "simScoringVictory.h"

#include <gtest/gtest.h>

namespace {

TEST(gmoPanelsTestCity, ScoringGetsTheBudgetAndThePopulationFiguresWhileEveryPanelIsClosed)
{
    vhTestCity city;
    ASSERT_TRUE(city.Build(12));
    ASSERT_NE(gmoPannelManager::Get(), nullptr);
    LowInterfaceDomain_NewBudget* budget = LowInterfaceDomain_NewBudget::Get();
    LowInterfaceDomain_NewPopulation* population = LowInterfaceDomain_NewPopulation::Get();
    simScoringModule* scoring = simScoringModule::Get();
    ASSERT_NE(budget, nullptr);
    ASSERT_NE(population, nullptr);
    ASSERT_NE(scoring, nullptr);
    EXPECT_FALSE(budget->IsVisible());
    EXPECT_FALSE(population->IsVisible());
    EXPECT_FALSE(gmoNewCityPanel::Get() != nullptr && gmoNewCityPanel::Get()->IsVisible());
    // The first medal's objectives: the month's income and the town's satisfaction, both at a figure no refresh
    // would give.
    simScoringVictory* victory = scoring->GetVictory(0);
    ASSERT_NE(victory, nullptr);
    simScoringObjectiveCat& income = *victory->GetObjective(0);
    income.SetCategory(E_SCO_Category_Budget_Income);
    income.m_Value = 1.0f;
    income.m_Current = -98765.0f;
    simScoringObjectiveCat& satisfaction = *victory->GetObjective(1);
    satisfaction.SetCategory(E_SCO_Category_Satisfaction_Min);
    ASSERT_NE(satisfaction.GetSatisfaction(), nullptr);
    satisfaction.GetSatisfaction()->m_Culture = E_SCO_Culture(6);
    satisfaction.m_Value = 1.0f;
    satisfaction.m_Current = -98765.0f;
    city.Frames(30);
    ASSERT_NE(simCity::Get(), nullptr);
    EXPECT_FALSE(budget->IsVisible());
    EXPECT_FALSE(population->IsVisible());
    // What scoring holds is what the closed panels computed, and what the figures of the city give now.
    const gmoBudgetFigures& figures = budget->GetDetail().GetFigures();
    EXPECT_FLOAT_EQ(income.m_Current, float(figures.m_Income));
    const gmoPopulationStatistics& statistics = population->GetDetail().GetStatistics();
    EXPECT_FLOAT_EQ(satisfaction.m_Current, statistics.m_ServicesOk[6]);
    EXPECT_NE(satisfaction.m_Current, -98765.0f);
    city.Stop();
}

} // namespace
