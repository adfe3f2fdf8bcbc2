// Tests of the full-screen layer and the image effects on the engine's null device: the quads' coordinates
// and taps, the passes' states, the pixel shaders and constants each effect leaves on the device, and the
// fixed-function paths of a device without pixel shaders.
#include "fxBlur.h"
#include "fxEngine.h"
#include "fxGrayScaleTint.h"
#include "fxGrayscaleToNormalMap.h"
#include "fxLayer.h"
#include "fxLuminanceBlur.h"
#include "fxMotionBlur.h"
#include "fxRenderTarget.h"
#include "fxStreaks.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgRenderTextureDx.h"
#include "qgSurface.h"
#include "qgVBDx.h"
#include "shdPass.h"
#include "shdPixelShader.h"
#include "shdShader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Runs the layer and the effects on an engine whose null device reports a chosen pixel shader
// version, then reads back what they left there. Start builds the engine before the effects
// object, and TearDown drops them in reverse; Restart repeats both for another version. A test
// renders first and then checks two places: the layer's vertex buffer, through Floats, and the
// device's states, textures and constants, which hold the latest values set. So a check must
// follow the render it is about, before another effect draws.
class fxImageEffectsTest : public testing::Test
{
protected:
    // The version has to be in the machine before UseNullMachine hands it over, and so before
    // InitDirect3D. The effects object is made last, when the device is up; if the start fails,
    // the assertion returns early and m_Effects stays null.
    void Start(uint32_t pixelShaderVersion)
    {
        pfNullMachine machine = pfDefaultNullMachine();
        // Each adapter gets the same version, so the result doesn't depend on which one the engine
        // picks.
        for (pfNullAdapter& adapter : machine.m_Adapters)
            adapter.m_Caps.PixelShaderVersion = pixelShaderVersion;
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(machine);
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        m_Effects = std::make_unique<fxEngine>();
    }
    // In Direct3D's encoding the high word 0xFFFF marks a pixel shader version and 0x0200 is 2.0.
    // Zero, as passed to Restart, means no pixel shaders.
    void SetUp() override { Start(0xFFFF0200u); }
    void TearDown() override
    {
        // The effects go while the engine they were made on still exists. Destroy is static, so
        // m_Engine keeps its old value until Start sets it again.
        m_Effects.reset();
        qgEngineDx::Destroy();
    }
    // Call this before making layers, targets or device references: whatever was taken from the
    // earlier engine belongs to one that is now destroyed.
    void Restart(uint32_t pixelShaderVersion)
    {
        TearDown();
        Start(pixelShaderVersion);
    }
    boost::shared_ptr<fxRenderTarget> Target(uint32_t width, uint32_t height)
    {
        return m_Effects->GetRenderTarget({width, height}, 0, false, false);
    }
    // The buffer's floats, read back.
    static std::vector<float> Floats(const fxLayer& layer)
    {
        // A layer without a buffer gives an empty vector, as does a failed lock, so callers assert
        // the size before they index.
        qgVBDx* buffer = layer.GetVertexBuffer();
        std::vector<float> out;
        if (buffer == nullptr)
            return out;
        // Four vertices of stride bytes, at four bytes a float: the two fours cancel, so a stride
        // of 28 gives 28 floats, 7 for each corner.
        const uint32_t count = buffer->GetStride() * 4 / 4;
        const auto* bytes = static_cast<const float*>(buffer->Lock(0, 4, 0));
        // The copy is taken before Unlock, after which the pointer may no longer be used. Packed
        // colours come through as raw bits in a float and mean nothing as numbers.
        if (bytes != nullptr)
            out.assign(bytes, bytes + count);
        buffer->Unlock();
        return out;
    }
    void SetViewport(uint32_t width, uint32_t height)
    {
        pfD3DVIEWPORT9 viewport{0, 0, width, height, 0.0f, 1.0f};
        m_Engine->GetDevice().SetViewport(viewport);
    }
    const float* Constant(uint32_t index) { return m_Engine->GetDevice().GetShaderConstantF(true, index); }
    // Counts the draws recorded since the last ClearCalls. The tests switch recording on first and
    // read the count before switching it off.
    uint32_t Draws()
    {
        uint32_t draws = 0;
        for (const pfDeviceCall& call : m_Engine->GetDevice().GetCalls())
            draws += call.m_Kind == pfDeviceCall::Draw ? 1 : 0;
        return draws;
    }

    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<fxEngine> m_Effects;
};

} // namespace

