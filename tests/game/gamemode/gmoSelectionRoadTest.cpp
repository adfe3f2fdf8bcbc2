// Tests of the road and carpet selection panels over the sample overlay and a segment of 5000 units: the type
// text and the conversion buttons of each road type, the conversion price to the nearest whole amount, the
// conversion paid and booked through the road edit, a player who cannot pay it, the traffic words, and a
// carpet's surface.
#include "gmoSelectionRoad.h"
#include "entSimulationHooks.h"
#include "entWorldEdit.h"
#include "gmoSelectionManager.h"
#include "scaCarpetDesc.h"
#include "scaCarpetManager.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "srdRoadParameters.h"
#include "srdRoadSubPiece.h"
#include "uniSelectionModule.h"
#include "uniUnitHooks.h"
#include "vhTestPath.h"
#include "vhUiDriver.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// Drives the road and carpet panels by widget name in a running interface, backed by real players,
// roads and a small price table. SetUp points the simulation's money hooks at the player manager
// and gathers bookings of category 0 in s_Expenses, which sits outside the fixture because the
// hook lambdas capture nothing. Tests call Open to give the one segment its type, select it and
// show the panel, then read back widget texts, button states and the balance. The segment is
// tracked by serial number, since a conversion rebuilds it.
std::map<int32_t, float> s_Expenses;

class gmoSelectionRoadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Ui.Start(std::string(VH_DATA_DIR) + "/overlay"));
        m_Ui.SetGameState(13);
        m_Ui.Frames(1);
        // The map outlives each fixture, so bookings of an earlier test would add to this one's.
        s_Expenses.clear();
        m_Players = std::make_unique<simPlayerManager>(nullptr);
        m_Players->CreatePlayers(simPlayerManager::PLAYERS);
        m_Players->SetCurrentPlayer(1);
        // Adds the difference to reach 5000, whatever balance a new player starts with.
        m_Players->GetCurrentPlayerRecord()->AddMoney(5000.0f - Money());
        entSimulationHooks& sim = entGetSimulationHooks();
        sim.m_PlayerExists = [](int32_t player) {
            // The sign is tested before the cast, which would turn -1 into 4294967295.
            return player >= 0 && simPlayerManager::Get()->GetPlayer(uint32_t(player)) != nullptr;
        };
        // The player argument is ignored: the current player answers, here player 1, whose balance
        // the tests read.
        sim.m_CanAfford = [](int32_t, float price) { return simPlayerManager::Get()->CanAfford(price); };
        sim.m_AddPlayerMoney = [](int32_t player, float amount) {
            simPlayerManager::Get()->GetPlayer(uint32_t(player))->AddMoney(amount);
        };
        sim.m_AddToBudget = [](int32_t player, int32_t category, float amount) {
            // Other categories are dropped, so the 1235 expected later also proves the category
            // booked.
            if (category == 0)
                s_Expenses[player] += amount;
        };
        // Posing costs by type for 10000 units of road: the medium road's makes 1234.5 for 5000.
        m_Parameters.m_RoadScale = 10000.0f;
        // Half of each amount applies to 5000 units: type 1 costs 1234.5 and type 2 costs 2000.
        // The first lies halfway above an even number, so cutting it off or rounding halves to
        // even would give 1234 instead of the expected 1235.
        const float posing[] = {1000.0f, 2469.0f, 4000.0f, 1200.0f};
        for (int32_t type = 0; type < 4; ++type)
            m_Parameters.m_PosingCost[type] = posing[type];
        srdRoadParameters::Publish(&m_Parameters);
        m_Selection = std::make_unique<uniSelectionModule>(nullptr);
        entWorldEdit::LayRoadChain(1, {{P3f(0, 0, 0), P3f(5000, 0, 0)}}, 0, false, false, false, 0.0f);
        ASSERT_EQ(m_Roads.GetSegments().size(), 1u);
        m_Serial = m_Roads.GetSegments()[0]->m_nSerial;
    }
    // The players go last, so the money hooks can still find them while the roads and the
    // interface shut down. This also runs when an ASSERT ends SetUp early; resetting a pointer
    // that was never filled does nothing.
    void TearDown() override
    {
        m_Selection.reset();
        m_Roads.DestroyAll(false);
        srdRoadParameters::Publish(nullptr);
        m_Ui.Stop();
        m_Players.reset();
    }
    srdMeshSegment* Segment() const { return m_Roads.FindSegmentBySerial(m_Serial); }
    // The segment of that type selected, and the panel opened for it as the unit selection does.
    void Open(int32_t type)
    {
        // A segment already of that type is only selected again. The bridge test relies on this:
        // its second Open must not retype the segment that has just received its bridge.
        if (Segment()->GetType() != type)
            m_Roads.RetypeSegment(Segment(), type);
        m_Roads.SetCurrentSegment(Segment());
        uniGetUnitHooks().m_ShowRoadSelection(Segment());
        m_Ui.Frames(1);
    }
    float Money() const { return m_Players->GetCurrentPlayerRecord()->GetMoney(); }
    std::string Hint(const char* name) const
    {
        const qoWidget* widget = qoWidgetManager::Get()->FindWidget(name);
        // A missing widget gives a text of its own, so the empty hint expected for the large road
        // cannot pass by the widget being absent.
        return widget != nullptr ? std::string(qkToNarrow(widget->GetHint()).c_str()) : std::string("(none)");
    }
    bool Enabled(const char* name) const
    {
        const qoWidget* widget = qoWidgetManager::Get()->FindWidget(name);
        return widget != nullptr && widget->IsEnabled();
    }

    vhUiDriver m_Ui;
    std::unique_ptr<simPlayerManager> m_Players;
    srdRoadManager m_Roads;
    srdRoadParameters m_Parameters;
    std::unique_ptr<uniSelectionModule> m_Selection;
    uint32_t m_Serial = 0;
};

} // namespace

