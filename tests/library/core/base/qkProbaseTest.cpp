// Tests of the hierarchical profiler: the tree a nested workload builds, its figures per frame and the iterator.
#include "qkProbase.h"
#include "pfAtomic.h"
#include "qkMem.h"
#include "qkProbaseIterator.h"
#include "qkProbaseNode.h"
#include "qkProbaseScope.h"
#include "qkTimeStampClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs small nested workloads under the profiler and checks the resulting tree with an iterator or
// directly through its nodes. Starting a sample moves the current node down to a child with that
// label, stopping it moves back up, and NewFrame advances the count by which the per-frame values
// are divided. The profiler is static state shared by the tests, so the fixture resets it before
// and after each one. Labels are compared by address, which is why they are named arrays here and
// not literals repeated at each use.
const char s_Frame[] = "Game::Frame()";
const char s_Update[] = "Game::Update()";
const char s_Physics[] = "Physics::Step()";
const char s_Render[] = "Render::Draw()";

// Some work, so that a sample lasts a measurable number of ticks.
void Work()
{
    // Volatile keeps the compiler from dropping the loop, which would leave samples with no time
    // in them.
    volatile uint32_t sum = 0;
    for (uint32_t i = 0; i < 2000; ++i)
        sum = sum + i;
}

// The profiler is one per process: each test starts from a recording profiler with an empty tree and
// leaves it off and empty. The time-stamp calibration of the first iterator waits 1 ms, not a second.
class qkProbaseTest : public testing::Test
{
protected:
    // Ignores the requested duration, so calibration is short and less exact. The tests compare
    // times with each other or with zero, never with real durations.
    static void ShortSleep(uint32_t) { pfSleep(1); }

    void SetUp() override
    {
        ASSERT_NE(qkProbase::GetRoot(), nullptr);
        // Must come before a test creates its iterator, as that is when the calibration sleeps.
        m_PreviousSleep = qkTimeStampClock::SetCalibrationSleep(ShortSleep);
        // Recording stops before the tree is emptied, so no sample is being taken while nodes are
        // freed.
        qkProbase::End();
        qkProbase::ClearTree();
        qkProbase::SetCounter(nullptr);
    }
    void TearDown() override
    {
        qkProbase::End();
        qkProbase::ClearTree();
        qkProbase::SetCounter(nullptr);
        qkTimeStampClock::SetCalibrationSleep(m_PreviousSleep);
    }

    // The labels of the current parent's children in the iterator's order.
    static std::vector<std::string> Children(qkProbaseIterator* it)
    {
        std::vector<std::string> labels;
        for (it->First(); !it->IsEnd(); it->Next())
            labels.push_back(it->GetCurrentChild()->GetLabel());
        // Goes back to the first child, so callers can read it straight after the listing.
        it->First();
        return labels;
    }

    // Moves the iterator to the child with this label pointer.
    static bool Find(qkProbaseIterator* it, const char* label)
    {
        // Compares addresses, not text. On success the iterator stays on the match; otherwise it
        // is left at the end.
        for (it->First(); !it->IsEnd(); it->Next())
            if (it->GetCurrentChild()->GetLabel() == label)
                return true;
        return false;
    }

    // Three frames of a game loop: each frame updates four times (two physics steps each) and renders once.
    static void RunFrames(uint32_t frames)
    {
        for (uint32_t f = 0; f < frames; ++f)
        {
            {
                // The enclosing braces close this sample before the check and NewFrame below, so a
                // frame's time is complete when the frame is counted.
                qkPROBASE_SCOPE(s_Frame);
                for (int i = 0; i < 4; ++i)
                {
                    qkPROBASE_SCOPE(s_Update);
                    for (int j = 0; j < 2; ++j)
                    {
                        qkPROBASE_SCOPE(s_Physics);
                        Work();
                    }
                }
                // Declared after the frame's scope in the same block, so it is destroyed first and
                // the samples close in nested order.
                qkPROBASE_SCOPE(s_Render);
                Work();
            }
            EXPECT_EQ(qkProbase::GetCurrent(), qkProbase::GetRoot()) << "balanced samples end at the root";
            qkProbase::NewFrame();
        }
    }

    // The sleep function that was set before the test, kept so that TearDown can restore it.
    qkTimeStampClock::SleepFunction m_PreviousSleep = nullptr;
};

} // namespace

