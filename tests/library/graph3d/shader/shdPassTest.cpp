// Tests of passes, stages, texture-coordinate transforms and the pixel-shader bank on the engine's null device:
// what a pass records, what its activation sends, its copies and dumps.
#include "shdPass.h"

#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineBank.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkStringTestReports.h"
#include "shdPixelShader.h"
#include "shdPixelShaderBank.h"
#include "shdStage.h"
#include "shdUVTransform.h"
#include "shdVertexShader.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

class shdPassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
    }
    void TearDown() override { qgEngineDx::Destroy(); }

    pfRenderDevice& Device() { return m_Engine->GetDevice(); }
    // Where (u, v) goes through the row-vector texture matrix (2-D coordinates take the third row).
    static void Apply(const float* m, float u, float v, float& outU, float& outV)
    {
        outU = u * m[0] + v * m[4] + m[8];
        outV = u * m[1] + v * m[5] + m[9];
    }
    // The search covers what the pass recorded, not what the device holds. The default for absent
    // is a value that no test expects as a real state, so "not recorded" stays distinct from a
    // recorded 0.
    static uint32_t RenderState(const shdPass& pass, uint32_t state, uint32_t absent = 0xDEAD)
    {
        for (const shdStateSet::RenderEntry& e : pass.GetStateSet().GetRenderStates())
            if (e.m_State == state)
                return e.m_Value;
        return absent;
    }

    qgEngineDx* m_Engine = nullptr;
};

TEST_F(shdPassTest, TheColourWriteMaskTakesTheLettersOfEitherCase)
{
    struct Case
    {
        const char* m_Letters;
        // Red is 1, green 2, blue 4 and alpha 8, joined by OR: "rA" gives 1 + 8 = 9, and "aaa"
        // stays 8 because repeats add nothing. Other characters are skipped, so "x-y r" gives 1.
        // An empty text is a real mask of 0 and is recorded.
        uint32_t m_Recorded; // 0xDEAD: nothing recorded (the reference value, all four channels)
    } const cases[] = {{"rA", 9}, {"", 0}, {"gb", 6}, {"RGBA", 0xDEAD}, {"x-y r", 1}, {"aaa", 8}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Letters);
        shdPass pass;
        pass.SetColorWriteMask(c.m_Letters);
        EXPECT_EQ(RenderState(pass, 168), c.m_Recorded);
    }
}

TEST_F(shdPassTest, TheColourOperationComesFirstAndTheDeviceGetsEveryArgument)
{
    // Stage 1 is off by default, so every value differs from the reference block.
    shdPass pass;
    pass.SetColorOp(1, 4 /*MODULATE*/, 2 /*TEXTURE*/, 0 /*DIFFUSE*/, 1 /*CURRENT*/);
    // The arguments of both calls are chosen unequal where possible, so that a swap would show.
    // States 1, 2, 3 and 26 take the colour operation and its arguments, and 4, 5, 6 and 27 those
    // of alpha; the last argument of each call goes to 26 or 27.
    pass.SetAlphaOp(1, 2 /*SELECTARG1*/, 0 /*DIFFUSE*/, 2 /*TEXTURE*/, 2);
    pass.Activate();
    const struct
    {
        uint32_t m_State;
        uint32_t m_Value;
    } expected[] = {{1, 4}, {2, 2}, {3, 0}, {26, 1}, {4, 2}, {5, 0}, {6, 2}, {27, 2}};
    for (const auto& e : expected)
        EXPECT_EQ(Device().GetTextureStageState(1, e.m_State), e.m_Value) << e.m_State;
}

TEST_F(shdPassTest, StagesReadTheirOwnCoordinateSetOrSetZero)
{
    shdPass byStage(true);
    EXPECT_TRUE(byStage.GetStateSet().IsEmpty()) << "the reference block reads set i on stage i already";
    shdPass shared(false);
    // The device may have fewer stages than a pass can hold, so the expected count follows the
    // smaller of the two.
    const uint32_t stages = std::min(m_Engine->GetNbTextureStages(), shdPass::MAX_STAGES);
    ASSERT_GT(stages, 1u);
    // With one shared set, each stage should read set 0. Stage 0 does so by default and needs no
    // entry, which leaves one entry for each of the others.
    EXPECT_EQ(shared.GetStateSet().GetTextureStageStates().size(), stages - 1);
    shared.Activate();
    for (uint32_t s = 0; s < stages; ++s)
        EXPECT_EQ(Device().GetTextureStageState(s, 11), 0u) << s;
}

