// Tests of the scripts' instance positions and interpolation: placed objects found by their instance name in any
// letter case, moved in 3-D (a place that is not a number refused), and the interpolation between two values.
#include "entBase.h"
#include "entManager.h"
#include "genFunctionsScript.h"
#include "qkMem.h"
#include "qscRuntime.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace {

// Drives the script functions that read and move placed objects by compiling short script bodies
// and checking what they leave in script globals and in the objects. Run wraps a body in a new
// function, compiles it and executes it at once, and Global reads a result back out of the
// runtime's storage. One runtime serves a whole test, so globals declared in a test's first Run
// stay readable and writable in its later ones. The entity manager and the terrain are locals of
// the tests that need them and must exist before the script that uses them runs.
class genFuncScriptCameraTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Runtime = &qscInit();
        RegisterGameScriptFunctions(m_Runtime->m_Functions);
    }
    void TearDown() override { qscShutdown(); }
    void Run(const std::string& body, const std::string& globals = "")
    {
        // The counter gives each body its own function and file name, Case1, Case2 and so on, so
        // the lookup by name below finds the one just compiled and not an earlier one.
        const std::string name = "Case" + std::to_string(++m_Cases);
        const std::string text = globals + "void " + name + "() { " + body + " }\n";
        const std::string file = "c:\\scripts\\" + name + ".scp";
        // A failed compile leaves only this helper; the calling test goes on and then compares
        // whatever the globals held before.
        ASSERT_TRUE(m_Runtime->m_Compiler.CompileText(file.c_str(), text.c_str(), uint32_t(text.size())));
        m_Runtime->m_Runner.ExecFunction(m_Runtime->m_Runner.FindFunctionByTypeNames(name.c_str(), qkVString()));
    }
    float Global(const char* name) const
    {
        const int32_t index = m_Runtime->m_Globals.FindGlobal(name);
        EXPECT_GE(index, 0) << name;
        // An unknown global has already failed the test above; -1 is returned so that storage is
        // not read at a negative index.
        return index >= 0 ? *static_cast<const float*>(m_Runtime->m_Globals.GetStorage(index)) : -1.0f;
    }

    qscRuntime* m_Runtime = nullptr;
    int32_t m_Cases = 0;
};

} // namespace

TEST_F(genFuncScriptCameraTest, TheInterpolationRunsFromBToA)
{
    // The weight belongs to the first value: 10 * 0.25 + 20 * 0.75 = 17.5. The last row shows that
    // the weight is not clamped, as 10 * 2 - 20 * 1 = 0.
    const struct
    {
        const char* m_Call;
        float m_Value;
    } rows[] = {{"GetValueInterpolation(10.0, 20.0, 0.25)", 17.5f},
                {"GetValueInterpolation(10.0, 20.0, 0.0)", 20.0f},
                {"GetValueInterpolation(10.0, 20.0, 1.0)", 10.0f},
                {"GetValueInterpolation(10.0, 20.0, 2.0)", 0.0f}};
    for (const auto& row : rows)
    {
        // The argument is evaluated before Run raises m_Cases, so just the first row declares
        // g_Value.
        Run(std::string("g_Value = ") + row.m_Call + ";", m_Cases == 0 ? "f32 g_Value;\n" : "");
        EXPECT_FLOAT_EQ(Global("g_Value"), row.m_Value) << row.m_Call;
    }
}

