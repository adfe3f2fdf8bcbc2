// Tests of the light node's scoring of a drawable: brightness, reach, cone, aim, and the light file it loads.
#include "sgLight.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "qmSphere.h"
#include "sgReportCatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Each test builds lights in memory, sets their model through the node, and checks the score that
// ComputeInfluence gives for a bounding sphere. The cases vary one factor at a time (cone, range,
// colour) against a light whose other factors leave the score at 1, so a wrong number points at
// one factor. Later tests check what scoring writes back into the model, how often a bad kind is
// reported, and how a light file replaces the model. No device or engine is created.
constexpr float DegreesToRadians = 0.017453292f;

// A drawable of radius 0 seen from the origin at an angle off the +X axis, 100 away.
qmSphere Off(float degrees)
{
    const float a = degrees * DegreesToRadians;
    return qmSphere(P3f(100.0f * std::cos(a), 100.0f * std::sin(a), 0.0f), 0.0f);
}

// Aims down +X from the origin, the axis Off measures its angles from, so the degrees given to Off
// are the angle off the spot's aim. Theta and phi are full cone angles in degrees: 40 and 60 put
// the edges at 20 and 30 degrees off the axis.
void MakeSpot(sgLight& light, float theta, float phi)
{
    light.SetType(lgtLightMdl::Spot);
    light.GetModel().SetTheta(theta);
    light.GetModel().SetPhi(phi);
    light.GetModel().SetTarget(1.0f, 0.0f, 0.0f);
}

} // namespace

TEST(sgLight, TheSpotConeGivesOneInsideZeroOutsideAndIsLinearInTheCosineBetween)
{
    // The cosine halfway between cos 20 and cos 30.
    const float halfway =
        std::acos(0.5f * (std::cos(20.0f * DegreesToRadians) + std::cos(30.0f * DegreesToRadians))) / DegreesToRadians;
    // The halfway angle is about 25.47 degrees, not 25. A ramp linear in the angle would give
    // about 0.45 there, well outside the 1e-3 tolerance, so the row tells the two ramps apart.
    const struct
    {
        float m_Theta, m_Phi, m_Degrees, m_Expected;
    } cases[] = {
        {40, 60, 0, 1.0f},
        {40, 60, 15, 1.0f},
        {40, 60, 35, 0.0f},
        {40, 60, 90, 0.0f},
        {40, 60, 180, 0.0f},
        {40, 60, halfway, 0.5f},
        // Equal angles: 1 inside the cone, 0 outside, no division by zero.
        {40, 40, 10, 1.0f},
        {40, 40, 25, 0.0f},
        {0, 0, 5, 0.0f},
        {0, 0, 0, 1.0f},
    };
    for (const auto& c : cases)
    {
        sgLight light;
        MakeSpot(light, c.m_Theta, c.m_Phi);
        const float influence = light.ComputeInfluence(Off(c.m_Degrees));
        EXPECT_NEAR(influence, c.m_Expected, 1e-3f) << c.m_Theta << "/" << c.m_Phi << " at " << c.m_Degrees;
        // The row with both angles 0, seen at 0 degrees, is where a plain ramp would compute 0/0.
        EXPECT_FALSE(std::isnan(influence));
    }
    // Kind 3 is a spot too.
    sgLight shaderOnly;
    MakeSpot(shaderOnly, 40, 60);
    // Has to follow MakeSpot, which sets the kind to Spot itself. The angles and the aim stay, so
    // 35 degrees is still past the 30 degree edge.
    shaderOnly.SetType(lgtLightMdl::ShaderOnly);
    EXPECT_FLOAT_EQ(shaderOnly.ComputeInfluence(Off(35)), 0.0f);
    // A sphere holding the light gets the whole light, even behind the spot.
    sgLight inside;
    MakeSpot(inside, 40, 60);
    // The centre lies 180 degrees off the aim, where the cone alone gives 0, but the radius of 10
    // reaches over the light 5 away.
    EXPECT_FLOAT_EQ(inside.ComputeInfluence(qmSphere(P3f(-5.0f, 0.0f, 0.0f), 10.0f)), 1.0f);
}