TEST_F(shdPassTest, TheMaterialDefaultsToWhiteWithPower64AndIsSent)
{
    shdPass pass;
    // The layout is four colours of four floats, then the power at index 16. The first three
    // colours are white and the fourth is black with alpha 1.
    const float expected[17] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 64};
    EXPECT_EQ(std::memcmp(pass.GetMaterial(), expected, sizeof expected), 0);
    // GetMaterial gives access to the pass's own array, so a write here changes the pass; the
    // engine sees it after ApplyMaterial.
    pass.GetMaterial()[0] = 0.25f;
    pass.ApplyMaterial();
    EXPECT_EQ(m_Engine->GetMaterial()[0], 0.25f);
    EXPECT_EQ(m_Engine->GetMaterial()[16], 64.0f);
}

// Each mode of a stage on stage 2: which texture transform it sets and which coordinate generation.
TEST_F(shdPassTest, EachStageModeSetsItsTransformAndGeneration)
{
    // A scale of 9 is unlike the result of each mode, so a stage that leaves the device's
    // transform alone can be told from one that sets an identity.
    const float marker[16] = {9, 0, 0, 0, 0, 9, 0, 0, 0, 0, 9, 0, 0, 0, 0, 1};
    qmMatrix view;
    // A view that turns the world a quarter about z and moves it: its inverse without the translation.
    const float viewValues[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    std::memcpy(&view[0], viewValues, sizeof viewValues);
    // The view is set before the passes are activated because the reflection mode builds its
    // transform from it. The inverse of the quarter turn takes (0.2, 0.6) to (0.6, -0.2).
    m_Engine->SetViewMatrix(view, true);
    struct Case
    {
        const char* m_Name;
        uint32_t m_Mode;
        bool m_Identity;
        // The low part is the coordinate set, here the stage's own number 2, and the high bits
        // select the generation. The plain mode has no high bits.
        uint32_t m_TexCoordIndex;
        // (u, v) = (0.2, 0.6) through the transform set, or the marker's (1.8, 5.4) when none is set.
        float m_U, m_V;
    } const cases[] = {
        {"plain, identity", 8, true, 2, 1.8f, 5.4f},
        {"plain, moved", 8, false, 2, (0.2f + 0.5f) * 2.0f, (0.6f + 0.25f) * 4.0f},
        {"sphere map", 1, true, 2 | 0x40000, 0.5f * 0.2f + 0.5f, 0.5f - 0.5f * 0.6f},
        {"reflection", 7, true, 2 | 0x30000, 0.6f, -0.2f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // Transform 16 + 2 belongs to texture stage 2. It is put back to the marker for each case,
        // since the device keeps what the previous case set.
        Device().SetTransform(16 + 2, marker);
        shdPass pass;
        for (int i = 0; i < 3; ++i)
            pass.AddStage(qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdStage));
        shdStage& stage = *pass.GetStage(2);
        stage.SetMode(c.m_Mode);
        if (!c.m_Identity)
        {
            // The offset is added before the scale: u becomes (0.2 + 0.5) * 2 = 1.4 and v (0.6 +
            // 0.25) * 4 = 3.4. The other order would give 0.9 and 2.65.
            stage.GetUVTransform().m_OffsetU = 0.5f;
            stage.GetUVTransform().m_OffsetV = 0.25f;
            stage.GetUVTransform().m_ScaleU = 2.0f;
            stage.GetUVTransform().m_ScaleV = 4.0f;
        }
        pass.Activate();
        float m[16];
        Device().GetTransform(16 + 2, m);
        float u = 0, v = 0;
        Apply(m, 0.2f, 0.6f, u, v);
        EXPECT_NEAR(u, c.m_U, 1e-5f);
        EXPECT_NEAR(v, c.m_V, 1e-5f);
        EXPECT_EQ(Device().GetTextureStageState(2, 11), c.m_TexCoordIndex);
        EXPECT_EQ(Device().GetTexture(2), nullptr) << "a stage without texture clears its stage";
    }
    // The generation goes back to the reference with the next pass's states.
    shdPass plain;
    // This pass records one unrelated state and says nothing about stage 2, so the return to plain
    // set 2 comes from the activation undoing what the last pass changed.
    plain.GetStateSet().SetRenderState(7, 0);
    plain.Activate();
    EXPECT_EQ(Device().GetTextureStageState(2, 11), 2u);
}

TEST_F(shdPassTest, TheUVMatrixRotatesAboutTheCentreThenOffsetsThenScales)
{
    struct Case
    {
        float m_OffsetU, m_OffsetV, m_ScaleU, m_ScaleV, m_Rotation;
        // In the third case (1, 0.5) lies (0.5, 0) from the centre, turns to (0, -0.5) and lands
        // on (0.5, 0). In the fourth, (0.5 + 0.25) * 2 and (1 - 0.5) * 3 both give 1.5; scaling
        // first would give 1.25 and 2.5.
        float m_U, m_V, m_OutU, m_OutV;
    } const cases[] = {
        {0, 0, 1, 1, 0, 0.3f, 0.7f, 0.3f, 0.7f},
        {0, 0, 1, 1, float(M_PI / 2), 0.5f, 0.5f, 0.5f, 0.5f}, // the centre stays
        {0, 0, 1, 1, float(M_PI / 2), 1.0f, 0.5f, 0.5f, 0.0f}, // minus a quarter turn
        {0.25f, -0.5f, 2, 3, 0, 0.5f, 1.0f, 1.5f, 1.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_U);
        shdUVTransform t;
        t.m_OffsetU = c.m_OffsetU, t.m_OffsetV = c.m_OffsetV, t.m_ScaleU = c.m_ScaleU, t.m_ScaleV = c.m_ScaleV;
        t.m_Rotation = c.m_Rotation;
        float m[16];
        t.GetMatrix(m);
        float u = 0, v = 0;
        Apply(m, c.m_U, c.m_V, u, v);
        EXPECT_NEAR(u, c.m_OutU, 1e-5f);
        EXPECT_NEAR(v, c.m_OutV, 1e-5f);
    }
}

TEST_F(shdPassTest, TheUVRecordsOfVersions100And101ReadBack)
{
    for (uint32_t version : {100u, 101u})
    {
        SCOPED_TRACE(version);
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        // The record is the version, the map channel, then offset u and v, scale u and v, and the
        // rotation. Version 101 adds one byte for each wrap flag.
        const float floats[5] = {0.5f, -0.25f, 2.0f, 3.0f, 0.75f};
        const int32_t channel = 3;
        stream.Serialize(&version, 4, 1);
        stream.Serialize(const_cast<int32_t*>(&channel), 4, 1);
        stream.Serialize(const_cast<float*>(floats), 4, 5);
        // The first byte is 0 because the wrap flag defaults to 1: reading 0 proves that the byte
        // was taken, and version 100 must keep the default.
        uint8_t bytes[2] = {0, 1};
        if (version > 100)
            stream.Serialize(bytes, 1, 2);
        const uint32_t length = stream.GetLength();
        stream.SetMode(qkSTREAM_MODE_READ);
        stream.Seek(0, SEEK_SET);
        shdUVTransform t;
        ASSERT_TRUE(t.Serialize(stream));
        // The reader must stop exactly at the end of its record, at 28 bytes for version 100 and
        // 30 for 101, or data stored after it would be read from the wrong place.
        EXPECT_EQ(stream.Tell(), length);
        EXPECT_EQ(t.m_MapChannel, 3);
        EXPECT_EQ(t.m_OffsetU, 0.5f);
        EXPECT_EQ(t.m_OffsetV, -0.25f);
        EXPECT_EQ(t.m_ScaleV, 3.0f);
        EXPECT_EQ(t.m_Rotation, 0.75f);
        EXPECT_EQ(t.m_WrapU, version > 100 ? 0 : 1);
        EXPECT_FALSE(t.IsIdentity());
    }
    // Written: version 101 and both bytes; a short record fails.
    shdUVTransform written;
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(written.Serialize(out));
    EXPECT_EQ(out.GetLength(), 4u * 7 + 2);
    uint32_t version = 0;
    std::memcpy(&version, out.GetBuffer(), 4);
    EXPECT_EQ(version, 101u);
    qkStreamBin shortStream;
    shortStream.SetMode(qkSTREAM_MODE_WRITE);
    // The stream holds a valid version and nothing more, so the failure comes from the missing
    // fields and not from an unknown version.
    shortStream.Serialize(&version, 4, 1);
    shortStream.SetMode(qkSTREAM_MODE_READ);
    shortStream.Seek(0, SEEK_SET);
    shdUVTransform readShort;
    EXPECT_FALSE(readShort.Serialize(shortStream));
}

TEST_F(shdPassTest, DumpsNameEveryStageWithItsTextureHoldersTransformAndFrames)
{
    shdPass pass;
    pass.AddStage(qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdStage));
    boost::shared_ptr<qgTextureDx> texture = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgTextureDx, "rock.tga");
    // The pass has one stage so far, and setting a texture on stage 1 creates that stage.
    pass.SetTexture(1, texture);
    pass.GetStage(1)->SetName("rock");
    pass.GetStage(1)->GetUVTransform().m_Rotation = 0.5f;
    qkString out;
    pass.Dump(out);
    // The texture count is the number of holders: the local pointer and the stage make 2. A
    // rotation other than zero is enough for the transform flag to be 1.
    EXPECT_STREQ(out.c_str(), "Stage 0 :    Name : \nTexture :   Count : 0\nUVXForm : 0\nMovie : 0 Frames\n"
                              "Stage 1 :    Name : rock\nTexture :   Count : 2\nUVXForm : 1\nMovie : 0 Frames\n");
}

