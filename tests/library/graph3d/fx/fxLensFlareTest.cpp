// Tests of the lens flare on the null device: its own random elements and the fixed ones, the placing of the
// elements for the sun's screen position, the occlusion from the pixel counts, the frame's projection, what a
// frame draws and issues, a device without occlusion queries, its textures and its published settings.
#include "fxLensFlare.h"

#include "fxLensFlareElement.h"
#include "fxLensFlareShader.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

// Each test gets a new engine on the null device. SetUp builds it through Start, and TearDown
// destroys it after the test body has returned, so flares that are locals of the body are gone
// before the engine they use.
class fxLensFlareTest : public testing::Test
{
protected:
    // Kept apart from SetUp so that a test can tear the engine down and start again on another
    // machine. UseNullMachine comes before InitDirect3D because the machine describes the device
    // about to be made. A failed ASSERT here only leaves Start, not the calling test.
    void Start(const pfNullMachine& machine)
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(machine);
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
    }
    void SetUp() override { Start(pfDefaultNullMachine()); }
    void TearDown() override { qgEngineDx::Destroy(); }

    // Returns the string by value, so a c_str() taken from it holds only until the end of the
    // calling statement. That is long enough for the calls below.
    static std::string Data(const char* relative) { return (std::filesystem::path(VH_DATA_DIR) / relative).string(); }
    // The three textures of the sample data and the shader of its effect file.
    void Ready(fxLensFlare& flare)
    {
        // Slot order matters: the texture test compares elements with slots 0, 1 and 2 by number.
        flare.SetTexture(0, Data("Textures/LensFlare/SunGlow.tga").c_str());
        flare.SetTexture(1, Data("Textures/LensFlare/FlareRing1.tga").c_str());
        flare.SetTexture(2, Data("Textures/LensFlare/FlareRing2.tga").c_str());
        ASSERT_TRUE(flare.AreTexturesReady());
        ASSERT_TRUE(flare.Init(Data("Shader/LensFlare.fx").c_str()));
    }
    // Counts the draw calls in the device's record. The number means something only while
    // RecordCalls is on, and it covers everything since the last ClearCalls.
    uint32_t Draws()
    {
        uint32_t draws = 0;
        for (const pfDeviceCall& call : m_Engine->GetDevice().GetCalls())
            draws += call.m_Kind == pfDeviceCall::Draw ? 1 : 0;
        return draws;
    }

    // Usable from Start until Destroy. The fixture never deletes it itself, since the engine is
    // made and destroyed through the class's static calls.
    qgEngineDx* m_Engine = nullptr;
};

// As the view-to-clip matrix it leaves w at 1, so the sun's x and y are its screen position
// unchanged: (0, 0, 0.5) lies at the centre.
const float s_Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

