// Tests of the emitter model: defaults, the published properties of the three emitter classes (paths, degrees,
// ranges, restarts) and the super spray's block of a particle file.
#include "sysPCloud.h"
#include "sysSuperSprayMdl.h"

#include "qkStreamBin.h"
#include "qpIterator.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpVariable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks that an emitter's settings agree whether they are reached by property path, by field or
// through its file bytes. The fixture starts a property manager and registers the value types
// before each test, then stops it afterwards. Set and Get go from a path to a qpVariable and
// convert to or from text, so a test can compare the published form with the field the emitter
// keeps. The tests that only look at fields or enum names need no manager and are plain TESTs. The
// last test writes a spray to a stream in memory and reads it back, once whole and once cut short.
class sysEmitterProperties : public testing::Test
{
protected:
    void SetUp() override
    {
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        // A fatal failure here ends SetUp before the pointer is used, and gtest then skips the
        // test body but still runs TearDown.
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
    }
    void TearDown() override { qpPropertyManager::Stop(); }

    // False means either that no property has this path or that the text was refused, so callers
    // that rely on the new value assert the result.
    static bool Set(sysSystemMdl& emitter, const char* path, const char* text)
    {
        qpVariable* variable = emitter.GetVariable(path);
        return variable != nullptr && variable->FromString(qkString(text));
    }
    static std::string Get(sysSystemMdl& emitter, const char* path)
    {
        qpVariable* variable = emitter.GetVariable(path);
        qkString text;
        if (variable == nullptr || !variable->ToString(text))
            return "<none>";
        return text.c_str();
    }
};

// An emitter of a few particles at the origin, initialised so that it has a pool.
void MakeRunning(sysSystemMdl& emitter)
{
    emitter.m_UseRate = true;
    emitter.m_Rate = 2;
    emitter.m_Life = 30;
    emitter.m_EmitStop = 1000;
    emitter.m_EmitUntil = 1000;
    // Init comes last so that it sees the rate and life set above; a setting changed through its
    // property later is what the restart test covers.
    emitter.Init(qkString(""));
}