TEST_F(shdPassTest, ACopyAppendsCopiesOfTheStagesAndSharesTheShaders)
{
    shdPass source;
    source.SetBlend(5, 6);
    source.SetName("glow");
    source.GetMaterial()[16] = 8.0f;
    source.SetTexture(0, qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgTextureDx, "a.tga"));
    source.GetStage(0)->SetMode(shdStage::MODE_SPHEREMAP);
    source.GetStage(0)->GetUVTransform().m_MapChannel = 4;
    source.SetPixelShader("shdPassTestCopy", "ps.1.1\ntex t0\nmov r0, t0\n");
    source.SetVertexShader("vs.1.1\ndcl_position v0\nm4x4 oPos, v0, c0\n");
    ASSERT_TRUE(source.GetPixelShader());
    ASSERT_TRUE(source.GetVertexShader());
    shdPass copy;
    // The target already has a stage, so the source's stage 0 must arrive as stage 1 of the copy.
    copy.AddStage(qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdStage));
    copy.Copy(source);
    ASSERT_EQ(copy.GetNbStages(), 2u) << "stages already there stay";
    // The stage is a new object, so later changes to the copy's mode or transform do not reach the
    // source, while the texture it points to is the same one.
    EXPECT_NE(copy.GetStage(1), source.GetStage(0));
    EXPECT_EQ(copy.GetStage(1)->GetMode(), shdStage::MODE_SPHEREMAP);
    EXPECT_EQ(copy.GetStage(1)->GetUVTransform().m_MapChannel, 4);
    EXPECT_EQ(copy.GetTexture(1), source.GetTexture(0));
    // SetBlend recorded two states in the source, and the copy must hold both.
    EXPECT_EQ(copy.GetStateSet().GetRenderStates().size(), 2u);
    EXPECT_STREQ(copy.GetName().c_str(), "glow");
    EXPECT_EQ(copy.GetMaterial()[16], 8.0f);
    EXPECT_EQ(copy.GetPixelShader(), source.GetPixelShader());
    EXPECT_EQ(copy.GetVertexShader(), source.GetVertexShader());
}

