// Tests of the water height-sum layer on the engine's null device: its quad of two transformed texture sets,
// its pass, its per-frame constants and one run into a target.
#include "fxWaterHeightSum.h"

#include "fxEngine.h"
#include "fxRenderTarget.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgVBDx.h"
#include "shdPass.h"
#include "shdShader.h"

#include <gtest/gtest.h>

namespace {

class fxWaterHeightSumTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
    }
    void TearDown() override
    {
        m_Engine->End3D();
        qgEngineDx::Destroy();
    }
    qgEngineDx* m_Engine = nullptr;
};

struct SumVertex
{
    float m_X, m_Y, m_Z, m_W, m_UA, m_VA, m_UB, m_VB;
};

} // namespace

TEST_F(fxWaterHeightSumTest, TheQuadCarriesBothSetsThroughTheirTransformsAndOneRunDrawsIt)
{
    fxWaterHeightSum layer;
    layer.Init();
    ASSERT_NE(layer.GetVertexBuffer(), nullptr);
    EXPECT_EQ(layer.GetVertexBuffer()->GetStride(), 32u);
    ASSERT_EQ(layer.GetShader()->GetPassCount(), 1u);

    fxEngine effects;
    auto target = effects.GetRenderTarget({256, 256}, 37, false, false);
    ASSERT_TRUE(target);
    // Set 0 mirrored in u and moved by (0.25, 0); set 1 moved by (0.5, 0.125).
    float mirror[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0.25f, 0, 1, 0, 0, 0, 0, 1};
    float move[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0.5f, 0.125f, 1, 0, 0, 0, 0, 1};
    pfRenderDevice& device = m_Engine->GetDevice();
    device.RecordCalls(true);
    device.ClearCalls();
    layer.Run(*target, boost::shared_ptr<qgTextureDx>(), mirror, boost::shared_ptr<qgTextureDx>(), move);
    uint32_t draws = 0;
    for (const pfDeviceCall& call : device.GetCalls())
        draws += call.m_Kind == pfDeviceCall::Draw ? 1 : 0;
    device.RecordCalls(false);
    EXPECT_EQ(draws, 1u);

    auto* v = static_cast<const SumVertex*>(layer.GetVertexBuffer()->Lock(0, 4, 0));
    ASSERT_NE(v, nullptr);
    const float h = 0.5f / 256.0f;
    // The second corner (1, 0) with its half texel.
    EXPECT_FLOAT_EQ(v[1].m_X, 256.0f);
    EXPECT_FLOAT_EQ(v[1].m_W, 1.0f);
    EXPECT_FLOAT_EQ(v[1].m_UA, -(1.0f + h) + 0.25f);
    EXPECT_FLOAT_EQ(v[1].m_VA, h);
    EXPECT_FLOAT_EQ(v[1].m_UB, 1.0f + h + 0.5f);
    EXPECT_FLOAT_EQ(v[1].m_VB, h + 0.125f);
    EXPECT_FLOAT_EQ(v[2].m_Y, 256.0f);
    layer.GetVertexBuffer()->Unlock();

    // The constants: c1 to c4 fixed, c0 the clock's swing in [0, 1].
    const float* c = layer.GetConstants();
    EXPECT_GE(c[0], 0.0f);
    EXPECT_LE(c[0], 1.0f);
    const float fixed[16] = {0, 1, 0, 0, 1, 1, 0, 0, 0.5f, 0.5f, 0, 0, 0, 0, 1, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(c[4 + i], fixed[i]) << i;
}