TEST(sysEmitterModel, ConstructorDefaults)
{
    sysPCloud cloud;
    EXPECT_TRUE(cloud.m_Emitting);
    EXPECT_FALSE(cloud.m_Finished);
    EXPECT_TRUE(cloud.m_MatrixChanged);
    EXPECT_TRUE(cloud.m_FirstMatrix);
    EXPECT_FLOAT_EQ(cloud.m_GlobalAlpha, 1.0f);
    EXPECT_EQ(cloud.m_EmitType, sysEEmitter_BOX);
    EXPECT_EQ(cloud.m_Direction, P3f(0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(cloud.m_Matrix.IsEqual(qmMatrix(true)));
    // Construction alone makes no pool: the particles come with Init.
    EXPECT_EQ(cloud.GetParticles().size(), 0u);
    EXPECT_EQ(cloud.GetRenderer(), nullptr);
    EXPECT_EQ(cloud.GetDim(), P3f(1.0f, 1.0f, 1.0f));
    // Fields neither the constructor nor a file sets start at 0.
    EXPECT_EQ(cloud.m_Total, 0u);
    EXPECT_FLOAT_EQ(cloud.m_Speed, 0.0f);
    EXPECT_FALSE(cloud.m_Heat);
    sysSuperSprayMdl spray;
    EXPECT_FLOAT_EQ(spray.m_AxisSpread, 0.0f);
}

TEST(sysEmitterModel, EmitterShapesPrintTheirNames)
{
    // The null pointer only selects the overload for sysEEmitter by its type; no enum value is
    // needed to get the names.
    qkEnum* names = qkGetEnumDescriptor(static_cast<const sysEEmitter*>(nullptr));
    ASSERT_NE(names, nullptr);
    qkString text;
    names->AppendValue(1, text);
    EXPECT_STREQ(text.c_str(), "SPHERE");
    // AppendValue adds to what the string holds, so a second string is needed: reusing the first
    // would give "SPHERE7". A value without a name is printed as its number.
    qkString other;
    names->AppendValue(7, other);
    EXPECT_STREQ(other.c_str(), "7");
}

TEST_F(sysEmitterProperties, SpinPhaseIsPublishedInDegreesAndKeptInRadians)
{
    sysPCloud cloud;
    ASSERT_TRUE(Set(cloud, "System/Spin/Phase", "90"));
    // 90 degrees times pi / 180 is 1.5707964; reading the property converts back and must print a
    // clean "90", not a rounded neighbour.
    EXPECT_FLOAT_EQ(cloud.m_SpinPhase, 1.5707964f);
    EXPECT_EQ(Get(cloud, "System/Spin/Phase"), "90");
    ASSERT_TRUE(Set(cloud, "System/Spin/PhaseVar", "-45"));
    // A negative angle is kept with its sign: -45 degrees is -0.7853982.
    EXPECT_NEAR(cloud.m_SpinPhaseVar, -0.7853982f, 1e-6f);
}

TEST_F(sysEmitterProperties, RangesKeepTotalAndSizesWithinTheirLimits)
{
    sysPCloud cloud;
    struct Case
    {
        const char* path;
        const char* text;
        std::string expected;
    };
    // The range restrictions bring a value outside back to the nearest limit: it is never stored as given.
    const Case cases[] = {
        {"System/Total", "100000", "100000"},
        {"System/Total", "100001", "100000"},
        {"System/Size", "-1", "0"},
        {"System/Size/Var", "-0.5", "0"},
        {"System/Size/Grow", "12", "12"},
        {"System/Life", "4294967295", "4294967295"},
        {"System/Emit/Stop", "4294967295", "4294967295"},
    };
    // All rows run on one cloud, so later rows see what earlier ones stored. The rows with
    // 4294967295, the largest uint32_t, must come back digit for digit, which a detour through a
    // signed int or a float would not allow.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + " " + c.text);
        // The result of Set is not checked, only the value read back, because some rows hand in
        // text outside the range.
        Set(cloud, c.path, c.text);
        EXPECT_EQ(Get(cloud, c.path), c.expected);
    }
    EXPECT_EQ(cloud.m_Total, 100000u);
    EXPECT_FLOAT_EQ(cloud.m_Size, 0.0f);
}

TEST_F(sysEmitterProperties, RateRestartsTheEmitterSpeedDoesNot)
{
    sysPCloud cloud;
    MakeRunning(cloud);
    qmMatrix identity(true);
    for (int i = 0; i < 5; ++i)
        cloud.SetMatrix(50.0f, identity);
    // The lambda holds the cloud by reference and walks the current pool on each call, so it stays
    // right after a restart has changed the pool.
    auto live = [&cloud]() {
        uint32_t count = 0;
        for (const sysParticle& p : cloud.GetParticles())
            count += p.IsDead() ? 0 : 1;
        return count;
    };
    ASSERT_GT(live(), 0u);
    const float clock = cloud.m_EmitClock;
    // The clock has to be above 0 here, or the checks below could not tell a restart from none.
    ASSERT_GT(clock, 0.0f);
    ASSERT_TRUE(Set(cloud, "System/Speed", "7"));
    EXPECT_FLOAT_EQ(cloud.m_Speed, 7.0f);
    EXPECT_GT(live(), 0u);
    EXPECT_FLOAT_EQ(cloud.m_EmitClock, clock);
    // Changing the rate from 2 to 3 drops the live particles and sets clock and budget back to 0,
    // yet the emitter goes on emitting.
    ASSERT_TRUE(Set(cloud, "System/Rate", "3"));
    EXPECT_EQ(live(), 0u);
    EXPECT_FLOAT_EQ(cloud.m_EmitClock, 0.0f);
    EXPECT_FLOAT_EQ(cloud.m_Budget, 0.0f);
    EXPECT_TRUE(cloud.m_Emitting);
    // The pool follows the new settings: a life of 30 frames at 3 a frame.
    EXPECT_EQ(cloud.GetParticles().size(), 90u);
    // Only the rate counts as a restart: neither Init nor the change of speed raised the counter.
    EXPECT_EQ(cloud.m_RestartCount, 1u);
}

TEST_F(sysEmitterProperties, DerivedEmittersPublishTheModelUnderSystem)
{
    sysPCloud cloud;
    sysSuperSprayMdl spray;
    // In a derived emitter the model's properties are found only with the "System/" prefix, while
    // the class's own, such as Dim, stand at the top.
    EXPECT_EQ(cloud.GetVariable("Rate"), nullptr);
    EXPECT_NE(cloud.GetVariable("System/Rate"), nullptr);
    EXPECT_NE(cloud.GetVariable("Dim"), nullptr);
    EXPECT_EQ(cloud.GetVariable("Axis/Off"), nullptr);
    EXPECT_NE(spray.GetVariable("System/Misc/FireBlend"), nullptr);
    EXPECT_EQ(spray.GetVariable("Dim"), nullptr);
    ASSERT_TRUE(Set(cloud, "Dim", "2 4 6"));
    EXPECT_EQ(cloud.GetDim(), P3f(2.0f, 4.0f, 6.0f));
    ASSERT_TRUE(Set(cloud, "System/Emit/Type", "CYLINDER"));
    EXPECT_EQ(cloud.m_EmitType, sysEEmitter_CYLINDER);
    // The model's own table, in its order.
    qpPropertySet<sysSystemMdl>* set = sysSystemMdl::GetPropertySet();
    ASSERT_NE(set, nullptr);
    std::vector<std::string> leaves;
    const char* const expected[] = {"UseRate",    "Rate",      "TotalLimit/Enable", "TotalLimit/Max", "Total",
                                    "Life",       "Life/Var",  "Emit/Type",         "Emit/Start",     "Emit/Stop",
                                    "Emit/Until", "Emit/Size", "Emit/Interpolation"};
    // Asked directly, the model's own set takes the paths without "System/".
    for (const char* path : expected)
        EXPECT_NE(set->FindProperty(path), nullptr) << path;
    EXPECT_EQ(set->FindProperty("Misc/Sort") != nullptr, true);
    EXPECT_EQ(set->FindProperty("Misc/Unknown"), nullptr);
}

TEST_F(sysEmitterProperties, SprayAnglesInDegreesAndItsFileBlockInRadians)
{
    sysSuperSprayMdl spray;
    ASSERT_TRUE(Set(spray, "Axis/Off", "90"));
    EXPECT_EQ(Get(spray, "Axis/Off"), "90");
    EXPECT_FLOAT_EQ(spray.m_AxisOff, 1.5707964f);
    ASSERT_TRUE(Set(spray, "Plane/Spread", "180"));
    spray.m_ShaderName = "Fire.fx";
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(spray.Serialize(out));
    std::vector<uint8_t> bytes(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    // The spray section closes the file: version word, tag, four angles, checkpoint.
    ASSERT_GE(bytes.size(), 24u);
    // The 24 bytes are 4 for the version word, 2 for the tag, 16 for four floats and 2 for the
    // checkpoint. The first angle therefore starts at offset 6 and the checkpoint at 22.
    const uint8_t* section = bytes.data() + bytes.size() - 24;
    uint32_t header = 0;
    // memcpy is used because the section may start at an address that is not aligned for a
    // uint32_t or a float.
    std::memcpy(&header, section, 4);
    EXPECT_EQ(header, 0x80000000u | 102u);
    float axisOff = 0.0f;
    std::memcpy(&axisOff, section + 6, 4);
    EXPECT_FLOAT_EQ(axisOff, 1.5707964f);
    EXPECT_EQ(section[22], 0xED);
    sysSuperSprayMdl read;
    qkStreamBin in;
    in.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    in.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(read.Serialize(in));
    EXPECT_FLOAT_EQ(read.m_AxisOff, spray.m_AxisOff);
    EXPECT_FLOAT_EQ(read.m_PlaneSpread, spray.m_PlaneSpread);
    // Cut inside the angles, the spray keeps its own.
    sysSuperSprayMdl cut;
    // A value that is not the file's, so that a partial read would show.
    cut.m_AxisOff = 0.25f;
    qkStreamBin part;
    // Without the last 8 bytes, 16 of the section's 24 remain: version word, tag and two and a
    // half angles. The first angle is still complete in the data, yet m_AxisOff must stay 0.25, so
    // no angle may be stored before all of them have been read.
    part.CreateCopy(bytes.data(), uint32_t(bytes.size() - 8));
    part.SetMode(qkSTREAM_MODE_READ);
    EXPECT_FALSE(cut.Serialize(part));
    EXPECT_FLOAT_EQ(cut.m_AxisOff, 0.25f);
}

} // namespace