TEST_F(shdPassTest, ActivationSendsTheShadersAndTheConstantsOrClearsThem)
{
    shdPass pass;
    pass.SetPixelShader("shdPassTestTint", "ps.1.1\ntex t0\nmul r0, t0, c1\n");
    // The constant is set after the shader because it is stored in the shader object, as the next
    // checks show. Register 1 makes the list two long, and register 0 is filled with zeros.
    pass.SetPixelShaderConstant(1, std::array<float, 4>{0.5f, 0.25f, 1.0f, 1.0f}.data());
    ASSERT_TRUE(pass.GetPixelShader());
    ASSERT_EQ(pass.GetPixelShader()->GetConstants().size(), 2u);
    EXPECT_EQ(pass.GetPixelShader()->GetConstants()[0][0], 0.0f) << "a register below grows as zero";
    pass.Activate();
    EXPECT_EQ(Device().GetPixelShader(), pass.GetPixelShader()->GetDeviceShader());
    EXPECT_EQ(Device().GetVertexShader(), nullptr);
    EXPECT_EQ(Device().GetShaderConstantF(true, 1)[1], 0.25f);
    shdPass plain;
    // Activating a pass without a shader must clear the one left on the device by the pass before.
    plain.Activate();
    EXPECT_EQ(Device().GetPixelShader(), nullptr);
}

