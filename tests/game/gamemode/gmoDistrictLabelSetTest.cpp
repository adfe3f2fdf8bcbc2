// Tests of the district overlay over the sample overlay and a map of three districts side by side: at the start
// the begin boxes alone (a district above the player's level locked), the first district free, the second booked
// to expense category 0, the first resold for nothing, the too-far and clear-first refusals, no label while the
// save screen covers the view, and a waiting building's placement continued on its first district.
#include "gmoDistrictLabelSet.h"
#include "entPosing.h"
#include "entPosingHooks.h"
#include "entSimulationHooks.h"
#include "gmoConstructionPanel.h"
#include "gmoPannelManager.h"
#include "proPrototype.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simTerritory.h"
#include "simTerritoryCell.h"
#include "simTerritoryHooks.h"
#include "simTerritoryModule.h"
#include "vhTestPath.h"
#include "vhUiDriver.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

// Both maps are keyed by player and budget category and sit at namespace scope so that the
// captureless hook lambdas can reach them. Reading a key that was never booked yields 0.
std::map<std::pair<int32_t, int32_t>, float> s_Expenses;
std::map<std::pair<int32_t, int32_t>, float> s_Revenues;

// Builds the same scene for each test: the bundled interface, a player manager, three districts at
// 300 each, and hooks that send payments to that player manager and bookings to the two maps. The
// overlay is open and has had one frame when a test body starts.
class gmoDistrictLabelSetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Ui.Start(std::string(VH_DATA_DIR) + "/overlay"));
        m_Ui.SetGameState(13);
        m_Ui.Frames(1);
        s_Expenses.clear();
        s_Revenues.clear();
        // 101 points at a spacing of 100 give 100 intervals, so the map is 10000 units on a side,
        // the length of the segments added below.
        simGetTerritoryHooks().m_GetMapExtent = [](uint32_t& x, uint32_t& y, float& size) {
            x = y = 101;
            size = 100.0f;
            return true;
        };
        // A copy of the hooks as they were before this fixture replaces some of them; TearDown
        // puts it back.
        m_SavedSimulation = entGetSimulationHooks();
        m_Players = std::make_unique<simPlayerManager>(nullptr);
        m_Players->CreatePlayers(simPlayerManager::PLAYERS);
        m_Players->SetCurrentPlayer(1);
        m_Territory = std::make_unique<simTerritoryModule>(nullptr);
        m_Territory->Reset();
        // The two lines cut the map at x = 3000 and x = 6000. The points 1000, 5000 and 9000 used
        // throughout the tests therefore fall in the left, middle and right district.
        m_Territory->AddSegment(P3f(3000, 0, 0), P3f(3000, 10000, 0));
        m_Territory->AddSegment(P3f(6000, 0, 0), P3f(6000, 10000, 0));
        m_Territory->EnsurePlayerTerritory();
        ASSERT_EQ(m_Territory->GetCells().size(), 3u);
        for (simTerritoryCell* cell : m_Territory->GetCells())
            cell->m_Cost = 300.0f;
        Cell(9000)->m_RequiredLevel = 2;
        // Adding the difference to the present balance sets it to exactly 1000, whatever the
        // player was created with.
        m_Players->GetCurrentPlayerRecord()->AddMoney(1000.0f - Money());
        entSimulationHooks& sim = entGetSimulationHooks();
        // The sign is tested before the cast, since a negative player number would become a huge
        // unsigned index.
        sim.m_PlayerExists = [](int32_t player) {
            return player >= 0 && simPlayerManager::Get()->GetPlayer(uint32_t(player)) != nullptr;
        };
        sim.m_CanAfford = [](int32_t, float price) { return simPlayerManager::Get()->CanAfford(price); };
        sim.m_AddPlayerMoney = [](int32_t player, float amount) {
            simPlayerManager::Get()->GetPlayer(uint32_t(player))->AddMoney(amount);
        };
        sim.m_AddToBudget = [](int32_t player, int32_t category, float amount) {
            s_Expenses[{player, category}] += amount;
        };
        entGetPosingHooks().m_AddToIncome = [](int32_t player, int32_t category, float amount) {
            s_Revenues[{player, category}] += amount;
        };
        // The map of 10000 by 10000 falls on the middle of the screen, 400 pixels wide and 100 high, above the
        // media report panel.
        gmoDistrictLabelSet::SetProjection([](const P3f& world, float& x, float& y) {
            // For example, the world point (5000, 5000) lands at (600, 410).
            x = 400.0f + world.x * 0.04f;
            y = 360.0f + world.y * 0.01f;
            return true;
        });
        m_Labels = gmoDistrictLabelSet::Get();
        ASSERT_NE(m_Labels, nullptr);
        // The second argument opens the overlay when true and closes it when false. The frame that
        // follows lets the labels take their state before a test looks at them.
        gmoPannelManager::Get()->SwitchDistrictOverlay(true, true, false);
        m_Ui.Frames(1);
    }
    void TearDown() override
    {
        gmoDistrictLabelSet::SetProjection(nullptr);
        // The player entries read this test's player manager: a later test must not reach it.
        entGetSimulationHooks() = m_SavedSimulation;
        // The interface stops while the districts and players its overlay works on still exist.
        // The territory then goes before the player manager, the opposite of their creation.
        m_Ui.Stop();
        m_Territory.reset();
        m_Players.reset();
    }
    // Returns the first district containing the point at x halfway up the map, or null if there is
    // none. The tests dereference the result directly, so x has to lie well inside a district.
    simTerritoryCell* Cell(float x) const
    {
        for (simTerritoryCell* cell : m_Territory->GetCells())
            if (cell->ContainsPoint(x, 5000))
                return cell;
        return nullptr;
    }
    // The index of the district under x among the districts, -1 for none.
    int32_t Index(float x) const
    {
        const auto& cells = m_Territory->GetCells();
        // The position in the list is looked up by pointer, so the tests need not assume that
        // districts are stored from left to right.
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i] == Cell(x))
                return int32_t(i);
        return -1;
    }
    // A label widget of the district under x: the template's name, with the index appended past district 0.
    std::string Named(const char* name, float x) const
    {
        // The index is appended to the whole template name: for district 2, "BOX_FRONTIER_0"
        // becomes "BOX_FRONTIER_02". District 0 uses the bare name, and so does an x outside every
        // district.
        const int32_t i = Index(x);
        return i <= 0 ? std::string(name) : std::string(name) + std::to_string(i);
    }
    bool Visible(const char* name, float x) const { return m_Ui.IsVisible(Named(name, x).c_str()); }
    float Money() const { return m_Players->GetCurrentPlayerRecord()->GetMoney(); }
    int32_t Player() const { return int32_t(m_Players->GetCurrentPlayer()); }

    vhUiDriver m_Ui;
    std::unique_ptr<simPlayerManager> m_Players;
    entSimulationHooks m_SavedSimulation;
    std::unique_ptr<simTerritoryModule> m_Territory;
    // Fetched from gmoDistrictLabelSet::Get and not deleted by the fixture.
    gmoDistrictLabelSet* m_Labels = nullptr;
};

} // namespace

