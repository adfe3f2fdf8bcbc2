// Tests of the vertical and horizontal scroll bars: their layout, their keys, clicks, drags, the wheel and the
// auto-repeat of a held arrow on an injected clock.
#include "../qoOverlayDrawFixture.h"
#include "qoControlTestSupport.h"
#include "qoDefinitionLineWriter.h"
#include "qoWidgetCreators.h"
#include "qoWidgetHScrollBar.h"
#include "qoWidgetVScrollBar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fixture that loads a single bar, S, and drives it through the manager's mouse calls. Time stands
// still except when Frame moves the clock, so the repeat steps can be counted exactly.
class qoWidgetScrollBarTest : public qoOverlayDrawFixture
{
protected:
    void SetUp() override
    {
        qoOverlayDrawFixture::SetUp();
        qoRegisterWidgetCreators();
        m_Widgets->SetClock(&m_Clock);
    }
    // T must match the type keyword: the cast gives null for a widget of another class. The
    // manager is initialised again on each call, so a test can load S many times under the same
    // name.
    template <class T> T* Load(const char* type, const char* size, const std::string& keys)
    {
        m_Widgets->Init(1024, 768);
        const std::string text = std::string("[S]\nTYPE = ") + type + "\nPARENT = ROOT\nSIZE = " + size +
                                 "\nVISIBLE = 1\nENABLE = 1\n" + keys;
        EXPECT_TRUE(m_Widgets->LoadDefinitionFile(Ini("s.ini", text).c_str()));
        return dynamic_cast<T*>(m_Widgets->FindWidget("S"));
    }
    // The clock moves before Process runs, so the frame already sees the new time. Frame(0)
    // processes a frame without time passing; the tests call it between placing the cursor and
    // pressing a button.
    void Frame(uint64_t milliseconds)
    {
        m_Clock.m_Now += milliseconds;
        m_Widgets->Process();
    }
    qoStepClock m_Clock;
};

} // namespace

TEST_F(qoWidgetScrollBarTest, VerticalKeysAndLayout)
{
    // The position is limited to 0 up to range - 1, so 7 in a range of 5 becomes 4 and -2 becomes
    // 0. If either key is missing, or the range is below 1, the bar falls back to position 0 and
    // range 1.
    const struct
    {
        const char* m_Keys;
        int32_t m_Position, m_Range;
    } cases[] = {
        {"VS_POSITION = 7\nVS_RANGE = 5\n", 4, 5},
        {"VS_POSITION = 7\n", 0, 1},
        {"VS_RANGE = 5\n", 0, 1},
        {"VS_POSITION = -2\nVS_RANGE = 5\n", 0, 5},
        {"VS_POSITION = 1\nVS_RANGE = 0\n", 0, 1},
        {"VS_POSITION = 1\nVS_RANGE = -1\n", 0, 1},
    };
    for (const auto& c : cases)
    {
        auto* bar = Load<qoWidgetVScrollBar>("VSCROLL", "100 100 16 100", c.m_Keys);
        ASSERT_NE(bar, nullptr) << c.m_Keys;
        EXPECT_EQ(bar->GetScrollPosition(), c.m_Position) << c.m_Keys;
        EXPECT_EQ(bar->GetRange(), c.m_Range) << c.m_Keys;
    }
    // A refused range is reported with the file, section and key.
    qoWarningCatch log;
    // The load is repeated because the catch has to exist before the warning is given.
    Load<qoWidgetVScrollBar>("VSCROLL", "100 100 16 100", "VS_POSITION = 1\nVS_RANGE = 0\n");
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().back().find("[S] VS_RANGE"), std::string::npos) << log.Lines().back();

    // Range 1: the thumb fills the track between the arrows and a drag does nothing.
    auto* bar = Load<qoWidgetVScrollBar>("VSCROLL", "100 100 16 100", "");
    ASSERT_NE(bar->GetThumb(), nullptr);
    EXPECT_STREQ(bar->GetUpButton()->GetName().c_str(), "VsBtnUp");
    EXPECT_STREQ(bar->GetDownButton()->GetName().c_str(), "VsBtnDown");
    EXPECT_STREQ(bar->GetThumb()->GetName().c_str(), "VsBtnThmb");
    EXPECT_TRUE(bar->GetThumb()->HasFlag(qoWidget::Flag_CompositePart));
    // The arrows are squares of the bar's width, 16. The bar spans 100 to 200, so the down arrow
    // starts at 200 - 16 = 184, the track at 116, and the track is 100 - 2 * 16 = 68 high.
    EXPECT_EQ(bar->GetUpButton()->GetY(), 100.0f);
    EXPECT_EQ(bar->GetDownButton()->GetY(), 184.0f);
    EXPECT_EQ(bar->GetThumb()->GetY(), 116.0f);
    EXPECT_EQ(bar->GetThumb()->GetHeight(), 68.0f);
    EXPECT_EQ(bar->GetTravel(), 0);
    // A range of 30 gives the smallest thumb, 5 pixels.
    bar->SetScroll(29, 30);
    EXPECT_EQ(bar->GetThumb()->GetHeight(), 5.0f);
    // The travel is the track less the thumb, 68 - 5 = 63. Position 29 is the last of 30, so the
    // thumb sits at 116 + 63 = 179 and its lower edge meets the down arrow at 184.
    EXPECT_EQ(bar->GetTravel(), 63);
    EXPECT_EQ(bar->GetThumb()->GetY(), 116.0f + 63.0f);
    qoDefinitionLineWriter writer;
    bar->SaveDefinition(writer);
    EXPECT_EQ(std::string(writer.GetText().c_str()).rfind("VS_POSITION = 29\nVS_RANGE = 30\n", 0), 0u);
}