TEST_F(shdPassTest, OneNameIsOnePixelShaderWhateverTheLaterText)
{
    shdPass first, second;
    first.SetPixelShader("fxWaterHeightSum", "ps.1.1\ntex t0\ntex t1\nadd r0,t0,t1\n");
    // The name differs in case alone, and the text would not assemble. Getting the first shader
    // back shows that the name is matched without regard to case and that the text is not looked
    // at again.
    second.SetPixelShader("FXWATERHEIGHTSUM", "ps.1.1\nthis text is ignored\n");
    ASSERT_TRUE(first.GetPixelShader());
    EXPECT_EQ(first.GetPixelShader(), second.GetPixelShader());
    EXPECT_EQ(first.GetPixelShader()->GetDeviceShader(), second.GetPixelShader()->GetDeviceShader());
    EXPECT_EQ(qgEngineDx::Get()->GetEngineBank().GetBank(qgEngineBank::SLOT_PIXEL_SHADER),
              shdPixelShaderBank::GetEngineBank());
}

TEST_F(shdPassTest, AShaderTextThatDoesNotAssembleLeavesNoShaderAndIsReportedWithItsName)
{
    qkStringTestReports reports(qkERR_CORRUPT_DATA);
    shdPass pass;
    pass.SetPixelShader("broken", "ps.1.1\ntex t0\nfrobnicate r0, t0\n");
    EXPECT_FALSE(pass.GetPixelShader());
    ASSERT_EQ(reports.Messages().size(), 1u);
    EXPECT_NE(reports.Messages()[0].find("broken"), std::string::npos) << reports.Messages()[0];
    EXPECT_NE(reports.Messages()[0].find("unknown opcode 'frobnicate'"), std::string::npos);
    // The name stays without a shader: a second request does not assemble again.
    shdPass again;
    // This text is valid, unlike the first. The missing shader and the unchanged message count
    // show that the failed name is remembered, so a corrected text needs another name while the
    // bank lives.
    again.SetPixelShader("broken", "ps.1.1\ntex t0\nmov r0, t0\n");
    EXPECT_FALSE(again.GetPixelShader());
    EXPECT_EQ(reports.Messages().size(), 1u);
    pass.SetVertexShader("ps.1.1\nmov r0, v0\n");
    EXPECT_FALSE(pass.GetVertexShader()) << "a pixel shader's text is no vertex shader";
    // A pass whose shader failed can still be activated and leaves the device without a pixel
    // shader.
    pass.Activate();
    EXPECT_EQ(Device().GetPixelShader(), nullptr);
}

} // namespace
