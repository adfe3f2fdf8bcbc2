// Tests of the effect shader's load, standard parameters, matrices, fog, light array and vertex declaration,
// over the null device with the effects of the fixtures.
#include "shdFXShader.h"

#include "dispDev.h"
#include "lgtLightMdl.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "shdFXBank.h"
#include "shdPass.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string Fixture(const char* name)
{
    return (std::filesystem::path(VH_FIXTURES_DIR) / "fx" / name).string();
}

// Draws the effect's second technique.
class shdTwoPassShader : public shdFXShader
{
public:
    // The lookup goes through GetEffect(), so the effect must already be set when this runs. Load
    // alone is enough to make it run: the tests call nothing else before they find tTwo as the
    // technique.
    void InitTechnique() override { SetTechniqueHandle(GetEffect()->GetTechniqueByName("tTwo")); }
};

class shdFXShaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the null machine is chosen before InitDirect3D, the bank takes the
        // address of the device and so follows Begin3D, and the shader is loaded once the bank
        // exists.
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        m_Bank = std::make_unique<shdFXBank>(&m_Engine->GetDevice());
        ASSERT_TRUE(m_Shader.Load(Fixture("TwoTechniques.fx").c_str(), shdFXDefines(), 0));
    }
    void TearDown() override
    {
        // The shader is a member of the fixture and outlives TearDown, so its effect is let go by
        // hand while the bank and the device still exist.
        m_Shader.SetEffect(boost::shared_ptr<pfEffect>());
        // The lights that tests add are locals of the test body and are gone by now, so the list
        // is emptied before the engine ends.
        m_Engine->GetDispDev().ResetLights(true);
        m_Bank.reset();
        m_Engine->End3D();
        qgEngineDx::Destroy();
    }
    std::vector<float> Values(const char* name, uint32_t count = 4)
    {
        // The values start at -7, so a read that writes nothing cannot pass for the zeros that
        // several tests expect of an unset parameter.
        std::vector<float> values(count, -7.0f);
        pfEffect* effect = m_Shader.GetEffect();
        effect->GetFloatArray(effect->GetParameterByName(nullptr, name), values.data(), count);
        return values;
    }
    // World and view are both the identity, so the product WorldViewProj is the projection itself
    // and can be compared with it element by element.
    void SetTransforms(const float* projection)
    {
        float identity[16] = {};
        identity[0] = identity[5] = identity[10] = identity[15] = 1.0f;
        m_Engine->GetDevice().SetTransform(pfD3DTS_WORLD, identity);
        m_Engine->GetDevice().SetTransform(pfD3DTS_VIEW, identity);
        m_Engine->GetDevice().SetTransform(pfD3DTS_PROJECTION, projection);
    }

    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<shdFXBank> m_Bank;
    shdFXShader m_Shader;
};

// A right-handed perspective with near 1 and far 101.
const float s_Projection[16] = {
    2.0f, 0, 0, 0, 0, 3.0f, 0, 0, 0, 0, 101.0f / (1.0f - 101.0f), -1.0f, 0, 0, 101.0f / (1.0f - 101.0f), 0};

} // namespace

TEST_F(shdFXShaderTest, OnlyTheExactStandardNamesBind)
{
    pfEffect* effect = m_Shader.GetEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(m_Shader.GetWorldViewProjHandle(), effect->GetParameterByName(nullptr, "WorldViewProj"));
    // The longer name must exist in the effect, otherwise the next check would compare with null
    // and say nothing about names that share a beginning.
    EXPECT_NE(effect->GetParameterByName(nullptr, "WorldViewProj2"), nullptr);
    EXPECT_NE(m_Shader.GetWorldViewProjHandle(), effect->GetParameterByName(nullptr, "WorldViewProj2"));
    EXPECT_EQ(m_Shader.GetWorldHandleBound(), effect->GetParameterByName(nullptr, "World"));
    EXPECT_EQ(m_Shader.GetEyePosHandle(), effect->GetParameterByName(nullptr, "EyePos"));
    EXPECT_EQ(m_Shader.GetTechniqueHandle(), effect->GetTechniqueByName("tLit")) << "the first technique";
}