TEST_F(qoWidgetScrollBarTest, VerticalClicksDragAndWheel)
{
    auto* bar = Load<qoWidgetVScrollBar>("VSCROLL", "100 100 16 100", "VS_POSITION = 0\nVS_RANGE = 10\n");
    // The down arrow: one step at the click, one more every 100 ms while held.
    m_Widgets->OnMouseMove(108, 192);
    Frame(0);
    m_Widgets->OnButtonDown(0);
    EXPECT_EQ(bar->GetScrollPosition(), 1);
    // Three frames of 25 ms make 75 ms, short of the 100 ms period; the fourth frame reaches it
    // and gives the second step.
    for (int frame = 0; frame < 3; ++frame)
        Frame(25);
    EXPECT_EQ(bar->GetScrollPosition(), 1);
    Frame(25);
    EXPECT_EQ(bar->GetScrollPosition(), 2);
    for (int frame = 0; frame < 4; ++frame)
        Frame(25);
    EXPECT_EQ(bar->GetScrollPosition(), 3);
    m_Widgets->OnButtonUp(0);
    // Releasing the button clears the repeat timer, so the 200 ms that follow add no step.
    EXPECT_EQ(m_Widgets->GetRepeatTimer(), 0);
    Frame(200);
    EXPECT_EQ(bar->GetScrollPosition(), 3);
    // The wheel: three notches towards the user move three forward, away three back.
    m_Widgets->OnMouseWheel(-360);
    // A notch is 120 units, so -360 is three steps. The cursor is still over the down arrow here,
    // and the wheel moves the bar all the same.
    EXPECT_EQ(bar->GetScrollPosition(), 6);
    m_Widgets->OnMouseWheel(360);
    EXPECT_EQ(bar->GetScrollPosition(), 3);
    // The track below the thumb pages by three.
    const float below = bar->GetThumb()->GetY() + bar->GetThumb()->GetHeight() + 2.0f;
    m_Widgets->OnMouseMove(108, static_cast<int32_t>(below));
    Frame(0);
    m_Widgets->OnButtonDown(0);
    m_Widgets->OnButtonUp(0);
    EXPECT_EQ(bar->GetScrollPosition(), 6);
    // Dragging the thumb follows the cursor.
    m_Widgets->OnMouseMove(108, static_cast<int32_t>(bar->GetThumb()->GetY()) + 1);
    Frame(0);
    m_Widgets->OnButtonDown(0);
    EXPECT_TRUE(bar->IsDragging());
    // Moves act at once during a drag, with no frame in between. 116 is the top of the track and
    // gives position 0; 400 is far below the bar's end at 200 and gives the last position, 9, not
    // one beyond it.
    m_Widgets->OnMouseMove(108, 116);
    EXPECT_EQ(bar->GetScrollPosition(), 0);
    m_Widgets->OnMouseMove(108, 400);
    EXPECT_EQ(bar->GetScrollPosition(), 9);
    m_Widgets->OnButtonUp(0);
    EXPECT_FALSE(bar->IsDragging());
}