TEST_F(gmoSelectionRoadTest, EachRoadTypeOffersItsConversionsAtTheirWholePrices)
{
    ASSERT_FLOAT_EQ(Segment()->GetLength(), 5000.0f);
    EXPECT_EQ(Segment()->GetConversionPrice(1), 1235.0f) << "1234.5 costs 1235";
    // Types 0 and 3 share their text and upgrade price; only the tree button shown tells them
    // apart.
    const struct Case
    {
        int32_t m_Type;
        const char* m_TypeText;
        bool m_Downgrade;
        bool m_Upgrade;
        bool m_WithTrees;
        bool m_NoTrees;
        const char* m_UpgradeHint;
    } cases[] = {
        {0, "Small road", false, true, true, false, "Upgrade cost: 1235"},
        {1, "Medium road", true, true, false, false, "Upgrade cost: 2000"},
        {2, "Large road", true, false, false, false, ""},
        {3, "Small road", false, true, false, true, "Upgrade cost: 1235"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Type);
        Open(c.m_Type);
        EXPECT_TRUE(m_Ui.IsVisible("BOX_INTERFACE_ROAD"));
        EXPECT_EQ(m_Ui.Text("BOX_INT_ROAD_TYPE"), c.m_TypeText);
        // The panel shows a hundredth of the length: 5000 units read as 50.
        EXPECT_EQ(m_Ui.Text("BOX_INT_ROAD_LONG"), "50");
        EXPECT_EQ(Enabled("BUT_INT_ROAD_DOWNGRADE"), c.m_Downgrade);
        EXPECT_EQ(Enabled("BUT_INT_ROAD_UPGRADE"), c.m_Upgrade);
        EXPECT_TRUE(m_Ui.IsVisible("BUT_INT_ROAD_DOWNGRADE")) << "shown, if disabled, without a bridge";
        EXPECT_EQ(m_Ui.IsVisible("BUT_INT_ROAD_WITH_TREES"), c.m_WithTrees);
        EXPECT_EQ(m_Ui.IsVisible("BUT_INT_ROAD_NO_TREES"), c.m_NoTrees);
        EXPECT_EQ(Hint("BUT_INT_ROAD_UPGRADE"), c.m_UpgradeHint);
    }
}

TEST_F(gmoSelectionRoadTest, AConversionIsPaidAndBookedAndOneThePlayerCannotPayConvertsNothing)
{
    Open(0);
    ASSERT_TRUE(m_Ui.Click("BUT_INT_ROAD_UPGRADE"));
    EXPECT_EQ(Segment()->GetType(), 1);
    EXPECT_EQ(Money(), 5000.0f - 1235.0f);
    EXPECT_EQ(s_Expenses[1], 1235.0f);
    // The selection ended; the panel opens again on the rebuilt segment.
    EXPECT_EQ(uniSelectionModule::GetSelectedEntity(), nullptr);
    EXPECT_TRUE(m_Selection->IsRoadReselectionPending());

    // Leaves the player one short of the 2000 that the next upgrade costs.
    m_Players->GetCurrentPlayerRecord()->AddMoney(1999.0f - Money());
    Open(1);
    EXPECT_FALSE(Enabled("BUT_INT_ROAD_UPGRADE")) << "2000 above 1999";
    EXPECT_TRUE(Enabled("BUT_INT_ROAD_DOWNGRADE"));
    // Called directly because the button is disabled. True means the request was handled, not that
    // it converted: the type and the balance below must stay as they were.
    EXPECT_TRUE(gmoSelectionRoad::Get()->Convert(gmoSelectionRoad::UPGRADE));
    EXPECT_EQ(Segment()->GetType(), 1);
    EXPECT_EQ(Money(), 1999.0f);
    // Without a selected segment a conversion is not handled.
    m_Roads.SetCurrentSegment(nullptr);
    EXPECT_FALSE(gmoSelectionRoad::Get()->Convert(gmoSelectionRoad::DOWNGRADE));
}