// Direct3D 9 puts pixel centres at whole coordinates for transformed vertices, so a quad starting
// at 0 needs its texture coordinates moved by half a texel. Here pixel 0 samples u = 0.5 / 256,
// the centre of the source's first texel.
TEST_F(fxImageEffectsTest, TheLayerDrawsASourceOverTheViewportWithTexelCentresOnPixelCentres)
{
    fxLayer layer;
    layer.Init();
    ASSERT_NE(layer.GetVertexBuffer(), nullptr);
    // Position with rhw takes 16 bytes, the colour 4 and one pair of coordinates 8.
    EXPECT_EQ(layer.GetVertexBuffer()->GetStride(), 28u);
    EXPECT_EQ(layer.GetFVF(), uint32_t(pfD3DFVF_XYZRHW | pfD3DFVF_DIFFUSE | pfD3DFVF_TEX1));
    ASSERT_NE(layer.GetShader(), nullptr);
    ASSERT_EQ(layer.GetShader()->GetNbPasses(), 1u);
    ASSERT_TRUE(layer.GetShader()->GetPass(0)->GetPixelShader());
    EXPECT_EQ(layer.GetShader()->GetPass(0)->GetPixelShader()->GetName(), qkString("fxLayerPixelShader"));

    auto source = Target(256, 256);
    ASSERT_TRUE(source);
    layer.SetTarget(source);
    // The viewport differs from the source in size, so the test can tell them apart: the corners
    // must follow the viewport and the half texel the source.
    SetViewport(1024, 768);
    pfRenderDevice& device = m_Engine->GetDevice();
    device.RecordCalls(true);
    device.ClearCalls();
    layer.RenderFullScreen();
    EXPECT_EQ(Draws(), 1u);
    device.RecordCalls(false);
    const std::vector<float> v = Floats(layer);
    ASSERT_EQ(v.size(), 28u);
    // x, y, z, rhw, colour, u, v for the corners top-left, top-right, bottom-right, bottom-left.
    const float h = 0.001953125f, e = 1.001953125f;
    // h is 0.5 / 256 and e is 1 + h. Both are exact in a float, which is why the checks below can
    // ask for equality.
    const float expected[4][4] = {{0, 0, h, h}, {1024, 0, e, h}, {1024, 768, e, e}, {0, 768, h, e}};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[7 * i + 0], expected[i][0]);
        EXPECT_EQ(v[7 * i + 1], expected[i][1]);
        EXPECT_EQ(v[7 * i + 2], 0.0f);
        EXPECT_EQ(v[7 * i + 3], 1.0f);
        EXPECT_EQ(v[7 * i + 5], expected[i][2]);
        EXPECT_EQ(v[7 * i + 6], expected[i][3]);
    }
    // The pass's states are the device's during the draw.
    EXPECT_EQ(device.GetRenderState(pfD3DRS_ZENABLE), 0u);
    EXPECT_EQ(device.GetRenderState(pfD3DRS_ZWRITEENABLE), 0u);
    EXPECT_EQ(device.GetRenderState(pfD3DRS_CULLMODE), uint32_t(pfD3DCULL_NONE));
    EXPECT_EQ(device.GetRenderState(pfD3DRS_SRCBLEND), uint32_t(pfD3DBLEND_ONE));
    EXPECT_EQ(device.GetRenderState(pfD3DRS_DESTBLEND), uint32_t(pfD3DBLEND_ZERO));
    EXPECT_EQ(device.GetRenderState(137), 0u) << "lighting";
    EXPECT_EQ(device.GetTextureStageState(0, pfD3DTSS_COLOROP), uint32_t(pfD3DTOP_SELECTARG1));
    EXPECT_EQ(device.GetSamplerState(3, 7), 2u) << "linear mip filter on every stage";
    EXPECT_EQ(device.GetTexture(0), source->GetTexture()->GetD3DTexture());
    EXPECT_NE(device.GetPixelShader(), nullptr);
}

