// Tests of the sectors' graph engine object: the graph helper beside its engine publishes the game clock's time as
// the scene time, so that the world's particles start on the clock their updates carry.
#include "secGraphEngine.h"

#include "genModuleChrono.h"
#include "qkMem.h"
#include "qkString.h"
#include "sgGraphEngine.h"
#include "sgGraphHelper.h"
#include "sgPCloud.h"
#include "sgTimeSource.h"
#include "sysPCloud.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// A cloud whose system records the step and the catch-up time each update hands it.
class GameClockCloud : public sysPCloud
{
public:
    void SetMatrix(float step, const qmMatrix& world) override
    {
        m_Steps.push_back(step);
        m_CatchUps.push_back(m_CatchUpTime);
        sysPCloud::SetMatrix(step, world);
    }
    std::vector<float> m_Steps;
    std::vector<float> m_CatchUps;
};

class GameClockCloudNode : public sgPCloud
{
public:
    GameClockCloud& Cloud() const { return *static_cast<GameClockCloud*>(GetSystem()); }

protected:
    sysSystemMdl* CreateSystem() const override { return qkNEW(s_MemCategory, GameClockCloud); }
};

} // namespace

TEST(secGraphEngine, ItsHelperPublishesTheGameClocksTimeUntilTheEngineGoes)
{
    ASSERT_EQ(sgTimeSource::GetPublished(), nullptr);
    {
        // Without a game clock the scene time is 0, what the sectors' updates then hand the particles.
        secGraphEngine* sectors = secGraphEngine::Create();
        EXPECT_DOUBLE_EQ(sgTimeSource::GetSceneTime(), 0.0);
        secGraphEngine::Destroy();
        (void)sectors;
    }
    genModuleChrono chrono(nullptr);
    chrono.SetGameTime(60000);
    secGraphEngine* sectors = secGraphEngine::Create();
    ASSERT_NE(sectors->GetHelper(), nullptr);
    EXPECT_EQ(sectors->GetHelper()->GetEngine(), sectors->GetEngine());
    EXPECT_EQ(sgTimeSource::GetPublished(), sectors->GetHelper()->GetTimeSource());
    EXPECT_DOUBLE_EQ(sgTimeSource::GetSceneTime(), 60000.0);
    chrono.SetGameTime(61500);
    EXPECT_DOUBLE_EQ(sgTimeSource::GetSceneTime(), 61500.0);
    // A second Create is the same object; Destroy takes the time source back.
    EXPECT_EQ(secGraphEngine::Create(), sectors);
    secGraphEngine::Destroy();
    EXPECT_EQ(sgTimeSource::GetPublished(), nullptr);
}

TEST(secGraphEngine, AParticleLoadedOnTheGameClockCatchesUpOnlyTheGameTimeThatPassed)
{
    struct Case
    {
        const char* m_Name;
        int64_t m_LoadedAt;
        int64_t m_FirstUpdateAt;
        float m_Step;
        float m_CatchUp;
    };
    // The clouds are loaded while the game has run a minute; the application clock has run far less in a test.
    const Case cases[] = {
        {"first updated a frame later", 60000, 60020, 20.0f, 0.0f},
        {"first updated at its loading time", 60000, 60000, 20.0f, 0.0f},
        {"first updated five seconds later", 60000, 65000, 0.0f, 5000.0f},
    };
    const qkString file((std::filesystem::path(VH_DATA_DIR) / "Particles" / "FireSystem.pcloud").string().c_str());
    for (const Case& c : cases)
    {
        genModuleChrono chrono(nullptr);
        chrono.SetGameTime(c.m_LoadedAt);
        secGraphEngine* sectors = secGraphEngine::Create();
        GameClockCloudNode* cloud = qkNEW(sgNode::s_MemCategory, GameClockCloudNode);
        ASSERT_TRUE(cloud->Load(file)) << c.m_Name;
        EXPECT_DOUBLE_EQ(cloud->GetLastUpdateTime(), double(c.m_LoadedAt)) << c.m_Name;
        cloud->SetFather(sectors->GetGraph());
        // The engine's time pass, with the game clock's values, as the sector controllers run it.
        sectors->GetEngine()->RunTimeCallbacks(20.0f, double(c.m_FirstUpdateAt));
        EXPECT_EQ(cloud->Cloud().m_Steps, std::vector<float>{c.m_Step}) << c.m_Name;
        EXPECT_EQ(cloud->Cloud().m_CatchUps, std::vector<float>{c.m_CatchUp}) << c.m_Name;
        EXPECT_DOUBLE_EQ(cloud->GetLastUpdateTime(), double(c.m_FirstUpdateAt)) << c.m_Name;
        secGraphEngine::Destroy();
    }
}