TEST_F(qkProbaseTest, NestedWorkloadBuildsTheTreeOfCallPaths)
{
    // Creating the iterator also calibrates the clock, so the tick length is known before any
    // sample is recorded.
    qkProbaseIterator* it = qkProbase::CreateIterator();
    ASSERT_NE(it, nullptr);
    EXPECT_GT(qkProbase::GetMsPerTick(), 0.0);
    qkProbase::Begin();
    RunFrames(3);
    EXPECT_EQ(qkProbase::GetFrameNumber(), 3u);

    it->First();
    EXPECT_EQ(Children(it), std::vector<std::string>{s_Frame});
    // One frame sample in each of 3 frames gives 3 calls, or 1 per frame.
    EXPECT_EQ(it->GetCurrentChild()->GetCalls(), 3u);
    EXPECT_EQ(it->GetCallsPerFrame(), 1u);
    ASSERT_TRUE(it->EnterChild(0));
    // The child made last comes first.
    EXPECT_EQ(Children(it), (std::vector<std::string>{s_Render, s_Update}));
    EXPECT_EQ(it->GetCurrentChild()->GetCalls(), 3u);
    EXPECT_FALSE(it->HasChildren());
    it->Next();
    // 3 frames with 4 updates each give 12 calls; 12 / 3 is 4 per frame.
    EXPECT_EQ(it->GetCurrentChild()->GetCalls(), 12u);
    EXPECT_EQ(it->GetCallsPerFrame(), 4u);
    ASSERT_TRUE(it->HasChildren());
    // Index 1 is the update node, because the render node was made later and stands first.
    ASSERT_TRUE(it->EnterChild(1));
    EXPECT_EQ(Children(it), std::vector<std::string>{s_Physics});
    // 3 frames times 4 updates times 2 steps give 24 calls, or 8 per frame.
    EXPECT_EQ(it->GetCurrentChild()->GetCalls(), 24u);
    EXPECT_EQ(it->GetCallsPerFrame(), 8u);
    EXPECT_GT(it->GetChildTimePerFrame(), 0.0f);
    EXPECT_LE(it->GetChildTimePerFrame(), it->GetParentTimePerFrame());
    EXPECT_GT(it->GetChildPercentOfParent(), 0.0f);
    EXPECT_LE(it->GetChildPercentOfParent(), 100.0f);

    // Up twice: the root's children again; a third time stays at the root.
    EXPECT_STREQ(it->EnterParent()->GetLabel(), s_Render);
    // Going up lands on the first child of the new parent, which is why the step above names the
    // render node although the update node was the one entered.
    EXPECT_STREQ(it->EnterParent()->GetLabel(), s_Frame);
    EXPECT_EQ(it->GetParent(), qkProbase::GetRoot());
    EXPECT_STREQ(it->EnterParent()->GetLabel(), s_Frame);
    EXPECT_EQ(it->GetParent(), qkProbase::GetRoot());
    qkProbase::DeleteIterator(it);
}

TEST_F(qkProbaseTest, LabelsAreToldApartByAddress)
{
    // Two named arrays have different addresses even with equal text, so they must get separate
    // nodes.
    static const char first[] = "Same::Text()";
    static const char second[] = "Same::Text()";
    qkProbase::Begin();
    // The third sample finds the node of the first one again, leaving 2 calls for it and 1 for the
    // other.
    for (const char* label : {first, second, first})
    {
        qkProbaseScope scope(label);
    }
    qkProbaseNode* root = qkProbase::GetRoot();
    ASSERT_NE(root->GetFirstChild(), nullptr);
    EXPECT_EQ(root->GetFirstChild()->GetLabel(), second);
    EXPECT_EQ(root->GetFirstChild()->GetCalls(), 1u);
    ASSERT_NE(root->GetFirstChild()->GetNextSibling(), nullptr);
    EXPECT_EQ(root->GetFirstChild()->GetNextSibling()->GetLabel(), first);
    EXPECT_EQ(root->GetFirstChild()->GetNextSibling()->GetCalls(), 2u);
    EXPECT_EQ(root->GetFirstChild()->GetNextSibling()->GetNextSibling(), nullptr);
}

