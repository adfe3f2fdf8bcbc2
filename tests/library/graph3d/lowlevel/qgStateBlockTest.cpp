// Tests of the pending texture-stage states of a state block against the engine's current states.
#include "qgStateBlock.h"
#include "qgTextureStageStates.h"
#include "qkReportError.h"
#include "qkStringTestReports.h"

#include <gtest/gtest.h>

namespace {

// Checks that a state block keeps a texture-stage state pending only while its value differs from
// the engine's current one. The fixture fills a small table of current states and hands the block
// a pointer to it; each test then sets states on the block and counts and reads the entries that
// remain.
class qgStateBlockTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Current.Set(0, 1, 4);  // stage 0, state 1 currently 4
        m_Current.Set(1, 32, 7); // the last state of stage 1
    }

    qgTextureStageStates m_Current;
    // The block works from the address of the table, so the table is declared first and outlives
    // it.
    qgStateBlock m_Block{&m_Current};
};

} // namespace

TEST_F(qgStateBlockTest, OnlyValuesThatDifferFromTheEngineArePending)
{
    m_Block.SetTextureStageState(0, 1, 4);
    EXPECT_TRUE(m_Block.GetTextureStageEntries().empty());
    m_Block.SetTextureStageState(0, 1, 5);
    m_Block.SetTextureStageState(1, 32, 8);
    // The equal value set first left no entry, so index 0 is stage 0 and index 1 is stage 1, in
    // the order of the calls.
    ASSERT_EQ(m_Block.GetTextureStageEntries().size(), 2u);
    EXPECT_EQ(m_Block.GetTextureStageEntries()[1].m_Stage, 1u);
    EXPECT_EQ(m_Block.GetTextureStageEntries()[1].m_State, 32u);
    EXPECT_EQ(m_Block.GetTextureStageEntries()[1].m_Value, 8u);
}

TEST_F(qgStateBlockTest, APendingEntryTakesTheNewValueOrGoesWhenBackToCurrent)
{
    m_Block.SetTextureStageState(0, 1, 5);
    m_Block.SetTextureStageState(2, 3, 9);
    // Changes the pending entry in place: the count stays 2 and the entry keeps index 0.
    m_Block.SetTextureStageState(0, 1, 6);
    ASSERT_EQ(m_Block.GetTextureStageEntries().size(), 2u);
    EXPECT_EQ(m_Block.GetTextureStageEntries()[0].m_Value, 6u);
    // Back to the engine's current value: the entry goes and none is added.
    m_Block.SetTextureStageState(0, 1, 4);
    ASSERT_EQ(m_Block.GetTextureStageEntries().size(), 1u);
    EXPECT_EQ(m_Block.GetTextureStageEntries()[0].m_Stage, 2u);
    // With no entry pending for this state, its current value adds nothing and leaves the entry of
    // stage 2 alone.
    m_Block.SetTextureStageState(0, 1, 4);
    EXPECT_EQ(m_Block.GetTextureStageEntries().size(), 1u);
}

TEST_F(qgStateBlockTest, StageOrStateOutsideTheTableIsReported)
{
    qkStringTestReports reports(qkERR_FAILED);
    // The two counts are the first values out of range; each call must give one report and no
    // entry.
    m_Block.SetTextureStageState(qgTextureStageStates::StageCount, 1, 5);
    m_Block.SetTextureStageState(0, qgTextureStageStates::StateCount, 5);
    EXPECT_TRUE(m_Block.GetTextureStageEntries().empty());
    EXPECT_EQ(reports.Messages().size(), 2u);
}