TEST_F(fxImageEffectsTest, ApplyRendersTheSourceIntoTheDestinationAndKeepsItAsTarget)
{
    fxLayer layer;
    layer.Init();
    auto source = Target(128, 64), destination = Target(128, 64);
    ASSERT_TRUE(source && destination);
    pfRenderDevice& device = m_Engine->GetDevice();
    device.RecordCalls(true);
    device.ClearCalls();
    layer.Apply(destination, source);
    EXPECT_EQ(Draws(), 1u);
    device.RecordCalls(false);
    EXPECT_EQ(layer.GetTarget(), source);
    // Over the destination's viewport, at the source's half texels.
    const std::vector<float> v = Floats(layer);
    ASSERT_EQ(v.size(), 28u);
    // Corner 2 is the bottom right. No viewport was set by the test, so 128 x 64 can only come
    // from Apply making the destination current.
    EXPECT_EQ(v[7 * 2 + 0], 128.0f);
    EXPECT_EQ(v[7 * 2 + 1], 64.0f);
    EXPECT_EQ(v[7 * 2 + 5], 1.0f + 0.5f / 128.0f);
    EXPECT_EQ(v[7 * 2 + 6], 1.0f + 0.5f / 64.0f);
    // Without a target the begin and end of the layer's own target do nothing.
    fxLayer bare;
    bare.Init();
    bare.BeginTarget();
    bare.EndTarget();
    EXPECT_FALSE(bare.GetTarget());
}

