// Tests of the profiler's drawing on the engine's null device: with its switches on, the bars of its channels and
// the statistics text in yellow at x 800; with them off, nothing.
#include "genModuleProfiler.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgRasterManager.h"
#include "vhFontFile.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The time of the fake counter. It is global because the counter must be a plain function, and a
// lambda that captures could not be one.
int64_t s_Ticks = 0;

// Draws on the null device and then reads the engine's draw list. The font, the clock, the display
// counts and the frame figures are all supplied here, so the result depends neither on the
// machine's speed nor on a world.
class genModuleProfilerDrawTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("genModuleProfilerDraw"));
        m_Engine = qgEngineDx::Create();
        const std::string path = (m_Temp.Path() / "debug.fnt").string();
        ASSERT_TRUE(vhFontFile::TwoLetters().Write(path));
        qgFontDx* font = qgFontDx::Create(path.c_str(), 32, 1, 3);
        ASSERT_NE(font, nullptr);
        m_Engine->SetDebugFont(font);
        // Every read moves the time on by 1000, so measured spans are never zero or negative and
        // don't depend on the real clock.
        m_KeptCounter = qgRasterManager::SetCounter([] { return s_Ticks += 1000; });
        genModuleProfiler::SetDisplayCounter([] { return genModuleProfiler::DisplayCounts(); });
        // The profiler gets the address of a member, so TearDown has to withdraw it before the
        // fixture is gone.
        genModuleProfiler::SetFrameFigures(&m_Figures);
        m_Profiler.Ignite("");
        m_Profiler.AddChannel("Tous : Process", 0xFF0000FFu);
        m_Profiler.AddChannel("Tous : Render", 0xFFFF00FFu);
    }
    // The profiler stops while its sources and the engine still exist. The counters and figures
    // are static settings that would otherwise reach into later tests.
    void TearDown() override
    {
        m_Profiler.Shutdown();
        genModuleProfiler::SetDisplayCounter(nullptr);
        genModuleProfiler::SetFrameFigures(nullptr);
        qgRasterManager::SetCounter(m_KeptCounter);
        qgEngineDx::Destroy();
    }
    uint32_t Count(qgDrawRecord::Kind kind) const
    {
        uint32_t count = 0;
        for (const qgDrawRecord& draw : m_Engine->GetDrawList())
            count += draw.m_Kind == kind ? 1 : 0;
        return count;
    }
    // The pointers lead into the engine's own list, so they must be used before the next
    // ClearDrawList or Render.
    std::vector<const qgDrawRecord*> Texts() const
    {
        std::vector<const qgDrawRecord*> texts;
        for (const qgDrawRecord& draw : m_Engine->GetDrawList())
            if (draw.m_Kind == qgDrawRecord::Kind_Text)
                texts.push_back(&draw);
        return texts;
    }

    vhTempFolder m_Temp;
    qgEngineDx* m_Engine = nullptr;
    qgRasterManager::CounterRead m_KeptCounter = nullptr;
    // The second value is printed as the frame time of 20 ms and the third as the 300 triangles.
    genModuleProfiler::FrameFigures m_Figures{50.0f, 20.0f, 300, 12, 0};
    genModuleProfiler m_Profiler{nullptr};
};

} // namespace

TEST_F(genModuleProfilerDrawTest, TheSwitchesDrawTheBarsAndTheTextAndNothingWhenOff)
{
    const struct
    {
        bool m_Bars, m_Text;
        uint32_t m_Rects, m_Texts;
    } rows[] = {
        // Three bars ("Total Time" and the two channels), each an outline and a bar; five lines of text.
        {false, false, 0, 0},
        {true, false, 6, 0},
        {false, true, 0, 5},
        {true, true, 6, 5},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.m_Bars) + " " + std::to_string(row.m_Text));
        // The list holds what earlier rows drew, so it is emptied for each row's counts to start
        // at zero.
        m_Engine->ClearDrawList();
        // Both switches are set on every row, because one profiler serves all rows and would keep
        // the previous state.
        m_Profiler.ShowRasterBars(row.m_Bars);
        m_Profiler.ShowText(row.m_Text);
        m_Profiler.Render();
        EXPECT_EQ(Count(qgDrawRecord::Kind_RectFilledOutlined), row.m_Rects);
        const std::vector<const qgDrawRecord*> texts = Texts();
        ASSERT_EQ(texts.size(), row.m_Texts);
        for (size_t i = 0; i < texts.size(); ++i)
        {
            EXPECT_EQ(texts[i]->m_X, 800.0f);
            // The lines are 10 apart from y 30 on, so the five stand at 30, 40, 50, 60 and 70.
            EXPECT_EQ(texts[i]->m_Y, 30.0f + 10.0f * float(i));
            EXPECT_EQ(texts[i]->m_Colour, genModuleProfiler::TEXT_COLOUR);
        }
        // The size was asserted above, so a list that isn't empty has five entries and the indices
        // 2 and 4 exist.
        if (!texts.empty())
        {
            EXPECT_STREQ(texts[0]->m_Text.c_str(), "Frame time: 20.000000 ms\n");
            EXPECT_STREQ(texts[2]->m_Text.c_str(), "Nb tri: 300\n");
            EXPECT_STREQ(texts[4]->m_Text.c_str(), "Last printed info :");
        }
    }
}