TEST_F(qoWidgetScrollBarTest, HorizontalLayout)
{
    auto* bar = Load<qoWidgetHScrollBar>("HSCROLL", "100 50 200 20", "HS_POSITION = 5\nHS_RANGE = 11\n");
    ASSERT_NE(bar->GetThumb(), nullptr);
    EXPECT_EQ(bar->GetLeftButton()->GetWidth(), 20.0f);
    EXPECT_EQ(bar->GetLeftButton()->GetHeight(), 20.0f);
    // Here the buttons are squares of the bar's height, 20: the right one starts at 100 + 200 - 20
    // = 280, which leaves 160 for the track.
    EXPECT_EQ(bar->GetRightButton()->GetX(), 280.0f);
    EXPECT_EQ(bar->GetThumb()->GetWidth(), 122.0f);
    EXPECT_EQ(bar->GetTravel(), 38);
    // The travel is 160 - 122 = 38. Position 5 of 0 to 10 is half of it, 19, added to the 20 of
    // the left button. At position 10 the offset is 20 + 38 = 58, and the thumb ends at 158 + 122
    // = 280, against the right button.
    EXPECT_EQ(bar->GetThumb()->GetX(), 100.0f + 39.0f);
    bar->SetPosition(10, 11);
    EXPECT_EQ(bar->GetThumb()->GetX(), 100.0f + 58.0f);
    // Range 1: the thumb fills the space between the buttons.
    bar->SetPosition(0, 1);
    EXPECT_EQ(bar->GetThumb()->GetWidth(), 160.0f);
    EXPECT_EQ(bar->GetThumb()->GetX(), 120.0f);
    EXPECT_EQ(bar->GetTravel(), 0);
    // A large range gives the 5-pixel thumb.
    bar->SetPosition(0, 1000);
    EXPECT_EQ(bar->GetThumb()->GetWidth(), 5.0f);
}

TEST_F(qoWidgetScrollBarTest, HorizontalKeysInputAndRepeat)
{
    // The same limits as for the vertical bar. A range that is not a number falls back to position
    // 0 and range 1, while a very large one is kept as it is.
    const struct
    {
        const char* m_Keys;
        int32_t m_Position, m_Range;
    } cases[] = {
        {"HS_POSITION = 12\nHS_RANGE = 10\n", 9, 10},
        {"HS_POSITION = -3\nHS_RANGE = 10\n", 0, 10},
        {"HS_POSITION = 4\n", 0, 1},
        {"HS_POSITION = 4\nHS_RANGE = NaN\n", 0, 1},
        {"HS_POSITION = 4\nHS_RANGE = 1000000\n", 4, 1000000},
    };
    for (const auto& c : cases)
    {
        auto* bar = Load<qoWidgetHScrollBar>("HSCROLL", "100 50 200 20", c.m_Keys);
        ASSERT_NE(bar, nullptr) << c.m_Keys;
        EXPECT_EQ(bar->GetScrollPosition(), c.m_Position) << c.m_Keys;
        EXPECT_EQ(bar->GetRange(), c.m_Range) << c.m_Keys;
    }
    auto* bar = Load<qoWidgetHScrollBar>("HSCROLL", "100 50 200 20", "HS_POSITION = 5\nHS_RANGE = 100\n");
    m_Widgets->OnMouseMove(150, 60);
    Frame(0);
    m_Widgets->OnMouseWheel(240);
    // Two notches away from the user go back two, from 5 to 3.
    EXPECT_EQ(bar->GetScrollPosition(), 3);
    // Holding the right button one second at 25 frames a second steps about ten times.
    m_Widgets->OnMouseMove(290, 60);
    Frame(0);
    // The repeat timer is cleared before the press, so the held time counts from the click.
    m_Widgets->SetRepeatTimer(0);
    m_Widgets->OnButtonDown(0);
    EXPECT_EQ(bar->GetScrollPosition(), 4);
    for (int frame = 0; frame < 25; ++frame)
        Frame(40);
    // The 25 frames make 1000 ms, but 40 ms frames do not divide the 100 ms period. If each step
    // restarted the period at its frame, steps would come every 120 ms and give only 8. At least 9
    // are expected, so the time left over has to carry into the next period.
    EXPECT_GE(bar->GetScrollPosition(), 4 + 9);
    EXPECT_LE(bar->GetScrollPosition(), 4 + 10);
    m_Widgets->OnButtonUp(0);
    qoDefinitionLineWriter writer;
    bar->SaveDefinition(writer);
    // Only the key at the start is compared, as the position depends on the steps counted above.
    EXPECT_EQ(std::string(writer.GetText().c_str()).rfind("HS_POSITION = ", 0), 0u);
}