TEST_F(gmoDistrictLabelSetTest, AtTheStartOnlyTheBeginBoxesShowAndALevelTwoDistrictIsLocked)
{
    ASSERT_TRUE(m_Labels->IsOpen());
    ASSERT_EQ(m_Labels->GetPurchaseLabels().size(), 3u);
    for (const float x : {1000.0f, 5000.0f, 9000.0f})
    {
        SCOPED_TRACE(x);
        EXPECT_FALSE(Visible("BOX_FRONTIER_BUY", x));
        EXPECT_FALSE(Visible("BOX_FRONTIER_RESELL", x));
        EXPECT_FALSE(Visible("BOX_FRONTIER_1", x));
    }
    EXPECT_TRUE(Visible("BOX_FRONTIER_0", 1000));
    EXPECT_TRUE(Visible("BOX_FRONTIER_0", 5000));
    EXPECT_FALSE(Visible("BOX_FRONTIER_0", 9000)) << "level 2 before the first medal";
    EXPECT_TRUE(Visible("BOX_FRONTIER_2", 9000));
    EXPECT_FALSE(m_Ui.IsVisible("BUT_NP_TOGGLEMAININTERFACE"));
    // The locked district cannot be taken, whatever asks.
    m_Labels->BuyOrResell(Index(9000));
    EXPECT_EQ(Cell(9000)->m_Owner, nullptr);
    // The box is centred on the district's centre.
    const qoWidget* box = qoWidgetManager::Get()->FindWidget(Named("BOX_FRONTIER_0", 1000).c_str());
    ASSERT_NE(box, nullptr);
    const P3f centre = Cell(1000)->GetCentre();
    // The widget's position is its top left corner, so half its size is added before comparing
    // with the projected centre. The expected value repeats the projection installed in SetUp, and
    // the two must change together.
    EXPECT_FLOAT_EQ(box->GetX() + box->GetWidth() * 0.5f, 400.0f + centre.x * 0.04f);
    EXPECT_FLOAT_EQ(box->GetY() + box->GetHeight() * 0.5f, 360.0f + centre.y * 0.01f);
}