TEST(sgLight, TheRangeFallsLinearlyFromTheSphereSurfaceAndTheBoxesMustMeet)
{
    // Distance is measured to the sphere's surface: a centre at 60 with radius 10 is 50 away, and
    // 1 - 50/100 gives 0.5. In the Z row the sphere spans 140 to 160 while the light's box ends at
    // 100.
    const struct
    {
        const char* m_Name;
        int32_t m_Kind;
        bool m_Attenuation;
        float m_Range;
        qmSphere m_Sphere;
        float m_Expected;
    } cases[] = {
        {"surface 50 away", lgtLightMdl::Point, true, 100, qmSphere(P3f(60, 0, 0), 10), 0.5f},
        {"surface 100 away", lgtLightMdl::Point, true, 100, qmSphere(P3f(110, 0, 0), 10), 0.0f},
        {"beyond the range", lgtLightMdl::Point, true, 100, qmSphere(P3f(500, 0, 0), 10), 0.0f},
        // The boxes meet on X and Y but not on Z.
        {"boxes miss on z", lgtLightMdl::Point, true, 100, qmSphere(P3f(0, 0, 150), 10), 0.0f},
        {"light inside", lgtLightMdl::Point, true, 100, qmSphere(P3f(3, 0, 0), 10), 1.0f},
        {"touching", lgtLightMdl::Point, true, 100, qmSphere(P3f(10, 0, 0), 10), 1.0f},
        {"no attenuation, far", lgtLightMdl::Point, false, 100, qmSphere(P3f(1e6f, 0, 0), 1), 1.0f},
        {"directional, far", lgtLightMdl::Directional, true, 100, qmSphere(P3f(1e6f, 0, 0), 1), 1.0f},
        // Range 0: the sphere's inside only.
        {"range 0, inside", lgtLightMdl::Point, true, 0, qmSphere(P3f(3, 0, 0), 10), 1.0f},
        {"range 0, outside", lgtLightMdl::Point, true, 0, qmSphere(P3f(30, 0, 0), 10), 0.0f},
    };
    for (const auto& c : cases)
    {
        sgLight light;
        light.SetType(c.m_Kind);
        light.SetUseAttenuation(c.m_Attenuation);
        light.SetRange(c.m_Range);
        EXPECT_NEAR(light.ComputeInfluence(c.m_Sphere), c.m_Expected, 1e-5f) << c.m_Name;
    }
}

TEST(sgLight, BrightnessIsTheBrightestColourTimesTheMultiplier)
{
    // Red weighs 0.5 and green 0.3. The third row expects the specular's 0.3 alone, so the three
    // colours compete and are not added up.
    const struct
    {
        uint32_t m_Diffuse, m_Specular, m_Ambient;
        float m_Multiplier, m_Expected;
    } cases[] = {
        {0xFFFFFFFF, 0, 0, 1.0f, 1.0f},
        {0x00FF0000, 0, 0, 1.0f, 0.5f},          // red only; alpha is not read
        {0, 0x0000FF00, 0x000000FF, 1.0f, 0.3f}, // green specular beats blue ambient
        {0xFF000000, 0xFF000000, 0xFF000000, 1.0f, 0.0f},
        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0.0f, 0.0f},
        {0x00FF0000, 0, 0, 2.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        sgLight light;
        light.SetDiffuse(c.m_Diffuse);
        light.SetSpecular(c.m_Specular);
        light.SetAmbient(c.m_Ambient);
        light.SetMultiplier(c.m_Multiplier);
        EXPECT_NEAR(light.GetBrightness(), c.m_Expected, 1e-5f) << std::hex << c.m_Diffuse;
        // The sphere does not hold the light: its centre is about 8.66 away and its radius is 1. A
        // default light must therefore lose nothing over that distance for the score to equal the
        // brightness.
        EXPECT_NEAR(light.ComputeInfluence(qmSphere(P3f(5, 5, 5), 1)), c.m_Expected, 1e-5f);
    }
}

