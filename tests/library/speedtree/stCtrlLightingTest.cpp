// Tests of the tree controller's light, fog and scale constants, the tree time and wind, and the light settings.
#include "dispDev.h"
#include "lgtLight.h"
#include "pfRenderDevice.h"
#include "qkHDFile.h"
#include "qkStreamBin.h"
#include "stTreeEngineFixture.h"

#include <cmath>

namespace {

class stCtrlLightingTest : public stTreeEngineFixture
{
protected:
    void SetUp() override
    {
        stTreeEngineFixture::SetUp();
        // The wind is also reset on entry, because a test of another fixture in the same process
        // may have moved it.
        stCtrl::ResetWind();
    }
    // The tree time and the wind are the process's: later tests start from time 0 again.
    void TearDown() override
    {
        pfTreeRuntime::SetTime(0.0f);
        stCtrl::ResetWind();
        stTreeEngineFixture::TearDown();
    }
    // The false argument selects the vertex shader's registers; the result points at the four
    // floats of one register.
    const float* VertexConstant(uint32_t index) const { return m_Engine->GetDevice().GetShaderConstantF(false, index); }
    void ExpectConstant(uint32_t index, float x, float y, float z, float w) const
    {
        const float* c = VertexConstant(index);
        EXPECT_FLOAT_EQ(c[0], x) << "c" << index;
        EXPECT_FLOAT_EQ(c[1], y) << "c" << index;
        EXPECT_FLOAT_EQ(c[2], z) << "c" << index;
        EXPECT_FLOAT_EQ(c[3], w) << "c" << index;
    }
};

// Register 71 holds the direction, 72 the ambient and 73 the diffuse colour. Each setter is
// expected to reach the device without a further call. Diffuse is colour * 0.5 * multiplier, so 1
// * 0.5 * 2 = 1; ambient is only halved, and the fourth component stays 1.
TEST_F(stCtrlLightingTest, TheLightConstantsAreHalfTheColoursAndTheMultiplierScalesTheDiffuse)
{
    stCtrl ctrl;
    ctrl.SetDiffuseColor(1.0f, 1.0f, 1.0f, 1.0f);
    ctrl.SetAmbientColor(0.4f, 0.6f, 0.8f, 1.0f);
    ctrl.SetLightDirection(0.0f, 0.6f, 0.8f);
    ctrl.SetLightMultiplier(2.0f);
    ExpectConstant(73, 1.0f, 1.0f, 1.0f, 1.0f);
    ExpectConstant(72, 0.2f, 0.3f, 0.4f, 1.0f);
    ExpectConstant(71, 0.0f, 0.6f, 0.8f, 0.0f);
    ctrl.SetLightMultiplier(1.0f);
    ExpectConstant(73, 0.5f, 0.5f, 0.5f, 1.0f);
    // The light the billboards are baked with is the one the constants come from.
    const stTreeLight light = ctrl.GetLight();
    // GetLight returns the colours as they were set; the halving happens in VertexConstants.
    EXPECT_EQ(light.m_Ambient[1], 0.6f);
    EXPECT_EQ(light.m_Direction[2], 0.8f);
    EXPECT_EQ(light.m_Multiplier, 1.0f);
    float c71[4], c72[4], c73[4];
    light.VertexConstants(c71, c72, c73);
    ExpectConstant(72, c72[0], c72[1], c72[2], c72[3]);
    ExpectConstant(73, c73[0], c73[1], c73[2], c73[3]);
    // A fresh controller's light is the model's default.
    const stTreeLight standard, fresh = stCtrl().GetLight();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(fresh.m_Direction[i], standard.m_Direction[i]);
        EXPECT_EQ(fresh.m_Diffuse[i], standard.m_Diffuse[i]);
        EXPECT_EQ(fresh.m_Ambient[i], standard.m_Ambient[i]);
    }
    EXPECT_EQ(fresh.m_Multiplier, standard.m_Multiplier);
}

TEST_F(stCtrlLightingTest, TheAmbientStateIsWrittenOnlyWhenAsked)
{
    stCtrl ctrl;
    // State 139 is the device's ambient colour. The odd value is a marker that shows whether the
    // call wrote it.
    m_Engine->SetRenderState(139, 0x12345678u);
    ctrl.SetupLightAttributes(false);
    EXPECT_EQ(m_Engine->GetRenderState(139), 0x12345678u);
    ctrl.SetupLightAttributes(true);
    // Half of 128/255 in three channels, half of 1 in alpha.
    EXPECT_EQ(m_Engine->GetRenderState(139), 0x80404040u);
    // Halved, the channels are 2, -0.5, 0.25 and 1.5. Red and alpha clamp to 0xFF, green to 0, and
    // blue is 0.25 * 255 = 63.75, which rounds to 0x40.
    ctrl.SetAmbientColor(4.0f, -1.0f, 0.5f, 3.0f);
    ctrl.SetupLightAttributes(true);
    EXPECT_EQ(m_Engine->GetRenderState(139), 0xFFFF0040u) << "channels clamp at 0 and 255";
}

