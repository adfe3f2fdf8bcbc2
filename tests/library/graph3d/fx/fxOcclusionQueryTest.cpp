// Tests of the occlusion query on the null device: made at once, listed with the engine, and reached by the
// engine's device loss and reset.
#include "fxOcclusionQuery.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// As SetUp runs for each test, listener counts and query answers set in one test do not reach the
// next.
class fxOcclusionQueryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
    }
    void TearDown() override { qgEngineDx::Destroy(); }
    qgEngineDx* m_Engine = nullptr;
};

TEST_F(fxOcclusionQueryTest, TheQueryIsMadeAtOnceAndTheEnginesLossAndResetReachIt)
{
    // Taken as a baseline, so the checks need only the change of one and not the engine's own
    // number of listeners.
    const uint32_t listeners = m_Engine->GetDeviceListenerCount();
    auto query = std::make_unique<fxOcclusionQuery>();
    EXPECT_EQ(query->GetType(), 9);
    EXPECT_TRUE(query->IsCreated());
    EXPECT_EQ(m_Engine->GetDeviceListenerCount(), listeners + 1);
    query->IssueBegin();
    query->IssueEnd();
    EXPECT_TRUE(query->IsWaiting());
    // Losing the device drops the query and its pending answer with it. The reset then makes the
    // query again without any call from its owner.
    m_Engine->OnLostDevice();
    EXPECT_FALSE(query->IsCreated());
    EXPECT_FALSE(query->IsWaiting());
    m_Engine->OnResetDevice();
    EXPECT_TRUE(query->IsCreated());
    // Destroying the query must take it off the engine's list, or a later loss would reach a dead
    // object.
    query.reset();
    EXPECT_EQ(m_Engine->GetDeviceListenerCount(), listeners);
}

TEST_F(fxOcclusionQueryTest, ThePixelCountComesAfterThePendingFrames)
{
    pfNullControl* control = m_Engine->GetNullControl();
    ASSERT_NE(control, nullptr);
    const uint32_t pixels = 300;
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &pixels, 4);
    // The 3 is the number of Presents before the answer: polls after 0, 1 and 2 of them fail, and
    // the one after the third succeeds.
    control->m_QueryAnswers[9] = {bytes, 3};
    fxOcclusionQuery query;
    query.IssueBegin();
    query.IssueEnd();
    uint32_t answer = 0;
    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        EXPECT_FALSE(query.GetData(&answer, 4));
        // A failed poll leaves the query waiting, so it can be asked again without a new issue.
        EXPECT_TRUE(query.IsWaiting());
        m_Engine->GetDevice().Present(nullptr, nullptr, nullptr);
    }
    EXPECT_TRUE(query.GetData(&answer, 4));
    EXPECT_EQ(answer, pixels);
}

} // namespace
