// Tests of the game clock: frames of the game and game-mode times with their caps and truncation, the game
// states that run them, the speed modes and their buttons, the skipped deltas, Restart, and the situation block of
// every version.
#include "genModuleChrono.h"
#include "qkClock.h"
#include "qkErrorManager.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "qoWidgetButton.h"
#include "qoWidgetManager.h"
#include "vhKeptHooks.h"
#include "wdGameModeHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Milliseconds, moved only by the tests. All hand clocks read this one value, so two game clocks
// in a test see the same moment.
uint64_t s_ChronoNow = 0;
// Static so that the captureless hook can read it. 13 is one of the two states in which the times
// run.
int s_ChronoGameState = 13;

class ChronoHandClock : public qkClock
{
public:
    uint64_t GetTime() override { return s_ChronoNow; }
};

class genModuleChronoTest : public testing::Test
{
protected:
    // The state hook and the hand clock go in before the first Process, which then takes 100000 as
    // its reference. The first Frame of a test therefore measures only its own milliseconds.
    genModuleChronoTest()
    {
        s_ChronoNow = 100000;
        s_ChronoGameState = 13;
        wdGetGameModeHooks().m_GetGameState = [] { return s_ChronoGameState; };
        m_Clock.SetClock(std::make_unique<ChronoHandClock>());
        // Silence the reports of refused blocks.
        qkErrorEntry entry;
        qkErrorManager::Get()->GetError(0x80000020u, entry);
        // One copy is kept untouched for the destructor; the other gets the silent handler.
        m_Kept = entry;
        entry.m_Handler = [](const qkErrorInfo&) { return true; };
        qkErrorManager::Get()->SetHandler(entry);
        // As the game's start does: the clock starts paused.
        m_Clock.SetSpeed(1, true);
        m_Clock.Process();
    }
    // The error manager outlives the fixture, so the silenced entry must not stay behind for later
    // tests.
    ~genModuleChronoTest() override { qkErrorManager::Get()->SetHandler(m_Kept); }
    // Time moves first and is processed second. Only m_Clock is processed; another clock in the
    // test needs its own Process call to notice the change.
    void Frame(uint64_t milliseconds)
    {
        s_ChronoNow += milliseconds;
        m_Clock.Process();
    }
    // Gives the bytes of the full block or, with state set, of the shorter running state. The
    // check is an EXPECT because an ASSERT can't be used in a function that returns a value.
    std::vector<uint8_t> Block(genModuleChrono& clock, bool state = false)
    {
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        EXPECT_TRUE(state ? clock.SerializeState(out) : clock.Serialize(out));
        return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    }
    // Hands the result back unchecked, since some callers expect the block to be refused.
    bool Read(genModuleChrono& clock, const std::vector<uint8_t>& bytes, bool state = false)
    {
        qkStreamBin in;
        EXPECT_TRUE(in.CreateCopy(bytes.data(), uint32_t(bytes.size())));
        in.SetMode(qkSTREAM_MODE_READ);
        return state ? clock.SerializeState(in) : clock.Serialize(in);
    }
    // Appends the value's raw bytes without padding. memcpy is needed because a field may start at
    // an odd offset, such as the counts after the one-byte pause flag.
    template <typename T> static void Put(std::vector<uint8_t>& bytes, T value)
    {
        const size_t at = bytes.size();
        bytes.resize(at + sizeof(T));
        std::memcpy(bytes.data() + at, &value, sizeof(T));
    }

    vhKeptHooks m_Hooks;
    qkErrorEntry m_Kept;
    genModuleChrono m_Clock{nullptr};
};

TEST_F(genModuleChronoTest, FramesAdvanceByTheFactorUpToTheCap)
{
    struct Row
    {
        int32_t m_Mode;
        uint64_t m_Frame;
        int64_t m_Game;
        int64_t m_GameMode;
    };
    // A frame counts for at most 500 ms before the factor: 2000 ms in mode 3 gives 500 * 5 = 2500.
    // Fractions are cut off: 10 ms in mode 4, at a quarter speed, is 2.5 and gives 2. The
    // game-mode time has the same cap but no factor.
    const Row rows[] = {
        {1, 2000, 500, 500}, {3, 2000, 2500, 500}, {4, 2000, 125, 500}, {4, 10, 2, 10},
        {2, 100, 300, 100},  {30, 20, 600, 20},    {5, 3, 1, 3},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "mode " << row.m_Mode << ", frame " << row.m_Frame);
        m_Clock.SetSpeed(row.m_Mode, true);
        // The times add up over the rows, so each row measures the difference from its own start.
        const int64_t game = m_Clock.GetGameTime();
        const int64_t gameMode = m_Clock.GetGameModeTime();
        Frame(row.m_Frame);
        EXPECT_EQ(m_Clock.GetGameTime() - game, row.m_Game);
        EXPECT_EQ(m_Clock.GetGameFrameTime(), row.m_Game);
        EXPECT_EQ(m_Clock.GetGameModeTime() - gameMode, row.m_GameMode);
        EXPECT_EQ(m_Clock.GetGameModeFrameTime(), row.m_GameMode);
        // The real frame time is neither capped nor scaled: a 2000 ms frame stays 2000.
        EXPECT_EQ(m_Clock.GetRealFrameTime(), int64_t(row.m_Frame));
    }
}