TEST_F(shdFXShaderTest, MatricesGoOnPassZeroOnlyAndZeroOffsetsKeepTheProjection)
{
    SetTransforms(s_Projection);
    // Pass 1 goes first because a parameter keeps its value: after pass 0 the matrix would hold
    // the projection and the check for zeros would fail whatever pass 1 did.
    m_Shader.ActivateParameters(1);
    EXPECT_EQ(Values("WorldViewProj", 16), std::vector<float>(16, 0.0f)) << "pass 1 sends nothing";
    m_Shader.ActivateParameters(0);
    const std::vector<float> sent = Values("WorldViewProj", 16);
    // The comparison is exact, not approximate: with zero offsets the projection has to arrive
    // without being taken apart and rebuilt, which could change the last bits.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(sent[i], s_Projection[i]) << i;
    // The eye of an identity view is the origin.
    EXPECT_EQ(Values("EyePos"), (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}));

    // Offsets move the depth terms: near 1 + 1, far 101 + 99.
    m_Shader.SetDepthOffsets(1.0f, 99.0f);
    m_Shader.ActivateParameters(0);
    const std::vector<float> moved = Values("WorldViewProj", 16);
    // The depth terms are far / (near - far) and that value times near. They start at 101 / -100 =
    // -1.01 for both; with near 2 and far 200 they become 200 / -198, about -1.0101, and twice
    // that, about -2.0202. The scale in x and the -1 that yields w stay as they were.
    EXPECT_FLOAT_EQ(moved[10], 200.0f / (2.0f - 200.0f));
    EXPECT_FLOAT_EQ(moved[14], moved[10] * 2.0f);
    EXPECT_EQ(moved[0], 2.0f);
    EXPECT_EQ(moved[11], -1.0f);
}

