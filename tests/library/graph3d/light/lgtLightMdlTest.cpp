// Tests of the light model: its device description, colour values, type conversions, direction and properties.
#include "lgtLightMdl.h"

#include "qkBoost.h"
#include "qkReportError.h"
#include "qkStringTestReports.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Checks the light model without a device: lights are set up through setters or named properties,
// then the filled device description, the getters and the changed flag are compared. The fixture
// starts the property manager and registers its value types before a test makes a light. The
// lights are locals of the test bodies, so they are gone before TearDown stops the manager.
class lgtLightMdlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
    }
    void TearDown() override { qpPropertyManager::Stop(); }
};

// Gives the float's exact bit pattern, for a check that must not allow rounding. The copy through
// memcpy avoids reading a float through an integer pointer.
uint32_t Bits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// The device descriptions of lights set up in several ways, each row checked field by field.
TEST_F(lgtLightMdlTest, DeviceDescriptionsFollowTheLightsSettings)
{
    struct Row
    {
        const char* name;
        // A plain function pointer is enough because the rows' lambdas capture nothing.
        void (*setUp)(lgtLightMdl&);
        uint32_t type;
        float diffuse[4];
        float range;
        float attenuation[3];
        float direction[3];
    };
    const Row rows[] = {
        {"fresh: a white point light at the maximum range, looking down Y",
         [](lgtLightMdl&) {},
         pfD3DLIGHT_POINT,
         {1.0f, 1.0f, 1.0f, 1.0f},
         lgtLightMdl::MaxRange,
         {1.0f, 0.0f, 0.0f},
         {0.0f, -1.0f, 0.0f}},
        {"attenuated over 10 units",
         [](lgtLightMdl& l) {
             // The third factor, 0.1, is 1/10 for the range of 10. Direct3D multiplies it by the
             // squared distance, so at 10 units the light is down to 1 / (1 + 0.1 * 100), or 1/11.
             l.SetUseAttenuation(true);
             l.SetRange(10.0f);
         },
         pfD3DLIGHT_POINT,
         {1.0f, 1.0f, 1.0f, 1.0f},
         10.0f,
         {1.0f, 0.0f, 0.1f},
         {0.0f, -1.0f, 0.0f}},
        {"attenuated with range 0 reaches as far as it can",
         [](lgtLightMdl& l) {
             // Range 0 has no usable inverse, so the expected result is the same as without
             // attenuation: the maximum range and a constant factor of 1.
             l.SetUseAttenuation(true);
             l.SetRange(0.0f);
         },
         pfD3DLIGHT_POINT,
         {1.0f, 1.0f, 1.0f, 1.0f},
         lgtLightMdl::MaxRange,
         {1.0f, 0.0f, 0.0f},
         {0.0f, -1.0f, 0.0f}},
        {"a range without attenuation is not sent",
         [](lgtLightMdl& l) { l.SetRange(25.0f); },
         pfD3DLIGHT_POINT,
         {1.0f, 1.0f, 1.0f, 1.0f},
         lgtLightMdl::MaxRange,
         {1.0f, 0.0f, 0.0f},
         {0.0f, -1.0f, 0.0f}},
        {"multiplier 2 doubles every channel, alpha too",
         [](lgtLightMdl& l) {
             // The colour is ARGB: alpha 0x80 is 128/255 and red is 1. Doubled they become about
             // 1.004 and 2, so values above 1 reach the device without clamping.
             l.SetDiffuse(0x80FF0000u);
             l.SetMultiplier(2.0f);
         },
         pfD3DLIGHT_POINT,
         {2.0f, 0.0f, 0.0f, 2.0f * 128.0f / 255.0f},
         lgtLightMdl::MaxRange,
         {1.0f, 0.0f, 0.0f},
         {0.0f, -1.0f, 0.0f}},
        {"the second kind of spot light is a spot for the device",
         [](lgtLightMdl& l) { l.SetType(lgtLightMdl::ShaderOnly); },
         pfD3DLIGHT_SPOT,
         {1.0f, 1.0f, 1.0f, 1.0f},
         lgtLightMdl::MaxRange,
         {1.0f, 0.0f, 0.0f},
         {0.0f, -1.0f, 0.0f}},
        {"a directional light aimed along the direction it was given",
         [](lgtLightMdl& l) {
             l.SetType(lgtLightMdl::Directional);
             // The position has to come before the direction, because the direction is kept as a
             // target point: (5, 5, 5) + (0, 3, -4) gives (5, 8, 1). Set afterwards, the position
             // would move away from a fixed target and change the aim. The device gets the unit
             // vector, here divided by the length 5.
             l.SetPosition(5.0f, 5.0f, 5.0f);
             l.SetDirection(0.0f, 3.0f, -4.0f);
         },
         pfD3DLIGHT_DIRECTIONAL,
         {1.0f, 1.0f, 1.0f, 1.0f},
         lgtLightMdl::MaxRange,
         {1.0f, 0.0f, 0.0f},
         {0.0f, 0.6f, -0.8f}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        lgtLightMdl light;
        row.setUp(light);
        pfD3DLIGHT9 d;
        light.FillDeviceLight(d);
        EXPECT_EQ(d.Type, row.type);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(d.Diffuse[i], row.diffuse[i]) << "channel " << i;
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(d.Specular[i], 0.0f);
            EXPECT_EQ(d.Ambient[i], 0.0f);
        }
        EXPECT_FLOAT_EQ(d.Range, row.range);
        EXPECT_FLOAT_EQ(d.Attenuation0, row.attenuation[0]);
        EXPECT_FLOAT_EQ(d.Attenuation1, row.attenuation[1]);
        EXPECT_FLOAT_EQ(d.Attenuation2, row.attenuation[2]);
        // Scaling to unit length can round, so the direction is compared with a small tolerance.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(d.Direction[i], row.direction[i], 1e-6f) << "axis " << i;
        EXPECT_EQ(d.Falloff, 1.0f);
    }
}

