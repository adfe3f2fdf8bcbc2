// Tests of the small entity kinds, the ghosts and the action label keys: a bridge's costs from its pieces, its
// refused demolition and its record; the kind tests of trees and decorations; a decoration's record; the ghosts'
// matching, overlap and outlines; the label keys of the gameplay actions.
#include "entAdvisorProbe.h"
#include "entBridge.h"
#include "entDecor.h"
#include "entGhostManager.h"
#include "entKindBlock.h"
#include "entPlayerActionModule.h"
#include "entPosingCommand.h"
#include "entTestSupport.h"
#include "entTree.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "sgNode.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"

#include <string>
#include <vector>

namespace {

// Exercises bridges, trees, decorations, ghosts and action labels on top of the shared world
// fixture. Bridges are assembled from three priced piece prototypes, and records are tested by
// saving the world, resetting the manager and loading the bytes again. Ghosts are made from posing
// commands and live in a manager local to each test, apart from the world's own. The outline tests
// also create an engine first, because they read the strips from its draw list.
class entSmallKindsTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        for (const char* name : {"piece10", "piece20", "piece30"})
        {
            proPrototype* piece = AddPrototype(name);
            piece->m_ConstructionCost = 100.0f;
            piece->m_ConstructionDuration = 2.0f;
        }
        // The demolition costs differ between the pieces, so a sum (60) and an average (20) cannot
        // be mistaken for each other.
        Prototype("piece10")->m_DestructionCost = 10.0f;
        Prototype("piece20")->m_DestructionCost = 20.0f;
        Prototype("piece30")->m_DestructionCost = 30.0f;
        // The average of 1, 2 and 6 is 3, which is none of the three values, so taking a single
        // piece's duration would show.
        Prototype("piece10")->m_DestructionDuration = 1.0f;
        Prototype("piece20")->m_DestructionDuration = 2.0f;
        Prototype("piece30")->m_DestructionDuration = 6.0f;
    }
    entBridge* MakeBridge(uint32_t pieces)
    {
        entBridge* bridge = static_cast<entBridge*>(Make(entCLASS_BRIDGE, "bridge"));
        const char* names[] = {"piece10", "piece20", "piece30"};
        // The names repeat after three pieces: a fourth would be piece10 again. With 0 the bridge
        // has no parts at all.
        for (uint32_t i = 0; i < pieces; ++i)
            bridge->AddPart(qkNEW(sgNode::s_MemCategory, sgNode), Prototype(names[i % 3]));
        return bridge;
    }
    // A command at the point, the villa's gabarit (3000 by 2000), turned by nothing.
    entPosingCommand CommandAt(float x, float y, int32_t index = -2)
    {
        qmMatrix transform(true);
        transform.SetTranslation(P3f(x, y, 0.0f));
        entPosingCommand command;
        // -2 stands for the villa's own index. Any other value goes through unchanged, which lets
        // a test pass -1 as a bad index.
        command.Set(index == -2 ? Prototype("villa")->m_InternalID : index, transform, 0, 0u, nullptr, 0.0f);
        return command;
    }
    entAdvisorProbe m_Advice{"CANTDESTROYBRIDGE"};
};

TEST_F(entSmallKindsTest, ABridgeCostsWhatItsPiecesCost)
{
    entBridge* bridge = MakeBridge(3);
    // Construction adds the pieces up, 3 * 100 = 300 and 3 * 2 = 6, while demolition takes their
    // average: (10 + 20 + 30) / 3 = 20 and (1 + 2 + 6) / 3 = 3.
    EXPECT_FLOAT_EQ(bridge->GetConstructionCost(), 300.0f);
    EXPECT_FLOAT_EQ(bridge->GetDestructionCost(), 20.0f);
    EXPECT_FLOAT_EQ(bridge->GetConstructionDuration(), 6.0f);
    EXPECT_FLOAT_EQ(bridge->GetDestructionDuration(), 3.0f);
    // A bridge without pieces has nothing to average over, and must answer 0 rather than the
    // result of a division by zero.
    entBridge* bare = MakeBridge(0);
    EXPECT_EQ(bare->GetConstructionCost(), 0.0f);
    EXPECT_EQ(bare->GetDestructionCost(), 0.0f);
    EXPECT_EQ(bare->GetConstructionDuration(), 0.0f);
    EXPECT_EQ(bare->GetDestructionDuration(), 0.0f);
}

