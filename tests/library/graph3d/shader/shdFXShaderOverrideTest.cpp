// Tests of the effect shader under the performance view, on the null device: the override made from the
// context, its passes drawn once each with no effect pass, the draw threshold of the maximum batch size, and
// the bound texture's size reaching the delta texture.
#include "shdFXShader.h"

#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgColorType.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgTriMeshdata.h"
#include "shdFXBank.h"
#include "shdPerfViewBatchSize.h"
#include "shdPerfViewDeltaTexture.h"
#include "shdPerfViewDrawCount.h"
#include "shdPerfViewEnable.h"
#include "shdPerfViewOptimalSize.h"
#include "shdPerfViewShader.h"
#include "shdPerfViewWireframe.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr uint32_t RS_FILLMODE = 8, RS_TEXTUREFACTOR = 60;

// Begins its passes itself, as the road shaders do; its caller draws between BeginPass and EndPass.
class shdOwnPassShader : public shdFXShader
{
public:
    bool BeginPass(uint32_t pass) override { return DoBeginPass(pass); }
};

class shdFXShaderOverrideTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        m_Bank = std::make_unique<shdFXBank>(&m_Engine->GetDevice());
        m_Context.SetNbAttributes(qgRenderContext::AttributeKinds);
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Enable = new shdPerfViewEnable));
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Batch = new shdPerfViewBatchSize));
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Count = new shdPerfViewDrawCount(1)));
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Optimal = new shdPerfViewOptimalSize));
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Delta = new shdPerfViewDeltaTexture));
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Wire = new shdPerfViewWireframe));
        m_Enable->m_Enabled = true;
    }
    void TearDown() override
    {
        m_Context.SetNbAttributes(0);
        m_Bank.reset();
        m_Engine->End3D();
        qgEngineDx::Destroy();
    }
    // An effect shader over the fixture's effect with buffers of its own: one triangle repeated to the index
    // count.
    std::unique_ptr<shdFXShader> Shader(uint32_t indexCount)
    {
        auto shader = std::make_unique<shdFXShader>();
        const std::string file = (std::filesystem::path(VH_FIXTURES_DIR) / "fx" / "TwoTechniques.fx").string();
        EXPECT_TRUE(shader->Load(file.c_str(), shdFXDefines(), 0));
        m_Mesh = qgTriMeshdata();
        for (int i = 0; i < 3; ++i)
        {
            m_Mesh.m_Positions.push_back(P3f(float(i), 0.0f, 0.0f));
            m_Mesh.m_Normals.push_back(P3f(0.0f, 0.0f, 1.0f));
            m_Mesh.m_TexCoords[0].push_back(P2f(0.0f, 0.0f));
        }
        for (uint32_t i = 0; i < indexCount; ++i)
            m_Mesh.m_Indices.push_back(uint16_t(i % 3));
        if (indexCount != 0)
            shader->CreateBuffer(shdMeshPart{&m_Mesh, 0, 2, 0, indexCount}, 1);
        return shader;
    }
    uint32_t Draws() const { return m_Engine->GetDeviceCounters().m_DrawCalls; }
    // The effect is between its Begin and End, and inside one of its passes.
    static bool EffectBegun(pfEffect& effect)
    {
        uint32_t passes = 0;
        if (effect.Begin(&passes, 0) == pfD3D_OK)
        {
            effect.End();
            return false;
        }
        return true;
    }
    static bool InEffectPass(pfEffect& effect) { return effect.CommitChanges() == pfD3D_OK; }

    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<shdFXBank> m_Bank;
    qgTriMeshdata m_Mesh;
    qgRenderContext m_Context;
    shdPerfViewEnable* m_Enable = nullptr;
    shdPerfViewBatchSize* m_Batch = nullptr;
    shdPerfViewDrawCount* m_Count = nullptr;
    shdPerfViewOptimalSize* m_Optimal = nullptr;
    shdPerfViewDeltaTexture* m_Delta = nullptr;
    shdPerfViewWireframe* m_Wire = nullptr;
};

} // namespace

