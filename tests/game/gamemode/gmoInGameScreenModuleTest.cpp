// Tests of the game-mode controller and the in-game screen: the game state it answers, the city it makes and
// deletes, and the update it runs only in game.
#include "gmoGameModeController.h"

#include "entInterfaceHooks.h"
#include "genModuleChrono.h"
#include "gmoInGameScreenModule.h"
#include "proSimulationHooks.h"
#include "qkStreamBin.h"
#include "simCity.h"
#include "simMapHooks.h"
#include "simMapManagerModule.h"
#include "simSimulationController.h"
#include "vhKeptHooks.h"
#include "wdGameModeHooks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class gmoGameModeTest : public testing::Test
{
protected:
    void TearDown() override { gmoGameModeController::SetGameState(0); }
    vhKeptHooks m_KeptHooks;
};

TEST_F(gmoGameModeTest, TheControllerAnswersTheGameStateAndOwnsTheCityWhileItRuns)
{
    gmoGameModeController controller;
    ASSERT_TRUE(controller.Ignite(""));
    ASSERT_TRUE(wdGetGameModeHooks().m_GetGameState);
    // The prototypes read the simulation's free-technology switch.
    ASSERT_TRUE(proGetSimulationHooks().m_IsFreeTechnologyOn);
    // The simulation's maps are shown on the ground through the game mode, which links both; with no terrain
    // they show nowhere, and no fault.
    ASSERT_TRUE(simGetMapHooks().m_ShowMapTexture);
    simGetMapHooks().m_ShowMapTexture(nullptr);
    simSimulationController::ClearFreeTechnology();
    EXPECT_FALSE(proGetSimulationHooks().m_IsFreeTechnologyOn());
    EXPECT_TRUE(simSimulationController::SwitchFreeTechnologyOn());
    EXPECT_TRUE(proGetSimulationHooks().m_IsFreeTechnologyOn());
    simSimulationController::ClearFreeTechnology();
    gmoGameModeController::SetGameState(13);
    EXPECT_EQ(wdGetGameModeHooks().m_GetGameState(), 13);
    simCity* city = simCity::Get();
    ASSERT_NE(city, nullptr);
    // A second Ignite of the screen keeps the one city.
    controller.GetInGameScreen()->Ignite("");
    EXPECT_EQ(simCity::Get(), city);
    controller.Shutdown();
    EXPECT_EQ(simCity::Get(), nullptr);
    EXPECT_FALSE(wdGetGameModeHooks().m_GetGameState);
    EXPECT_FALSE(proGetSimulationHooks().m_IsFreeTechnologyOn);
    EXPECT_FALSE(simGetMapHooks().m_ShowMapTexture);
}

// The entities ask the in-game screen whether a destroyed one offers its repair: not unless the screen says so,
// and nothing once the screen is gone.
TEST_F(gmoGameModeTest, TheInGameScreenAnswersWhetherADestroyedEntityOffersItsRepair)
{
    gmoGameModeController controller;
    ASSERT_TRUE(controller.Ignite(""));
    ASSERT_TRUE(entGetInterfaceHooks().m_IsRepairOfferedWhenDestroyed);
    EXPECT_FALSE(entGetInterfaceHooks().m_IsRepairOfferedWhenDestroyed());
    controller.GetInGameScreen()->SetRepairOfferedWhenDestroyed(true);
    EXPECT_TRUE(entGetInterfaceHooks().m_IsRepairOfferedWhenDestroyed());
    controller.Shutdown();
    EXPECT_FALSE(entGetInterfaceHooks().m_IsRepairOfferedWhenDestroyed);
}

TEST_F(gmoGameModeTest, TheCityIsUpdatedOnlyInGameFromThePlayTime)
{
    wdControllerBase general;
    genModuleChrono clock(&general);
    clock.SetSpeed(1, true); // as the game's start does: the clock starts paused
    // The city steps only once the map manager exists.
    simMapManagerModule maps(nullptr);
    gmoGameModeController controller;
    controller.Ignite("");
    const struct
    {
        int m_State;
        uint32_t m_Updates;
    } cases[] = {{13, 1}, {10, 0}, {15, 0}, {7, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_State);
        gmoGameModeController::SetGameState(c.m_State);
        const uint32_t before = controller.GetInGameScreen()->GetUpdateCount();
        controller.Process();
        EXPECT_EQ(controller.GetInGameScreen()->GetUpdateCount() - before, c.m_Updates);
    }
    // Steps follow the clock's play time, 200 ms each, whatever the frames in between.
    gmoGameModeController::SetGameState(13);
    const uint32_t steps = simCity::Get()->m_FrameCounter;
    for (int frame = 0; frame < 10; ++frame)
    {
        clock.Advance(100);
        controller.Process();
    }
    EXPECT_EQ(simCity::Get()->m_FrameCounter - steps, 5u);
    controller.Shutdown();
}

TEST_F(gmoGameModeTest, TheScreenBlockIsAZeroWordThenTheCity)
{
    gmoGameModeController controller;
    controller.Ignite("");
    gmoInGameScreenModule& screen = *controller.GetInGameScreen();
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(screen.Serialize(stream));
    ASSERT_GT(stream.GetLength(), 4u);
    std::string written(stream.GetLength(), '\0');
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
    ASSERT_EQ(stream.Read(written.data(), 1, uint32_t(written.size())), written.size());
    EXPECT_EQ(written.substr(0, 4), std::string(4, '\0'));
    std::string notZero = written;
    notZero[0] = '\x01';
    const struct
    {
        const char* m_Name;
        std::string m_Bytes;
        bool m_Read;
    } cases[] = {{"as written", written, true},
                 {"not zero", notZero, false},
                 {"the word alone", std::string(4, '\0'), false},
                 {"cut short", std::string(2, '\0'), false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        qkStreamBin read;
        read.CreateCopy(c.m_Bytes.data(), uint32_t(c.m_Bytes.size()));
        read.Seek(0, qkSEEK_SET);
        read.SetMode(qkSTREAM_MODE_READ);
        EXPECT_EQ(screen.Serialize(read), c.m_Read);
    }
    controller.Shutdown();
}

} // namespace