TEST_F(shdFXShaderTest, TheLightArrayTakesTheFramesLightsUpToItsLimit)
{
    // The three lights differ on purpose: the first has no attenuation, the second has it with a
    // near and a range, and the third is of type ShaderOnly, which still counts in the result of
    // 3.
    lgtLightMdl lights[3];
    lights[0].SetPosition(1.0f, 2.0f, 3.0f);
    lights[0].SetDiffuse(0xFF336699u);
    lights[1].SetUseAttenuation(true);
    lights[1].SetNear(10.0f);
    lights[1].SetRange(110.0f);
    lights[2].SetType(lgtLightMdl::ShaderOnly);
    dispDev& dev = m_Engine->GetDispDev();
    dev.ResetLights(true);
    for (lgtLightMdl& light : lights)
        dev.AddLight(&light, true);
    qmMatrix toObject;
    toObject.SetIdentity();
    // Element 12 is the x translation of a row-vector matrix. The light at x = 1 therefore lands
    // at 1 + 10 = 11 in PosObj, while Pos keeps the untransformed position.
    toObject[12] = 10.0f;
    EXPECT_EQ(m_Shader.SetLightArray(8, toObject), 3u);
    EXPECT_EQ(Values("LightArray[0].Pos"), (std::vector<float>{1.0f, 2.0f, 3.0f, 1.0f}));
    EXPECT_EQ(Values("LightArray[0].PosObj"), (std::vector<float>{11.0f, 2.0f, 3.0f, 1.0f}));
    const std::vector<float> colour = Values("LightArray[0].Color");
    // The packed colour has alpha in its top byte, then red, green and blue: 0xFF336699 gives red
    // 0x33 / 255 = 0.2, blue 0x99 / 255 = 0.6 and alpha 1.
    EXPECT_FLOAT_EQ(colour[0], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(colour[2], 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(colour[3], 1.0f);
    EXPECT_EQ(Values("LightArray[0].Attn"), (std::vector<float>{lgtLightMdl::MaxRange, 1.0f, 0.0f, 0.0f}));
    // The line above would hold for whatever value MaxRange has, so this one pins the number that
    // reaches the effect.
    EXPECT_FLOAT_EQ(Values("LightArray[0].Attn")[0], 1.8446743e19f);
    // With attenuation on, the entry holds the near distance and the reciprocal of the span: 1 /
    // (110 - 10) = 0.01.
    EXPECT_EQ(Values("LightArray[1].Attn"), (std::vector<float>{10.0f, 0.01f, 0.0f, 0.0f}));
    EXPECT_EQ(Values("LightArray[3].Color"), std::vector<float>(4, 0.0f)) << "a fourth entry is not set";
    // The same three lights are still in the frame, so a result of 2 comes from the limit passed
    // in.
    EXPECT_EQ(m_Shader.SetLightArray(2, toObject), 2u);
}

TEST_F(shdFXShaderTest, FogRecordsThatAreEnabledGoToTheirHandles)
{
    qgFog fog;
    fog.m_Enable = true;
    fog.SetStart(10.0f);
    fog.SetEnd(110.0f);
    fog.m_Density = 0.5f;
    m_Engine->GetDispDev().SetFog(fog);
    // The device holds two fog records. This one is switched off, so its handle must be left alone
    // even though a valid one is passed.
    m_Engine->GetDispDev().GetEffectFog().m_Enable = false;
    pfEffect* effect = m_Shader.GetEffect();
    // SetFog writes to whatever handles it is given, so two light positions serve as targets; both
    // are still zero because this test sends no lights.
    m_Shader.SetFog(effect->GetParameterByName(nullptr, "LightArray[0].Pos"),
                    effect->GetParameterByName(nullptr, "LightArray[1].Pos"));
    // Start is sent as it is, and the end becomes the reciprocal of the span: 1 / (110 - 10) =
    // 0.01. The density follows in the third place.
    EXPECT_EQ(Values("LightArray[0].Pos"), (std::vector<float>{10.0f, 0.01f, 0.5f, 1.0f}));
    EXPECT_EQ(Values("LightArray[1].Pos"), std::vector<float>(4, 0.0f));
}

TEST_F(shdFXShaderTest, TheDeclarationTakesEveryPassesInputsOnceInTheOrderMet)
{
    // The first technique reads position, normal and the first texture set.
    const std::vector<pfD3DVERTEXELEMENT9>& lit = m_Shader.GetDeclarationElements();
    ASSERT_EQ(lit.size(), 3u);
    EXPECT_EQ(lit[0].Usage, pfD3DDECLUSAGE_POSITION);
    EXPECT_EQ(lit[1].Usage, pfD3DDECLUSAGE_NORMAL);
    EXPECT_EQ(lit[2].Usage, pfD3DDECLUSAGE_TEXCOORD);

    shdTwoPassShader two;
    ASSERT_TRUE(two.Load(Fixture("TwoTechniques.fx").c_str(), shdFXDefines(), 0));
    EXPECT_EQ(two.GetEffect(), m_Shader.GetEffect()) << "one effect per file and definitions";
    EXPECT_EQ(two.GetTechniqueHandle(), two.GetEffect()->GetTechniqueByName("tTwo"));
    const std::vector<pfD3DVERTEXELEMENT9>& both = two.GetDeclarationElements();
    ASSERT_EQ(both.size(), 4u);
    // An input that both passes read appears once, under its usage and index together: the two
    // texture sets share a usage and differ in the index, so both stay.
    const uint8_t usages[4][2] = {{pfD3DDECLUSAGE_POSITION, 0},
                                  {pfD3DDECLUSAGE_NORMAL, 0},
                                  {pfD3DDECLUSAGE_TEXCOORD, 0},
                                  {pfD3DDECLUSAGE_TEXCOORD, 1}};
    // The elements are packed without gaps in one stream: a position of 12 bytes, a normal of 12
    // and a first texture set of 8 put the second set at 32.
    const uint16_t offsets[4] = {0, 12, 24, 32};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(both[i].Usage, usages[i][0]) << i;
        EXPECT_EQ(both[i].UsageIndex, usages[i][1]) << i;
        EXPECT_EQ(both[i].Offset, offsets[i]) << i;
        EXPECT_EQ(both[i].Stream, 0u);
    }
}

TEST_F(shdFXShaderTest, BrokenAndLoopingEffectsLoadNothing)
{
    shdFXShader broken;
    EXPECT_FALSE(broken.Load(Fixture("Broken.fx").c_str(), shdFXDefines(), 0));
    EXPECT_EQ(broken.GetEffect(), nullptr);
    // Begin returns the number of passes, so false here means zero passes to draw.
    EXPECT_FALSE(broken.Begin(nullptr)) << "a shader without effect draws nothing";
    shdFXShader loop;
    EXPECT_FALSE(loop.Load(Fixture("Loop.fx").c_str(), shdFXDefines(), 0));
}

// The sample data's shared include compiles into an effect that uses each of its helpers, and its light array
// is the one the shader fills.
TEST_F(shdFXShaderTest, TheSampleCommonIncludeServesTheLightArrayAndFog)
{
    const std::filesystem::path folder =
        std::filesystem::path(VH_FIXTURES_DIR).parent_path().parent_path() / "data" / "Shader";
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("shdFXShaderCommon"));
    // The include is copied next to the effect because the effect names it without a folder.
    std::filesystem::copy_file(folder / "Common.fxh", temp.Path() / "Common.fxh");
    // The stream is a temporary and is destroyed at the end of this statement, which flushes and
    // closes the file before Load reads it.
    std::ofstream(temp.Path() / "UsesCommon.fx")
        << "#include \"Common.fxh\"\nparameter float4x4 WorldViewProj;\ntechnique t { pass p {\n"
           "  vertex { out vec4 lit; void main() { gl_Position = WorldViewProj * vh_Position;\n"
           "    lit = CommonLit(vh_Position.xyz, vh_Normal.xyz) + CommonByteColour(vh_BlendIndices); } }\n"
           "  fragment { in vec4 lit; out vec4 c; void main() {\n"
           "    c = CommonFogged(lit, 10.0) * CommonShadowCompare(vec3(0.5), 0.5, 0.0, 0.5); } } } }\n";
    shdFXShader shader;
    ASSERT_TRUE(shader.Load((temp.Path() / "UsesCommon.fx").string().c_str(), shdFXDefines(), 0));
    lgtLightMdl light;
    m_Engine->GetDispDev().ResetLights(true);
    m_Engine->GetDispDev().AddLight(&light, true);
    qmMatrix identity;
    identity.SetIdentity();
    EXPECT_EQ(shader.SetLightArray(8, identity), 1u);
    float values[4] = {};
    pfEffect* effect = shader.GetEffect();
    effect->GetFloatArray(effect->GetParameterByName(nullptr, "LightArray[0].Color"), values, 4);
    // The light is left at its defaults, so a red of 1 shows both the default diffuse colour and
    // that the include's array has the member names that SetLightArray looks for.
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_NE(effect->GetParameterByName(nullptr, "FogParams"), nullptr);
}

