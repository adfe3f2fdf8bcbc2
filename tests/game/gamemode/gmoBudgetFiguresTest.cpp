// Tests of the monthly balance over a hand-computed town: the buckets of each building, the culture rows and the
// town row, the income, needs and balance, and the profit and loss lists with their filter, order and length.
#include "gmoBudgetFigures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

gmoBudgetEntry BudgetEntry(int32_t culture, int32_t total, int32_t upkeep)
{
    gmoBudgetEntry entry;
    entry.m_Culture = culture;
    entry.m_Total = total;
    entry.m_Upkeep = upkeep;
    return entry;
}

gmoBudgetEntry BudgetHouse(int32_t culture, int32_t housing, int32_t upkeep)
{
    gmoBudgetEntry entry = BudgetEntry(culture, housing, upkeep);
    entry.m_IsHousing = true;
    entry.m_Housing = housing;
    return entry;
}

gmoBudgetEntry BudgetWork(int32_t culture, int32_t job, int32_t upkeep)
{
    gmoBudgetEntry entry = BudgetEntry(culture, job, upkeep);
    entry.m_HasWorkplace = true;
    entry.m_Job = job;
    return entry;
}

gmoBudgetEntry BudgetService(uint32_t kind, int32_t total, int32_t upkeep)
{
    gmoBudgetEntry entry = BudgetEntry(-1, total, upkeep);
    entry.m_Kinds = 1u << kind;
    entry.m_HasServiceImpact = true;
    return entry;
}

// Suits houses +100 and +40, a Preppy house -30, a LowLife workplace +250, a Bobos shop (luxury) +60, a school
// -200, a clinic -150, a park (land) -50, a police station -120, a hotel +80, a power plant (left to the
// utilities) and a Fringe house of no profit.
std::vector<gmoBudgetEntry> BudgetTown()
{
    std::vector<gmoBudgetEntry> town = {BudgetHouse(0, 120, 20), BudgetHouse(0, 40, 0),    BudgetHouse(1, 10, 40),
                                        BudgetWork(3, 300, 50),  BudgetService(3, 0, 200), BudgetService(5, 50, 200),
                                        BudgetService(0, 0, 50), BudgetService(1, 0, 120), BudgetEntry(-1, 100, 20),
                                        BudgetEntry(-1, 0, 500), BudgetHouse(4, 25, 25)};
    gmoBudgetEntry shop = BudgetEntry(5, 90, 30);
    shop.m_Kinds = 1u << 4;
    shop.m_HasServiceImpact = true;
    town.push_back(shop);
    town[8].m_IsHotel = true;
    town[9].m_IsUtilityPlant = true;
    return town;
}

TEST(gmoBudgetFiguresTest, TheHandComputedTownFillsItsBucketsAndTotals)
{
    gmoBudgetFigures figures;
    figures.Accumulate(BudgetTown(), false);
    figures.m_ElectricityBalance = 35.5f;
    figures.m_WasteBalance = -10.0f;
    figures.m_RoadUpkeep = 45;
    figures.m_LoanPayments = 12;
    figures.Total(1000.0f);

    EXPECT_EQ(figures.m_Cells[0][0], 140);
    EXPECT_EQ(figures.m_Cells[1][0], -30);
    EXPECT_EQ(figures.m_Cells[3][1], 250);
    EXPECT_EQ(figures.m_Cells[4][0], 0);
    EXPECT_EQ(figures.m_Cells[5][2], 60);
    EXPECT_EQ(figures.m_Cells[6][0], 110);
    EXPECT_EQ(figures.m_Cells[6][1], 250);
    EXPECT_EQ(figures.m_Cells[6][2], 60);
    EXPECT_EQ(figures.RowTotal(0), 140);
    EXPECT_EQ(figures.m_Leisure, 60);
    EXPECT_EQ(figures.m_Education, -200);
    EXPECT_EQ(figures.m_Health, -150);
    EXPECT_EQ(figures.m_Land, -50);
    EXPECT_EQ(figures.m_Safety, -120);
    EXPECT_EQ(figures.m_Tourism, 80);
    // Income: 110 + 250 + 60 + 80 + 35.5 - 10 = 525.5, truncated.
    EXPECT_EQ(figures.m_Income, 525);
    // Needs: -200 - 150 - 50 - 120 - 45 - 12.
    EXPECT_EQ(figures.m_Needs, -577);
    EXPECT_EQ(figures.m_Balance, -52);
    EXPECT_EQ(figures.m_EndOfMonth, 948);
}

TEST(gmoBudgetFiguresTest, ZeroProfitIsInNeitherListAndTheFilterDropsServices)
{
    gmoBudgetFigures all;
    all.Accumulate(BudgetTown(), false);
    all.SortLists();
    // Profitable: workplace 250, Suits 100, hotel 80, shop 60, Suits 40.
    ASSERT_EQ(all.m_Profitable.size(), 5u);
    EXPECT_FLOAT_EQ(all.m_Profitable[0].m_Amount, 250.0f);
    EXPECT_FLOAT_EQ(all.m_Profitable[4].m_Amount, 40.0f);
    // Loss-making: school -200, clinic -150, police -120, park -50, Preppy -30; the plant is left out.
    ASSERT_EQ(all.m_LossMaking.size(), 5u);
    EXPECT_FLOAT_EQ(all.m_LossMaking[0].m_Amount, -200.0f);
    EXPECT_FLOAT_EQ(all.m_LossMaking[4].m_Amount, -30.0f);

    gmoBudgetFigures filtered;
    filtered.Accumulate(BudgetTown(), true);
    ASSERT_EQ(filtered.m_LossMaking.size(), 1u);
    EXPECT_FLOAT_EQ(filtered.m_LossMaking[0].m_Amount, -30.0f);
    // The filter changes the lists, not the sums.
    EXPECT_EQ(filtered.m_Education, all.m_Education);
}

TEST(gmoBudgetFiguresTest, ListsPastTwentyBuildingsKeepTheLargestAndTiesKeepEntityOrder)
{
    std::vector<gmoBudgetEntry> town;
    for (int32_t i = 0; i < 30; ++i)
    {
        town.push_back(BudgetWork(2, 0, 10 + i));
        town.back().m_Position.x = float(i);
        town.push_back(BudgetWork(2, 100, 0));
        town.back().m_Position.x = float(100 + i);
    }
    gmoBudgetFigures figures;
    figures.Accumulate(town, false);
    figures.SortLists();
    ASSERT_EQ(figures.m_LossMaking.size(), 20u);
    for (size_t i = 0; i < 20; ++i)
        EXPECT_FLOAT_EQ(figures.m_LossMaking[i].m_Amount, -float(39 - i)) << i;
    ASSERT_EQ(figures.m_Profitable.size(), 20u);
    for (size_t i = 0; i < 20; ++i)
        EXPECT_FLOAT_EQ(figures.m_Profitable[i].m_Position.x, float(100 + i)) << i;
}

} // namespace