// Pins the sequence and the order in which an element uses it. An added, dropped or reordered draw
// in BuildElements changes the values below.
TEST_F(fxLensFlareTest, TheGeneratorStartsAtOneAndTheFirstRandomElementIsPinned)
{
    fxLensFlareRandom random;
    const uint32_t draws[5] = {41, 18467, 6334, 26500, 19169};
    for (uint32_t draw : draws)
        EXPECT_EQ(random.Next(), draw);

    fxLensFlare flare;
    // A second generator is needed because the first has already moved on by five draws, and the
    // element must be built from 41 onwards.
    fxLensFlareRandom fresh;
    flare.BuildElements(fresh);
    ASSERT_EQ(flare.GetElements().size(), fxLensFlare::ELEMENTS);
    const fxLensFlareElement& first = *flare.GetElements()[0];
    // Each draw is divided by 32767 and spread over its range. The first gives -1 + 2 * 41 / 32767
    // = -0.99750, the second 0.95 + 0.1 * 18467 / 32767 = 1.00636.
    EXPECT_NEAR(first.m_RotationFactor, -0.99750f, 1e-5f);
    EXPECT_NEAR(first.m_Axis, 1.00636f, 1e-5f);
    // Exact, because no draw goes into it: the third draw, 6334, already belongs to the centre
    // scale, 1.5 + 6334 / 32767 = 1.69330.
    EXPECT_EQ(first.m_ScaleEdge, 1.0f);
    EXPECT_NEAR(first.m_ScaleCentre, 1.69330f, 1e-5f);
    // The last two draws: 0.2 + 0.4 * 26500 / 32767 = 0.52350 and 0.8 + 0.2 * 19169 / 32767 =
    // 0.91700.
    EXPECT_NEAR(first.m_AlphaEdge, 0.52350f, 1e-5f);
    EXPECT_NEAR(first.m_AlphaCentre, 0.91700f, 1e-5f);
    // Every random element keeps to its ranges.
    for (uint32_t i = 0; i < fxLensFlare::RANDOM_ELEMENTS; ++i)
    {
        const fxLensFlareElement& e = *flare.GetElements()[i];
        EXPECT_GE(e.m_RotationFactor, -1.0f);
        EXPECT_LE(e.m_RotationFactor, 1.0f);
        // The tolerance serves as half the width of the range: 1.0 with 0.05 means 0.95 to 1.05.
        // The checks below read the same way.
        EXPECT_NEAR(e.m_Axis, 1.0f, 0.05f);
        EXPECT_NEAR(e.m_ScaleCentre, 2.0f, 0.5f);
        EXPECT_NEAR(e.m_AlphaEdge, 0.4f, 0.2f);
        EXPECT_NEAR(e.m_AlphaCentre, 0.9f, 0.1f);
    }
    // The fixed seven, in order.
    const float fixed[7][5] = {{0.75f, 0.5f, 1.0f, 0, 1.5f},  {0.5f, 0.5f, 0.75f, 0, 1.5f},
                               {0.25f, 0.5f, 1.0f, 0, 1.5f},  {-0.25f, 2.25f, 0.75f, 0, 0.75f},
                               {-0.75f, 3.0f, 1.0f, 0, 0.5f}, {-1.25f, 3.5f, 1.25f, 0, 0.5f},
                               {-2.0f, 5.0f, 2.0f, 0, 0.5f}};
    // The columns are axis, edge scale, centre scale, edge alpha and centre alpha. The fixed
    // elements follow directly after the random ones.
    for (uint32_t i = 0; i < 7; ++i)
    {
        SCOPED_TRACE(i);
        const fxLensFlareElement& e = *flare.GetElements()[fxLensFlare::RANDOM_ELEMENTS + i];
        EXPECT_EQ(e.m_Axis, fixed[i][0]);
        EXPECT_EQ(e.m_ScaleEdge, fixed[i][1]);
        EXPECT_EQ(e.m_ScaleCentre, fixed[i][2]);
        EXPECT_EQ(e.m_AlphaEdge, fixed[i][3]);
        EXPECT_EQ(e.m_AlphaCentre, fixed[i][4]);
        EXPECT_EQ(e.m_RotationFactor, 1.0f);
    }
}

// Both flares draw from one shared sequence, so the second carries on where the first stopped.
// Only inequality is checked, as the starting point depends on what was built earlier in the
// process.
TEST_F(fxLensFlareTest, TheProcessGeneratorGivesASecondFlareOtherElements)
{
    fxLensFlare a, b;
    a.BuildElements();
    b.BuildElements();
    ASSERT_EQ(a.GetElements().size(), b.GetElements().size());
    EXPECT_NE(a.GetElements()[0]->m_RotationFactor, b.GetElements()[0]->m_RotationFactor);
    EXPECT_EQ(a.GetElements().back()->m_Axis, b.GetElements().back()->m_Axis) << "the fixed ones are the same";
}

