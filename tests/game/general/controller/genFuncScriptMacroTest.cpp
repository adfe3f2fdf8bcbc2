// Tests of the recorded macros' replay functions: a macro of waits and camera pieces run as a process on the
// camera tests' small world, with the clock in the test's hand.
#include "genCameraTestWorld.h"
#include "genFunctionsScript.h"
#include "genModuleChrono.h"
#include "genModuleMacro.h"
#include "qkClock.h"
#include "qscRuntime.h"
#include "wdControllerBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

uint64_t s_ReplayTime = 0;

class ReplayClock : public qkClock
{
public:
    uint64_t GetTime() override { return s_ReplayTime; }
};

class genFuncScriptMacroTest : public genCameraModuleFixture
{
protected:
    void SetUp() override
    {
        genCameraModuleFixture::SetUp();
        s_ReplayTime = 5000;
        m_Chrono.SetClock(std::make_unique<ReplayClock>());
        ASSERT_TRUE(m_Macro.Ignite("genModuleMacro"));
        m_Runtime = &qscInit();
        RegisterGameScriptFunctions(m_Runtime->m_Functions);
        m_Camera = m_Module.GetCurrentCamera();
        ASSERT_NE(m_Camera, nullptr);
        m_Camera->SetPosition(P3f(0.0f, 0.0f, 500.0f), true);
        m_Camera->SetTarget(P3f(0.0f, 1000.0f, 0.0f), true);
    }
    void TearDown() override
    {
        qscShutdown();
        m_Macro.Shutdown();
        genCameraModuleFixture::TearDown();
    }
    void Compile(const std::string& body)
    {
        const std::string text = "s32 step;\n\ns32 Tour()\n{\n    " + body + ";\n}\n";
        ASSERT_TRUE(m_Runtime->m_Compiler.CompileText("c:\\scripts\\Macro.scp", text.c_str(), uint32_t(text.size())));
    }
    int32_t Start()
    {
        return m_Runtime->m_Runner.AddLatent(m_Runtime->m_Runner.FindFunctionByTypeNames("Tour", qkVString()));
    }
    // A frame at the time: the processes run, then the macro module steps the camera.
    void Frame(uint64_t time)
    {
        s_ReplayTime = time;
        m_Runtime->m_Runner.RunLatents(int32_t(time));
        m_Macro.Process();
    }
    int32_t Step() const
    {
        return *static_cast<int32_t*>(m_Runtime->m_Globals.GetStorage(m_Runtime->m_Globals.FindGlobal("step")));
    }

    wdControllerBase m_Owner;
    genModuleChrono m_Chrono{&m_Owner};
    genModuleMacro m_Macro{&m_Owner};
    qscRuntime* m_Runtime = nullptr;
    genCameraEx* m_Camera = nullptr;
};

} // namespace

// The macro waits its recorded time, then moves the camera to the recorded eye and target in the piece's time,
// a step each frame, and goes on only once the move is over.
TEST_F(genFuncScriptMacroTest, AMacroWaitsItsTimesAndMovesTheCameraInItsPiecesTime)
{
    Compile("step = 1;\n    SleepLatentNbMilliSec(100);\n    step = 2;\n"
            "    SetCurCameraDirectionNbMilliSec(200, 1000.0, 0.0, 500.0, 1000.0, 1000.0, 0.0);\n    step = 3");
    const int32_t id = Start();
    ASSERT_GT(id, 0);
    const struct
    {
        uint64_t m_Time;
        int32_t m_Step;
        float m_EyeX;
        float m_TargetX;
    } frames[] = {
        {5000, 1, 0.0f, 0.0f},     {5099, 1, 0.0f, 0.0f},     {5100, 2, 0.0f, 0.0f},
        {5150, 2, 250.0f, 250.0f}, {5250, 2, 750.0f, 750.0f}, {5300, 3, 1000.0f, 1000.0f},
    };
    for (const auto& frame : frames)
    {
        SCOPED_TRACE(frame.m_Time);
        Frame(frame.m_Time);
        EXPECT_EQ(Step(), frame.m_Step);
        EXPECT_NEAR(m_Camera->GetPosition().x, frame.m_EyeX, 0.01f);
        EXPECT_NEAR(m_Camera->GetTarget().x, frame.m_TargetX, 0.01f);
    }
    EXPECT_FLOAT_EQ(m_Camera->GetPosition().z, 500.0f);
    EXPECT_FLOAT_EQ(m_Camera->GetTarget().y, 1000.0f);
    EXPECT_FALSE(m_Macro.IsCameraMoving());
    EXPECT_FALSE(m_Runtime->m_Runner.IsLatentRunning(id));
}

// A piece of no time puts the camera there at once and the process goes on at the next frame; an immediate call of
// the macro runs to its end without waiting.
TEST_F(genFuncScriptMacroTest, APieceOfNoTimeMovesAtOnceAndAnImmediateCallDoesNotWait)
{
    Compile("SetCurCameraDirectionNbMilliSec(0, 10.0, 20.0, 30.0, 40.0, 50.0, 60.0);\n    step = 1;\n"
            "    SleepLatentNbMilliSec(1000);\n    step = 2");
    const int32_t id = Start();
    Frame(5000);
    EXPECT_FLOAT_EQ(m_Camera->GetPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(m_Camera->GetTarget().z, 60.0f);
    EXPECT_FALSE(m_Macro.IsCameraMoving());
    EXPECT_EQ(Step(), 0);
    Frame(5001);
    EXPECT_EQ(Step(), 1);
    EXPECT_TRUE(m_Runtime->m_Runner.IsLatentRunning(id));
    m_Runtime->m_Runner.StopLatent(id);
    m_Runtime->m_Runner.ExecFunction(m_Runtime->m_Runner.FindFunctionByTypeNames("Tour", qkVString()));
    EXPECT_EQ(Step(), 2);
}