TEST(sgLight, ScoringTakesThePositionAndAimFromTheWorldMatrixAndTheTarget)
{
    sgNode root;
    sgLight* sun = qkNEW(sgNode::s_MemCategory, sgLight);
    sun->SetFather(&root);
    sun->SetType(lgtLightMdl::Directional);
    sun->SetLocalDirection(P3f(1.0f, 0.0f, 0.0f));
    qmMatrix m;
    m.RotationZ(1.5707964f);
    m[12] = 10.0f;
    sun->SetLocalMatrix(m);
    // The score is ignored; the call is made for the world position and aim it leaves in the
    // model, read below.
    sun->ComputeInfluence(qmSphere(P3f(0, 0, 0), 1));
    const float* position = sun->GetModel().GetWorldPosition();
    EXPECT_FLOAT_EQ(position[0], 10.0f);
    // +X turned a quarter about Z is +Y.
    EXPECT_NEAR(sun->GetModel().GetTarget().x, 10.0f, 1e-5f);
    // The model's target is a point, not a direction: position (10, 0) plus the turned direction
    // (0, 1) gives (10, 1).
    EXPECT_NEAR(sun->GetModel().GetTarget().y, 1.0f, 1e-5f);

    // A target node overrides the aim; the spot then points at it.
    sgNode* target = qkNEW(sgNode::s_MemCategory, sgNode);
    target->SetFather(&root);
    target->SetLocalPosition(P3f(10.0f, -50.0f, 0.0f));
    sgLight* spot = qkNEW(sgNode::s_MemCategory, sgLight);
    spot->SetFather(&root);
    MakeSpot(*spot, 40, 60);
    spot->SetLocalPosition(P3f(10.0f, 0.0f, 0.0f));
    spot->SetTarget(target);
    // The sphere lies straight beyond the target node on -Y. The target MakeSpot stored, (1, 0,
    // 0), would aim along -X from here, leaving the sphere 90 degrees off and the score 0.
    EXPECT_FLOAT_EQ(spot->ComputeInfluence(qmSphere(P3f(10.0f, -100.0f, 0.0f), 1)), 1.0f);
    EXPECT_FLOAT_EQ(spot->GetModel().GetTarget().y, -50.0f);
    EXPECT_FLOAT_EQ(spot->ComputeInfluence(qmSphere(P3f(110.0f, 0.0f, 0.0f), 1)), 0.0f);
    spot->SetTarget(nullptr);
}

TEST(sgLight, AnUnknownKindIsReportedOncePerNodeAndKeepsTheWholeCone)
{
    sgReportCatch reports;
    sgLight first, second;
    first.SetType(5);
    second.SetType(5);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(first.ComputeInfluence(qmSphere(P3f(1000, 0, 0), 1)), 1.0f);
    // Three scorings give one report. The second node then adds its own through GetConeFactor
    // alone, so the cone step does the reporting and the memory of it is held per node.
    EXPECT_EQ(reports.Count("unknwon light type"), 1u);
    EXPECT_FLOAT_EQ(second.GetConeFactor(qmSphere(P3f(1000, 0, 0), 1)), 1.0f);
    EXPECT_EQ(reports.Count("unknwon light type"), 2u);
}

TEST(sgLight, LoadReplacesTheLightAndKeepsTheDefaultForAMissingFile)
{
    const std::string path = ::testing::TempDir() + "sgLightTest_spot.lgt";
    {
        lgtLightMdl spot;
        spot.SetType(lgtLightMdl::Spot);
        spot.SetDiffuse(0xFF102030);
        spot.SetRange(250.0f);
        spot.SetTheta(30.0f);
        spot.SetPhi(50.0f);
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        ASSERT_TRUE(spot.Serialize(stream));
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Load reads it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(stream.GetBuffer()), std::streamsize(stream.GetLength()));
    }
    sgLight light;
    // A value the file does not share: finding 1 after the load shows that the whole model was
    // replaced, not merged into.
    light.SetMultiplier(3.0f);
    const uint32_t oldId = light.GetModel().GetUniqueId();
    EXPECT_TRUE(light.Load(qkString(path.c_str())));
    EXPECT_NE(light.GetModel().GetUniqueId(), oldId);
    EXPECT_EQ(light.GetModel().GetType(), lgtLightMdl::Spot);
    EXPECT_EQ(light.GetModel().GetDiffuse(), 0xFF102030u);
    EXPECT_FLOAT_EQ(light.GetModel().GetRange(), 250.0f);
    EXPECT_FLOAT_EQ(light.GetModel().GetMultiplier(), 1.0f);
    std::remove(path.c_str());

    sgReportCatch reports;
    light.SetType(lgtLightMdl::Spot);
    // A missing file still returns true, so the result cannot tell a caller that the light is the
    // default white point light.
    EXPECT_TRUE(light.Load(qkString((path + ".missing").c_str())));
    EXPECT_EQ(light.GetModel().GetType(), lgtLightMdl::Point);
    EXPECT_EQ(light.GetModel().GetDiffuse(), 0xFFFFFFFFu);
}