TEST_F(entSmallKindsTest, ABridgeAskedToBeDestroyedSaysSoAndStays)
{
    entBridge* bridge = MakeBridge(2);
    m_Commands.SetRecording(true);
    // The refusal must leave no trace but the advice: no entry in s_Sent, and neither the removing
    // nor the pending flag set on the bridge.
    EXPECT_FALSE(bridge->IssueOrder(entORDER_DEMOLISH));
    m_Commands.SetRecording(false);
    EXPECT_EQ(m_Advice.Lines(), std::vector<std::string>{"CANTDESTROYBRIDGE 5000 5000"});
    EXPECT_TRUE(entTestCity::s_Sent.empty());
    EXPECT_FALSE(bridge->IsRemoving());
    EXPECT_FALSE(bridge->IsPendingDestruction());
}

TEST_F(entSmallKindsTest, ABridgeRecordKeepsItsDataAndABlockOfAnotherVersionIsReadWithout)
{
    entBridge* bridge = MakeBridge(2);
    const float data[6] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f};
    bridge->SetBridgeData(data);
    const std::vector<uint8_t> saved = SaveBlock();
    // Emptying the manager first means the bridge found after loading can only come from the saved
    // bytes. It is fetched from the list again, since the old pointer belongs to the time before
    // the reset.
    m_Manager.Reset();
    ASSERT_TRUE(LoadBlock(saved));
    ASSERT_EQ(m_Manager.GetList(entLIST_BRIDGES).size(), 1u);
    const entBridge* loaded = static_cast<const entBridge*>(m_Manager.GetList(entLIST_BRIDGES)[0]);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(loaded->GetBridgeData()[i], data[i]);

    // A block of version 0 and one of version 2 around other data: the bridge data is not taken from them.
    for (uint32_t version : {0u, 2u})
    {
        SCOPED_TRACE(version);
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        // Nines differ from the zeros the reading buffer starts with, so a single value taken from
        // the wrong version would show.
        float written[6] = {9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f};
        bool found = false;
        // 24 is the size in bytes of the six floats.
        ASSERT_TRUE(entSerializeKindBlock(out, version, version, written, 24, found));
        qkStreamBin in;
        in.CreateCopy(out.GetBuffer(), out.GetLength());
        in.SetMode(qkSTREAM_MODE_READ);
        float read[6] = {};
        // The version must match exactly: an older block and a newer one are both passed over,
        // with found cleared and the buffer left as it was.
        entSerializeKindBlock(in, entBridge::BLOCK_VERSION, entBridge::BLOCK_VERSION, read, 24, found);
        EXPECT_FALSE(found);
        EXPECT_EQ(read[0], 0.0f);
    }
    // A record saved before the block: nothing at the position looks like a section, and nothing is read.
    const uint8_t plain[8] = {3, 0, 0, 0, 0, 0, 0, 0};
    qkStreamBin in;
    in.CreateCopy(plain, 8);
    in.SetMode(qkSTREAM_MODE_READ);
    // Starts as true, so the check below proves that the call clears it.
    bool found = true;
    float read[6] = {};
    // A missing block is no error: the call returns true, and the stream is back at 0, so whatever
    // reads next gets these bytes from their start.
    EXPECT_TRUE(entSerializeKindBlock(in, 1, 1, read, 24, found));
    EXPECT_FALSE(found);
    EXPECT_EQ(in.Tell(), 0u);
}

TEST_F(entSmallKindsTest, KindTestsOfATreeAndADecoration)
{
    entTree tree;
    entDecor decor;
    // Goes through every number from 0 to 30, so a kind claimed by mistake is caught as well as
    // one that is missing. Both classes answer to kind 1.
    for (uint32_t kind = 0; kind <= 30; ++kind)
    {
        SCOPED_TRACE(kind);
        EXPECT_EQ(tree.IsKindOf(kind), kind == 1 || kind == 7);
        EXPECT_EQ(decor.IsKindOf(kind), kind == 26 || kind == 3 || kind == 1);
    }
    qkString name;
    decor.GetClassName(name);
    EXPECT_EQ(std::string(name.c_str()), "entdecor");
}

TEST_F(entSmallKindsTest, ADecorationsRecordAddsAnEmptyBlockAndReadsBack)
{
    // Player 1 is the value looked for after the reload.
    Make(entCLASS_DECOR, "villa", 1, 300.0f, 400.0f);
    const std::vector<uint8_t> saved = SaveBlock();
    m_Manager.Reset();
    ASSERT_TRUE(LoadBlock(saved));
    ASSERT_EQ(m_Manager.GetList(entLIST_DECORATIONS).size(), 1u);
    EXPECT_EQ(m_Manager.GetList(entLIST_DECORATIONS)[0]->GetPlayerID(), 1);
}

