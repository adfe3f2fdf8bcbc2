// Tests of the district trades through the world edit: the price where the edit runs is the district's (nothing
// for the player's first district, and nothing back when that one is resold), a wrong price or a player who
// cannot pay moves no money, the money goes to the acting player only, and the free first district stays free
// through a save.
#include "entPosingHooks.h"
#include "entSimulationHooks.h"
#include "entWorldEdit.h"
#include "simTerritoryTestSupport.h"

#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the edits booked: each player's money, and the expenses and revenues by player and category.
struct Books
{
    std::map<int32_t, float> m_Money;
    std::map<std::pair<int32_t, int32_t>, float> m_Expenses;
    std::map<std::pair<int32_t, int32_t>, float> m_Revenues;
};
Books s_Books;

class simTerritoryTradeTest : public simTerritoryTest
{
protected:
    void SetUp() override
    {
        simTerritoryTest::SetUp();
        s_Books = Books();
        s_Books.m_Money = {{1, 1000.0f}, {2, 1000.0f}};
        entSimulationHooks& sim = entGetSimulationHooks();
        sim.m_PlayerExists = [](int32_t player) { return s_Books.m_Money.count(player) != 0; };
        sim.m_CanAfford = [](int32_t player, float price) { return s_Books.m_Money[player] >= price; };
        sim.m_AddPlayerMoney = [](int32_t player, float amount) { s_Books.m_Money[player] += amount; };
        sim.m_AddToBudget = [](int32_t player, int32_t category, float amount) {
            s_Books.m_Expenses[{player, category}] += amount;
        };
        entGetPosingHooks().m_AddToIncome = [](int32_t player, int32_t category, float amount) {
            s_Books.m_Revenues[{player, category}] += amount;
        };
        // Three districts side by side, each priced 300.
        Add(MAX / 3, 0, MAX / 3, MAX);
        Add(2 * MAX / 3, 0, 2 * MAX / 3, MAX);
        for (simTerritoryCell* cell : m_Module.GetCells())
            cell->m_Cost = 300.0f;
        m_Module.EnsurePlayerTerritory();
    }
    static bool Trade(const simTerritoryCell* cell, bool buy, float price, int32_t player = 2)
    {
        return entWorldEdit::TradeDistrict(player, cell->m_Identifier.c_str(), buy, price);
    }
};

} // namespace

TEST_F(simTerritoryTradeTest, TheFirstDistrictIsFreeAndResellsForNothingAndTheOthersTradeAtTheirPrice)
{
    ASSERT_EQ(m_Module.GetCells().size(), 3u);
    simTerritoryCell* first = CellAt(1000, 5000);
    simTerritoryCell* second = CellAt(5000, 5000);
    simTerritoryCell* third = CellAt(9000, 5000);
    const struct Step
    {
        const char* m_Name;
        simTerritoryCell* m_Cell;
        bool m_Buy;
        float m_Price;
        bool m_Done;
        float m_Money;
        float m_Expense;
        float m_Revenue;
    } steps[] = {
        {"the first district at its area's price", first, true, 300.0f, false, 1000.0f, 0.0f, 0.0f},
        {"the first district for nothing", first, true, 0.0f, true, 1000.0f, 0.0f, 0.0f},
        {"the second for nothing", second, true, 0.0f, false, 1000.0f, 0.0f, 0.0f},
        {"the second at its price", second, true, 300.0f, true, 700.0f, 300.0f, 0.0f},
        {"the first resold at its area's price", first, false, 300.0f, false, 700.0f, 300.0f, 0.0f},
        {"the first resold for nothing", first, false, 0.0f, true, 700.0f, 300.0f, 0.0f},
        {"the third, now next to the player's", third, true, 300.0f, true, 400.0f, 600.0f, 0.0f},
        {"the second resold pays its price back", second, false, 300.0f, true, 700.0f, 600.0f, 300.0f},
    };
    for (const Step& step : steps)
    {
        EXPECT_EQ(Trade(step.m_Cell, step.m_Buy, step.m_Price), step.m_Done) << step.m_Name;
        EXPECT_EQ(s_Books.m_Money[2], step.m_Money) << step.m_Name;
        EXPECT_EQ((s_Books.m_Expenses[{2, 0}]), step.m_Expense) << step.m_Name;
        EXPECT_EQ((s_Books.m_Revenues[{2, 0}]), step.m_Revenue) << step.m_Name;
    }
    EXPECT_FALSE(first->IsPlayerOwned());
    EXPECT_FALSE(second->IsPlayerOwned());
    EXPECT_TRUE(third->IsPlayerOwned());
    // The player's first district stays free: the third, bought while the player had the second, resells for
    // its price.
    EXPECT_EQ(m_Module.GetTradePrice(third), 300.0f);
    // Player 1 was never booked.
    EXPECT_EQ(s_Books.m_Money[1], 1000.0f);
    EXPECT_EQ((s_Books.m_Expenses.count({1, 0})), 0u);
    EXPECT_EQ((s_Books.m_Revenues.count({1, 0})), 0u);
}