TEST_F(genFuncScriptCameraTest, AnObjectIsFoundByItsInstanceNameInAnyCaseAndMoved)
{
    entManager manager;
    entBase* mill = qkNEW(qkMEM_CAT_DEFAULT, entBase);
    mill->SetInstanceName(qkString("Mill_North"));
    mill->SetPosition(1000.0f, 2000.0f, 30.0f);
    manager.AddEntity(mill);
    const std::string globals = "f32 g_X;\nf32 g_Y;\nf32 g_Z;\nf32 g_None;\n";
    Run("g_X = GetInstancePosx(\"MILL_NORTH\"); g_Y = GetInstancePosy(\"mill_north\");"
        "g_Z = GetInstancePosz(\"Mill_North\"); g_None = GetInstancePosx(\"Mill_South\");",
        globals);
    EXPECT_FLOAT_EQ(Global("g_X"), 1000.0f);
    EXPECT_FLOAT_EQ(Global("g_Y"), 2000.0f);
    EXPECT_FLOAT_EQ(Global("g_Z"), 30.0f);
    // A name no object carries reads as 0.
    EXPECT_FLOAT_EQ(Global("g_None"), 0.0f);
    // The second call names no object and must not move the mill.
    Run("SetInstancePosition(\"mill_north\", 5.0, 6.0, 7.0); SetInstancePosition(\"Mill_South\", 1.0, 1.0, 1.0);");
    EXPECT_FLOAT_EQ(mill->GetPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(mill->GetPosition().y, 6.0f);
    EXPECT_FLOAT_EQ(mill->GetPosition().z, 7.0f);
    // A place that is not a number leaves the object where it is.
    *static_cast<float*>(m_Runtime->m_Globals.GetStorage(m_Runtime->m_Globals.FindGlobal("g_None"))) =
        std::numeric_limits<float>::quiet_NaN();
    // The NaN reaches the calls through g_None's storage. One bad coordinate refuses the whole
    // move.
    Run("SetInstancePosition(\"mill_north\", g_None, 6.0, 7.0); SetInstancePlanPosition(\"mill_north\", 1.0, g_None);");
    EXPECT_FLOAT_EQ(mill->GetPosition().x, 5.0f);
    // Still 7: the refused plan move did not drop the mill to the ground either.
    EXPECT_FLOAT_EQ(mill->GetPosition().z, 7.0f);
    // Without a terrain the ground is at 0.
    Run("SetInstancePlanPosition(\"MILL_NORTH\", 8.0, 9.0);");
    EXPECT_FLOAT_EQ(mill->GetPosition().x, 8.0f);
    EXPECT_FLOAT_EQ(mill->GetPosition().y, 9.0f);
    EXPECT_FLOAT_EQ(mill->GetPosition().z, 0.0f);
    // g_X held 1000 until here, so the 0 comes from this call, made without a current instance.
    Run("g_X = GetCurInstancePosx();");
    EXPECT_FLOAT_EQ(Global("g_X"), 0.0f);
}

TEST_F(genFuncScriptCameraTest, OnASlopeTheGroundFormTakesTheTerrainHeightAtExactlyThePoint)
{
    tcTerrainController terrain;
    terrain.Ignite("");
    tcHeightField* field = terrain.GetHeightField();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->Reset(64, 64, 4000.0f));
    // A slope rising along x and, more gently, along y.
    for (uint32_t row = 0; row < 64; ++row)
        for (uint32_t col = 0; col < 64; ++col)
            field->GetHeights().At(col, row) = uint16_t(4000 + 40 * col + 15 * row);
    // The samples were written directly, so the field is told of the changed range, whose last
    // column and row are included.
    field->NoteHeightsChanged(0, 0, 63, 63);
    entManager manager;
    entBase* mill = qkNEW(qkMEM_CAT_DEFAULT, entBase);
    mill->SetInstanceName(qkString("Mill_Slope"));
    mill->SetPosition(1.0f, 1.0f, 1.0f);
    manager.AddEntity(mill);
    const float cell = field->GetCellSize();
    // In cells, scaled to world units below: fractional places, an exact sample and the corner of
    // the field.
    const struct
    {
        float m_X, m_Y;
    } points[] = {{10.25f, 7.5f}, {20.0f, 20.0f}, {3.7f, 41.1f}, {0.0f, 0.0f}};
    for (const auto& point : points)
    {
        const float x = point.m_X * cell;
        const float y = point.m_Y * cell;
        Run("SetInstancePlanPosition(\"mill_slope\", " + std::to_string(x) + ", " + std::to_string(y) + ");");
        const float ground = field->GetHeight(mill->GetPosition().x, mill->GetPosition().y);
        // The script sees x as decimal text with six places, so the expected value goes through
        // the same text.
        EXPECT_FLOAT_EQ(mill->GetPosition().x, float(std::stod(std::to_string(x)))) << point.m_X;
        EXPECT_FLOAT_EQ(mill->GetPosition().z, ground) << point.m_X;
        EXPECT_GT(mill->GetPosition().z, 0.0f) << point.m_X;
    }
    // Between samples the height is the slope's, not a neighbouring sample's.
    Run("SetInstancePlanPosition(\"mill_slope\", " + std::to_string(10.5f * cell) + ", " + std::to_string(8.0f * cell) +
        ");");
    // The samples beside the point are 4000 + 400 + 120 = 4520 and 4560, so halfway between them
    // the height must be close to their mean.
    const float low = field->GetHeight(10.0f * cell, 8.0f * cell);
    const float high = field->GetHeight(11.0f * cell, 8.0f * cell);
    EXPECT_GT(mill->GetPosition().z, low);
    EXPECT_LT(mill->GetPosition().z, high);
    EXPECT_NEAR(mill->GetPosition().z, (low + high) * 0.5f, (high - low) * 0.01f);
    terrain.Shutdown();
}