TEST_F(qkProbaseTest, LabelStartedInsideItselfReusesItsNode)
{
    qkProbaseIterator* it = qkProbase::CreateIterator();
    qkProbase::Begin();
    qkProbase::StartSample(s_Update);
    qkProbaseNode* node = qkProbase::GetCurrent();
    Work();
    // The label equals that of the current node, so its nesting rises to 2 instead of a child
    // being made.
    qkProbase::StartSample(s_Update);
    EXPECT_EQ(qkProbase::GetCurrent(), node);
    EXPECT_EQ(node->GetNesting(), 2u);
    Work();
    qkProbase::StopSample();
    EXPECT_EQ(qkProbase::GetCurrent(), node) << "the inner close does not leave the node";
    EXPECT_EQ(node->GetTotalTime(), 0.0f) << "only the outermost close adds time";
    qkProbase::StopSample();
    EXPECT_EQ(qkProbase::GetCurrent(), qkProbase::GetRoot());
    // Both starts count as calls, though time is added once.
    EXPECT_EQ(node->GetCalls(), 2u);
    EXPECT_GT(node->GetTotalTime(), 0.0f);
    EXPECT_EQ(node->GetFirstChild(), nullptr);
    qkProbase::DeleteIterator(it);
}

TEST_F(qkProbaseTest, NothingIsRecordedWhileOff)
{
    // While off, a start makes no node and does not move the current one, so the stop below has
    // nothing to undo.
    qkProbase::StartSample(s_Update);
    EXPECT_EQ(qkProbase::GetRoot()->GetFirstChild(), nullptr);
    EXPECT_EQ(qkProbase::GetCurrent(), qkProbase::GetRoot());
    qkProbase::StopSample();
    EXPECT_EQ(qkProbase::GetCurrent(), qkProbase::GetRoot());
    // The frame number is what the last recording left, whichever test ran before: a frame while off
    // leaves it.
    const uint32_t frameBefore = qkProbase::GetFrameNumber();
    qkProbase::NewFrame();
    EXPECT_EQ(qkProbase::GetFrameNumber(), frameBefore);

    qkProbase::Begin();
    RunFrames(1);
    qkProbase::End();
    qkProbaseNode* frame = qkProbase::GetRoot()->GetFirstChild();
    ASSERT_NE(frame, nullptr);
    // These two frames run while off, so the call count and the frame number both stay at 1.
    RunFrames(2);
    EXPECT_EQ(frame->GetCalls(), 1u) << "the figures stay for display while off";
    EXPECT_EQ(qkProbase::GetFrameNumber(), 1u);
}

TEST_F(qkProbaseTest, PerFrameValuesAreZeroUntilTheFirstNewFrame)
{
    qkProbaseIterator* it = qkProbase::CreateIterator();
    qkProbase::Begin();
    {
        qkPROBASE_SCOPE(s_Frame);
        Work();
    }
    // The share of the root is measured against the refreshed root time, so it has a value even
    // with no finished frame.
    qkProbase::RefreshRootTime();
    it->First();
    ASSERT_FALSE(it->IsEnd());
    // No NewFrame has run, so the frame count is 0 and the per-frame values are zero instead of a
    // division by it.
    EXPECT_EQ(it->GetChildTimePerFrame(), 0.0f);
    EXPECT_EQ(it->GetParentTimePerFrame(), 0.0f);
    EXPECT_EQ(it->GetCallsPerFrame(), 0u);
    EXPECT_EQ(it->GetCounterPerFrame(), 0u);
    EXPECT_GT(it->GetChildPercentOfRoot(), 0.0f);
    EXPECT_GT(it->GetCurrentChild()->GetTotalTime(), 0.0f);
    qkProbase::DeleteIterator(it);
}

TEST_F(qkProbaseTest, RootTimePerFrameIsTheRootTimeOverTheFrames)
{
    qkProbaseIterator* it = qkProbase::CreateIterator();
    qkProbase::Begin();
    RunFrames(4);
    qkProbase::RefreshRootTime();
    const float rootTime = qkProbase::GetRootTime();
    EXPECT_GT(rootTime, 0.0f);
    // Lets time pass, so that a root time read live would differ from the stored one.
    Work();
    EXPECT_EQ(qkProbase::GetRootTime(), rootTime) << "one root time until the next refresh";
    // Four frames were finished, so the value is a quarter of the root time. The iterator's parent
    // is still the root here.
    EXPECT_FLOAT_EQ(it->GetParentTimePerFrame(), rootTime / 4.0f);
    EXPECT_FLOAT_EQ(it->GetParentPercentOfRoot(), 100.0f);
    EXPECT_EQ(qkProbase::GetRoot()->GetTotalTime(), rootTime);
    it->First();
    const float childShare = it->GetChildPercentOfRoot();
    EXPECT_GT(childShare, 0.0f);
    EXPECT_LE(childShare, 100.0f);
    qkProbase::End();
    qkProbase::RefreshRootTime();
    EXPECT_EQ(qkProbase::GetRootTime(), rootTime) << "while off the last root time stays";
    qkProbase::DeleteIterator(it);
}

