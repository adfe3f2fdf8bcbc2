// Tests of the roads' world edits: each edit takes the player, the identifiers and the cost it is given, lays
// bridges from the prototype's pattern, and reads nothing of the current selection.
#include "entWorldEdit.h"

#include "entSimulationHooks.h"
#include "proPrototype.h"
#include "srdMeshSegment.h"
#include "srdRoadBridge.h"
#include "srdRoadBridgePattern.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadSubPiece.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Booking
{
    int32_t player;
    float amount;
};
std::vector<Booking> s_Booked;

class entWorldEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Booked.clear();
        entGetSimulationHooks().m_AddPlayerMoney = [](int32_t player, float amount) {
            s_Booked.push_back({player, amount});
        };
    }

    vhKeptHooks m_Hooks;
    srdRoadManager m_Roads;
};

TEST_F(entWorldEditTest, ARoadChainTakesItsTypeFromTheEditAndBooksTheCost)
{
    m_Roads.SetCurrentRoadType(3);
    const qkVector<PosingRoadPiece> chain{{P3f(0, 0, 0), P3f(5000, 0, 0)}, {P3f(5000, 0, 0), P3f(8000, 4000, 0)}};
    ASSERT_TRUE(entWorldEdit::LayRoadChain(2, chain, 1, false, false, false, 120.0f));
    ASSERT_EQ(m_Roads.GetSegments().size(), 2u);
    for (const srdMeshSegment* s : m_Roads.GetSegments())
        EXPECT_EQ(s->GetType(), 1);
    ASSERT_EQ(s_Booked.size(), 1u);
    EXPECT_EQ(s_Booked[0].player, 2);
    EXPECT_EQ(s_Booked[0].amount, -120.0f);
}

TEST_F(entWorldEditTest, ABridgeIsLaidOutByItsOwnPatternNotByWhatAPreviewLeft)
{
    proPrototype bridge;
    bridge.m_BridgePattern = new srdRoadBridgePattern;
    // A preview of another bridge left its lists behind.
    m_Roads.GetBridgeParts().assign(7, srdBRIDGE_PIER);
    srdRoadSubPiece deck;
    deck.m_Start = P3f(0, 0, 500);
    deck.m_End = P3f(9000, 0, 500);
    ASSERT_TRUE(entWorldEdit::LayBridge(1, &bridge, 2, deck, 50.0f));
    ASSERT_EQ(m_Roads.GetSegments().size(), 1u);
    const srdMeshSegment* segment = m_Roads.GetSegments()[0];
    ASSERT_TRUE(segment->IsBridge());
    EXPECT_EQ(segment->GetType(), 2);
    EXPECT_EQ(segment->GetBridge()->GetPrototype(), &bridge);
    EXPECT_EQ(segment->GetBridge()->GetParts(), (qkVector<int32_t>{0, 2, 1, 0}));
    // Without a pattern nothing is laid and nothing booked.
    proPrototype plain;
    EXPECT_FALSE(entWorldEdit::LayBridge(1, &plain, 2, deck, 50.0f));
    EXPECT_EQ(s_Booked.size(), 1u);
    m_Roads.DestroyAll(false);
    delete bridge.m_BridgePattern;
    bridge.m_BridgePattern = nullptr;
}