TEST(gmoSelectionRoadTrafficTest, TrafficBelowTwoTenthsIsLightBelowSevenTenthsModerateAndHeavyAbove)
{
    // Each bound belongs to the upper class. As 0.7f lies slightly below the double 0.7, the
    // comparison must be made in float for it to count as high.
    const struct
    {
        float m_Traffic;
        const char* m_Key;
    } cases[] = {{0.0f, "TEXT_TRAFIC_LOW"},     {0.19f, "TEXT_TRAFIC_LOW"}, {0.2f, "TEXT_TRAFIC_MEDIUM"},
                 {0.69f, "TEXT_TRAFIC_MEDIUM"}, {0.7f, "TEXT_TRAFIC_HIGH"}, {3.0f, "TEXT_TRAFIC_HIGH"}};
    for (const auto& c : cases)
        EXPECT_STREQ(gmoSelectionRoad::TrafficKey(c.m_Traffic), c.m_Key) << c.m_Traffic;
}

TEST_F(gmoSelectionRoadTest, TheCarpetPanelShowsATenThousandthOfTheCarpetsAreaAndNoCost)
{
    // Declared before the carpet manager, which receives its address, so it is destroyed after it.
    wdControllerBase sectors;
    scaCarpetManager carpets(&sectors);
    scaCarpetDesc desc;
    // A rectangle of 1000 by 2500 units: 2,500,000 / 10,000 gives the 250 shown.
    desc.m_Polygon = {P2f(10000, 10000), P2f(11000, 10000), P2f(11000, 12500), P2f(10000, 12500)};
    ASSERT_NE(carpets.AddSurfaceCarpet(desc), nullptr);
    ASSERT_TRUE(carpets.SelectCarpetAt(P2f(10500, 11000)));
    // Opens the road panel first, so that its absence below proves the carpet panel took its
    // place.
    Open(0);
    // The unit selection picked a carpet no building laid.
    uniGetUnitHooks().m_ShowCarpetSelection();
    EXPECT_FALSE(m_Ui.IsVisible("BOX_INTERFACE_ROAD"));
    EXPECT_TRUE(m_Ui.IsVisible("BOX_INTERFACE_CARPET"));
    EXPECT_EQ(m_Ui.Text("BOX_INT_CARPET_SURFAC"), "250") << "2,500,000 square units";
    EXPECT_EQ(m_Ui.Text("BOX_INT_CARPET_COUTS"), "0");
    const std::string hint = Hint("BUT_INT_CARPET_DESTRUCTION");
    // The leading space rules out amounts that merely end in 0, such as 10. The hint needs at
    // least two characters, or substr throws.
    EXPECT_EQ(hint.substr(hint.size() - 2), " 0") << hint;
    carpets.ClearSelection();
    carpets.Shutdown();
}

// A segment that carries a bridge offers no conversion, whatever its type: the four buttons are hidden and only
// the destruction remains; a conversion asked for all the same converts nothing.
TEST_F(gmoSelectionRoadTest, ABridgeOffersNoConversionOnlyItsDestruction)
{
    // These are the types that offer an upgrade without a bridge, so a refusal here comes from the
    // bridge.
    for (int32_t type : {0, 1, 3})
    {
        SCOPED_TRACE(type);
        Open(type);
        srdRoadSubPiece piece;
        piece.m_Start = P3f(0.0f, 0.0f, 0.0f);
        piece.m_End = P3f(5000.0f, 0.0f, 0.0f);
        Segment()->BuildBridge(nullptr, piece, qkVector<int32_t>(), qkVector<P2f>());
        ASSERT_TRUE(Segment()->IsBridge());
        // The panel was filled before the bridge existed and has to be opened again to take it
        // into account.
        Open(type);
        for (const char* button :
             {"BUT_INT_ROAD_DOWNGRADE", "BUT_INT_ROAD_UPGRADE", "BUT_INT_ROAD_WITH_TREES", "BUT_INT_ROAD_NO_TREES"})
            EXPECT_FALSE(m_Ui.IsVisible(button)) << button;
        EXPECT_TRUE(m_Ui.IsVisible("BUT_INT_ROAD_DESTRUCTION"));
        const float money = Money();
        gmoSelectionRoad::Get()->Convert(gmoSelectionRoad::UPGRADE);
        EXPECT_EQ(Segment()->GetType(), type);
        EXPECT_EQ(Money(), money);
    }
}