// The copy is the base shader's (its own copies of the passes), then the effect (shared), the handles and the
// depth offsets; the technique is not copied.
TEST_F(shdFXShaderTest, CopyTakesTheBaseCopyThenTheSharedEffectHandlesAndOffsets)
{
    // The pass is also kept in a local pointer, so that its address can be compared with that of
    // the copy's pass below.
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    pass->SetRenderState(pfD3DRS_ZWRITEENABLE, 0);
    m_Shader.AddPass(pass);
    m_Shader.SetPassMask(2);
    m_Shader.SetDepthOffsets(1.0f, 99.0f);
    pfEffectHandle eyeObject = m_Shader.GetEffect()->GetParameterByName(nullptr, "WorldViewProj2");
    m_Shader.SetEyePosObjHandle(eyeObject);
    shdFXShader copy;
    copy.Copy(m_Shader);
    EXPECT_EQ(copy.GetEffect(), m_Shader.GetEffect());
    EXPECT_EQ(copy.GetWorldViewProjHandle(), m_Shader.GetWorldViewProjHandle());
    EXPECT_EQ(copy.GetWorldHandleBound(), m_Shader.GetWorldHandleBound());
    EXPECT_EQ(copy.GetEyePosHandle(), m_Shader.GetEyePosHandle());
    EXPECT_EQ(copy.GetPassMask(), 2u);
    ASSERT_EQ(copy.GetNbPasses(), 1u);
    EXPECT_NE(copy.GetPass(0), pass.get()) << "a copy of the pass, not the pass";
    EXPECT_EQ(copy.GetTechniqueHandle(), nullptr) << "the technique is not copied";
    // The offsets came along: the copy's projection is moved as the original's.
    SetTransforms(s_Projection);
    // The copy writes into the shared effect, so Values, which reads through m_Shader, sees what
    // the copy sent.
    copy.ActivateParameters(0);
    EXPECT_FLOAT_EQ(Values("WorldViewProj", 16)[10], 200.0f / (2.0f - 200.0f));
    // A shader of the base class gives only the base part.
    shdShader plain;
    // The source is of the base class and has no effect to give. The mask must still arrive, and
    // the effect of the target must stay null.
    plain.SetPassMask(4);
    shdFXShader fromPlain;
    fromPlain.Copy(plain);
    EXPECT_EQ(fromPlain.GetPassMask(), 4u);
    EXPECT_EQ(fromPlain.GetEffect(), nullptr);
}