// The position is the sun's times the axis. Scale and alpha go from their centre to their edge
// value by the squared distance from the centre, held at 1, and alpha is then multiplied by (1 -
// occlusion) * opacity. For the sun at (0.3, -0.4) the square is 0.25, so the scale is 2 + 3 *
// 0.25 = 2.75 and the alpha 0.5 * 0.75 = 0.375.
TEST_F(fxLensFlareTest, ElementsArePlacedScaledAndFadedBySunPosition)
{
    fxLensFlareElement random;
    random.m_Axis = 1.00636f;
    random.m_RotationFactor = -0.5f;
    random.m_ScaleEdge = 1.0f;
    random.m_ScaleCentre = 1.6933f;
    random.m_AlphaEdge = 0.5235f;
    random.m_AlphaCentre = 0.917f;
    // Built like the last fixed element. Its negative axis puts it across the centre from the sun,
    // and its zero edge alpha makes it fade out.
    fxLensFlareElement far;
    far.m_Axis = -2.0f;
    far.m_ScaleEdge = 5.0f;
    far.m_ScaleCentre = 2.0f;
    far.m_AlphaEdge = 0.0f;
    far.m_AlphaCentre = 0.5f;
    struct Case
    {
        const char* m_Name;
        fxLensFlareElement* m_Element;
        float m_X, m_Y, m_Occlusion, m_Opacity;
        float m_PosX, m_PosY, m_Scale, m_Alpha;
    } const cases[] = {
        {"the sun at the centre", &random, 0, 0, 0.0f, 1.0f, 0, 0, 1.6933f, 0.917f},
        {"at the centre, half hidden, half opaque", &random, 0, 0, 0.5f, 0.5f, 0, 0, 1.6933f, 0.917f * 0.25f},
        {"at the edge", &random, 1, 0, 0.0f, 1.0f, 1.00636f, 0, 1.0f, 0.5235f},
        {"beyond the edge", &random, 1.5f, 1.0f, 0.0f, 1.0f, 1.00636f * 1.5f, 1.00636f, 1.0f, 0.5235f},
        {"a fixed element at the edge vanishes", &far, 0, 1, 0.0f, 1.0f, 0, -2.0f, 5.0f, 0.0f},
        {"on the far side at twice the distance", &far, 0.3f, -0.4f, 0.0f, 1.0f, -0.6f, 0.8f, 5.0f - 3.0f * 0.75f,
         0.5f * 0.75f},
        {"hidden", &random, 0.2f, 0.1f, 1.0f, 1.0f, 0.201272f, 0.100636f, 1.0f + 0.6933f * 0.95f, 0.0f},
    };
    // Rows share the two elements, so every row relies on ElementUpdate overwriting the position,
    // scale, alpha and rotation left by the row before.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        fxLensFlare::ElementUpdate(*c.m_Element, c.m_X, c.m_Y, c.m_Occlusion, c.m_Opacity);
        EXPECT_NEAR(c.m_Element->m_PosX, c.m_PosX, 1e-5f);
        EXPECT_NEAR(c.m_Element->m_PosY, c.m_PosY, 1e-5f);
        EXPECT_NEAR(c.m_Element->m_Scale, c.m_Scale, 1e-5f);
        EXPECT_NEAR(c.m_Element->m_Alpha, c.m_Alpha, 1e-5f);
        // The rotation follows from the element's own placed position, not the sun's, so a
        // negative axis turns the angle by half a circle. At the centre atan2(0, 0) gives 0.
        EXPECT_NEAR(c.m_Element->m_Rotation,
                    std::atan2(c.m_Element->m_PosY, c.m_Element->m_PosX) * c.m_Element->m_RotationFactor, 1e-6f);
    }
}