TEST_F(entSmallKindsTest, TwoGhostsOfOneTransformGoOneAtATimeAndABadIndexMakesNone)
{
    entGhostManager ghosts;
    const entPosingCommand command = CommandAt(5000.0f, 5000.0f);
    ASSERT_NE(ghosts.AddGhost(command), nullptr);
    ASSERT_NE(ghosts.AddGhost(command), nullptr);
    entBase* first = ghosts.GetGhost(0);
    entBase* second = ghosts.GetGhost(1);
    EXPECT_TRUE(first->IsGhost());
    EXPECT_TRUE(first->IsKindOf(entCLASS_BUILDING));
    EXPECT_EQ(first->GetGuid(), 0u);
    // Ghosts have no guid and are not entered in the world's manager, whose count stays at 0.
    EXPECT_EQ(m_Manager.GetCount(), 0u);
    // Both ghosts match the command, but one call removes one ghost, the one added first.
    EXPECT_TRUE(ghosts.RemoveGhost(command));
    ASSERT_EQ(ghosts.GetCount(), 1u);
    EXPECT_EQ(ghosts.GetGhost(0), second);
    // A transform that differs in one float matches nothing.
    entPosingCommand other = command;
    // Matching is exact, with no tolerance. Floats near 5000 lie about 0.0005 apart, so adding
    // 0.001 really changes the stored value.
    other.m_Transform[12] += 0.001f;
    EXPECT_FALSE(ghosts.RemoveGhost(other));
    EXPECT_TRUE(ghosts.RemoveGhost(command));
    EXPECT_EQ(ghosts.GetCount(), 0u);
    // One index below the prototypes and one beyond them: both give null and leave no ghost
    // behind.
    for (int32_t index : {-1, 999})
        EXPECT_EQ(ghosts.AddGhost(CommandAt(0.0f, 0.0f, index)), nullptr);
    EXPECT_EQ(ghosts.GetCount(), 0u);
}

// The ghost covers x from 3500 to 6500 and y from 4000 to 6000. At 6500 the footprint covers x
// from 5000 to 8000 and overlaps; at 8000 it begins at x = 6500, the ghost's own edge, and a
// shared edge does not count. At (8000, 7000) the two share only the corner (6500, 6000).
TEST_F(entSmallKindsTest, AFootprintTouchingAGhostAlongAnEdgeOrACornerDoesNotOverlapIt)
{
    entGhostManager ghosts;
    ghosts.AddGhost(CommandAt(5000.0f, 5000.0f));
    const struct
    {
        const char* m_Case;
        float m_X, m_Y;
        bool m_Overlaps;
    } rows[] = {
        {"the same place", 5000.0f, 5000.0f, true}, {"half over", 6500.0f, 5000.0f, true},
        {"edge to edge", 8000.0f, 5000.0f, false},  {"corner to corner", 8000.0f, 7000.0f, false},
        {"apart", 20000.0f, 5000.0f, false},
    };
    // The villa's 3000 by 2000 around its centre, as the lowest corner followed by the highest, so
    // footprint and ghost are the same size.
    const float box[6] = {-1500.0f, -1000.0f, 0.0f, 1500.0f, 1000.0f, 0.0f};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Case);
        qmMatrix at(true);
        at.SetTranslation(P3f(row.m_X, row.m_Y, 0.0f));
        entFootprintRect footprint;
        footprint.InitFromBox(box, at.GetElements(), 0.0f);
        EXPECT_EQ(ghosts.OverlapsGhost(footprint), row.m_Overlaps);
    }
}

TEST_F(entSmallKindsTest, EachGhostsOutlineIsAClosedYellowStripRaisedAboveTheGround)
{
    qgEngineDx* engine = qgEngineDx::Create();
    entGhostManager ghosts;
    ghosts.AddGhost(CommandAt(5000.0f, 5000.0f));
    ghosts.AddGhost(CommandAt(9000.0f, 5000.0f));
    // Only the records added after this count belong to the outlines.
    const size_t before = engine->GetDrawList().size();
    ghosts.DrawOutlines();
    const std::vector<qgDrawRecord>& draws = engine->GetDrawList();
    ASSERT_EQ(draws.size(), before + 2);
    for (size_t i = before; i < draws.size(); ++i)
    {
        EXPECT_EQ(draws[i].m_Kind, qgDrawRecord::Kind_LineStrip);
        EXPECT_EQ(draws[i].m_Colour, 0xFFFFFF00u);
        // Four corners, and the first again to close the strip.
        ASSERT_EQ(draws[i].m_Points.size(), 5u);
        EXPECT_EQ(draws[i].m_Points.front(), draws[i].m_Points.back());
        // Without a terrain the ground is at 0.
        EXPECT_EQ(draws[i].m_Points[2].z, 10.0f);
    }
    // The first ghost's first corner: 5000 - 1500 = 3500, 5000 - 1000 = 4000, and 10 above the
    // ground at 0.
    EXPECT_EQ(draws[before].m_Points[0], P3f(3500.0f, 4000.0f, 10.0f));
    qgEngineDx::Destroy();
}