// The steps build on one another: the balance goes from 1000 to 1000 for the free district, to 700
// after the second, stays at 700 after the first resale and returns to 1000 after the second.
TEST_F(gmoDistrictLabelSetTest, TheFirstDistrictIsFreeTheSecondIsBookedAndTheFirstResellsForNothing)
{
    ASSERT_TRUE(m_Ui.Click(Named("BOX_FRONTIER_0", 1000).c_str()));
    EXPECT_TRUE(Cell(1000)->IsPlayerOwned());
    EXPECT_EQ(Money(), 1000.0f) << "the first district is free";
    // Labels follow a change of ownership at the next frame, so one runs before their visibility
    // is read.
    m_Ui.Frames(1);
    // Owned: its resale label at 0; next to it the purchase label at its price; the far one too far.
    EXPECT_TRUE(Visible("BOX_FRONTIER_RESELL", 1000));
    EXPECT_EQ(m_Ui.Text(Named("BOX_FRONTIER_RESELL_NUMBER", 1000).c_str()), "0");
    EXPECT_TRUE(Visible("BUT_FRONTIER_BUY", 5000));
    EXPECT_EQ(m_Ui.Text(Named("BOX_FRONTIER_BUY_NUMBER", 5000).c_str()), "300");
    EXPECT_FALSE(Visible("BUT_FRONTIER_BUY", 9000));
    EXPECT_TRUE(Visible("BOX_FRONTIER_BUY_NOT_POSSIBLE_IFNOT_SIDEBYSIDE", 9000));
    EXPECT_FALSE(Visible("BOX_FRONTIER_0", 5000)) << "the begin boxes go with the first district";

    ASSERT_TRUE(m_Ui.Click(Named("BUT_FRONTIER_BUY", 5000).c_str()));
    EXPECT_TRUE(Cell(5000)->IsPlayerOwned());
    EXPECT_EQ(Money(), 700.0f);
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ((s_Expenses[{Player(), 0}]), 300.0f);
    m_Ui.Frames(1);
    EXPECT_TRUE(Visible("BUT_FRONTIER_BUY", 9000)) << "now next to the player's";

    ASSERT_TRUE(m_Ui.Click(Named("BUT_FRONTIER_RESELL", 1000).c_str()));
    EXPECT_FALSE(Cell(1000)->IsPlayerOwned());
    EXPECT_EQ(Money(), 700.0f) << "the free district brings nothing back";
    EXPECT_EQ((s_Revenues[{Player(), 0}]), 0.0f);
    m_Ui.Frames(1);
    ASSERT_TRUE(m_Ui.Click(Named("BUT_FRONTIER_RESELL", 5000).c_str()));
    EXPECT_EQ(Money(), 1000.0f);
    EXPECT_EQ((s_Revenues[{Player(), 0}]), 300.0f);
}

TEST_F(gmoDistrictLabelSetTest, NotEnoughMoneyAndBuildingsToClearRefuseWithTheirTexts)
{
    // Index 0 may be any of the three districts, so its position is read back below instead of
    // being assumed. The call goes straight to the label set, without a click, and this first
    // district costs nothing.
    m_Labels->BuyOrResell(0);
    ASSERT_TRUE(m_Territory->GetCells()[0]->IsPlayerOwned());
    // Leaves 100, less than the 300 a district costs, so the next purchase has to be refused for
    // money.
    m_Players->GetCurrentPlayerRecord()->AddMoney(100.0f - Money());
    m_Territory->GetCells()[0]->m_Occupied = 1;
    m_Ui.Frames(1);
    const float owned = m_Territory->GetCells()[0]->GetCentre().x;
    EXPECT_TRUE(Visible("BOX_FRONTIER_RESELL_NOT_POSSIBLE", owned));
    EXPECT_FALSE(Visible("BUT_FRONTIER_RESELL", owned));
    // Picks a district bordering the owned one, so that the refusal comes from the price and not
    // from the distance: the middle one if the owned district is on either side, otherwise the
    // left one.
    const float next = owned < 3000 || owned > 6000 ? 5000.0f : 1000.0f;
    EXPECT_TRUE(Visible("BOX_FRONTIER_BUY_NOT_POSSIBLE", next));
    EXPECT_FALSE(Visible("BUT_FRONTIER_BUY", next));
    // Asked anyway, the purchase moves nothing.
    m_Labels->BuyOrResell(Index(next));
    EXPECT_FALSE(Cell(next)->IsPlayerOwned());
    EXPECT_EQ(Money(), 100.0f);
}