TEST_F(fxImageEffectsTest, WithoutPixelShadersTheLayerStillDrawsTheTextureAndTheBlursStayEmpty)
{
    // Comes first, since the layer and the target must belong to the engine without pixel shaders.
    Restart(0);
    fxLayer layer;
    layer.Init();
    ASSERT_NE(layer.GetShader(), nullptr);
    // The shader and its pass still exist; only the pixel shader is absent, and the pass's texture
    // stages do the drawing.
    EXPECT_FALSE(layer.GetShader()->GetPass(0)->GetPixelShader());
    auto source = Target(64, 64);
    layer.SetTarget(source);
    pfRenderDevice& device = m_Engine->GetDevice();
    device.RecordCalls(true);
    device.ClearCalls();
    layer.Render(0, 0, 64, 64);
    EXPECT_EQ(Draws(), 1u);
    device.RecordCalls(false);
    EXPECT_EQ(device.GetPixelShader(), nullptr);
    EXPECT_EQ(device.GetTextureStageState(0, pfD3DTSS_COLOROP), uint32_t(pfD3DTOP_SELECTARG1));
    EXPECT_EQ(device.GetTextureStageState(0, 2), 2u) << "argument 1: the texture";
    EXPECT_EQ(device.GetTexture(0), source->GetTexture()->GetD3DTexture());

    // The blur family and the normal map have no buffer and no shader, and draw nothing.
    fxBlur blur;
    fxLuminanceBlur luminance;
    fxStreaks streaks;
    fxGrayscaleToNormalMap normals;
    for (fxLayer* effect : std::vector<fxLayer*>{&blur, &luminance, &streaks, &normals})
    {
        effect->Init();
        EXPECT_EQ(effect->GetVertexBuffer(), nullptr);
        EXPECT_EQ(effect->GetShader(), nullptr);
    }
    device.RecordCalls(true);
    device.ClearCalls();
    blur.SetSource(source);
    blur.RenderFullScreen();
    // Convert has to cope with an effect that got no buffer and no shader at Init: it returns
    // without a draw.
    normals.Convert(Target(64, 64), source);
    EXPECT_EQ(Draws(), 0u);
    device.RecordCalls(false);

    // The tint falls back to its stages: the luminance from two stages, multiplied into the frame.
    fxGrayScaleTint tint;
    tint.Init();
    ASSERT_NE(tint.GetShader(), nullptr);
    EXPECT_EQ(tint.GetTintShader(), nullptr);
    tint.SetTarget(source);
    tint.SetTint(0xFF102030u);
    tint.Render(0, 0, 64, 64);
    EXPECT_EQ(device.GetPixelShader(), nullptr);
    // Source times destination colour plus destination times zero: the frame is multiplied by what
    // the stages give.
    EXPECT_EQ(device.GetRenderState(pfD3DRS_SRCBLEND), 9u) << "destination colour";
    EXPECT_EQ(device.GetRenderState(pfD3DRS_DESTBLEND), uint32_t(pfD3DBLEND_ZERO));
    EXPECT_EQ(device.GetRenderState(60), 0xFF102030u) << "the tint as texture factor";
    // Multiply-add gives argument 0 + argument 1 * argument 2. With a specular colour of one half
    // this is 0.5 + 0.5 * texture, which moves the texture into the upper half of the range, as
    // the signed dot product of the next stage needs.
    EXPECT_EQ(device.GetTextureStageState(0, pfD3DTSS_COLOROP), 25u) << "multiply-add";
    EXPECT_EQ(device.GetTextureStageState(0, 2), 2u);
    EXPECT_EQ(device.GetTextureStageState(0, 3), 4u);
    EXPECT_EQ(device.GetTextureStageState(0, 26), 4u) << "argument 0: the specular colour";
    // The dot product takes 0.5 from each component and scales the sum by 4. With the vertex
    // colours checked in the next test, 0x00A6BF99 and 0x80808080, the result is about 0.30 red +
    // 0.50 green + 0.20 blue. Changing either colour alters these weights.
    EXPECT_EQ(device.GetTextureStageState(1, pfD3DTSS_COLOROP), 24u) << "dot product";
    EXPECT_EQ(device.GetTextureStageState(1, 2), 1u);
    EXPECT_EQ(device.GetTextureStageState(1, 3), 0u);
}