TEST_F(qkProbaseTest, ExtremesReflectOnlyMeasuredFrames)
{
    qkProbaseIterator* it = qkProbase::CreateIterator();
    qkProbase::Begin();
    RunFrames(1);
    qkProbaseNode* frame = qkProbase::GetRoot()->GetFirstChild();
    ASSERT_NE(frame, nullptr);
    // A frame's time enters the extremes when a later frame closes the same sample, so after one
    // frame the minimum still has its start value.
    EXPECT_EQ(frame->GetMinPerFrame(), qkProbaseNode::s_NoMinimum) << "no finished frame yet";
    EXPECT_EQ(frame->GetMaxPerFrame(), 0.0f);
    EXPECT_EQ(frame->GetFrameNumber(), 0u);
    // Kept because later frames overwrite the node's frame time, and this one must lie between the
    // extremes below.
    const float firstFrame = frame->GetFrameTime();
    EXPECT_GT(firstFrame, 0.0f);

    RunFrames(2);
    // The first frame was folded when the second closed its sample; the reset value 0 never was.
    EXPECT_GT(frame->GetMinPerFrame(), 0.0f);
    EXPECT_LE(frame->GetMinPerFrame(), firstFrame);
    EXPECT_GE(frame->GetMaxPerFrame(), firstFrame);
    // The three frames are numbered 0, 1 and 2, and the node keeps the number of the last one that
    // sampled it.
    EXPECT_EQ(frame->GetFrameNumber(), 2u);
    qkProbase::DeleteIterator(it);
}

TEST_F(qkProbaseTest, BeginResetsTheFiguresAndKeepsTheNodes)
{
    qkProbase::Begin();
    RunFrames(2);
    qkProbaseNode* frame = qkProbase::GetRoot()->GetFirstChild();
    ASSERT_NE(frame, nullptr);
    // Restarts without End; the node pointers taken before must stay valid.
    qkProbase::Begin();
    EXPECT_EQ(qkProbase::GetRoot()->GetFirstChild(), frame);
    EXPECT_EQ(frame->GetCalls(), 0u);
    EXPECT_EQ(frame->GetFirstChild()->GetCalls(), 0u);
    // The path goes from the frame to render, across to update and down to physics, so the reset
    // is checked at the deepest level too.
    EXPECT_EQ(frame->GetFirstChild()->GetNextSibling()->GetFirstChild()->GetCalls(), 0u);
    EXPECT_EQ(frame->GetTotalTime(), 0.0f);
    EXPECT_EQ(frame->GetMinPerFrame(), qkProbaseNode::s_NoMinimum);
    EXPECT_EQ(frame->GetFrameNumber(), qkProbaseNode::s_NoFrame);
    EXPECT_EQ(qkProbase::GetFrameNumber(), 0u);
    RunFrames(1);
    EXPECT_EQ(frame->GetCalls(), 1u);
}

TEST_F(qkProbaseTest, SamplesLeftOpenAcrossEndAndBeginDoNotDerailTheTree)
{
    qkProbase::Begin();
    qkProbase::StartSample(s_Update);
    // Stops with the update sample still open, so its node has not been left in the usual way.
    qkProbase::End();
    qkProbase::StopSample(); // the sample's close comes while off
    qkProbase::Begin();
    // Uses the same label again: had the old node stayed current, this would count as nesting
    // inside it instead of a fresh sample from the root.
    qkProbase::StartSample(s_Update);
    qkProbase::StopSample();
    EXPECT_EQ(qkProbase::GetCurrent(), qkProbase::GetRoot());

    // A sample open while recording restarts: its close finds the root current and changes nothing.
    qkProbase::StartSample(s_Render);
    qkProbase::Begin();
    qkProbase::StopSample();
    EXPECT_EQ(qkProbase::GetCurrent(), qkProbase::GetRoot());
    RunFrames(1);
    EXPECT_EQ(qkProbase::GetCurrent(), qkProbase::GetRoot());
}

namespace {

// Set by hand in the test, so the growth within a sample is known exactly.
uint32_t s_Counter = 0;
uint32_t ReadCounter()
{
    return s_Counter;
}

} // namespace

