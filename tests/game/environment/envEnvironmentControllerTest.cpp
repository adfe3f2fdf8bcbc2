// Tests of the environment controller: the weather module's span, the published pointer and the world's maker.
#include "envEnvironmentController.h"
#include "envTestSupport.h"
#include "envWeatherModule.h"
#include "qgEngineDx.h"
#include "vhKeptHooks.h"
#include "wdProgramHooks.h"

#include <gtest/gtest.h>

namespace {

class envEnvironmentControllerTest : public envPresetTest
{
};

TEST_F(envEnvironmentControllerTest, TheWeatherModuleLivesFromIgniteToShutdown)
{
    qgEngineDx::Create();
    {
        envEnvironmentController controller;
        EXPECT_EQ(envEnvironmentController::Get(), &controller);
        EXPECT_EQ(controller.GetWeatherModule(), nullptr);
        ASSERT_TRUE(controller.Ignite(""));
        envWeatherModule* weather = controller.GetWeatherModule();
        ASSERT_NE(weather, nullptr);
        EXPECT_EQ(envWeatherModule::Get(), weather);
        EXPECT_TRUE(weather->IsIgnited());
        // Ignited, the first preset is in force and the day effect is dawn until the first frame.
        EXPECT_EQ(weather->GetPresetCount(), 1u);
        EXPECT_EQ(weather->GetDayPhase(), 0);
        controller.Process();
        EXPECT_EQ(weather->GetDayPhase(), 1) << "the chosen phase starts at day";
        EXPECT_TRUE(controller.PrepareRender());
        // A reset leaves the environment as it was.
        controller.Reset();
        EXPECT_EQ(controller.GetWeatherModule(), weather);
        controller.Shutdown();
        EXPECT_EQ(controller.GetWeatherModule(), nullptr);
        EXPECT_EQ(envWeatherModule::Get(), nullptr);
        controller.Process();
    }
    EXPECT_EQ(envEnvironmentController::Get(), nullptr);
    qgEngineDx::Destroy();
}

TEST(envEnvironmentController, RegisterGivesTheWorldItsMaker)
{
    vhKeptHooks kept;
    envEnvironmentController::Register();
    ASSERT_TRUE(wdGetProgramHooks().m_CreateController[wdCTRL_ENVIRONMENT]);
    wdControllerBase* made = wdGetProgramHooks().m_CreateController[wdCTRL_ENVIRONMENT]();
    EXPECT_NE(dynamic_cast<envEnvironmentController*>(made), nullptr);
    delete made;
}

} // namespace