TEST_F(fxImageEffectsTest, TheTintSendsItsColourAndChoosesItsShaderByTheInverseFlag)
{
    fxGrayScaleTint tint;
    tint.Init();
    ASSERT_NE(tint.GetVertexBuffer(), nullptr);
    // Four bytes more than the plain layer's vertex, for the second colour.
    EXPECT_EQ(tint.GetVertexBuffer()->GetStride(), 32u);
    ASSERT_NE(tint.GetTintShader(), nullptr);
    ASSERT_NE(tint.GetInverseShader(), nullptr);
    EXPECT_EQ(tint.GetTint(), 0xFF404040u);
    EXPECT_FALSE(tint.IsInverse());
    auto target = Target(256, 128);
    tint.SetTarget(target);
    tint.RenderFullScreen();
    pfRenderDevice& device = m_Engine->GetDevice();
    EXPECT_EQ(device.GetPixelShader(), tint.GetTintShader()->GetDeviceShader());
    EXPECT_NE(device.GetRenderState(pfD3DRS_SRCBLEND), 9u) << "no frame multiply with a pixel shader";
    // The default tint's 0x40 is 64 of 255, about 0.251 and not exactly 0.25.
    const float quarter = 64.0f / 255.0f;
    EXPECT_FLOAT_EQ(Constant(0)[0], quarter);
    EXPECT_FLOAT_EQ(Constant(0)[3], 1.0f);
    // Both vertex colours on every corner, coordinates at the target's half texel.
    const std::vector<float> v = Floats(tint);
    ASSERT_EQ(v.size(), 32u);
    uint32_t colours[2];
    // Corner 3 starts at float 24, and its two colours follow the four position floats. They are
    // copied as bits, because a comparison as floats would not be one of colours.
    std::memcpy(colours, &v[8 * 3 + 4], 8);
    EXPECT_EQ(colours[0], 0x00A6BF99u);
    EXPECT_EQ(colours[1], 0x80808080u);
    EXPECT_EQ(v[8 * 3 + 6], 0.5f / 256.0f);
    EXPECT_EQ(v[8 * 3 + 7], 1.0f + 0.5f / 128.0f);

    tint.SetInverse(true);
    // The packed order is alpha, red, green, blue, while the constant holds red, green, blue,
    // alpha: 0x80FF8000 becomes 1, 128/255, 0, 128/255. Four components that are not all alike
    // would show a wrong order.
    tint.SetTint(0x80FF8000u);
    tint.RenderFullScreen();
    EXPECT_EQ(device.GetPixelShader(), tint.GetInverseShader()->GetDeviceShader());
    EXPECT_FLOAT_EQ(Constant(0)[0], 1.0f);
    EXPECT_FLOAT_EQ(Constant(0)[1], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(Constant(0)[2], 0.0f);
    EXPECT_FLOAT_EQ(Constant(0)[3], 128.0f / 255.0f);
}

TEST_F(fxImageEffectsTest, TheBlurFamilyPlacesItsTapsAndSendsItsConstants)
{
    // Source and target differ in size, so half a texel is 0.5 / 256 across for one and 0.5 / 512
    // for the other, and a tap measured by the wrong one fails.
    auto source = Target(256, 128), target = Target(512, 256);
    struct Case
    {
        const char* m_Name;
        std::unique_ptr<fxBlur> m_Effect;
        const char* m_Shader;
        // The four taps of the first corner around its base coordinates, in half texels of the reference.
        float m_Taps[4][2];
        // True when the half texel comes from the target's size, false when it comes from the
        // source's.
        bool m_OfTarget;
    };
    std::vector<Case> cases;
    auto blur = std::make_unique<fxBlur>();
    // The scale multiplies the tap distance: 3 puts the taps 3 half texels out, while the
    // luminance blur below, left at its default, has them 1 out.
    blur->SetOffsetScale(3.0f);
    blur->SetIntensity(2.0f);
    cases.push_back({"blur", std::move(blur), "fxBlurPixelShader", {{-3, 3}, {3, 3}, {3, -3}, {-3, -3}}, false});
    auto luminance = std::make_unique<fxLuminanceBlur>();
    luminance->SetLuminanceScale(0.75f);
    cases.push_back({"luminance blur",
                     std::move(luminance),
                     "fxLuminanceBlurPixelShader",
                     {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}},
                     false});
    auto streaks = std::make_unique<fxStreaks>();
    // The streak taps lie along this direction at 0, 0.33, 0.66 and 1 of its length, so the last
    // one is the direction itself.
    streaks->SetDirection(2.0f, -1.0f);
    cases.push_back({"streaks",
                     std::move(streaks),
                     "fxStreaksPixelShader",
                     {{0, 0}, {0.33f * 2, -0.33f}, {0.66f * 2, -0.66f}, {2, -1}},
                     true});
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        fxBlur& effect = *c.m_Effect;
        effect.Init();
        ASSERT_NE(effect.GetVertexBuffer(), nullptr);
        EXPECT_EQ(effect.GetVertexBuffer()->GetStride(), 48u);
        ASSERT_TRUE(effect.GetShader()->GetPass(0)->GetPixelShader());
        EXPECT_EQ(effect.GetShader()->GetPass(0)->GetPixelShader()->GetName(), qkString(c.m_Shader));
        effect.SetSource(source);
        effect.SetTarget(target);
        effect.Render(0, 0, 100, 50);
        pfRenderDevice& device = m_Engine->GetDevice();
        for (uint32_t stage = 0; stage < 4; ++stage)
        {
            // One texture on four stages, each with its own coordinate set, lets a single pass
            // read four taps.
            EXPECT_EQ(device.GetTexture(stage), source->GetTexture()->GetD3DTexture()) << stage;
            EXPECT_EQ(device.GetTextureStageState(stage, pfD3DTSS_TEXCOORDINDEX), stage);
            // 3 is clamp. Taps do leave the texture at the borders: the blur's first one has u =
            // 0.5/256 - 3 * 0.5/256 = -1/256, which would wrap round to the opposite edge
            // otherwise.
            EXPECT_EQ(device.GetSamplerState(stage, pfD3DSAMP_ADDRESSU), 3u);
            EXPECT_EQ(device.GetSamplerState(stage, pfD3DSAMP_ADDRESSV), 3u);
        }
        const float hu = c.m_OfTarget ? 0.5f / 512.0f : 0.5f / 256.0f;
        const float hv = c.m_OfTarget ? 0.5f / 256.0f : 0.5f / 128.0f;
        const std::vector<float> v = Floats(effect);
        ASSERT_EQ(v.size(), 48u);
        for (int set = 0; set < 4; ++set)
        {
            // A vertex is 12 floats, four of position and then four pairs with no colour between,
            // so set k starts at float 4 + 2k and the third corner at float 24.
            EXPECT_FLOAT_EQ(v[4 + 2 * set], hu + c.m_Taps[set][0] * hu) << set;
            EXPECT_FLOAT_EQ(v[5 + 2 * set], hv + c.m_Taps[set][1] * hv) << set;
            // The third corner: (1 + hu, 1 + hv) moved by the same taps.
            EXPECT_FLOAT_EQ(v[24 + 4 + 2 * set], 1.0f + hu + c.m_Taps[set][0] * hu) << set;
        }
        EXPECT_EQ(v[24], 100.0f);
        EXPECT_EQ(v[25], 50.0f);
    }
    // Constants: the blur's halves and its intensity, the luminance scale, the streaks' weights.
    cases[0].m_Effect->Render(0, 0, 10, 10);
    EXPECT_FLOAT_EQ(Constant(0)[2], 0.5f);
    EXPECT_FLOAT_EQ(Constant(1)[0], 0.5f);
    EXPECT_FLOAT_EQ(Constant(1)[3], 1.0f);
    cases[1].m_Effect->Render(0, 0, 10, 10);
    EXPECT_FLOAT_EQ(Constant(0)[1], 0.5f);
    for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(Constant(1)[k], 0.75f);
    cases[2].m_Effect->Render(0, 0, 10, 10);
    // No weights were set, so these are the defaults after division by their sum, in the ratio 30
    // : 15 : 10 : 5. Each weight fills all four components of its own register.
    const float weights[4] = {0.5f, 0.25f, 1.0f / 6.0f, 1.0f / 12.0f};
    for (uint32_t k = 0; k < 4; ++k)
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(Constant(k)[i], weights[k]) << k;
}

