// Tests of the engine's render targets as the null device keeps them: nesting, viewports and the clears.
#include "qgRenderTargetDx.h"

#include "pfRenderDevice.h"

#include <gtest/gtest.h>

namespace {

class qgRenderTargetDxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->SetSize(1024, 768);
        m_Engine->SetViewPort({0, 0, 1024, 768, 0.0f, 1.0f});
    }
    void TearDown() override { qgEngineDx::Destroy(); }
    qgEngineDx* m_Engine = nullptr;
};

TEST_F(qgRenderTargetDxTest, TargetsNestAndGiveBackTheViewportTheyFound)
{
    qgRenderTargetDx& scaled = m_Engine->GetScaledRenderTarget(0.5f, 0xFF0000FFu);
    qgRenderTargetDx& shadow = m_Engine->GetShadowRenderTarget();
    EXPECT_EQ(&m_Engine->GetScaledRenderTarget(0.5f, 0xFF0000FFu), &scaled);
    EXPECT_NE(&m_Engine->GetScaledRenderTarget(0.25f, 0u), &scaled);

    ASSERT_TRUE(scaled.Begin());
    // A target already begun refuses a second Begin, and the refused call is not counted.
    EXPECT_FALSE(scaled.Begin());
    EXPECT_EQ(m_Engine->GetDeviceViewPort().m_Width, 512u);
    ASSERT_TRUE(shadow.Begin());
    m_Engine->ClearColor();
    EXPECT_EQ(m_Engine->GetLastClearTarget(), &shadow);
    // The shadow target has its own width of 2048, not a share of the 1024.
    EXPECT_EQ(m_Engine->GetLastClearViewPort().m_Width, 2048u);
    shadow.End();
    EXPECT_EQ(m_Engine->GetCurrentRenderTarget(), &scaled);
    EXPECT_EQ(m_Engine->GetDeviceViewPort().m_Height, 384u);
    scaled.End();
    // An End without an open Begin changes nothing and is not counted.
    scaled.End();
    EXPECT_EQ(m_Engine->GetCurrentRenderTarget(), nullptr);
    EXPECT_EQ(m_Engine->GetDeviceViewPort().m_Width, 1024u);
    EXPECT_EQ(scaled.GetBeginCount(), 1u);
    EXPECT_EQ(scaled.GetEndCount(), 1u);
    m_Engine->ClearZBuffer(1.0f);
    EXPECT_EQ(m_Engine->GetLastClearTarget(), nullptr);
}

TEST_F(qgRenderTargetDxTest, OneClipPlaneAtATime)
{
    m_Engine->SetClipPlane(2, qmPlane(0.0f, 0.0f, 1.0f, -5.0f));
    // The state is a bit mask: plane 2 sets bit 2, and 1 << 2 = 4.
    EXPECT_EQ(m_Engine->GetRenderState(qgEngineDx::RS_CLIPPLANEENABLE), 4u);
    EXPECT_FLOAT_EQ(m_Engine->GetClipPlane().w, -5.0f);
    // The device clips with that plane.
    float sent[4] = {};
    ASSERT_EQ(m_Engine->GetDevice().GetClipPlane(2, sent), pfD3D_OK);
    EXPECT_FLOAT_EQ(sent[2], 1.0f);
    EXPECT_FLOAT_EQ(sent[3], -5.0f);
    m_Engine->DisableClipPlanes();
    EXPECT_EQ(m_Engine->GetRenderState(qgEngineDx::RS_CLIPPLANEENABLE), 0u);
}

} // namespace