TEST_F(genModuleChronoTest, OnlyGamesAndCutScenesRunTheTimes)
{
    // Time spent in a stopped state isn't made up later: 13 comes right after 12, yet its frame
    // adds 40, not 80.
    for (int state : {0, 2, 10, 12, 13, 14})
    {
        SCOPED_TRACE(state);
        s_ChronoGameState = state;
        const int64_t game = m_Clock.GetGameTime();
        const int64_t gameMode = m_Clock.GetGameModeTime();
        Frame(40);
        const bool runs = state == 13 || state == 10;
        EXPECT_EQ(m_Clock.GetGameTime() - game, runs ? 40 : 0);
        EXPECT_EQ(m_Clock.GetGameFrameTime(), runs ? 40 : 0);
        EXPECT_EQ(m_Clock.GetGameModeTime() - gameMode, runs ? 40 : 0);
        EXPECT_EQ(m_Clock.GetGameModeFrameTime(), runs ? 40 : 0);
        EXPECT_EQ(m_Clock.GetRealFrameTime(), 40);
    }
}

TEST_F(genModuleChronoTest, PauseStopsTheGameTimeAndResumesWithoutALeap)
{
    // Mode 2 sets the factor to 3, and mode 0 then pauses without changing it.
    m_Clock.SetSpeed(2, false);
    m_Clock.SetSpeed(0, false);
    EXPECT_TRUE(m_Clock.IsPaused());
    Frame(100);
    EXPECT_EQ(m_Clock.GetGameFrameTime(), 0);
    EXPECT_EQ(m_Clock.GetGameModeFrameTime(), 100) << "the game-mode time runs while paused";
    EXPECT_EQ(m_Clock.GetTimeFactor(), 3.0f) << "pausing keeps the factor";
    // These 5000 ms pass without a Process call, so Pause(false) must renew the reference itself.
    // The next frame is then 10 * 3 = 30; measured from the old reference it would reach the cap
    // and give 1500.
    s_ChronoNow += 5000;
    m_Clock.Pause(false);
    Frame(10);
    EXPECT_EQ(m_Clock.GetGameFrameTime(), 30);
}

TEST_F(genModuleChronoTest, ModesOutsideTheTableAreStoredAndChangeNothingElse)
{
    m_Clock.SetSpeed(3, false);
    for (int32_t mode : {7, 31, -1})
    {
        SCOPED_TRACE(mode);
        // The result is false although the mode is stored: it tells that no speed was applied.
        // Factor 5 and the running state remain from mode 3.
        EXPECT_FALSE(m_Clock.SetSpeed(mode, false));
        EXPECT_EQ(m_Clock.GetSpeedMode(), mode);
        EXPECT_EQ(m_Clock.GetTimeFactor(), 5.0f);
        EXPECT_FALSE(m_Clock.IsPaused());
    }
}

TEST_F(genModuleChronoTest, SkippedDeltasAndRestart)
{
    // Zeroes the three frame times of one frame, while the game time itself still moves on by 40.
    m_Clock.SkipNextFrameDeltas(true);
    const int64_t game = m_Clock.GetGameTime();
    Frame(40);
    EXPECT_EQ(m_Clock.GetGameTime() - game, 40) << "the time advances";
    EXPECT_EQ(m_Clock.GetGameFrameTime(), 0);
    EXPECT_EQ(m_Clock.GetGameModeFrameTime(), 0);
    EXPECT_EQ(m_Clock.GetRealFrameTime(), 0);
    Frame(40);
    EXPECT_EQ(m_Clock.GetGameFrameTime(), 40) << "once only";
    // Restart must also reset the previous game time. Otherwise the next frame time would be 20
    // less the old total, which is negative.
    m_Clock.Restart();
    EXPECT_EQ(m_Clock.GetGameTime(), 0);
    EXPECT_EQ(m_Clock.GetGameFrameTime(), 0);
    Frame(20);
    EXPECT_EQ(m_Clock.GetGameTime(), 20);
    EXPECT_EQ(m_Clock.GetGameFrameTime(), 20) << "no frame time below zero after a restart";
}