TEST_F(qkProbaseTest, CounterGrowthPerFrameAndCounterThatWentBack)
{
    qkProbase::SetCounter(ReadCounter);
    qkProbaseIterator* it = qkProbase::CreateIterator();
    qkProbase::Begin();
    // The starting value does not matter, since a sample adds the difference between its start and
    // its stop.
    s_Counter = 100;
    for (int frame = 0; frame < 2; ++frame)
    {
        qkProbase::StartSample(s_Render);
        s_Counter += 30;
        qkProbase::StopSample();
        qkProbase::NewFrame();
    }
    ASSERT_TRUE(Find(it, s_Render));
    // Two samples of 30 give 60, and over 2 frames that is 30 per frame.
    EXPECT_EQ(it->GetCurrentChild()->GetCounterTotal(), 60u);
    EXPECT_EQ(it->GetCounterPerFrame(), 30u);

    qkProbase::StartSample(s_Update);
    // The counter falls from 160 to 150 inside the sample. The next sample grows by 50, yet that
    // does not remove the mark.
    s_Counter -= 10;
    qkProbase::StopSample();
    qkProbase::StartSample(s_Update);
    s_Counter += 50;
    qkProbase::StopSample();
    ASSERT_TRUE(Find(it, s_Update));
    EXPECT_EQ(it->GetCounterPerFrame(), 0xFFFFFFFFu) << "the mark of a counter that went back stays";
    qkProbase::DeleteIterator(it);
}

TEST_F(qkProbaseTest, EnterChildStopsAtTheEndAndAtLeaves)
{
    static const char a[] = "A", b[] = "B", c[] = "C";
    qkProbase::Begin();
    for (const char* label : {a, b, c})
    {
        qkProbaseScope scope(label);
    }
    {
        // Reuses the A node under the root but makes a new B below it, because a node belongs to
        // its call path and not to its label alone.
        qkProbaseScope outer(a);
        qkProbaseScope inner(b);
    }
    qkProbaseIterator* it = qkProbase::CreateIterator();
    EXPECT_EQ(Children(it), (std::vector<std::string>{"C", "B", "A"}));
    // The root has three children, so index 5 runs off the end. The parent does not change, and
    // the values read there are zero.
    EXPECT_FALSE(it->EnterChild(5));
    EXPECT_TRUE(it->IsEnd());
    EXPECT_EQ(it->GetParent(), qkProbase::GetRoot());
    EXPECT_EQ(it->GetCallsPerFrame(), 0u);
    EXPECT_EQ(it->GetChildTimePerFrame(), 0.0f);

    // The index counts from the first child, even when the iterator stood at the end. The failed
    // entry leaves it on B.
    EXPECT_FALSE(it->EnterChild(1)) << "B has no children";
    EXPECT_STREQ(it->GetCurrentChild()->GetLabel(), "B");
    EXPECT_EQ(it->GetParent(), qkProbase::GetRoot());
    // Index 2 is A, the oldest child and the one with a child of its own.
    EXPECT_TRUE(it->EnterChild(2));
    EXPECT_STREQ(it->GetParent()->GetLabel(), "A");
    EXPECT_STREQ(it->GetCurrentChild()->GetLabel(), "B");
    qkProbase::DeleteIterator(it);
    // Deleting a null iterator is allowed.
    qkProbase::DeleteIterator(nullptr);
}

TEST_F(qkProbaseTest, ClearTreeFreesEveryNodeBelowTheRoot)
{
    // SetUp has emptied the tree, so this baseline contains no nodes below the root.
    const uint64_t before = qkMem::Get()->GetCategoryBytes(qkMEM_CAT_DEFAULT);
    qkProbase::Begin();
    RunFrames(2);
    EXPECT_GT(qkMem::Get()->GetCategoryBytes(qkMEM_CAT_DEFAULT), before);
    qkProbase::End();
    qkProbase::ClearTree();
    EXPECT_EQ(qkMem::Get()->GetCategoryBytes(qkMEM_CAT_DEFAULT), before);
    EXPECT_EQ(qkProbase::GetRoot()->GetFirstChild(), nullptr);
    EXPECT_STREQ(qkProbase::GetRoot()->GetLabel(), "Root");
    // Recording works again after the clearing, and the new nodes start from zero calls.
    qkProbase::Begin();
    RunFrames(1);
    EXPECT_EQ(qkProbase::GetRoot()->GetFirstChild()->GetCalls(), 1u);
}