// The divisor is the signed sum, not the sum of magnitudes: 2, -1, 1, 2 add up to 4, so the first
// becomes 0.5. Weights such as 1, -1, 2, -2 cancel to zero and are passed on undivided, since a
// division would give infinities.
TEST_F(fxImageEffectsTest, StreakWeightsAreNormalisedToTheirSumAndGoAsTheyAreWhenItIsZero)
{
    struct Case
    {
        float m_Weights[4];
        float m_Expected[4];
    } const cases[] = {
        {{30, 15, 10, 5}, {0.5f, 0.25f, 10.0f / 60.0f, 5.0f / 60.0f}},
        {{1, 0, 0, 0}, {1, 0, 0, 0}},
        {{2, -1, 1, 2}, {0.5f, -0.25f, 0.25f, 0.5f}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{1, -1, 2, -2}, {1, -1, 2, -2}},
    };
    for (const Case& c : cases)
    {
        fxStreaks streaks;
        streaks.SetWeights(c.m_Weights[0], c.m_Weights[1], c.m_Weights[2], c.m_Weights[3]);
        float out[4];
        // Needs neither Init nor a render: the constants are worked out from the weights alone.
        streaks.GetWeightConstants(out);
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_FLOAT_EQ(out[k], c.m_Expected[k]) << c.m_Weights[0] << " " << c.m_Weights[1] << " " << k;
            EXPECT_TRUE(std::isfinite(out[k]));
        }
    }
}