TEST_F(genModuleChronoTest, FrozenRealTimeAndTheApplicationTime)
{
    m_Clock.SetFrozen(true);
    Frame(30);
    // Real time stands at 100000, the last value before the freeze, while the application time
    // goes on to 100030.
    EXPECT_EQ(m_Clock.GetRealTime(), int64_t(s_ChronoNow - 30));
    EXPECT_EQ(m_Clock.GetApplicationTime(), int64_t(s_ChronoNow));
    // Unfreezing catches up at once, with no Process call in between.
    m_Clock.SetFrozen(false);
    EXPECT_EQ(m_Clock.GetRealTime(), int64_t(s_ChronoNow));
}

TEST_F(genModuleChronoTest, TheBlockReadsBackAndOlderVersionsReadTheirRows)
{
    m_Clock.SetSpeed(2, false);
    m_Clock.SetStartTime(1234);
    Frame(50);
    Frame(50);
    const std::vector<uint8_t> block = Block(m_Clock);
    // The rows are version 4, start copy 8, start 8, mode 4, previous game time 8, game time 8,
    // factor 4, pause 1, two counts of 4 each and a last 8 bytes, together 61. The offsets in the
    // test of bad blocks rest on this layout.
    EXPECT_EQ(block.size(), 61u);
    genModuleChrono again(nullptr);
    again.SetClock(std::make_unique<ChronoHandClock>());
    ASSERT_TRUE(Read(again, block));
    EXPECT_EQ(again.GetGameTime(), m_Clock.GetGameTime());
    EXPECT_EQ(again.GetStartTime(), 1234);
    EXPECT_EQ(again.GetSpeedMode(), 2);
    EXPECT_EQ(again.GetTimeFactor(), 3.0f);
    EXPECT_EQ(again.GetFrameCount(), m_Clock.GetFrameCount());
    EXPECT_EQ(again.GetGameFrameTime(), 0);
    // The reference is now, not the stored one: the next frame advances by that frame only.
    Frame(10);
    // Frame processed only m_Clock, but the shared time moved for both, so this clock sees the
    // same 10 ms and gives 10 * 3 = 30.
    again.Process();
    EXPECT_EQ(again.GetGameFrameTime(), 30);

    struct Row
    {
        int32_t m_Version;
        int64_t m_Start;
        int32_t m_Mode;
        int64_t m_FrameAfter;
    };
    // Every version writes the rows from its first: start copy, start, mode, previous game time.
    // The frame after the load adds nothing, so its game frame time is the game time less the previous one
    // (9000 stored, the game time itself in version 0), capped at 500 ms times the factor.
    const Row rows[] = {{4, 77, 3, 1000}, {3, 77, 3, 1000}, {2, 0, 3, 1000}, {1, 0, 1, 500}, {0, 0, 1, 0}};
    // With mode 3 the difference 10000 - 9000 = 1000 is below the cap of 500 * 5 = 2500 and stays
    // whole. Version 1 has no mode and reads as mode 1, so the cap is 500. Version 0 has no
    // previous time either, so the difference is 0.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_Version);
        std::vector<uint8_t> bytes;
        Put<int32_t>(bytes, row.m_Version);
        // Newer versions put their rows in front of the older ones, right after the version, so
        // the conditions go from the newest down and the rest is common to all.
        if (row.m_Version >= 4)
            Put<int64_t>(bytes, 77);
        if (row.m_Version >= 3)
            Put<int64_t>(bytes, 77);
        if (row.m_Version >= 2)
            Put<int32_t>(bytes, 3);
        if (row.m_Version >= 1)
            Put<int64_t>(bytes, 9000);
        Put<int64_t>(bytes, 10000);
        // The factor must fit the mode or the block is refused: 5 for the stored mode 3, and 1
        // where the version has no mode.
        Put<float>(bytes, row.m_Version >= 2 ? 5.0f : 1.0f);
        Put<uint8_t>(bytes, 0);
        // The two counts differ, so a reader that swapped them would fail the check for 7 below.
        Put<uint32_t>(bytes, 8);
        Put<uint32_t>(bytes, 7);
        Put<int64_t>(bytes, 123456789);
        genModuleChrono clock(nullptr);
        clock.SetClock(std::make_unique<ChronoHandClock>());
        ASSERT_TRUE(Read(clock, bytes));
        EXPECT_EQ(clock.GetStartTime(), row.m_Start);
        EXPECT_EQ(clock.GetSpeedMode(), row.m_Mode);
        EXPECT_EQ(clock.GetGameTime(), 10000);
        EXPECT_FALSE(clock.IsPaused());
        EXPECT_EQ(clock.GetAdvancingFrameCount(), 7u);
        clock.Process();
        EXPECT_EQ(clock.GetGameFrameTime(), row.m_FrameAfter);
    }
}