TEST_F(stCtrlLightingTest, TheFixedFunctionLightStandsFarAlongTheDefaultDirection)
{
    stCtrl ctrl;
    const lgtLight* light = ctrl.GetFixedFunctionLight();
    ASSERT_NE(light, nullptr);
    // The light's position is the default direction, 0.707 along x, multiplied by the maximum
    // range.
    EXPECT_FLOAT_EQ(light->GetWorldPosition()[0], 0.707f * lgtLightMdl::MaxRange);
    EXPECT_FLOAT_EQ(light->GetWorldPosition()[1], 0.0f);
    EXPECT_EQ(light->GetDiffuse(), 0x80808080u);
}

TEST_F(stCtrlLightingTest, FogConstantsFollowTheDeviceFog)
{
    struct Case
    {
        bool m_Enable;
        float m_Density, m_Start, m_End;
        float m_Slope;
    };
    // The slope is density / (end - start): 0.5 / 100 = 0.005 and 1 / 250 = 0.004. With fog off
    // the slope is 0, while the start is still written.
    const Case cases[] = {
        {false, 0.5f, 10.0f, 110.0f, 0.0f}, {true, 0.5f, 10.0f, 110.0f, 0.005f}, {true, 1.0f, 0.0f, 250.0f, 0.004f}};
    for (const Case& c : cases)
    {
        qgFog fog;
        fog.m_Enable = c.m_Enable;
        fog.m_Density = c.m_Density;
        fog.m_Start = c.m_Start;
        fog.m_End = c.m_End;
        m_Engine->GetDispDev().SetFog(fog);
        stCtrl::SetupFogConstants();
        ExpectConstant(85, c.m_Start, c.m_Slope, 0.0f, 1.0f);
    }
    qmMatrix view(true);
    // Elements 12 to 14 are the view's translation. Without rotation the eye stands at its
    // negative, so -3, 4, -5 gives 3, -4, 5 in register 89.
    view[12] = -3.0f;
    view[13] = 4.0f;
    view[14] = -5.0f;
    m_Engine->SetViewMatrix(view);
    stCtrl::SetupFogConstants();
    ExpectConstant(89, 3.0f, -4.0f, 5.0f, 1.0f);
}

TEST_F(stCtrlLightingTest, TheScaleConstantIsTheGlobalScaleForTreesThatFollowIt)
{
    stCtrl ctrl;
    ctrl.SetGlobalScale(2.5f);
    ctrl.SetupScaleConstant(true);
    ExpectConstant(90, 2.5f, 2.5f, 2.5f, 1.0f);
    // A tree that does not follow the global scale needs 1 written, or it would inherit the 2.5
    // left by the call before.
    ctrl.SetupScaleConstant(false);
    ExpectConstant(90, 1.0f, 1.0f, 1.0f, 1.0f);
}

bool IsWindIdentity(const float* m)
{
    // Elements 0, 5, 10 and 15 form the diagonal, the ones where i % 5 is 0. The comparison is
    // exact, with no tolerance.
    for (int i = 0; i < 16; ++i)
        if (m[i] != (i % 5 == 0 ? 1.0f : 0.0f))
            return false;
    return true;
}

TEST_F(stCtrlLightingTest, NoWindGivesIdentitiesAndKeepsThePhases)
{
    stCtrl ctrl;
    // SetTime takes milliseconds, while GetTime and the phases count in seconds.
    ctrl.SetTime(1000.0f);
    ctrl.SetTime(2500.0f);
    EXPECT_FLOAT_EQ(ctrl.GetTime(), 2.5f);
    EXPECT_FALSE(IsWindIdentity(ctrl.GetWindMatrix(0))) << "the default wind sways";
    const float phase = stCtrl::GetWindPhase(2);
    ctrl.SetWindStrength(0.0f);
    ctrl.SetTime(3000.0f);
    for (uint32_t k = 0; k < 4; ++k)
        EXPECT_TRUE(IsWindIdentity(ctrl.GetWindMatrix(k))) << k;
    EXPECT_EQ(ctrl.GetWindAngle(), 0.0f);
    // A strength of 0 has no phase that would keep phase * strength, so the phase simply runs on
    // by the 0.5 s between the two times.
    EXPECT_FLOAT_EQ(stCtrl::GetWindPhase(2), phase + 0.5f) << "not rescaled";
}