// The districts a game's players may build on are the town's one player territory, whichever player trades:
// a district player 2 took first makes its neighbour buyable by player 1, at the neighbour's price (the first
// district is free once, for the town), paid by player 1 alone.
TEST_F(simTerritoryTradeTest, TheTownsDistrictsAreOneTerritoryWhicheverPlayerTrades)
{
    simTerritoryCell* first = CellAt(1000, 5000);
    simTerritoryCell* second = CellAt(5000, 5000);
    simTerritoryCell* third = CellAt(9000, 5000);
    ASSERT_TRUE(Trade(first, true, 0.0f, 2));
    EXPECT_FALSE(Trade(third, true, 300.0f, 1)) << "not next to the town's districts";
    EXPECT_FALSE(Trade(second, true, 0.0f, 1)) << "the town's first district was the free one";
    ASSERT_TRUE(Trade(second, true, 300.0f, 1));
    EXPECT_EQ(first->m_Owner, m_Module.GetPlayerTerritory());
    EXPECT_EQ(second->m_Owner, m_Module.GetPlayerTerritory());
    EXPECT_EQ(s_Books.m_Money[1], 700.0f);
    EXPECT_EQ((s_Books.m_Expenses[{1, 0}]), 300.0f);
    EXPECT_EQ(s_Books.m_Money[2], 1000.0f);
    EXPECT_EQ((s_Books.m_Expenses[{2, 0}]), 0.0f);
}

TEST_F(simTerritoryTradeTest, APlayerWhoCannotPayIsRefusedAndKeepsItsMoney)
{
    simTerritoryCell* first = CellAt(1000, 5000);
    simTerritoryCell* second = CellAt(5000, 5000);
    ASSERT_TRUE(Trade(first, true, 0.0f));
    s_Books.m_Money[2] = 299.0f;
    EXPECT_FALSE(Trade(second, true, 300.0f));
    EXPECT_FALSE(second->IsPlayerOwned());
    EXPECT_EQ(s_Books.m_Money[2], 299.0f);
    EXPECT_EQ((s_Books.m_Expenses[{2, 0}]), 0.0f);
    s_Books.m_Money[2] = 300.0f;
    EXPECT_TRUE(Trade(second, true, 300.0f));
    EXPECT_EQ(s_Books.m_Money[2], 0.0f);
}

TEST_F(simTerritoryTradeTest, PricesThatAreNotNumbersOrNegativeAreRefused)
{
    simTerritoryCell* first = CellAt(1000, 5000);
    for (const float price : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_FALSE(Trade(first, true, price)) << price;
    EXPECT_FALSE(Trade(first, true, 0.0f, 7)) << "a player that does not exist";
    EXPECT_FALSE(first->IsPlayerOwned());
    EXPECT_EQ(s_Books.m_Money[2], 1000.0f);
}

TEST_F(simTerritoryTradeTest, TheFreeFirstDistrictResellsForNothingAfterASave)
{
    simTerritoryCell* first = CellAt(1000, 5000);
    simTerritoryCell* second = CellAt(5000, 5000);
    ASSERT_TRUE(Trade(first, true, 0.0f));
    ASSERT_TRUE(Trade(second, true, 300.0f));
    const std::vector<uint8_t> bytes = Save(m_Module);
    simTerritoryModule loaded(nullptr);
    ASSERT_TRUE(Load(loaded, bytes));
    const simTerritoryCell* loadedFirst = loaded.FindCellByName(first->m_Identifier.c_str());
    const simTerritoryCell* loadedSecond = loaded.FindCellByName(second->m_Identifier.c_str());
    ASSERT_NE(loadedFirst, nullptr);
    ASSERT_NE(loadedSecond, nullptr);
    ASSERT_TRUE(loadedFirst->IsPlayerOwned());
    EXPECT_EQ(loaded.GetTradePrice(loadedFirst), 0.0f);
    EXPECT_EQ(loaded.GetTradePrice(loadedSecond), 300.0f);
    // The loaded module is the one the edits reach now: the free first district resold leaves no mark.
    ASSERT_EQ(simTerritoryModule::Get(), &loaded);
    ASSERT_TRUE(Trade(loadedSecond, false, 300.0f));
    ASSERT_TRUE(Trade(loadedFirst, false, 0.0f));
    EXPECT_EQ(loadedFirst->m_TakenFree, 0u);
    EXPECT_EQ(s_Books.m_Money[2], 1000.0f);
}