TEST_F(genModuleChronoTest, BadBlocksAreRefusedAndChangeNothing)
{
    m_Clock.SetSpeed(2, false);
    Frame(50);
    // A valid block in mode 2 with factor 3. Each case below spoils one field of a copy, so a
    // refusal can come only from that field.
    const std::vector<uint8_t> good = Block(m_Clock);
    struct Row
    {
        const char* m_What;
        size_t m_At;
        std::vector<uint8_t> m_Bytes;
    };
    // The width of the patch follows from the type of the argument, hence the casts in the table:
    // a plain 2 for the pause byte would overwrite four bytes.
    auto bytesOf = [](auto value) {
        std::vector<uint8_t> out(sizeof(value));
        std::memcpy(out.data(), &value, sizeof(value));
        return out;
    };
    // Some values are wrong only beside another field. Factor 5 is valid for mode 3 but not for
    // the stored mode 2, and a previous time of 1 << 40 is refused because it lies after the game
    // time.
    const Row rows[] = {
        {"version 5", 0, bytesOf(int32_t(5))},
        {"version -1", 0, bytesOf(int32_t(-1))},
        {"mode 2 with factor 5", 40, bytesOf(5.0f)},
        {"NaN factor", 40, bytesOf(std::numeric_limits<float>::quiet_NaN())},
        {"endless factor", 40, bytesOf(std::numeric_limits<float>::infinity())},
        {"negative game time", 32, bytesOf(int64_t(-5))},
        {"previous after the game time", 24, bytesOf(int64_t(1) << 40)},
        {"pause byte 2", 44, bytesOf(uint8_t(2))},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_What);
        std::vector<uint8_t> bad = good;
        std::memcpy(bad.data() + row.m_At, row.m_Bytes.data(), row.m_Bytes.size());
        genModuleChrono clock(nullptr);
        clock.SetClock(std::make_unique<ChronoHandClock>());
        // The whole block is compared before and after, so a refused read that had already changed
        // one stored field would show.
        const std::vector<uint8_t> before = Block(clock);
        EXPECT_FALSE(Read(clock, bad));
        EXPECT_EQ(Block(clock), before);
    }
    // Cuts the block at every length from 0 to 60. Even with only the last byte gone nothing may
    // stick, so fields read early must not remain in the clock when a later one fails.
    for (size_t size = 0; size < good.size(); ++size)
    {
        genModuleChrono clock(nullptr);
        clock.SetClock(std::make_unique<ChronoHandClock>());
        const std::vector<uint8_t> before = Block(clock);
        EXPECT_FALSE(Read(clock, std::vector<uint8_t>(good.begin(), good.begin() + long(size)))) << size;
        EXPECT_EQ(Block(clock), before) << size;
    }
}

TEST_F(genModuleChronoTest, TheRunningStateReadsBack)
{
    m_Clock.SetSpeed(3, false);
    Frame(100);
    const std::vector<uint8_t> state = Block(m_Clock, true);
    // As long as the full block from the game time on: 8 + 4 + 1 + 4 + 4 + 8 = 29.
    EXPECT_EQ(state.size(), 29u);
    genModuleChrono clock(nullptr);
    clock.SetClock(std::make_unique<ChronoHandClock>());
    // The reader is put in the writer's mode first, so mode and factor agree on both sides.
    clock.SetSpeed(3, false);
    ASSERT_TRUE(Read(clock, state, true));
    EXPECT_EQ(clock.GetGameTime(), m_Clock.GetGameTime());
    EXPECT_EQ(clock.GetTimeFactor(), 5.0f);
    // One byte short is refused here too, even by a clock that has just read the whole state.
    EXPECT_FALSE(Read(clock, std::vector<uint8_t>(state.begin(), state.end() - 1), true));
}

} // namespace