TEST_F(entWorldEditTest, RetypingAndRemovingFindTheSegmentByItsIdentifierAndLeaveTheSelectionAlone)
{
    const qkVector<PosingRoadPiece> chain{{P3f(0, 0, 0), P3f(5000, 0, 0)}, {P3f(5000, 0, 0), P3f(8000, 4000, 0)}};
    entWorldEdit::LayRoadChain(0, chain, 0, false, false, false, 0.0f);
    EXPECT_TRUE(s_Booked.empty());
    srdMeshSegment* first = m_Roads.GetSegments()[0];
    srdMeshSegment* second = m_Roads.GetSegments()[1];
    const uint32_t secondId = second->m_nSerial;
    m_Roads.SetCurrentSegment(first);

    // The cost must be the conversion's, to the nearest whole amount.
    const float price = second->GetConversionPrice(3);
    EXPECT_FALSE(entWorldEdit::RetypeRoadSegment(4, secondId, 3, price + 1.0f));
    EXPECT_FALSE(entWorldEdit::RetypeRoadSegment(4, secondId, 4, 0.0f)) << "no fifth road type";
    EXPECT_EQ(second->GetType(), 0);
    EXPECT_TRUE(s_Booked.empty());
    ASSERT_TRUE(entWorldEdit::RetypeRoadSegment(4, secondId, 3, price));
    EXPECT_EQ(m_Roads.FindSegmentBySerial(secondId)->GetType(), 3);
    EXPECT_EQ(first->GetType(), 0);
    EXPECT_EQ(m_Roads.GetCurrentSegment(), first);

    ASSERT_TRUE(entWorldEdit::RemoveRoadSegment(4, secondId, 10.0f));
    EXPECT_EQ(m_Roads.FindSegmentBySerial(secondId), nullptr);
    EXPECT_EQ(m_Roads.GetSegments().size(), 1u);
    EXPECT_EQ(m_Roads.GetCurrentSegment(), first);
    EXPECT_FALSE(entWorldEdit::RemoveRoadSegment(4, 9999, 10.0f));
    ASSERT_EQ(s_Booked.size(), 2u);
    EXPECT_EQ(s_Booked[1].amount, -10.0f);
    // Removing the selected segment forgets the selection.
    ASSERT_TRUE(entWorldEdit::RemoveRoadSegment(4, first->m_nSerial, 0.0f));
    EXPECT_EQ(m_Roads.GetCurrentSegment(), nullptr);
    EXPECT_TRUE(m_Roads.GetPoints().empty());
}

} // namespace

namespace {

// The demolition tool's road edit: the segment named by its identifier goes and its destruction cost is taken from
// the acting player's money and booked to that player's category 2 only; an unknown segment or player changes
// nothing.
TEST_F(entWorldEditTest, ARoadSegmentIsDemolishedForTheActingPlayerOnly)
{
    std::vector<std::pair<int32_t, int32_t>> budget;
    static std::vector<std::pair<int32_t, int32_t>>* s_Budget = nullptr;
    s_Budget = &budget;
    entGetSimulationHooks().m_AddToBudget = [](int32_t player, int32_t category, float) {
        s_Budget->push_back({player, category});
    };
    entGetSimulationHooks().m_PlayerExists = [](int32_t player) { return player >= 0 && player < 4; };
    const qkVector<PosingRoadPiece> chain{{P3f(0, 0, 0), P3f(5000, 0, 0)}};
    entWorldEdit::LayRoadChain(0, chain, 0, false, false, false, 0.0f);
    ASSERT_EQ(m_Roads.GetSegments().size(), 1u);
    const uint32_t id = m_Roads.GetSegments()[0]->m_nSerial;
    const float cost = m_Roads.GetSegments()[0]->GetDestructionCost();
    EXPECT_FALSE(entWorldEdit::DemolishRoadSegment(7, id)) << "no player 7";
    EXPECT_FALSE(entWorldEdit::DemolishRoadSegment(2, id + 1000));
    EXPECT_EQ(m_Roads.GetSegments().size(), 1u);
    EXPECT_TRUE(s_Booked.empty());
    ASSERT_TRUE(entWorldEdit::DemolishRoadSegment(2, id));
    EXPECT_TRUE(m_Roads.GetSegments().empty());
    if (cost != 0.0f)
    {
        ASSERT_EQ(s_Booked.size(), 1u);
        EXPECT_EQ(s_Booked[0].player, 2);
        EXPECT_EQ(s_Booked[0].amount, -cost);
        EXPECT_EQ(budget, (std::vector<std::pair<int32_t, int32_t>>{{2, 2}}));
    }
    else
        EXPECT_TRUE(s_Booked.empty());
}

} // namespace
