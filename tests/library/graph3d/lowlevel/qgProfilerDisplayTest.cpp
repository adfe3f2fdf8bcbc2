// Tests of the profiler display: the report's lines, the navigation, the requests and the open-scope check.
#include "qgProfilerDisplay.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgReportCatch.h"
#include "qkMem.h"
#include "qkProbase.h"
#include "qkProbaseIterator.h"
#include "qkProbaseNode.h"
#include "qkTimeStampClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char s_ProfilerUpdate[] = "Game::Update()";
const char s_ProfilerRender[] = "Render::Draw()";
const char s_Leaf[] = "Render::Leaf()";
const char s_Open[] = "Open::Scope()";

// The profiler is one per process: each test starts with it off and its tree empty, and leaves it so.
class qgProfilerDisplayTest : public testing::Test
{
protected:
    static void ShortSleep(uint32_t) {}

    void SetUp() override
    {
        m_PreviousSleep = qkTimeStampClock::SetCalibrationSleep(ShortSleep);
        qkProbase::End();
        qkProbase::ClearTree();
        m_Engine = qgEngineDx::Create();
        m_Font = qkNEW(qkMEM_CAT_DEFAULT, qgFontDx, 256, 1, 3);
        m_Engine->SetDebugFont(m_Font);
        qgProfilerDisplay::Init();
    }
    void TearDown() override
    {
        qgProfilerDisplay::Shutdown();
        qgEngineDx::Destroy();
        qkProbase::End();
        qkProbase::ClearTree();
        qkTimeStampClock::SetCalibrationSleep(m_PreviousSleep);
    }
    // The texts drawn, with their colours and heights.
    struct Text
    {
        std::string text;
        uint32_t colour;
        float y;
    };
    std::vector<Text> Texts() const
    {
        std::vector<Text> texts;
        for (const qgDrawRecord& draw : m_Engine->GetDrawList())
            if (draw.m_Kind == qgDrawRecord::Kind_Text)
                texts.push_back({draw.m_Text.c_str(), draw.m_Colour, draw.m_Y});
        return texts;
    }
    uint32_t Rects() const
    {
        uint32_t n = 0;
        for (const qgDrawRecord& draw : m_Engine->GetDrawList())
            n += draw.m_Kind == qgDrawRecord::Kind_Rect ? 1 : 0;
        return n;
    }
    // One frame with two top samples, the second holding a child.
    static void Frame()
    {
        qkProbase::StartSample(s_ProfilerUpdate);
        qkProbase::StopSample();
        qkProbase::StartSample(s_ProfilerRender);
        qkProbase::StartSample(s_Leaf);
        qkProbase::StopSample();
        qkProbase::StopSample();
        qgProfilerDisplay::EndFrame();
    }

    qkTimeStampClock::SleepFunction m_PreviousSleep = nullptr;
    qgEngineDx* m_Engine = nullptr;
    qgFontDx* m_Font = nullptr;
};

} // namespace

TEST_F(qgProfilerDisplayTest, WithoutChildrenShowsTheHeaderUnknownAndTotal)
{
    ASSERT_NE(qgProfilerDisplay::GetIterator(), nullptr);
    EXPECT_EQ(qgProfilerDisplay::GetBackgroundColour(), 0xA0404040u);
    qgProfilerDisplay::Draw(10.0f, 20.0f, 0);
    const std::vector<Text> texts = Texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "  STOPPED  Parent: Root                                    ");
    EXPECT_FLOAT_EQ(texts[0].y, 20.0f);
    EXPECT_EQ(texts[1].text.substr(0, 12), "  Name      ");
    EXPECT_NE(texts[1].text.find("%rel par  %absolute    ms/fr"), std::string::npos);
    EXPECT_FLOAT_EQ(texts[1].y, 35.0f);
    EXPECT_EQ(texts[2].text.substr(0, 9), "  Unknown");
    EXPECT_NE(texts[2].text.find("100.00 %"), std::string::npos);
    EXPECT_EQ(texts[2].colour, qgProfilerDisplay::WHITE);
    EXPECT_FLOAT_EQ(texts[2].y, 55.0f);
    EXPECT_EQ(texts[3].text.substr(0, 7), "  Total");
    EXPECT_NE(texts[3].text.find("100.00 %"), std::string::npos);
    EXPECT_EQ(texts[3].colour, qgProfilerDisplay::GREEN);
    EXPECT_FLOAT_EQ(texts[3].y, 70.0f);
    EXPECT_EQ(Rects(), 0u); // no lines last time: no background
    EXPECT_EQ(qgProfilerDisplay::GetLineCount(), 0u);
    // Navigation without lines changes nothing.
    qgProfilerDisplay::SelectNext();
    qgProfilerDisplay::SelectPrevious();
    EXPECT_EQ(qgProfilerDisplay::GetSelected(), 0u);
}

