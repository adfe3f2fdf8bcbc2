// Tests of the grid items' text forms: what each kind shows for a value and makes of a typed text, what it
// refuses, and the value-changed hook and son rows of the item base.
#include "qxtpCheckBoxItem.h"
#include "qxtpColorItem.h"
#include "qxtpFloatItem.h"
#include "qxtpNumberItem.h"
#include "qxtpPropertyGridItem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// One typed text, the result SetValue must return for it, and the text the item must show
// afterwards. For a refused text m_Shown is the value the item started with, since a refusal must
// leave the item unchanged.
struct TextCase
{
    const char* m_Typed;
    bool m_Accepted;
    const char* m_Shown;
};

// The copy into a std::string makes EXPECT_EQ compare characters instead of pointers.
std::string Shown(const qxtpPropertyGridItem& item)
{
    return item.GetValue().c_str();
}

TEST(qxtpNumberItem, ShowsTheLow32BitsSigned)
{
    qxtpNumberItem item(qkString("Count"));
    const struct
    {
        int64_t m_Value;
        const char* m_Shown;
    } cases[] = {{0, "0"}, {42, "42"}, {-7, "-7"}, {0x80000000ll, "-2147483648"}, {0xFFFFFFFFll, "-1"}};
    for (const auto& c : cases)
    {
        item.SetNumber(c.m_Value);
        EXPECT_EQ(Shown(item), c.m_Shown) << c.m_Value;
        // Only the text is cut to 32 bits; the item keeps the whole number. 0xFFFFFFFF shows "-1"
        // but still reads back as 4294967295.
        EXPECT_EQ(item.GetNumber(), c.m_Value);
    }
    EXPECT_EQ(item.GetFlags(), qxtpPropertyGridItem::FLAG_EDIT);
}

TEST(qxtpNumberItem, ReadsTheLeadingNumberOfATypedText)
{
    // Reading skips leading spaces, takes a sign and stops at the first character that is no
    // digit. 4294967308 is 2^32 + 12, so 12 is left in the low 32 bits.
    const TextCase cases[] = {
        {"12abc", true, "12"},      {"  -35", true, "-35"},
        {"abc", true, "0"},         {"", true, "0"},
        {"+8", true, "8"},          {"2147483648", true, "-2147483648"},
        {"4294967295", true, "-1"}, {"4294967308", true, "12"},
    };
    for (const TextCase& c : cases)
    {
        // Starting from 5 shows that "abc" and the empty text really store 0 and do not just keep
        // the old number.
        qxtpNumberItem item(qkString("Count"), 5);
        EXPECT_EQ(item.SetValue(qkString(c.m_Typed)), c.m_Accepted) << c.m_Typed;
        EXPECT_EQ(Shown(item), c.m_Shown) << c.m_Typed;
    }
}

TEST(qxtpFloatItem, ReadsTheFirstRealNumberAndKeepsThePreviousValueWithoutOne)
{
    // An exponent belongs to the number, so "3e2" gives 300, while the "x" after -0.25 is ignored.
    const TextCase cases[] = {
        {"1.5", true, "1.5"},  {" -0.25x", true, "-0.25"}, {"3e2", true, "300"},    {"7", true, "7"},
        {"abc", false, "2.5"}, {"", false, "2.5"},         {"1e-5", true, "1e-05"},
    };
    for (const TextCase& c : cases)
    {
        qxtpFloatItem item(qkString("Speed"), 2.5);
        EXPECT_EQ(item.SetValue(qkString(c.m_Typed)), c.m_Accepted) << c.m_Typed;
        EXPECT_EQ(Shown(item), c.m_Shown) << c.m_Typed;
        if (!c.m_Accepted)
        {
            EXPECT_EQ(item.GetReal(), 2.5) << c.m_Typed;
        }
    }
}

