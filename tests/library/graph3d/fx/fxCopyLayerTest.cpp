// Tests of the effect chain's render targets and copy layer on the started null device: the pool, the half
// texel, the stages unbound at Begin, the copy's quad and what the layer keeps after a copy.
#include "fxCopyLayer.h"
#include "fxEngine.h"
#include "fxRenderTarget.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgRenderTextureDx.h"
#include "qgSurface.h"
#include "qgTextureDx.h"
#include "qgVBDx.h"
#include "qkMem.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each test gets a pool of its own, made after the 3-D start on the null device, so the pool
// counts below begin at zero and no lent target carries over into the next test.
class fxCopyLayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The null machine is set before InitDirect3D, which then starts on it and needs no
        // graphics hardware.
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        m_Effects = std::make_unique<fxEngine>();
    }
    void TearDown() override
    {
        // The pool goes first, while the device its textures were made on still exists.
        m_Effects.reset();
        qgEngineDx::Destroy();
    }

    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<fxEngine> m_Effects;
};

} // namespace

TEST_F(fxCopyLayerTest, ThePoolLendsTargetsByTheirSizeFormatAndFlags)
{
    auto a = m_Effects->GetRenderTarget({512, 256}, 10, true, false);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->IsInUse());
    EXPECT_EQ(a->GetSize(), (std::pair<uint32_t, uint32_t>{512, 256}));
    // Half a texel is 0.5 / size: 0.5 / 512 = 0.0009765625 across and 0.5 / 256 = 0.001953125
    // down. Both are exact in a float, so they can be compared for equality.
    const auto half = a->GetHalfTexel();
    EXPECT_EQ(half.first, 0.0009765625f);
    EXPECT_EQ(half.second, 0.001953125f);
    // One in use is not lent again; a freed one is, when everything matches.
    auto b = m_Effects->GetRenderTarget({512, 256}, 10, true, false);
    EXPECT_NE(a, b);
    m_Effects->ReleaseAll();
    // Both targets are free here and the earlier one is lent first. That leaves b free for the
    // next two requests, which would get it if the format or the last flag were ignored. The pool
    // ends with a, b and the two made for those requests.
    EXPECT_EQ(m_Effects->GetRenderTarget({512, 256}, 10, true, false), a);
    EXPECT_NE(m_Effects->GetRenderTarget({512, 256}, 37, true, false), b);
    EXPECT_NE(m_Effects->GetRenderTarget({512, 256}, 10, true, true), b);
    EXPECT_EQ(m_Effects->GetPoolSize(), 4u);
}

TEST_F(fxCopyLayerTest, BeginUnbindsEveryStageAndRendersIntoTheWholeTexture)
{
    auto target = m_Effects->GetRenderTarget({64, 32}, 37, false, false);
    ASSERT_TRUE(target);
    // The target is put on two stages first, so that Begin has something to unbind: a texture must
    // not be read while it is rendered into.
    m_Engine->SetTexture(0, target.get());
    m_Engine->SetTexture(1, target.get());
    target->SetClearColor(0xFF445566u);
    EXPECT_EQ(target->GetTexture()->GetClearColor(), 0xFF445566u);
    target->Begin(true, false, false);
    for (uint32_t stage = 0; stage < m_Engine->GetNbTextureStages(); ++stage)
        EXPECT_EQ(m_Engine->GetTexture(stage), nullptr) << stage;
    pfD3DVIEWPORT9 viewport;
    m_Engine->GetDevice().GetViewport(viewport);
    EXPECT_EQ(viewport.Width, 64u);
    EXPECT_EQ(viewport.Height, 32u);
    target->End();
    qgSurface level;
    ASSERT_TRUE(target->GetTexture()->ReadLevel(0, level));
    uint32_t pixel = 0;
    // Nothing is drawn between Begin and End, so the first texel can only hold the clear colour.
    std::memcpy(&pixel, level.GetData(), 4);
    EXPECT_EQ(pixel, 0xFF445566u);

    // The back buffer's picture comes into the texture.
    m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF0A0B0Cu, 1.0f, 0);
    ASSERT_TRUE(target->CopyBackBuffer());
    ASSERT_TRUE(target->GetTexture()->ReadLevel(0, level));
    // Texel 33 of the top row, at byte 132. The mask leaves the alpha byte out of the comparison.
    std::memcpy(&pixel, level.GetData() + 4 * 33, 4);
    EXPECT_EQ(pixel & 0xFFFFFF, 0x0A0B0Cu);
}

TEST_F(fxCopyLayerTest, TheCopySamplesTexelCentresAndKeepsNoSource)
{
    fxCopyLayer layer;
    layer.Init();
    ASSERT_NE(layer.GetVertexBuffer(), nullptr);
    // Six floats of 4 bytes: x, y, z, rhw, u and v.
    EXPECT_EQ(layer.GetVertexBuffer()->GetStride(), 24u);
    auto target = m_Effects->GetRenderTarget({256, 256}, 37, false, false);
    boost::shared_ptr<qgTextureDx> source = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgTextureDx, "source");
    ASSERT_TRUE(source->Create(256, 256, 10, 1, false));
    const uint32_t draws = m_Engine->GetDeviceCounters().m_DrawCalls;
    layer.Copy(*target, source);
    EXPECT_EQ(m_Engine->GetDeviceCounters().m_DrawCalls, draws + 1);
    EXPECT_FALSE(layer.GetSource());
    // Only the local pointer is left, so the layer has let go of the texture it copied from.
    EXPECT_EQ(source.use_count(), 1);

    pfRenderBuffer* buffer = m_Engine->GetDevice().FindBuffer(layer.GetVertexBuffer()->GetDeviceBuffer());
    ASSERT_NE(buffer, nullptr);
    void* bytes = nullptr;
    ASSERT_EQ(buffer->Lock(0, 24 * sizeof(float), bytes, 0x10), 0); // read-only
    // Four vertices of six floats. Each texture coordinate is position / 256 + 0.5 / 256, so 0
    // gives 0.001953125 and 256 gives 1.001953125.
    float v[24];
    std::memcpy(v, bytes, sizeof v);
    buffer->Unlock();
    // Corners top-left, top-right, bottom-right, bottom-left, each half a texel into its texel.
    const float expected[24] = {0,   0,   0, 1, 0.001953125f, 0.001953125f, 256, 0,   0, 1, 1.001953125f, 0.001953125f,
                                256, 256, 0, 1, 1.001953125f, 1.001953125f, 0,   256, 0, 1, 0.001953125f, 1.001953125f};
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(v[i], expected[i]) << i;
}