TEST_F(qgProfilerDisplayTest, ListsTheChildrenAndMovesThroughTheTree)
{
    qgProfilerDisplay::RequestStart();
    qgProfilerDisplay::EndFrame();
    ASSERT_TRUE(qkProbase::IsOn());
    Frame();
    Frame();
    qgProfilerDisplay::Draw(10.0f, 20.0f, 0);
    std::vector<Text> texts = Texts();
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0].text.substr(0, 11), "  RUNNING  ");
    // The newest child first; the one with a child of its own marked '+', the selected one yellow.
    EXPECT_EQ(texts[2].text.substr(0, 16), "+ Render::Draw()");
    EXPECT_EQ(texts[2].colour, qgProfilerDisplay::YELLOW);
    EXPECT_FLOAT_EQ(texts[2].y, 50.0f);
    EXPECT_EQ(texts[3].text.substr(0, 16), "  Game::Update()");
    EXPECT_EQ(texts[3].colour, qgProfilerDisplay::WHITE);
    EXPECT_FLOAT_EQ(texts[3].y, 60.0f);
    // Nothing drawn: the primitives column shows 0.
    EXPECT_EQ(texts[3].text.substr(texts[3].text.size() - 10), "         0");
    EXPECT_FLOAT_EQ(texts[4].y, 20.0f + 35.0f + 20.0f);
    EXPECT_FLOAT_EQ(texts[5].y, 20.0f + 50.0f + 20.0f);
    EXPECT_EQ(qgProfilerDisplay::GetLineCount(), 2u);

    // The next report has the background of two lines.
    m_Engine->ClearDrawList();
    qgProfilerDisplay::SelectNext();
    qgProfilerDisplay::Draw(10.0f, 20.0f, 0);
    ASSERT_EQ(Rects(), 1u);
    const qgDrawRecord& rect = m_Engine->GetDrawList()[0];
    EXPECT_FLOAT_EQ(rect.m_X, 0.0f);
    EXPECT_FLOAT_EQ(rect.m_Y, 15.0f);
    EXPECT_FLOAT_EQ(rect.m_Width, 700.0f);
    EXPECT_FLOAT_EQ(rect.m_Height, 90.0f);
    EXPECT_EQ(rect.m_Colour, 0xA0404040u);
    texts = Texts();
    EXPECT_EQ(texts[3].colour, qgProfilerDisplay::YELLOW);

    // Selection wraps both ways.
    struct Step
    {
        void (*move)();
        uint32_t selected;
    };
    const Step steps[] = {{&qgProfilerDisplay::SelectNext, 0},
                          {&qgProfilerDisplay::SelectPrevious, 1},
                          {&qgProfilerDisplay::SelectPrevious, 0}};
    for (const Step& step : steps)
    {
        step.move();
        EXPECT_EQ(qgProfilerDisplay::GetSelected(), step.selected);
    }
    // A leaf cannot be entered; a child with children can, and the selection goes back to 0.
    qgProfilerDisplay::SelectNext();
    EXPECT_FALSE(qgProfilerDisplay::EnterSelected());
    EXPECT_EQ(qgProfilerDisplay::GetSelected(), 1u);
    qgProfilerDisplay::SelectNext();
    EXPECT_TRUE(qgProfilerDisplay::EnterSelected());
    EXPECT_EQ(qgProfilerDisplay::GetSelected(), 0u);
    m_Engine->ClearDrawList();
    qgProfilerDisplay::Draw(10.0f, 20.0f, 0);
    texts = Texts();
    EXPECT_EQ(texts[0].text.substr(0, 33), "  RUNNING  Parent: Render::Draw()");
    EXPECT_EQ(texts[2].text.substr(0, 16), "  Render::Leaf()");
    qgProfilerDisplay::GoToParent();
    EXPECT_STREQ(qgProfilerDisplay::GetIterator()->GetParent()->GetLabel(), "Root");

    qgProfilerDisplay::RequestStop();
    qgProfilerDisplay::EndFrame();
    EXPECT_FALSE(qkProbase::IsOn());
}