TEST(genModuleChronoStart, TheClockStartsPausedAtModeZeroKeepingFactorOne)
{
    // No hand clock or state hook is needed, since the test never calls Process.
    genModuleChrono clock(nullptr);
    EXPECT_TRUE(clock.IsPaused());
    EXPECT_EQ(clock.GetSpeedMode(), 0);
    EXPECT_FLOAT_EQ(clock.GetTimeFactor(), 1.0f);
    // The first speed chosen is applied, even mode 1 unforced.
    EXPECT_TRUE(clock.SetSpeed(1, false));
    EXPECT_FALSE(clock.IsPaused());
    EXPECT_EQ(clock.GetSpeedMode(), 1);
}

namespace {

// The in-game screen's speed buttons follow the mode: all come up, the mode's own goes down.
class genModuleChronoButtonsTest : public testing::Test
{
protected:
    // The four buttons, each up; the one named skip is made under another name.
    void AddButtons(const char* skip = "")
    {
        // The order matters: it fixes the positions of the marks in Pushed and makes m_Buttons[0]
        // the pause button.
        for (const char* name : {"BUT_TIME_PAUSE", "BUT_TIME_PLAY", "BUT_TIME_PLAY_2", "BUT_TIME_PLAY_3"})
        {
            auto* button = qkNEW(0, qoWidgetButton);
            // A skipped button is still made and listed under its other name, so Pushed always
            // gives four marks.
            button->SetName(std::string(name) == skip ? "SOMETHING_ELSE" : name);
            button->SetButtonState(E_QO_BUTTON_STATE_UNCHECKED);
            m_Manager.AddWidget(button);
            m_Buttons.push_back(button);
        }
    }
    // The pushed buttons as a string of four marks ("-X--": the second pushed).
    std::string Pushed() const
    {
        std::string marks;
        for (const qoWidgetButton* button : m_Buttons)
            marks += button->IsPushed() ? 'X' : '-';
        return marks;
    }

    qoWidgetManager m_Manager;
    std::vector<qoWidgetButton*> m_Buttons;
    genModuleChrono m_Clock{nullptr};
};

TEST_F(genModuleChronoButtonsTest, EachModePushesItsButtonAndOthersLeaveAllUp)
{
    AddButtons();
    // Mode 3 and every faster or slower mode from 4 to 30 in the table share the fourth button.
    // The 2 between 7 and 31 pushes a button again, so that 31 has one to bring up.
    const struct
    {
        int32_t m_Mode;
        const char* m_Pushed;
    } rows[] = {{1, "-X--"},  {0, "X---"},  {2, "--X-"},  {3, "---X"}, {4, "---X"}, {1, "-X--"},  {5, "---X"},
                {10, "---X"}, {20, "---X"}, {30, "---X"}, {7, "----"}, {2, "--X-"}, {31, "----"}, {-1, "----"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Mode);
        m_Clock.SetSpeed(row.m_Mode, true);
        EXPECT_EQ(Pushed(), row.m_Pushed);
    }
}

TEST_F(genModuleChronoButtonsTest, TheSameModeTouchesTheButtonsOnlyWhenForced)
{
    AddButtons();
    m_Clock.SetSpeed(2, false);
    ASSERT_EQ(Pushed(), "--X-");
    // Someone else pushed the pause button: an unforced mode 2 leaves it so, a forced one puts it back.
    m_Buttons[0]->SetButtonState(E_QO_BUTTON_STATE_CHECKED);
    // The clock is already in mode 2, so the unforced call leaves the buttons alone and two stay
    // down.
    m_Clock.SetSpeed(2, false);
    EXPECT_EQ(Pushed(), "X-X-");
    m_Clock.SetSpeed(2, true);
    EXPECT_EQ(Pushed(), "--X-");
}

TEST_F(genModuleChronoButtonsTest, AMissingButtonIsPassedOver)
{
    AddButtons("BUT_TIME_PLAY_3");
    // The factor is applied although mode 3 finds no button to push.
    m_Clock.SetSpeed(3, false);
    EXPECT_EQ(m_Clock.GetTimeFactor(), 5.0f);
    EXPECT_EQ(Pushed(), "----");
    // The absent button doesn't stop later changes: the pause button still goes down.
    m_Clock.SetSpeed(0, false);
    EXPECT_EQ(Pushed(), "X---");
}

} // namespace
