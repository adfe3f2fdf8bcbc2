// The headless world with the game's frames: the sample data's designs and the general controller (the game clock
// and the script module) beside the game mode, so that it opens the game's own saves (the sample town and the
// ROCK_LAKE level) with every building on its design, compiles their scenario and plays them at x30, the game mode
// stepping the city on the game clock.
#include "entBase.h"
#include "entManager.h"
#include "genModuleChrono.h"
#include "genModuleScript.h"
#include "gmoGameModeController.h"
#include "gmoStartGameBox.h"
#include "proPrototype.h"
#include "qkErrorInfo.h"
#include "qkErrorManager.h"
#include "simCity.h"
#include "simRunWorld.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class SimrunGameFramesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("VH_MESSAGEBOX", "headless", 1);
        s_Reports.clear();
        m_Handler = qkErrorManager::Get()->SetDefaultHandler(Record);
    }
    void TearDown() override
    {
        m_World.Stop();
        qkErrorManager::Get()->SetDefaultHandler(m_Handler);
        m_Temp.Remove();
    }
    static bool Record(const qkErrorInfo& info)
    {
        s_Reports.push_back(info.m_Message);
        return false;
    }
    static size_t CountReports(const std::string& text)
    {
        size_t count = 0;
        for (const std::string& report : s_Reports)
            count += report.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    // Frames of 16 ms at the speed until the city's step clock has gone on by that many game milliseconds, the game
    // has left the in-game state or a frame limit is reached.
    void Play(int64_t milliseconds, float speed)
    {
        simCity* city = simRunWorld::GetCity();
        const int64_t end = city->GetStepClock() + milliseconds;
        for (int frame = 0; frame < 20000 && city->GetStepClock() < end && gmoGameModeController::GetGameState() == 13;
             ++frame)
        {
            m_Time += 16;
            m_World.Frame(m_Time, speed);
        }
    }

    vhTempFolder m_Temp;
    simRunWorld m_World;
    int64_t m_Time = 0;
    qkErrorHandler m_Handler = nullptr;
    static inline std::vector<std::string> s_Reports;
};

} // namespace

TEST_F(SimrunGameFramesTest, TheGamesSavesOpenOnTheirDesignsAndPlayAtThirtyTimesWithTheirScripts)
{
    const struct
    {
        const char* m_Save;
        uint32_t m_Buildings;
        int64_t m_Steps; // the city's steps played, fewer when the game ends
        int m_State;     // the game state after them: the sample town's 24 inhabitants win its goal of 20 soon
    } saves[] = {
        {"/maps/sample.vhs", 22, 10, 7},
        {"/Levels/_TEM_ROCK_LAKE_00540045004D005F0052006F0063006B005F004C0061006B0065.vhs", 0, 10, 13},
    };
    for (const auto& save : saves)
    {
        SCOPED_TRACE(save.m_Save);
        ASSERT_TRUE(m_Temp.Make("SimrunGameFrames"));
        m_World.SetGameFrames(true);
        ASSERT_TRUE(m_World.Start(VH_DATA_DIR, m_Temp.Path(), simRunWorld::Designs::Sample));
        const genModuleScript* scripts = genModuleScript::GetInstance();
        ASSERT_NE(scripts, nullptr) << "the general controller's script module runs in the world";
        ASSERT_NE(genModuleChrono::Get(), nullptr);
        m_World.SetGroundExtent(192.0f * 800.0f, 192.0f * 800.0f);
        ASSERT_TRUE(m_World.Load(std::string(VH_DATA_DIR) + save.m_Save));

        uint32_t buildings = 0, designed = 0;
        const entManager* entities = entManager::Get();
        for (uint32_t i = 0; i < entities->GetCount(); ++i)
            if (const entBase* entity = entities->GetEntity(i);
                entity != nullptr && entity->IsKindOf(entCLASS_BUILDING))
            {
                ++buildings;
                designed += entity->GetPrototype() != nullptr ? 1 : 0;
            }
        EXPECT_EQ(buildings, save.m_Buildings);
        EXPECT_EQ(designed, buildings) << "every building has its design";

        // The frame after the load compiles the scenario; a new level waits for its start, then the player sets
        // x30: the game mode steps the city on the game clock, 6 s of game a step.
        m_Time += 16;
        m_World.Frame(m_Time, 30.0f);
        if (gmoStartGameBox* start = gmoStartGameBox::Get(); start != nullptr && start->IsOpen())
            start->Start();
        ASSERT_TRUE(genModuleChrono::Get()->SetSpeed(30, true));
        const int64_t before = simRunWorld::GetCity()->GetStepClock();
        Play(save.m_Steps * 6000, 30.0f);
        const int64_t played = simRunWorld::GetCity()->GetStepClock() - before;
        EXPECT_GE(played, 6000);
        if (save.m_State == 13)
        {
            EXPECT_EQ(played, save.m_Steps * 6000);
        }
        EXPECT_EQ(gmoGameModeController::GetGameState(), save.m_State);
        EXPECT_FALSE(genModuleScript::GetInstance()->HasFailed());
        EXPECT_EQ(CountReports("No prototype defined"), 0u);
        EXPECT_EQ(CountReports("Can't find"), 0u);
        m_World.Stop();
        m_Temp.Remove();
    }
}