TEST_F(lgtLightMdlTest, TheMaximumRangeIsTheRootOfTheLargestFloat)
{
    // These bits are the last float below 2^64, about 1.8447e19. Its square is still a finite
    // float, whereas the next float up, 2^64, squares to 2^128 and overflows.
    EXPECT_EQ(Bits(lgtLightMdl::MaxRange), 0x5F7FFFFFu);
    EXPECT_EQ(lgtLightMdl().GetRange(), lgtLightMdl::MaxRange);
}

TEST_F(lgtLightMdlTest, ConeAnglesGoToTheDeviceInRadians)
{
    lgtLightMdl light;
    light.SetType(lgtLightMdl::Spot);
    light.SetTheta(30.0f);
    light.SetPhi(90.0f);
    pfD3DLIGHT9 d;
    light.FillDeviceLight(d);
    EXPECT_EQ(d.Type, pfD3DLIGHT_SPOT);
    // The light keeps degrees and the description takes radians: 30 becomes about 0.5236 and 90
    // about 1.5708.
    EXPECT_FLOAT_EQ(d.Theta, 30.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(d.Phi, 90.0f * 0.017453292f);
}

TEST_F(lgtLightMdlTest, TypeConversionsAndTheirFailures)
{
    struct Row
    {
        int32_t type;
        int32_t device;
        bool isDevice;
    };
    // Types 1 and 3 both become a device spot, but only 1 counts as a device type. The way back is
    // therefore not unique: a device spot turns into 1, never 3.
    const Row rows[] = {{0, pfD3DLIGHT_POINT, true},
                        {1, pfD3DLIGHT_SPOT, true},
                        {2, pfD3DLIGHT_DIRECTIONAL, true},
                        {3, pfD3DLIGHT_SPOT, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(lgtLightMdl::ToDeviceType(row.type), row.device);
        EXPECT_EQ(lgtLightMdl::IsDeviceType(row.type), row.isDevice);
    }
    EXPECT_EQ(lgtLightMdl::FromDeviceType(pfD3DLIGHT_POINT), 0);
    EXPECT_EQ(lgtLightMdl::FromDeviceType(pfD3DLIGHT_SPOT), 1);
    EXPECT_EQ(lgtLightMdl::FromDeviceType(pfD3DLIGHT_DIRECTIONAL), 2);

    // The collector starts after the valid conversions, so the four messages counted below come
    // from the four bad calls alone.
    qkStringTestReports reports(qkERR_ASSERT);
    EXPECT_EQ(lgtLightMdl::ToDeviceType(4), 0);
    EXPECT_EQ(lgtLightMdl::ToDeviceType(-1), 0);
    // Direct3D numbers its light types 1 to 3, so 0 and 4 lie just outside. The fallback 0 is also
    // the point light's number, so only the report tells a failure from a real point light.
    EXPECT_EQ(lgtLightMdl::FromDeviceType(0), 0);
    EXPECT_EQ(lgtLightMdl::FromDeviceType(4), 0);
    ASSERT_EQ(reports.Messages().size(), 4u);
    for (const std::string& message : reports.Messages())
        EXPECT_NE(message.find("unknown light type"), std::string::npos) << message;
}

TEST_F(lgtLightMdlTest, DirectionIsDerivedFromPositionAndTarget)
{
    lgtLightMdl light;
    light.SetPosition(1.0f, 2.0f, 3.0f);
    light.SetDirection(0.0f, 0.0f, -10.0f);
    float d[3];
    light.GetDirection(d);
    EXPECT_FLOAT_EQ(d[0], 0.0f);
    EXPECT_FLOAT_EQ(d[1], 0.0f);
    EXPECT_FLOAT_EQ(d[2], -1.0f);
    // The target is the position plus the direction at its full length, (1, 2, 3) + (0, 0, -10),
    // while GetDirection returns it at length 1.
    EXPECT_EQ(light.GetTarget(), P3f(1.0f, 2.0f, -7.0f));
    // Moving the light keeps its target, so that it still aims at the same point.
    light.SetPosition(1.0f, -8.0f, -7.0f);
    // From (1, -8, -7) to the kept target (1, 2, -7) is (0, 10, 0), so the light now looks
    // straight up Y.
    light.GetDirection(d);
    EXPECT_FLOAT_EQ(d[1], 1.0f);
}

TEST_F(lgtLightMdlTest, OnlyTheDeviceSettersMarkTheLightChanged)
{
    lgtLightMdl light;
    // A new light already counts as changed, so the flag has to be cleared before setters can be
    // tested.
    light.ClearChanged();
    light.SetNear(3.0f);
    light.SetTheta(10.0f);
    light.SetCastShadow(true);
    EXPECT_FALSE(light.IsChanged());
    qpVariable* variable = light.FindVariable("Range");
    ASSERT_NE(variable, nullptr);
    // The property writes the range without going through SetRange. The value arrives, but the
    // flag stays clear, unlike with the setter below.
    ASSERT_TRUE(variable->FromString(qkString("50")));
    EXPECT_FLOAT_EQ(light.GetRange(), 50.0f);
    EXPECT_FALSE(light.IsChanged());
    // The unary plus turns each lambda into a function pointer. Without it every lambda has a type
    // of its own and the braced list has no common element type.
    for (void (*change)(lgtLightMdl&) :
         {+[](lgtLightMdl& l) { l.SetType(2); }, +[](lgtLightMdl& l) { l.SetRange(1.0f); },
          +[](lgtLightMdl& l) { l.SetTarget(1.0f, 0.0f, 0.0f); },
          +[](lgtLightMdl& l) { l.SetDirection(1.0f, 0.0f, 0.0f); }})
    {
        // Cleared in each round, or the first setter's mark would hide a later one that sets none.
        light.ClearChanged();
        change(light);
        EXPECT_TRUE(light.IsChanged());
    }
}

TEST_F(lgtLightMdlTest, SixteenPropertiesBindTheirFields)
{
    // These are the exact lookup names, spaces and capitals included.
    const char* paths[] = {"Diffuse",
                           "Specular",
                           "Ambient",
                           "Multiplier",
                           "Affect Specular",
                           "Use Attenuation",
                           "Range",
                           "Near",
                           "FallOff",
                           "Theta",
                           "Phi",
                           "Roll",
                           "Emit",
                           "Cast Shadow",
                           "Shadow Density",
                           "Shadow Map Size"};
    lgtLightMdl light;
    for (const char* path : paths)
    {
        SCOPED_TRACE(path);
        qpVariable* variable = light.FindVariable(path);
        ASSERT_NE(variable, nullptr);
        qkString text;
        EXPECT_TRUE(variable->ToString(text));
    }
    // Type and target can be set in code but are not offered as properties.
    EXPECT_EQ(light.FindVariable("Type"), nullptr);
    EXPECT_EQ(light.FindVariable("Target"), nullptr);

    ASSERT_TRUE(light.FindVariable("Shadow Map Size")->FromString(qkString("1024")));
    EXPECT_EQ(light.GetShadowMapSize(), 1024);
    ASSERT_TRUE(light.FindVariable("Use Attenuation")->FromString(qkString("1")));
    EXPECT_TRUE(light.IsUsingAttenuation());
    ASSERT_TRUE(light.FindVariable("Theta")->FromString(qkString("45")));
    EXPECT_FLOAT_EQ(light.GetTheta(), 45.0f);
    // The text of the white diffuse colour is fed to the ambient colour, which starts at 0.
    // Reading back 0xFFFFFFFF shows that what ToString writes FromString can read, without fixing
    // the text form here.
    qkString diffuse;
    ASSERT_TRUE(light.FindVariable("Diffuse")->ToString(diffuse));
    ASSERT_TRUE(light.FindVariable("Ambient")->FromString(diffuse));
    EXPECT_EQ(light.GetAmbient(), 0xFFFFFFFFu);
}

TEST_F(lgtLightMdlTest, FreshDefaults)
{
    const lgtLightMdl light;
    EXPECT_EQ(light.GetType(), lgtLightMdl::Point);
    EXPECT_EQ(light.GetDiffuse(), 0xFFFFFFFFu);
    EXPECT_EQ(light.GetSpecular(), 0u);
    EXPECT_EQ(light.GetAmbient(), 0u);
    EXPECT_FLOAT_EQ(light.GetNear(), 0.1f);
    EXPECT_FLOAT_EQ(light.GetShadowDensity(), 1.0f);
    EXPECT_EQ(light.GetShadowMapSize(), 512);
    EXPECT_TRUE(light.IsEmitting());
    EXPECT_TRUE(light.IsChanged());
    EXPECT_FALSE(light.IsCastingShadow());
    EXPECT_FALSE(light.HasTextureName());
    // The default target lies one unit below the origin, which gives the direction (0, -1, 0)
    // expected of a fresh light above.
    EXPECT_EQ(light.GetTarget(), P3f(0.0f, -1.0f, 0.0f));
}

TEST_F(lgtLightMdlTest, TheTextureComesFromTheFolderAndNameThroughTheManager)
{
    // A static can be used inside the lambda without being captured.
    static std::string s_Asked;
    lgtLightMdl::SetTextureLoader([](const qkString& name) -> boost::shared_ptr<qgTextureDx> {
        s_Asked = name.c_str();
        return boost::shared_ptr<qgTextureDx>();
    });
    lgtLightMdl light;
    light.LoadTexture(qkString("Data\\Lights\\"));
    // With no texture name set, the folder alone is not passed to the loader.
    EXPECT_EQ(s_Asked, "");
    light.SetTextureName(qkString("spot.dds"));
    EXPECT_TRUE(light.HasTextureName());
    light.LoadTexture(qkString("Data\\Lights\\"));
    // Folder and name are simply joined, so the folder has to bring its own trailing backslash.
    // The loader's null result is accepted too.
    EXPECT_EQ(s_Asked, "Data\\Lights\\spot.dds");
    // The loader is shared by all lights, so it is taken out again before other tests run.
    lgtLightMdl::SetTextureLoader(nullptr);
}

TEST_F(lgtLightMdlTest, TargetNameIgnoresACopyOfItself)
{
    lgtLightMdl light;
    light.SetTargetName(qkString("Lamp01"));
    // If the getter hands out the stored string itself, source and destination are the same object
    // here, and releasing the old text before copying would lose the name.
    light.SetTargetName(light.GetTargetName());
    EXPECT_STREQ(light.GetTargetName().c_str(), "Lamp01");
}

} // namespace
