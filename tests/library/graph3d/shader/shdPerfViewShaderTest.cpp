// Tests of the performance view's override shader: its settings from the context, its passes by mode, and the
// colour-coded textures it makes.
#include "shdPerfViewShader.h"

#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgDXTCoder.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgSurface.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "shdPerfViewBatchSize.h"
#include "shdPerfViewDeltaTexture.h"
#include "shdPerfViewDrawCount.h"
#include "shdPerfViewEnable.h"
#include "shdPerfViewOptimalSize.h"
#include "shdPerfViewWireframe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Direct3D 9's numbers for these render states. The fill modes compared below are 2 for wireframe
// and 3 for solid; the cull modes are 1 for none and 2 for clockwise.
constexpr uint32_t RS_FILLMODE = 8, RS_CULLMODE = 22, RS_TEXTUREFACTOR = 60;

// Gives each test a started engine on the null machine and a context holding all six settings, so
// the passes can be checked through the device's states instead of through a picture.
class shdPerfViewShaderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        // The machine has to be chosen before InitDirect3D, which brings the device up.
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        m_Context.SetNbAttributes(qgRenderContext::AttributeKinds);
        // The shared pointer handed to the context owns the setting, and the raw pointer kept
        // beside it is only borrowed, so that a test can change fields later. The same holds for
        // the five settings below; none of these pointers may be used once the context has let its
        // attributes go.
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Enable = new shdPerfViewEnable));
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Batch = new shdPerfViewBatchSize));
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Count = new shdPerfViewDrawCount(1)));
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Optimal = new shdPerfViewOptimalSize));
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Delta = new shdPerfViewDeltaTexture));
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Wire = new shdPerfViewWireframe));
        // The switch is off by default, and while it is off no mode makes a shader active.
        m_Enable->m_Enabled = true;
    }
    void TearDown() override
    {
        // The context is a member and is destroyed only after TearDown, so its attributes are
        // released here while the engine still exists.
        m_Context.SetNbAttributes(0);
        m_Engine->End3D();
        qgEngineDx::Destroy();
    }
    pfRenderDevice& Device() { return m_Engine->GetDevice(); }
    // The colour of a DXT1 level's first block, decoded.
    static uint32_t LevelColour(const qgTextureDx& texture, uint32_t level)
    {
        qgSurface surface;
        // A level that cannot be read gives 0, whose alpha is far from 0xFF, so it is never near
        // one of the opaque colours expected.
        if (!texture.ReadLevel(level, surface))
            return 0;
        // A DXT1 block covers 4 x 4 pixels, hence 16 entries. The levels are painted in one
        // colour, so the first pixel stands for the block.
        uint32_t pixels[16];
        qgDXTCoder::DecodeBlock(surface.GetFormat(), surface.GetData(), reinterpret_cast<uint8_t*>(pixels));
        return pixels[0];
    }
    // The tolerance is needed because DXT1 keeps colours as 5, 6 and 5 bits: orange's green 0x80
    // becomes 32 of 63 and comes back as 0x82.
    static testing::AssertionResult Near(uint32_t actual, uint32_t expected)
    {
        // Compares the four bytes one at a time, as signed numbers, so that a difference below
        // zero does not wrap round.
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 4)
                return testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
        return testing::AssertionSuccess();
    }

    qgEngineDx* m_Engine = nullptr;
    qgRenderContext m_Context;
    shdPerfViewEnable* m_Enable = nullptr;
    shdPerfViewBatchSize* m_Batch = nullptr;
    shdPerfViewDrawCount* m_Count = nullptr;
    shdPerfViewOptimalSize* m_Optimal = nullptr;
    shdPerfViewDeltaTexture* m_Delta = nullptr;
    shdPerfViewWireframe* m_Wire = nullptr;
};

} // namespace

