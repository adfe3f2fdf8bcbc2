// Tests of the scripts' camera direction: the current camera's eye and target read into six script variables and
// set back, on the camera tests' small world.
#include "genCameraTestWorld.h"
#include "genFunctionsScript.h"
#include "qscRuntime.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

class genFuncScriptCameraDirectionTest : public genCameraModuleFixture
{
protected:
    void SetUp() override
    {
        genCameraModuleFixture::SetUp();
        m_Runtime = &qscInit();
        RegisterGameScriptFunctions(m_Runtime->m_Functions);
        const std::string text = "f32 ex;\nf32 ey;\nf32 ez;\nf32 tx;\nf32 ty;\nf32 tz;\n"
                                 "void Read() { GetCurCameraDirection(ex, ey, ez, tx, ty, tz); }\n"
                                 "void Write() { SetCurCameraDirection(ex, ey, ez, tx, ty, tz); }\n";
        ASSERT_TRUE(m_Runtime->m_Compiler.CompileText("c:\\scripts\\camera.scp", text.c_str(), uint32_t(text.size())));
    }
    void TearDown() override
    {
        qscShutdown();
        genCameraModuleFixture::TearDown();
    }
    void Run(const char* name)
    {
        m_Runtime->m_Runner.ExecFunction(m_Runtime->m_Runner.FindFunctionByTypeNames(name, qkVString()));
    }
    float& Global(const char* name)
    {
        return *static_cast<float*>(m_Runtime->m_Globals.GetStorage(m_Runtime->m_Globals.FindGlobal(name)));
    }

    qscRuntime* m_Runtime = nullptr;
};

} // namespace

// Reading then writing the same six values leaves the camera where it was; new values move the eye and the
// target at once; a value that is not a number moves nothing.
TEST_F(genFuncScriptCameraDirectionTest, ACameraRoundTripLeavesTheCameraWhereItWas)
{
    genCameraEx* camera = m_Module.GetCurrentCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetPosition(P3f(5000.0f, -3000.0f, 4000.0f), true);
    camera->SetTarget(P3f(6000.0f, -2000.0f, 0.0f), true);
    Run("Read");
    EXPECT_FLOAT_EQ(Global("ex"), 5000.0f);
    EXPECT_FLOAT_EQ(Global("ey"), -3000.0f);
    EXPECT_FLOAT_EQ(Global("ez"), 4000.0f);
    EXPECT_FLOAT_EQ(Global("tx"), 6000.0f);
    EXPECT_FLOAT_EQ(Global("ty"), -2000.0f);
    EXPECT_FLOAT_EQ(Global("tz"), 0.0f);
    Run("Write");
    EXPECT_FLOAT_EQ(camera->GetPosition().x, 5000.0f);
    EXPECT_FLOAT_EQ(camera->GetPosition().z, 4000.0f);
    EXPECT_FLOAT_EQ(camera->GetTarget().y, -2000.0f);

    Global("ex") = 7000.0f;
    Global("tz") = 100.0f;
    Run("Write");
    EXPECT_FLOAT_EQ(camera->GetPosition().x, 7000.0f);
    EXPECT_FLOAT_EQ(camera->GetTarget().z, 100.0f);
    Global("ey") = std::numeric_limits<float>::quiet_NaN();
    Global("ex") = 1.0f;
    Run("Write");
    EXPECT_FLOAT_EQ(camera->GetPosition().x, 7000.0f);
}