// The engine gives the profiler its count of primitives drawn: a scope around a frame of two two-triangle draws
// counts 4, through the end of the frame that clears the frame's own count, and one that draws nothing 0.
TEST_F(qgProfilerDisplayTest, AScopeCountsThePrimitivesDrawnInIt)
{
    EXPECT_EQ(qkProbase::GetCounter(), &qgEngineDx::ReadPrimitiveCounter);
    qgProfilerDisplay::RequestStart();
    qgProfilerDisplay::EndFrame();
    ASSERT_TRUE(qkProbase::IsOn());
    qkProbase::StartSample(s_ProfilerUpdate);
    m_Engine->BeginScene(false);
    m_Engine->EndScene();
    qkProbase::StopSample();
    qkProbase::StartSample(s_ProfilerRender);
    m_Engine->BeginScene(false);
    m_Engine->DrawPrimitive(pfD3DPT_TRIANGLELIST, 0, 2);
    m_Engine->DrawPrimitive(pfD3DPT_TRIANGLESTRIP, 4, 2);
    EXPECT_EQ(m_Engine->GetPrimitiveCount(), 4u);
    m_Engine->EndScene();
    EXPECT_EQ(m_Engine->GetPrimitiveCount(), 0u);
    qkProbase::StopSample();
    qgProfilerDisplay::EndFrame();

    qkProbaseNode* render = qkProbase::GetRoot()->GetChild(s_ProfilerRender);
    qkProbaseNode* update = qkProbase::GetRoot()->GetChild(s_ProfilerUpdate);
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->GetCalls(), 1u);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(render->GetCounterTotal(), 4u);
    EXPECT_EQ(update->GetCounterTotal(), 0u);

    // The engine takes its counter with it.
    qgEngineDx::Destroy();
    EXPECT_EQ(qkProbase::GetCounter(), nullptr);
    m_Engine = qgEngineDx::Create();
    EXPECT_EQ(qkProbase::GetCounter(), &qgEngineDx::ReadPrimitiveCounter);
    m_Font = qkNEW(qkMEM_CAT_DEFAULT, qgFontDx, 256, 1, 3);
    m_Engine->SetDebugFont(m_Font);
}

TEST_F(qgProfilerDisplayTest, OpenScopeIsReportedOnce)
{
    qgReportCatch reports;
    qgProfilerDisplay::RequestStart();
    qgProfilerDisplay::EndFrame();
    Frame(); // balanced: nothing
    EXPECT_TRUE(reports.Reports().empty());
    EXPECT_FALSE(qgProfilerDisplay::WasErrorReported());
    qkProbase::StartSample(s_Open);
    for (int i = 0; i < 5; ++i)
        qgProfilerDisplay::EndFrame();
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_TRUE(reports.Has("Profiler error: check the PROFILE_APP_START/PROFILE_APP_STOP pairs (in Open::Scope())"));
    EXPECT_TRUE(qgProfilerDisplay::WasErrorReported());
}