TEST_F(stCtrlLightingTest, AChangedStrengthKeepsPhaseTimesStrength)
{
    stCtrl ctrl;
    ctrl.SetWindStrength(0.3f);
    ctrl.SetTime(1000.0f);
    EXPECT_FLOAT_EQ(stCtrl::GetWindPhase(0), 1.0f) << "the first call rescales nothing";
    const float before = stCtrl::GetWindPhase(0);
    ctrl.SetWindStrength(0.6f);
    ctrl.SetTime(1500.0f);
    // The phase advances to 1 + 0.5 = 1.5 and is then scaled by 0.3 / 0.6 to 0.75. The sine below
    // takes phase * strength, so keeping that product stops the trees from jumping when the
    // strength changes.
    for (uint32_t k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(stCtrl::GetWindPhase(k) * 0.6f, (before + 0.5f) * 0.3f) << k;
    // The sway of the last matrix and the angle follow from the phase.
    const float w = 20.0f * 0.6f;
    const float sx = std::sin(0.15f * stCtrl::GetWindPhase(3) * w);
    EXPECT_NEAR(ctrl.GetWindAngle(), w * sx / 57.29578f, 1e-5f);
    const float a = 35.0f * 0.6f * sx / 57.29578f;
    EXPECT_NEAR(ctrl.GetWindMatrix(3)[5], std::cos(a), 1e-5f);
    EXPECT_EQ(ctrl.GetWindMatrix(3)[1], 0.0f);
    EXPECT_EQ(ctrl.GetWindMatrix(3)[15], 1.0f);
}

TEST_F(stCtrlLightingTest, TwoFramesAtTheSameTimesSwayAlike)
{
    stCtrl first;
    first.SetTime(400.0f);
    first.SetTime(800.0f);
    // The 16 floats are copied so that the second run cannot change what it is compared with.
    std::vector<float> sway(first.GetWindMatrix(1), first.GetWindMatrix(1) + 16);
    // The phases are shared by all controllers, so a new controller alone would not start from the
    // same state.
    stCtrl::ResetWind();
    stCtrl second;
    second.SetTime(400.0f);
    second.SetTime(800.0f);
    EXPECT_EQ(std::vector<float>(second.GetWindMatrix(1), second.GetWindMatrix(1) + 16), sway);
}

// The stream is left rewound and in read mode, ready for Serialize. ASSERT_TRUE needs a void
// function and leaves only this helper, not the calling test.
void WriteLightSettings(stCtrl& ctrl, qkStreamBin& stream)
{
    stream.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(ctrl.Serialize(stream));
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
}

TEST_F(stCtrlLightingTest, LightSettingsReadBackAndADamagedSectionChangesNothing)
{
    stCtrl source;
    source.SetLightDirection(0.0f, 0.0f, 1.0f);
    source.SetDiffuseColor(0.9f, 0.8f, 0.7f, 1.0f);
    source.SetAmbientColor(0.1f, 0.2f, 0.3f, 1.0f);
    source.SetLightMultiplier(1.5f);
    qkStreamBin stream;
    WriteLightSettings(source, stream);
    // The header word with bit 31, the two tags and sixteen floats.
    EXPECT_EQ(stream.GetLength(), 4u + 2u + 64u + 2u);
    // The header word is stored low byte first, so byte 3 holds its bit 31.
    EXPECT_EQ(stream.GetBuffer()[0], 100);
    EXPECT_EQ(stream.GetBuffer()[3], 0x80);
    stCtrl target;
    ASSERT_TRUE(target.Serialize(stream));
    EXPECT_EQ(target.GetDiffuseColor()[1], 0.8f);
    EXPECT_EQ(target.GetAmbientColor()[2], 0.3f);
    EXPECT_EQ(target.GetLightDirection()[2], 1.0f);
    EXPECT_EQ(target.GetLightMultiplier(), 1.5f);
    // Loading also updates the shader constants: 0.9 * 0.5 * 1.5 = 0.675, and likewise 0.6 and
    // 0.525.
    ExpectConstant(73, 0.675f, 0.6f, 0.525f, 1.0f);

    // A cut at 2 ends inside the header word, at 20 inside the fourth float, and at 70 just before
    // the closing tag. In the last case all values are present, so they may be applied only once
    // the closing tag has been read.
    const uint32_t cuts[] = {2, 20, 70};
    for (uint32_t cut : cuts)
    {
        qkStreamBin shortStream;
        shortStream.SetMode(qkSTREAM_MODE_WRITE);
        shortStream.Write(stream.GetBuffer(), 1, cut);
        shortStream.Seek(0, qkSEEK_SET);
        shortStream.SetMode(qkSTREAM_MODE_READ);
        stCtrl fresh;
        EXPECT_FALSE(fresh.Serialize(shortStream)) << cut;
        EXPECT_EQ(fresh.GetDiffuseColor()[1], 1.0f) << cut;
        EXPECT_EQ(fresh.GetLightMultiplier(), 1.0f) << cut;
    }
}

TEST_F(stCtrlLightingTest, TheSampleLightSettingsLoad)
{
    qkHDFile file;
    ASSERT_TRUE(file.Open((std::string(VH_DATA_DIR) + "/Trees/default.stlighting").c_str(), "rb"));
    file.SetMode(qkSTREAM_MODE_READ);
    stCtrl ctrl;
    ASSERT_TRUE(ctrl.Serialize(file));
    // The whole file must be consumed, with no bytes left behind the closing tag.
    EXPECT_EQ(file.Tell(), file.GetLength());
    EXPECT_NEAR(ctrl.GetLightDirection()[0], 0.707f, 1e-6f);
    EXPECT_EQ(ctrl.GetLightMultiplier(), 1.0f);
}

} // namespace