TEST_F(shdPerfViewShaderTest, SettingsComeFromTheContextsAttributesByKind)
{
    shdPerfViewShader shader;
    EXPECT_FALSE(shader.IsActive());
    // A null setting must be accepted and ignored.
    shader.ApplySetting(nullptr);
    m_Batch->m_MaxBatchSize = 16;
    m_Count->m_Count = 3;
    shader.ApplySettings(m_Context);
    EXPECT_TRUE(shader.IsEnabled());
    EXPECT_EQ(shader.GetMaxBatchSize(), 16);
    EXPECT_EQ(shader.GetDrawCount(), 3);
    // The same object as in the context, not a copy.
    EXPECT_EQ(shader.GetWireframe(), m_Wire);
    // On but in no mode, it is not active; each mode makes it so, only while it is on.
    struct Case
    {
        const char* name;
        bool drawCount, optimal, delta, wire, enabled;
        bool active;
    };
    // The batch size of 16 and the count of 3 set above stay in force, and the first row shows
    // that they alone do not make the shader active.
    const Case cases[] = {
        {"no mode", false, false, false, false, true, false},
        {"draw calls", true, false, false, false, true, true},
        {"optimal size", false, true, false, false, true, true},
        {"delta", false, false, true, false, true, true},
        {"wireframe", false, false, false, true, true, true},
        {"every mode, off", true, true, true, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Count->m_Mode = c.drawCount;
        m_Optimal->m_Mode = c.optimal;
        m_Delta->m_Mode = c.delta;
        m_Wire->m_Enabled = c.wire;
        m_Enable->m_Enabled = c.enabled;
        // One shader is reused for all rows, so the last one also checks that an active shader
        // becomes inactive again.
        shader.ApplySettings(m_Context);
        EXPECT_EQ(shader.IsActive(), c.active);
    }
}

// Pass 0 paints the object in the legend colour for its count, and pass 1 draws white wires over
// it.
TEST_F(shdPerfViewShaderTest, DrawCallsPaintTheObjectByItsCountThenItsWires)
{
    m_Count->m_Mode = true;
    struct Case
    {
        int32_t count;
        uint32_t colour;
    };
    // Counts from 1 to 5 have their own colours. From 6 on it is purple, and 0, which has no
    // colour of its own, gives purple as well.
    const Case cases[] = {{1, 0xFF00FF00}, {2, 0xFFFFFF00}, {3, 0xFFFF8000}, {4, 0xFFFF0000},
                          {5, 0xFFFF0080}, {6, 0xFFFF00FF}, {7, 0xFFFF00FF}, {0, 0xFFFF00FF}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        m_Count->m_Count = c.count;
        shdPerfViewShader shader;
        shader.ApplySettings(m_Context);
        EXPECT_EQ(shader.Begin(&m_Context), 2u);
        ASSERT_TRUE(shader.RenderPass(0));
        EXPECT_EQ(Device().GetRenderState(RS_TEXTUREFACTOR), c.colour);
        // State 2 of a stage is D3DTSS_COLORARG1 and the value 3 is D3DTA_TFACTOR, so the colour
        // set just above is what reaches the object.
        EXPECT_EQ(Device().GetTextureStageState(0, 2), 3u); // the factor's colour
        ASSERT_TRUE(shader.RenderPass(1));
        EXPECT_EQ(Device().GetRenderState(RS_TEXTUREFACTOR), 0xFFFFFFFFu);
        EXPECT_EQ(Device().GetRenderState(RS_FILLMODE), 2u);
        // A pass number past the last one is refused.
        EXPECT_FALSE(shader.RenderPass(2));
    }
}

TEST_F(shdPerfViewShaderTest, WireframeDrawsTheBackSolidThenTheWiresWhenFilled)
{
    m_Wire->m_Enabled = true;
    struct Case
    {
        bool filled, doubleSided;
        uint32_t passes;
        // The states expected after pass 0 and after pass 1. The cull mode is read after pass 0: 1
        // when double-sided, so that back faces are drawn too, otherwise 2.
        uint32_t fill0, factor0, fill1, factor1, cull;
    };
    const Case cases[] = {
        // Filled with the default colours: solid black, then white wires on top.
        {true, false, 2, 3, 0xFF000000, 2, 0xFFFFFFFF, 2},
        {true, true, 2, 3, 0xFF000000, 2, 0xFFFFFFFF, 1},
        {false, false, 1, 2, 0xFFFFFFFF, 2, 0xFFFFFFFF, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.filled);
        m_Wire->m_Filled = c.filled;
        m_Wire->m_DoubleSided = c.doubleSided;
        shdPerfViewShader shader;
        shader.ApplySettings(m_Context);
        ASSERT_TRUE(shader.IsActive());
        EXPECT_EQ(shader.Begin(&m_Context), c.passes);
        ASSERT_TRUE(shader.RenderPass(0));
        EXPECT_EQ(Device().GetRenderState(RS_FILLMODE), c.fill0);
        EXPECT_EQ(Device().GetRenderState(RS_TEXTUREFACTOR), c.factor0);
        EXPECT_EQ(Device().GetRenderState(RS_CULLMODE), c.cull);
        // Asked for in the unfilled row as well, although Begin gave one pass there. It succeeds
        // and sets the wires again, which is why that row repeats its values.
        ASSERT_TRUE(shader.RenderPass(1));
        EXPECT_EQ(Device().GetRenderState(RS_FILLMODE), c.fill1);
        EXPECT_EQ(Device().GetRenderState(RS_TEXTUREFACTOR), c.factor1);
    }
    // The wire colour set through the settings is the one drawn.
    m_Wire->m_Filled = false;
    m_Wire->m_WireColour = qgColor(0xFF123456);
    shdPerfViewShader shader;
    shader.ApplySettings(m_Context);
    // RenderPass sets the states here without a Begin before it.
    ASSERT_TRUE(shader.RenderPass(0));
    EXPECT_EQ(Device().GetRenderState(RS_TEXTUREFACTOR), 0xFF123456u);
}

TEST_F(shdPerfViewShaderTest, TheOptimalTextureColoursItsLevelsBySizeAndIsShared)
{
    m_Optimal->m_Mode = true;
    shdPerfViewShader shader;
    shader.ApplySettings(m_Context);
    EXPECT_EQ(shader.Begin(&m_Context), 1u);
    ASSERT_TRUE(shader.RenderPass(0));
    // The texture is looked at only after a pass has been rendered with the mode on.
    ASSERT_TRUE(shader.GetOptimalTexture());
    qgTextureDx& texture = *shader.GetOptimalTexture();
    EXPECT_EQ(texture.GetWidth(), 1024u);
    EXPECT_EQ(texture.GetHeight(), 1024u);
    // The texture is registered by name, which is how the second shader below comes to hold the
    // same one.
    EXPECT_EQ(m_Engine->GetTextureCtrl().Find(qkString("OptimalTex")).get(), &texture);
    // Level n is 1024 >> n pixels wide: purple 1024, red 512, orange 256, yellow 128, green 64 and
    // blue 32, as in the legend. The colour seen on an object thus tells which size is being
    // sampled.
    const uint32_t colours[] = {0xFFFF00FF, 0xFFFF0000, 0xFFFF8000, 0xFFFFFF00, 0xFF00FF00, 0xFF0000FF};
    for (uint32_t level = 0; level < 6; ++level)
        EXPECT_TRUE(Near(LevelColour(texture, level), colours[level])) << level;
    // Another shader uses the same texture unchanged.
    shdPerfViewShader other;
    other.ApplySettings(m_Context);
    ASSERT_TRUE(other.RenderPass(0));
    EXPECT_EQ(other.GetOptimalTexture().get(), &texture);
}

// Green marks the level as large as the bound texture, blue a larger one, and yellow, orange and
// red the ones 2, 4 and 8 times smaller.
TEST_F(shdPerfViewShaderTest, TheDeltaTextureIsChosenByTheBoundTexturesSize)
{
    struct Case
    {
        uint32_t width, height;
        const char* name;
        uint32_t size;
        uint32_t level0, level1;
    };
    // For 256 the delta texture is 512 wide, so level 0 is blue and level 1, at 256, is green. For
    // 1024 it is no larger than the bound texture and starts with green.
    const Case cases[] = {
        {256, 256, "DeltaTex256x256", 512, 0xFF0000FF, 0xFF00FF00},
        {1024, 1024, "DeltaTex1024x1024", 1024, 0xFF00FF00, 0xFFFFFF00},
        {300, 300, "DeltaTex512x512", 1024, 0xFF0000FF, 0xFF00FF00}, // 300 wide counts as 512
    };
    m_Delta->m_Mode = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        shdPerfViewShader shader;
        shader.ApplySettings(m_Context);
        // The size has to be given before the first pass, which picks the texture.
        shader.SetTextureSize(c.width, c.height);
        ASSERT_TRUE(shader.RenderPass(0));
        ASSERT_TRUE(shader.GetDeltaTexture());
        qgTextureDx& texture = *shader.GetDeltaTexture();
        EXPECT_EQ(m_Engine->GetTextureCtrl().Find(qkString(c.name)).get(), &texture);
        EXPECT_EQ(texture.GetWidth(), c.size);
        EXPECT_TRUE(Near(LevelColour(texture, 0), c.level0));
        EXPECT_TRUE(Near(LevelColour(texture, 1), c.level1));
        // Once held, a later size does not replace it.
        shader.SetTextureSize(64, 64);
        ASSERT_TRUE(shader.RenderPass(0));
        EXPECT_EQ(shader.GetDeltaTexture().get(), &texture);
    }
    // The further levels: green, yellow, orange, then red to the smallest coloured level.
    qgTextureDx& large = *m_Engine->GetTextureCtrl().Find(qkString("DeltaTex1024x1024"));
    // The levels are 1024, 512, 256 and 128 wide down to 8. From 128 on, each is at least 8 times
    // too small and so red.
    const uint32_t chain[] = {0xFF00FF00, 0xFFFFFF00, 0xFFFF8000, 0xFFFF0000,
                              0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000};
    for (uint32_t level = 0; level < 8; ++level)
        EXPECT_TRUE(Near(LevelColour(large, level), chain[level])) << level;
    // Levels of 4 x 4 and less keep what the new texture held.
    EXPECT_FALSE(Near(LevelColour(large, 8), 0xFFFF0000));

    // Without a size, the grey 4 x 4.
    shdPerfViewShader unsized;
    unsized.ApplySettings(m_Context);
    ASSERT_TRUE(unsized.RenderPass(0));
    ASSERT_TRUE(unsized.GetDeltaTexture());
    EXPECT_EQ(m_Engine->GetTextureCtrl().Find(qkString("DefaultDelta")), unsized.GetDeltaTexture());
    qgSurface grey;
    ASSERT_TRUE(unsized.GetDeltaTexture()->ReadLevel(0, grey));
    EXPECT_EQ(grey.GetWidth(), 4u);
    // Index 5 is the second pixel of the second row, as each row has 4 pixels of 32 bits.
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(grey.GetData())[5], 0xFF808080u);
}