TEST_F(fxImageEffectsTest, TheNormalMapReadsItsFourNeighboursAndRendersIntoItsDestinationOnce)
{
    fxGrayscaleToNormalMap normals;
    normals.Init();
    ASSERT_NE(normals.GetVertexBuffer(), nullptr);
    EXPECT_EQ(normals.GetVertexBuffer()->GetStride(), 48u);
    ASSERT_TRUE(normals.GetShader()->GetPass(0)->GetPixelShader());
    EXPECT_EQ(normals.GetShader()->GetPass(0)->GetPixelShader()->GetName(), qkString("fxGrayscaleToNormalMap"));
    auto source = Target(128, 128), destination = Target(128, 128);
    // A marker colour: had Convert cleared the destination, its first pixel would hold this value.
    destination->SetClearColor(0xFF112233u);
    pfRenderDevice& device = m_Engine->GetDevice();
    device.RecordCalls(true);
    device.ClearCalls();
    normals.Convert(destination, source);
    EXPECT_EQ(Draws(), 1u);
    device.RecordCalls(false);
    qgSurface level;
    ASSERT_TRUE(destination->GetTexture()->ReadLevel(0, level));
    uint32_t pixel = 0;
    std::memcpy(&pixel, level.GetData(), 4);
    EXPECT_NE(pixel, 0xFF112233u) << "the destination is not cleared";
    // Convert drops its reference when done, so the effect doesn't keep the source target alive
    // between calls.
    EXPECT_FALSE(normals.GetSource()) << "the source is let go";
    EXPECT_FALSE(normals.GetTexture());
    for (uint32_t stage = 0; stage < 4; ++stage)
        EXPECT_EQ(device.GetTextureStageState(stage, pfD3DTSS_TEXCOORDINDEX), stage);
    const float expected[5][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {0.5f, 0.5f, 0, 0}, {0, 0, 1, 1}};
    for (uint32_t r = 0; r < 5; ++r)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Constant(r)[i], expected[r][i]) << r << " " << i;
    // Left, right, below, above: a whole texel of the destination around the half-texel base.
    const std::vector<float> v = Floats(normals);
    ASSERT_EQ(v.size(), 48u);
    // The base h is a texel's centre and t is one whole texel, so each tap lands on a neighbour's
    // centre and reads that texel unmixed. In the first corner the left tap is h - t = -0.5 / 128,
    // just outside the texture. v grows downwards, so +t is below.
    const float h = 0.5f / 128.0f, t = 1.0f / 128.0f;
    const float taps[4][2] = {{-t, 0}, {t, 0}, {0, t}, {0, -t}};
    for (int set = 0; set < 4; ++set)
    {
        EXPECT_FLOAT_EQ(v[4 + 2 * set], h + taps[set][0]) << set;
        EXPECT_FLOAT_EQ(v[5 + 2 * set], h + taps[set][1]) << set;
    }
    EXPECT_EQ(v[12], 128.0f) << "over the destination's whole viewport";
}

TEST(fxMotionBlurTest, ThePlaceholderKeepsItsEngine)
{
    fxMotionBlur blur(nullptr);
    EXPECT_EQ(blur.GetEngine(), nullptr);
    // Any non-null address would do here. It is only stored and compared, so the constructor must
    // not use the engine it is given; the null case above relies on the same.
    fxEngine* engine = reinterpret_cast<fxEngine*>(&blur);
    fxMotionBlur held(engine);
    EXPECT_EQ(held.GetEngine(), engine);
}