// With the override present but inactive, the maximum batch size is a threshold: an object of at most that
// many triangles is not drawn.
TEST_F(shdFXShaderOverrideTest, TheMaximumBatchSizeSkipsObjectsOfAsManyTrianglesOrFewer)
{
    struct Case
    {
        const char* name;
        bool view; // the context carries the view's attributes
        int32_t threshold;
        uint32_t indices;
        bool drawn;
    };
    const Case cases[] = {
        {"no view, no threshold", false, 100, 300, true},     {"threshold 100, 300 indices", true, 100, 300, false},
        {"threshold 100, 303 indices", true, 100, 303, true}, {"threshold 0 draws all", true, 0, 3, true},
        {"threshold 1, one triangle", true, 1, 3, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Batch->m_MaxBatchSize = c.threshold;
        std::unique_ptr<shdFXShader> shader = Shader(c.indices);
        qgRenderContext plain;
        ASSERT_EQ(shader->Begin(c.view ? &m_Context : &plain), 1u);
        EXPECT_EQ(shader->GetOverride() != nullptr, c.view);
        EXPECT_EQ(shader->GetDrawThreshold(), c.view ? c.threshold : 0);
        const uint32_t before = Draws();
        EXPECT_TRUE(shader->RenderPass(0));
        EXPECT_EQ(Draws(), before + (c.drawn ? 1 : 0));
        EXPECT_FALSE(InEffectPass(*shader->GetEffect())) << "the pass is ended after the draw";
        EXPECT_TRUE(EffectBegun(*shader->GetEffect()));
        shader->End();
        EXPECT_FALSE(EffectBegun(*shader->GetEffect()));
    }
}

// A shader without buffers of its own draws nothing in RenderPass and ends the pass; its caller's draw goes
// between BeginPass and EndPass.
TEST_F(shdFXShaderOverrideTest, WithoutBuffersOfItsOwnRenderPassDrawsNothingAndEndsThePass)
{
    std::unique_ptr<shdFXShader> shader = Shader(0);
    ASSERT_EQ(shader->Begin(nullptr), 1u);
    const uint32_t before = Draws();
    EXPECT_TRUE(shader->RenderPass(0));
    EXPECT_EQ(Draws(), before);
    EXPECT_FALSE(InEffectPass(*shader->GetEffect()));
    EXPECT_TRUE(shader->BeginPass(0));
    EXPECT_TRUE(InEffectPass(*shader->GetEffect())) << "begun for the caller's draw";
    shader->EndPass();
    EXPECT_FALSE(InEffectPass(*shader->GetEffect()));
    shader->End();
    EXPECT_FALSE(EffectBegun(*shader->GetEffect()));
}

// While the override is active, each of its passes is set up and the buffers are drawn once, whatever the
// threshold; no effect pass is begun, and End ends none.
TEST_F(shdFXShaderOverrideTest, AnActiveOverrideDrawsEachOfItsPassesOnceAndNoEffectPass)
{
    m_Wire->m_WireColour.m_Value = 0xFF112233;
    m_Wire->m_BackColour.m_Value = 0xFF445566;
    struct Case
    {
        const char* name;
        bool drawCount, optimal, delta, wire, filled;
        uint32_t passes;
        uint32_t factor[2]; // the texture factor of each pass (0: not looked at)
        uint32_t fill[2];
    };
    const Case cases[] = {
        {"draw calls", true, false, false, false, false, 2, {0xFF00FF00, 0xFFFFFFFF}, {0, 2}},
        {"optimal size", false, true, false, false, false, 1, {0, 0}, {0, 0}},
        {"delta", false, false, true, false, false, 1, {0, 0}, {0, 0}},
        {"wires", false, false, false, true, false, 1, {0xFF112233, 0}, {2, 0}},
        {"filled wires", false, false, false, true, true, 2, {0xFF445566, 0xFF112233}, {3, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Batch->m_MaxBatchSize = 100;
        m_Count->m_Mode = c.drawCount;
        m_Optimal->m_Mode = c.optimal;
        m_Delta->m_Mode = c.delta;
        m_Wire->m_Enabled = c.wire;
        m_Wire->m_Filled = c.filled;
        std::unique_ptr<shdFXShader> shader = Shader(300);
        pfEffect& effect = *shader->GetEffect();
        ASSERT_EQ(shader->Begin(&m_Context), c.passes);
        ASSERT_TRUE(shader->GetOverride()->IsActive());
        EXPECT_FALSE(EffectBegun(effect));
        for (uint32_t pass = 0; pass < c.passes; ++pass)
        {
            SCOPED_TRACE(pass);
            const uint32_t before = Draws();
            EXPECT_TRUE(shader->RenderPass(pass));
            EXPECT_EQ(Draws(), before + 1) << "once, below the threshold too";
            if (c.factor[pass] != 0)
            {
                EXPECT_EQ(m_Engine->GetDevice().GetRenderState(RS_TEXTUREFACTOR), c.factor[pass]);
            }
            if (c.fill[pass] != 0)
            {
                EXPECT_EQ(m_Engine->GetDevice().GetRenderState(RS_FILLMODE), c.fill[pass]);
            }
            EXPECT_FALSE(EffectBegun(effect)) << "no effect pass";
        }
        // A pass the view's mode lacks draws nothing.
        const uint32_t before = Draws();
        if (c.drawCount)
        {
            EXPECT_FALSE(shader->RenderPass(2));
        }
        EXPECT_EQ(Draws(), before);
        // A direct BeginPass is the view's pass too.
        EXPECT_TRUE(shader->BeginPass(0));
        EXPECT_FALSE(InEffectPass(effect));
        shader->End();
        // The effect, never begun, can be begun by the next draw: End ended nothing of it.
        EXPECT_FALSE(EffectBegun(effect));
        m_Enable->m_Enabled = false;
        ASSERT_EQ(shader->Begin(&m_Context), 1u) << "the effect's own pass once the view is off";
        EXPECT_TRUE(EffectBegun(effect));
        shader->End();
        m_Enable->m_Enabled = true;
    }
}

TEST_F(shdFXShaderOverrideTest, TheOverrideIsMadeOnceFromAContextWithTheEnableAttribute)
{
    std::unique_ptr<shdFXShader> shader = Shader(3);
    shader->PrepareOverride(nullptr);
    qgRenderContext plain;
    plain.SetNbAttributes(qgRenderContext::AttributeKinds);
    shader->PrepareOverride(&plain);
    EXPECT_EQ(shader->GetOverride(), nullptr) << "no enable attribute";
    m_Batch->m_MaxBatchSize = 7;
    shader->PrepareOverride(&m_Context);
    shdPerfViewShader* made = shader->GetOverride();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetMaxBatchSize(), 7);
    // The settings follow every context prepared; the override stays the same.
    m_Batch->m_MaxBatchSize = 9;
    m_Count->m_Mode = true;
    shader->PrepareOverride(&m_Context);
    EXPECT_EQ(shader->GetOverride(), made);
    EXPECT_EQ(made->GetMaxBatchSize(), 9);
    EXPECT_TRUE(made->IsDrawCountMode());
    // A copy does not take the override.
    shdFXShader copy;
    copy.Copy(*shader);
    EXPECT_EQ(copy.GetOverride(), nullptr);
}

// The texture bound gives the override the size its delta texture is chosen from.
TEST_F(shdFXShaderOverrideTest, TheBoundTexturesSizeChoosesTheDeltaTexture)
{
    qgTextureCtrl& textures = m_Engine->GetTextureCtrl();
    boost::shared_ptr<qgTextureDx> small, wide;
    textures.CreateTexture(small, qkString("small"), 256, 256, qgColorTypeOfFormat(pfD3DFMT_A8R8G8B8), 1, false);
    textures.CreateTexture(wide, qkString("wide"), 300, 64, qgColorTypeOfFormat(pfD3DFMT_A8R8G8B8), 1, false);
    ASSERT_TRUE(small && wide);
    struct Case
    {
        const char* name;
        qgTextureDx* bound;
        const char* delta;
    };
    const Case cases[] = {
        {"256 square", small.get(), "DeltaTex256x256"},
        {"300 wide counts as 512", wide.get(), "DeltaTex512x64"},
        {"none bound", nullptr, "DefaultDelta"},
    };
    m_Delta->m_Mode = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<shdFXShader> shader = Shader(3);
        shader->SetOverrideTexture(c.bound); // before the override exists: nothing
        ASSERT_EQ(shader->Begin(&m_Context), 1u);
        shader->SetTexture(nullptr, c.bound);
        EXPECT_TRUE(shader->RenderPass(0));
        ASSERT_TRUE(shader->GetOverride()->GetDeltaTexture());
        EXPECT_EQ(textures.Find(qkString(c.delta)), shader->GetOverride()->GetDeltaTexture());
        shader->End();
    }
}

TEST_F(shdFXShaderOverrideTest, AShaderThatBeginsItsOwnPassesGetsTheViewsPassToo)
{
    m_Count->m_Mode = true;
    shdOwnPassShader shader;
    const std::string file = (std::filesystem::path(VH_FIXTURES_DIR) / "fx" / "TwoTechniques.fx").string();
    ASSERT_TRUE(shader.Load(file.c_str(), shdFXDefines(), 0));
    ASSERT_EQ(shader.Begin(&m_Context), 2u);
    EXPECT_TRUE(shader.BeginPass(0));
    EXPECT_EQ(m_Engine->GetDevice().GetRenderState(RS_TEXTUREFACTOR), 0xFF00FF00u);
    EXPECT_FALSE(EffectBegun(*shader.GetEffect()));
    shader.End();
    m_Enable->m_Enabled = false;
    ASSERT_EQ(shader.Begin(&m_Context), 1u);
    EXPECT_TRUE(shader.BeginPass(0));
    EXPECT_TRUE(InEffectPass(*shader.GetEffect())) << "the effect's own pass, begun for the caller";
    shader.End();
}