TEST(qxtpColorItem, ReadsThreeOrFourNumbersAndRefusesATextWithoutTheLast)
{
    // The colour before each typed text: red 1, green 2, blue 3, alpha 4.
    const TextCase cases[] = {
        {"10,20,30", true, "10,20,30,255"},
        {"10,20,30,40", true, "10,20,30,40"},
        {" 255, 128, 0", true, "255,128,0,255"},
        {"300;-1;7", true, "44,255,7,255"},
        {",,30", true, "1,2,30,255"},
        // A character where red should be takes the place of its separator: the numbers move one channel on.
        {"x,20,30", true, "1,2,20,30"},
        {"", false, "1,2,3,4"},
        {"10,20", false, "1,2,3,4"},
        {"10,20,30,", false, "1,2,3,4"},
        {"10,20,abc", false, "1,2,3,4"},
    };
    for (const TextCase& c : cases)
    {
        // Four different starting channels show which ones a text leaves alone: ",,30" keeps red 1
        // and green 2. Alpha is the exception: when the text ends after blue it becomes 255, not
        // the old 4. Channels wrap at 256, so 300 gives 44 and -1 gives 255. A refusal drops the
        // numbers already read too: "10,20" leaves 1,2,3,4.
        qxtpColorItem item(qkString("Tint"), qgColor(1, 2, 3, 4));
        EXPECT_EQ(item.SetValue(qkString(c.m_Typed)), c.m_Accepted) << c.m_Typed;
        EXPECT_EQ(Shown(item), c.m_Shown) << c.m_Typed;
    }
    qxtpColorItem item(qkString("Tint"));
    EXPECT_EQ(item.GetFlags(), qxtpPropertyGridItem::FLAG_EDIT | qxtpPropertyGridItem::FLAG_EXPAND_BUTTON);
    item.SetValue(qkString("10,20,30"));
    // Alpha is the top byte, then red 0x0A = 10, green 0x14 = 20 and blue 0x1E = 30.
    EXPECT_EQ(item.GetColor().m_Value, 0xFF0A141Eu);
}

TEST(qxtpCheckBoxItem, EmptyOrZeroUnticksAndEveryOtherTextTicks)
{
    // The text is compared, not its number: "00" ticks the box although it is zero.
    const TextCase cases[] = {
        {"", true, "0"}, {"0", true, "0"}, {"1", true, "1"}, {"yes", true, "1"}, {"00", true, "1"}};
    for (const TextCase& c : cases)
    {
        qxtpCheckBoxItem item(qkString("Visible"), true);
        EXPECT_EQ(item.SetValue(qkString(c.m_Typed)), c.m_Accepted) << c.m_Typed;
        EXPECT_EQ(Shown(item), c.m_Shown) << c.m_Typed;
        EXPECT_EQ(item.IsChecked(), std::string(c.m_Shown) == "1") << c.m_Typed;
    }
    EXPECT_EQ(qxtpCheckBoxItem(qkString("Visible")).GetFlags(), 0u);
}

// A toggle tells the grid through the value-changed hook; a read-only item's box does nothing.
TEST(qxtpCheckBoxItem, AToggleGoesThroughTheValueChangedHookUnlessReadOnly)
{
    qxtpCheckBoxItem item(qkString("Visible"));
    int told = 0;
    item.SetValueChangedHandler([&told](qxtpPropertyGridItem& changed) {
        ++told;
        // The item already holds its new value when the handler runs, so a handler may read it
        // from the item.
        EXPECT_EQ(Shown(changed), "1");
    });
    item.Toggle();
    EXPECT_TRUE(item.IsChecked());
    EXPECT_EQ(told, 1);
    item.SetReadOnly(true);
    item.Toggle();
    EXPECT_TRUE(item.IsChecked());
    EXPECT_EQ(told, 1);
}

TEST(qxtpPropertyGridItem, ThePlainItemShowsTheTextAndOwnsItsSons)
{
    qxtpPropertyGridItem item(qkString("Name"));
    EXPECT_TRUE(item.SetValue(qkString("a, b")));
    EXPECT_EQ(Shown(item), "a, b");
    EXPECT_EQ(item.GetFlags(), qxtpPropertyGridItem::FLAG_EDIT);
    qxtpPropertyGridItem* first = item.AddChild(std::make_unique<qxtpFloatItem>(qkString("Name[0]")));
    item.AddChild(std::make_unique<qxtpFloatItem>(qkString("Name[1]")));
    EXPECT_EQ(first->GetParent(), &item);
    ASSERT_EQ(item.GetChildCount(), 2u);
    // The later son moves down to index 0. The pointer in first is not used from here on, because
    // its son has left the parent that owned it.
    item.RemoveChild(0);
    ASSERT_EQ(item.GetChildCount(), 1u);
    EXPECT_EQ(std::string(item.GetChild(0)->GetCaption().c_str()), "Name[1]");
    // An index past the end is ignored on removal and gives null on reading.
    item.RemoveChild(5);
    EXPECT_EQ(item.GetChildCount(), 1u);
    EXPECT_EQ(item.GetChild(1), nullptr);
}

} // namespace