// On sloped ground each of the outline's four corners stands on the terrain under it, raised by 10: the outline
// follows the slope at its corners only.
TEST_F(entSmallKindsTest, AGhostsOutlineOnASlopeFollowsTheTerrainAtItsFourCorners)
{
    qgEngineDx* engine = qgEngineDx::Create();
    tcTerrainController terrain;
    terrain.Ignite("");
    tcMapDimensions dimensions = terrain.GetDimensions();
    // 64 cells of 200 make a map 12800 wide, so the outline, from 3500 to 6500 and from 4000 to
    // 6000, lies well inside it.
    dimensions.m_CellsX = dimensions.m_CellsY = 64;
    dimensions.m_CellSize = 200.0f;
    terrain.SetMapDimensions(dimensions);
    ASSERT_NE(terrain.GetHeightField(), nullptr);
    // The ground rises eastwards, 20 raw units a cell, and a little northwards.
    qmArray2<uint16_t>& heights = terrain.GetHeightField()->GetHeights();
    for (uint32_t row = 0; row < 64; ++row)
        for (uint32_t column = 0; column < 64; ++column)
            heights.At(column, row) = uint16_t(1000 + 20 * column + 5 * row);
    // The heights were written straight into the array, so the field has to be told of the change.
    // The bounds are the first and last cells, both included.
    terrain.GetHeightField()->NoteHeightsChanged(0, 0, 63, 63);
    entGhostManager ghosts;
    ghosts.AddGhost(CommandAt(5000.0f, 5000.0f));
    const size_t before = engine->GetDrawList().size();
    ghosts.DrawOutlines();
    const std::vector<qgDrawRecord>& draws = engine->GetDrawList();
    ASSERT_EQ(draws.size(), before + 1);
    const std::vector<P3f>& points = draws[before].m_Points;
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points.front(), points.back());
    for (const P3f& p : points)
        EXPECT_FLOAT_EQ(p.z, terrain.GetHeight(p.x, p.y) + 10.0f) << p.x << " " << p.y;
    // The east side stands higher than the west side, the north higher than the south.
    EXPECT_GT(points[1].z, points[0].z);
    EXPECT_GT(points[2].z, points[1].z);
    EXPECT_NE(points[0].z, points[2].z);
    // The terrain was started after the engine and is shut down before it.
    terrain.Shutdown();
    qgEngineDx::Destroy();
}

TEST_F(entSmallKindsTest, TheActionLabelKeysAfterIgnite)
{
    entPlayerActionModule module(nullptr);
    // No keys exist before Ignite, so even index 0 gives null.
    EXPECT_EQ(module.GetActionKey(0), nullptr);
    module.Ignite("");
    const char* expected[] = {"GAMEPLAYACTION_DESTROY", "GAMEPLAYACTION_CLOSE_BUILDING", "GAMEPLAYACTION_OPEN_BUILDING",
                              "GAMEPLAYACTION_REPAIR",  "GAMEPLAYACTION_DEFAULT",        "GAMEPLAYACTION_DEFAULT",
                              "GAMEPLAYACTION_DEFAULT", "GAMEPLAYACTION_DEFAULT",        "GAMEPLAYACTION_DEFAULT"};
    ASSERT_EQ(module.GetActionKeys().size(), 9u);
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_EQ(std::string(module.GetActionKey(i)), expected[i]) << i;
    // One past the last key gives null instead of reading beyond the list.
    EXPECT_EQ(module.GetActionKey(9), nullptr);
    ASSERT_EQ(module.GetEnemyKeys().size(), 1u);
    EXPECT_EQ(std::string(module.GetEnemyKeys()[0].c_str()), "GAMEPLAYACTION_ENEMY_NAME");
    EXPECT_EQ(std::string(module.GetName()), "entPlayerActionModule");
    EXPECT_EQ(entPlayerActionModule::Get(), &module);
}

} // namespace
