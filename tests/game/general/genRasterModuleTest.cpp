// Tests of the timer module and its stopwatches: the time of day from the local time, the clock since start,
// named stopwatches updated once, pauses, and the shutdown, on a clock the test advances by hand.
#include "genRasterModule.h"
#include "genStopwatch.h"
#include "qkClock.h"
#include "wdControllerBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Carries the time, in milliseconds, that the tests advance by hand. The module asks a factory for
// its clock, and whatever clock it gets reads this one value, so a test moves it and calls Process
// to let a frame pass. The stopwatch test at the end needs neither and passes its times directly.
uint64_t s_Now = 0;

class HandClock : public qkClock
{
public:
    uint64_t GetTime() override { return s_Now; }
};

class genRasterModuleTest : public testing::Test
{
protected:
    genRasterModuleTest()
    {
        // Done in the constructor, so the time sources are in place before a test creates and
        // ignites its module.
        s_Now = 500000;
        genRasterModule::SetTimeSources([] { return std::unique_ptr<qkClock>(std::make_unique<HandClock>()); },
                                        [](int32_t& h, int32_t& m, int32_t& s) {
                                            h = 13;
                                            m = 5;
                                            s = 7;
                                        });
    }
    // The sources are static and would otherwise stay set for later tests.
    ~genRasterModuleTest() override { genRasterModule::SetTimeSources(nullptr, nullptr); }

    wdControllerBase m_Controller;
};

TEST_F(genRasterModuleTest, TheTimeOfDayCountsFromLocalMidnight)
{
    genRasterModule module(&m_Controller);
    EXPECT_EQ(genRasterModule::Get(), &module);
    EXPECT_STREQ(module.GetName(), "genRasterModule");
    ASSERT_TRUE(module.Ignite(""));
    ASSERT_NE(module.GetClock(), nullptr);
    module.Process();
    // 13:05:07 is 13 * 3600 + 5 * 60 + 7 = 47107 seconds since midnight, counted in milliseconds.
    EXPECT_EQ(module.GetTimeOfDay().GetCounted(), 47107000);
    EXPECT_EQ(module.GetSinceStart().GetCounted(), 0);
    s_Now += 40;
    module.Process();
    EXPECT_EQ(module.GetTimeOfDay().GetCounted(), 47107040);
    // The same 40 ms show in both counters: one began at the local time, the other at zero when
    // the module was ignited.
    EXPECT_EQ(module.GetSinceStart().GetCounted(), 40);
    EXPECT_EQ(module.GetSinceStart().m_FrameDelta, 40);
    module.Shutdown();
    // The clock is gone after Shutdown, so a caller has to expect null from then on.
    EXPECT_EQ(module.GetClock(), nullptr);
}

TEST_F(genRasterModuleTest, ANamedStopwatchIsUpdatedOnceAndThenLeavesTheTable)
{
    genRasterModule module(&m_Controller);
    module.Ignite("");
    module.Process();
    // The test goes on reading this pointer after the stopwatch has left the table, so leaving the
    // table must not destroy it.
    genStopwatch* watch = module.AddStopwatch("lap");
    watch->Start(int64_t(s_Now), 0);
    EXPECT_EQ(module.GetStopwatchCount(), 1u);
    s_Now += 25;
    module.Process();
    EXPECT_EQ(watch->m_Current, int64_t(s_Now));
    EXPECT_EQ(module.GetStopwatchCount(), 0u);
    s_Now += 25;
    module.Process();
    // The second Process no longer reaches it, so its time stays 25 ms behind the clock.
    EXPECT_EQ(watch->m_Current, int64_t(s_Now) - 25); // no longer listed
    module.Shutdown();
}

TEST_F(genRasterModuleTest, AShutdownWhilePausedKeepsTheTimeCountedAtThePause)
{
    genRasterModule module(&m_Controller);
    module.Ignite("");
    s_Now += 100;
    module.GetSinceStart().TogglePause(int64_t(s_Now));
    s_Now += 900;
    // Stopping from a pause must not count the 900 ms spent in it: the result is 100 and not 1000.
    module.Shutdown();
    EXPECT_EQ(module.GetSinceStart().m_State, genStopwatch::Stopped);
    EXPECT_EQ(module.GetSinceStart().m_Elapsed, 100);
}

TEST(genStopwatch, StartPauseResumeAndStop)
{
    const struct
    {
        const char* m_Step;
        int64_t m_Now;
        int32_t m_State;
        int64_t m_Start;
        int64_t m_Elapsed;
    } steps[] = {
        {"start with offset 30", 100, genStopwatch::Running, 70, 0},
        {"start again: running, left alone", 150, genStopwatch::Running, 70, 0},
        {"pause", 200, genStopwatch::Paused, 70, 130},
        {"start resumes, the pause not counted", 260, genStopwatch::Running, 130, 130},
        {"stop counts up to now", 300, genStopwatch::Stopped, 130, 170},
        {"toggle from stopped starts at 0", 400, genStopwatch::Running, 400, 170},
    };
    genStopwatch watch;
    EXPECT_EQ(watch.m_State, genStopwatch::Stopped);
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        const auto& step = steps[i];
        // The call is chosen by the row's index, so a row added to the table needs its case here
        // as well; otherwise it falls to Stop.
        switch (i)
        {
        case 0:
            watch.Start(step.m_Now, 30);
            break;
        case 1:
        case 3:
            // An offset this large would show at once if it were used: the resume would put the
            // start at 260 - 999 = -739.
            watch.Start(step.m_Now, 999);
            break;
        case 2:
        case 5:
            watch.TogglePause(step.m_Now);
            break;
        default:
            watch.Stop(step.m_Now);
            break;
        }
        EXPECT_EQ(watch.m_State, step.m_State) << step.m_Step;
        EXPECT_EQ(watch.m_Start, step.m_Start) << step.m_Step;
        EXPECT_EQ(watch.m_Elapsed, step.m_Elapsed) << step.m_Step;
    }
}

} // namespace