// Two shaders that share one effect draw their own techniques: each Begin makes its technique current again.
TEST_F(shdFXShaderTest, ASharedEffectDrawsEachShadersOwnTechnique)
{
    shdTwoPassShader two;
    ASSERT_TRUE(two.Load(Fixture("TwoTechniques.fx").c_str(), shdFXDefines(), 0));
    pfEffect* effect = m_Shader.GetEffect();
    ASSERT_EQ(two.GetEffect(), effect);
    // Loading the second shader made its technique current on the shared effect, so m_Shader now
    // starts from the wrong one and has to set its own.
    EXPECT_EQ(effect->GetCurrentTechnique(), effect->GetTechniqueByName("tTwo"));
    // The pass count tells which technique is drawn: tLit has one pass and tTwo has two. Each
    // Begin is closed by End before the other shader uses the same effect.
    EXPECT_EQ(m_Shader.Begin(nullptr), 1u) << "tLit again";
    m_Shader.End();
    EXPECT_EQ(two.Begin(nullptr), 2u);
    two.End();
    EXPECT_EQ(m_Shader.Begin(nullptr), 1u);
    m_Shader.End();
}

// LoadFile shares the bank's effect of the file and definitions; the force-copy flag gives a copy of its own.
TEST_F(shdFXShaderTest, LoadFileSharesUnlessACopyIsForced)
{
    const std::string file = Fixture("TwoTechniques.fx");
    shdFXShader shared, copied;
    ASSERT_TRUE(shared.LoadFile(file.c_str(), shdFXDefines()));
    ASSERT_TRUE(copied.LoadFile(file.c_str(), shdFXDefines(), true));
    EXPECT_EQ(shared.GetEffect(), m_Shader.GetEffect());
    EXPECT_NE(copied.GetEffect(), m_Shader.GetEffect());
    shdFXDefines defines;
    // The file is the same, so the added definition is what makes this a different entry.
    defines.Add("OTHER", "1");
    shdFXShader other;
    ASSERT_TRUE(other.LoadFile(file.c_str(), defines));
    EXPECT_NE(other.GetEffect(), m_Shader.GetEffect()) << "other definitions, another effect";
}