// Occlusion is 1 - visible / total of the previous pair, so 300 of 1200 gives 0.75. A zero in
// either total yields 1 instead of a division. The owner's hiding wins over forced visibility, and
// forced visibility over the counts.
TEST_F(fxLensFlareTest, TheOcclusionComesFromThePreviousPairOfCounts)
{
    struct Case
    {
        const char* m_Name;
        bool m_Hidden, m_ForceVisible, m_Test;
        uint32_t m_VisibleLatest, m_VisiblePrevious, m_TotalPrevious, m_TotalLatest;
        float m_Expected;
    } const cases[] = {
        {"300 of 1200 visible", false, false, true, 1200, 300, 1200, 1200, 0.75f},
        {"the latest pair is not used yet", false, false, true, 0, 1200, 1200, 1200, 0.0f},
        {"wholly hidden", false, false, true, 0, 0, 1200, 1200, 1.0f},
        {"no total in the previous pair", false, false, true, 10, 10, 0, 1200, 1.0f},
        {"no total in the latest pair", false, false, true, 10, 10, 1200, 0, 1.0f},
        {"hidden by the owner", true, true, true, 1200, 1200, 1200, 1200, 1.0f},
        {"forced visible", false, true, true, 0, 0, 1200, 1200, 0.0f},
        {"no test keeps the value", false, false, false, 0, 0, 1200, 1200, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        fxLensFlare flare;
        // The starting value of a new flare, which the row without a test expects to find
        // untouched.
        EXPECT_EQ(flare.GetOcclusion(), 0.5f);
        // Called only to pass on the hidden flag. With no textures set the flare does not go on to
        // project, so the null sun and matrices are accepted here.
        flare.Update(nullptr, c.m_Hidden, nullptr, nullptr);
        flare.SetForceVisible(c.m_ForceVisible);
        flare.SetOcclusionTest(c.m_Test);
        flare.SetPixelCounts(c.m_VisibleLatest, c.m_VisiblePrevious, c.m_TotalPrevious, c.m_TotalLatest);
        flare.ComputeOcclusion();
        EXPECT_FLOAT_EQ(flare.GetOcclusion(), c.m_Expected);
    }
}

TEST_F(fxLensFlareTest, UpdateProjectsTheSunAndPlacesEveryElement)
{
    fxLensFlare flare;
    // Without its textures the flare is neither updated nor drawn.
    const float sun[3] = {0.5f, -0.25f, 0.5f};
    // The identity matrix would put the sun at x = 0.5, so the 0 read back below shows that
    // projection was skipped, while the hidden flag was still taken.
    flare.Update(sun, false, nullptr, s_Identity);
    EXPECT_FALSE(flare.IsHidden());
    EXPECT_EQ(flare.GetSunScreen()[0], 0.0f);
    EXPECT_FALSE(flare.IsEnabled());

    Ready(flare);
    EXPECT_TRUE(flare.IsEnabled());
    flare.SetOcclusion(0.0f);
    m_Engine->SetViewMatrix(qmMatrix(true));
    // A projection that halves x and carries z into w: the sun at (0.5, -0.25, 0.5) lands at (0.5, -1).
    const float viewToClip[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0.5f, 0, 0, 0, 0};
    // Worked through with row vectors: x = 0.5 * 0.5 = 0.25, y = -0.25 and w = 0.5 * 0.5 = 0.25.
    // Dividing by w gives the screen position (1, -1).
    flare.Update(sun, false, nullptr, viewToClip);
    EXPECT_TRUE(flare.IsSunInFront());
    EXPECT_FLOAT_EQ(flare.GetSunScreen()[0], 1.0f);
    EXPECT_FLOAT_EQ(flare.GetSunScreen()[1], -1.0f);
    EXPECT_FLOAT_EQ(flare.GetShader()->GetSunScreenPosition()[0], 1.0f);
    const fxLensFlareElement& last = *flare.GetElements().back();
    // The last element has axis -2, so the sun at (1, -1) places it at (-2, 2).
    EXPECT_FLOAT_EQ(last.m_PosX, -2.0f);
    EXPECT_FLOAT_EQ(last.m_PosY, 2.0f);
    EXPECT_EQ(last.m_Alpha, 0.0f) << "past the edge the fixed elements vanish";
    EXPECT_FLOAT_EQ(flare.GetSunPos()[2], 0.5f);
    // The default projection: the orthographic one of 2 x 2, near 0, far 1.
    const float ortho[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(flare.GetShader()->GetProjection()[i], ortho[i]) << i;
    // Behind the camera.
    const float behind[3] = {0.0f, 0.0f, -1.0f};
    // w stays 1 under the identity, so only the negative depth can mark the sun as behind.
    flare.Update(behind, false, s_Identity, s_Identity);
    EXPECT_FALSE(flare.IsSunInFront());
    // Entry 10 tells the two projections apart: -1 in the default one, 1 in the identity passed
    // here.
    EXPECT_EQ(flare.GetShader()->GetProjection()[10], 1.0f) << "the projection given";
}

TEST_F(fxLensFlareTest, AFrameDrawsTheElementsAndIssuesOnePairOfQueriesAtATime)
{
    pfNullControl* control = m_Engine->GetNullControl();
    ASSERT_NE(control, nullptr);
    // The bytes are the count with its lowest byte first: 0x04B0 = 1200.
    control->m_QueryAnswers[9] = {{0xB0, 0x04, 0, 0}, 2}; // 1200 pixels after two frames
    fxLensFlare flare;
    Ready(flare);
    ASSERT_TRUE(flare.GetVisibleQuery().IsCreated());
    m_Engine->SetViewMatrix(qmMatrix(true));
    const float sun[3] = {0.0f, 0.0f, 0.5f};
    pfRenderDevice& device = m_Engine->GetDevice();
    device.RecordCalls(true);
    struct Frame
    {
        const char* m_Name;
        bool m_Hidden;
        uint32_t m_Draws;
        bool m_Waiting;
    } const frames[] = {
        {"the first: the elements and both discs", false, 27 + 2, true},
        {"pending: the elements only", false, 27, true},
        {"answered: a new pair", false, 27 + 2, true},
        {"hidden: drawn faded, measured still", true, 27, true},
    };
    // The pair issued in the first frame is still pending after one Present and answered after
    // two, so the third frame can issue the next one. The fourth frame waits for that pair in
    // turn.
    for (const Frame& f : frames)
    {
        SCOPED_TRACE(f.m_Name);
        // Clears the record so that Draws counts this frame alone.
        device.ClearCalls();
        flare.Update(sun, f.m_Hidden, nullptr, s_Identity);
        flare.Render(true);
        EXPECT_EQ(Draws(), f.m_Draws);
        EXPECT_EQ(flare.GetVisibleQuery().IsWaiting(), f.m_Waiting);
        // Present is what moves the pending queries on by a frame. Without it no answer would
        // arrive and the third row would draw no discs.
        device.Present(nullptr, nullptr, nullptr);
    }
    EXPECT_EQ(flare.GetOcclusion(), 1.0f) << "hidden";
    EXPECT_EQ(flare.GetTotalLatest(), 1200u);
    // The sun behind the camera: nothing of the flare, the discs still when their pair is due; forced visible,
    // the flare is drawn at once.
    const float behind[3] = {0.0f, 0.0f, -0.5f};
    device.ClearCalls();
    flare.Update(behind, false, nullptr, s_Identity);
    // With false passed to Render the counts are exactly 0 and then 27, so no disc is among the
    // draws.
    flare.Render(false);
    EXPECT_EQ(Draws(), 0u);
    flare.SetForceVisible(true);
    flare.Render(false);
    EXPECT_EQ(Draws(), 27u);
    device.RecordCalls(false);
}

TEST_F(fxLensFlareTest, WithoutOcclusionQueriesTheFlareIsNeverDrawn)
{
    // SetUp has already started an engine on the default machine. It has to go first, because the
    // refusal must be in place when the new device is made. The fixture's own TearDown later
    // destroys the second engine.
    TearDown();
    pfNullMachine machine = pfDefaultNullMachine();
    machine.m_Control->m_RefusedQueryTypes = {9};
    Start(machine);
    fxLensFlare flare;
    Ready(flare);
    EXPECT_FALSE(flare.GetVisibleQuery().IsCreated());
    pfRenderDevice& device = m_Engine->GetDevice();
    device.RecordCalls(true);
    device.ClearCalls();
    const float sun[3] = {0.0f, 0.0f, 0.5f};
    // Forced visible, with the sun in front and the textures ready, the flare would draw its 27
    // elements on the default machine. The refused query type is what brings the count to 0.
    flare.SetForceVisible(true);
    flare.Update(sun, false, nullptr, s_Identity);
    flare.Render(true);
    EXPECT_EQ(Draws(), 0u);
    device.RecordCalls(false);
}

TEST_F(fxLensFlareTest, TheElementsTakeTheirTexturesAndAMissingOneKeepsTheFlareOff)
{
    fxLensFlare flare;
    Ready(flare);
    EXPECT_EQ(flare.GetElements()[0]->m_Texture.get(), flare.GetTexture(0));
    // Index 20 is the first fixed element and 26 the last, so the slots do not follow the element
    // order.
    EXPECT_EQ(flare.GetElements()[20]->m_Texture.get(), flare.GetTexture(2));
    EXPECT_EQ(flare.GetElements()[26]->m_Texture.get(), flare.GetTexture(1));
    // The switch is separate from the textures: turning it back on is enough, with nothing loaded
    // again.
    flare.SetEnable(false);
    EXPECT_FALSE(flare.IsEnabled());
    flare.SetEnable(true);
    EXPECT_TRUE(flare.IsEnabled());

    fxLensFlare missing;
    missing.SetTexture(0, Data("Textures/LensFlare/SunGlow.tga").c_str());
    // A file that cannot be loaded leaves its slot null, and one empty slot of the three keeps the
    // flare disabled.
    missing.SetTexture(1, Data("Textures/LensFlare/NoSuchRing.tga").c_str());
    missing.SetTexture(2, Data("Textures/LensFlare/FlareRing2.tga").c_str());
    EXPECT_FALSE(missing.AreTexturesReady());
    EXPECT_EQ(missing.GetTexture(1), nullptr);
    EXPECT_FALSE(missing.IsEnabled());
    // Slot 7 lies outside 0 to 2. The call is ignored and does not fill the empty slot 1.
    missing.SetTexture(7, Data("Textures/LensFlare/SunGlow.tga").c_str());
    EXPECT_FALSE(missing.AreTexturesReady());
}

TEST_F(fxLensFlareTest, TheFlarePublishesItsFourSettings)
{
    // The manager runs before the flare is made and stops after the inner block has destroyed it,
    // so the flare never outlives it.
    ASSERT_NE(qpPropertyManager::Start(true), nullptr);
    {
        fxLensFlare flare;
        qpPropertySet<fxLensFlare>* set = fxLensFlare::GetPropertySet();
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(fxLensFlare::GetPropertySet(), set) << "made once";
        struct Row
        {
            const char* m_Path;
            const char* m_Description;
        } const rows[] = {{"Enable", "Toggle the lens flare effect."},
                          {"ForceVisible", "Toggle the lens flare effect."},
                          {"SunPos", "Position of the sun."},
                          {"GlobalOpacity", "Effect global opacity."}};
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.m_Path);
            qpProperty* property = set->FindProperty(row.m_Path);
            ASSERT_NE(property, nullptr);
            ASSERT_NE(property->GetDescription(), nullptr);
            EXPECT_EQ(*property->GetDescription(), qkString(row.m_Description));
            // The set belongs to the class, while FindVariable asks this one flare. Each path must
            // be found through both.
            EXPECT_NE(flare.FindVariable(row.m_Path), nullptr);
        }
        // Occlusion has a getter and a setter but is not published, so the lookup by name gives
        // null.
        EXPECT_EQ(flare.FindVariable("Occlusion"), nullptr);
    }
    qpPropertyManager::Stop();
}