TEST_F(gmoDistrictLabelSetTest, NoLabelShowsWhileTheSaveScreenCoversTheView)
{
    qoWidget* save = qoWidgetManager::Get()->FindWidget("SAUVEGARDE_ECRAN");
    ASSERT_NE(save, nullptr);
    // The screen and its parent are both switched on here. Further down, hiding the parent alone
    // is enough to bring the labels back.
    save->GetParent()->SetVisibleAndEnable(true);
    save->SetVisibleAndEnable(true);
    m_Ui.Frames(1);
    for (const float x : {1000.0f, 5000.0f, 9000.0f})
        for (const char* name : {"BOX_FRONTIER_0", "BOX_FRONTIER_2", "BOX_FRONTIER_BUY", "BOX_FRONTIER_RESELL"})
            EXPECT_FALSE(Visible(name, x)) << name << " " << x;
    save->GetParent()->SetVisibleAndEnable(false);
    m_Ui.Frames(1);
    EXPECT_TRUE(Visible("BOX_FRONTIER_0", 1000));
    // Closing hides every label.
    EXPECT_TRUE(simGetTerritoryHooks().m_IsDistrictViewShown()) << "the districts' fills are drawn while open";
    gmoPannelManager::Get()->SwitchDistrictOverlay(true, false, false);
    EXPECT_FALSE(m_Labels->IsOpen());
    // No frame runs after the closing call, so the labels must be hidden by the call itself.
    EXPECT_FALSE(Visible("BOX_FRONTIER_0", 1000));
    EXPECT_FALSE(simGetTerritoryHooks().m_IsDistrictViewShown());
}

TEST_F(gmoDistrictLabelSetTest, TheFirstDistrictOfAWaitingBuildingContinuesItsPlacementThere)
{
    // Starts from a closed overlay, because SetUp has opened it and the waiting building is to be
    // chosen first.
    entPosing posing;
    proPrototype waiting;
    gmoPannelManager::Get()->SwitchDistrictOverlay(true, false, false);
    ASSERT_NE(gmoConstructionPanel::Get(), nullptr);
    // A building chosen while the player owns no district waits for one: the overlay asks where to begin.
    gmoConstructionPanel::Get()->SetForcedPrototype(&waiting);
    // Opens the overlay only if choosing the building has not already done so.
    if (!m_Labels->IsOpen())
        gmoPannelManager::Get()->SwitchDistrictOverlay(true, true, false);
    m_Ui.Frames(1);
    EXPECT_TRUE(m_Ui.IsVisible("WID_CHOOSE_WHERE_TO_BEGIN"));
    ASSERT_TRUE(m_Ui.Click(Named("BOX_FRONTIER_0", 5000).c_str()));
    // One click does the whole chain: the district is taken, the overlay and its question close,
    // the camera is aimed at the district's centre, and the posing receives the waiting prototype.
    EXPECT_TRUE(Cell(5000)->IsPlayerOwned());
    EXPECT_FALSE(m_Labels->IsOpen());
    EXPECT_FALSE(m_Ui.IsVisible("WID_CHOOSE_WHERE_TO_BEGIN"));
    EXPECT_EQ(m_Labels->GetSavedCameraType(), gmoDistrictLabelSet::CAMERA_GAME);
    EXPECT_FLOAT_EQ(m_Labels->GetCameraTarget().x, Cell(5000)->GetCentre().x);
    EXPECT_FLOAT_EQ(m_Labels->GetCameraTarget().y, Cell(5000)->GetCentre().y);
    EXPECT_EQ(posing.GetMode(), 0);
    EXPECT_EQ(posing.GetPrototype(), &waiting);
    // The prototype is a local variable, so the panel must not keep its address once the test
    // returns.
    gmoConstructionPanel::Get()->SetForcedPrototype(nullptr);
}
