// Tests of the panels' shared helpers: text replacement in narrow and wide texts, and the value under the mouse
// over a graph at the top, the bottom and beside its plot.
#include "gmoGraphHoverValue.h"
#include "gmoReplaceAll.h"

#include <gtest/gtest.h>

#include <string>

TEST(gmoReplaceAll, ReplacesEveryOccurrenceLeftToRightAndNeverInsideAReplacement)
{
    struct Case
    {
        const char* m_Text;
        const char* m_Pattern;
        const char* m_Replacement;
        const char* m_Result;
    } cases[] = {
        {"%s costs %s", "%s", "10", "10 costs 10"},
        {"aaa", "aa", "b", "ba"},
        {"ab", "b", "bb", "abb"},
        {"hello", "x", "y", "hello"},
        {"hello", "", "y", "hello"},
        {"", "a", "b", ""},
        {"abab", "ab", "", ""},
        {"tail%", "%", "[%]", "tail[%]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Text + std::string(" / ") + c.m_Pattern);
        qkString narrow(c.m_Text);
        gmoReplaceAll(narrow, qkString(c.m_Pattern), qkString(c.m_Replacement));
        EXPECT_STREQ(narrow.c_str(), c.m_Result);

        qkUniString wide = qkToWideString(qkString(c.m_Text));
        gmoReplaceAllW(wide, qkToWideString(qkString(c.m_Pattern)), qkToWideString(qkString(c.m_Replacement)));
        EXPECT_STREQ(qkToNarrow(wide).c_str(), c.m_Result);
    }
}

TEST(gmoReplaceAll, AWideTextMayBeItsOwnReplacement)
{
    qkUniString text = u"ab";
    gmoReplaceAllW(text, qkUniString(u"b"), text);
    EXPECT_STREQ(qkToNarrow(text).c_str(), "aab");
    qkUniString accented = u"caf\u00e9 \u00e9";
    gmoReplaceAllW(accented, qkUniString(u"\u00e9"), qkUniString(u"e\u0301"));
    EXPECT_TRUE(accented == qkUniString(u"cafe\u0301 e\u0301"));
}

// A graph widget at (100, 200), 300 by 100: the plot starts at (140, 230) and is 240 wide and 60 high.
TEST(gmoGraphHoverValue, TopBottomAndOutsideThePlot)
{
    struct Case
    {
        float m_MouseX, m_MouseY;
        float m_Value;
    } cases[] = {
        {150.0f, 230.0f, 50.0f}, // ey = 0: the whole scale
        {150.0f, 226.0f, 50.0f}, // above the top within the tolerance
        {150.0f, 225.0f, -1.0f}, // above the tolerance
        {150.0f, 290.0f, 0.0f},  // ey = h
        {150.0f, 291.0f, 0.0f},  // just below the bottom
        {150.0f, 294.0f, 0.0f},  // below within the tolerance
        {150.0f, 295.0f, -1.0f}, // below the tolerance
        {150.0f, 260.0f, 25.0f}, // half way down
        {139.0f, 260.0f, -1.0f}, // left of the plot
        {140.0f, 260.0f, 25.0f}, // its left edge
        {380.0f, 260.0f, 25.0f}, // its right edge
        {381.0f, 260.0f, -1.0f}, // right of it
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_MouseX << ", " << c.m_MouseY);
        EXPECT_NEAR(gmoGraphHoverValue(50.0f, 100.0f, 200.0f, 300.0f, 100.0f, c.m_MouseX, c.m_MouseY, 4.0f), c.m_Value,
                    1e-4f);
    }
}
