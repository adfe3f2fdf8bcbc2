// Tests of the 16-bit to UTF-8 name conversion, including names that are not valid UTF-8.
#include "pfWideName.h"

#include <gtest/gtest.h>

#include <string>

// Converts names between UTF-16 and UTF-8 in both directions, where null gives an empty text and
// invalid bytes must survive a round trip.
TEST(pfWideName, CharactersOfEveryLengthGoBothWays)
{
    struct Case
    {
        const char16_t* m_Wide;
        const char* m_Utf8;
    } cases[] = {
        {u"plain", "plain"},
        {u"Profil\u00E9", "Profil\xC3\xA9"},
        {u"\u4E2D\u6587", "\xE4\xB8\xAD\xE6\x96\x87"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {u"", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(pfWideToUtf8(c.m_Wide), c.m_Utf8);
        EXPECT_EQ(pfUtf8ToWide(c.m_Utf8), c.m_Wide);
    }
    EXPECT_EQ(pfWideToUtf8(nullptr), "");
    EXPECT_EQ(pfUtf8ToWide(nullptr), u"");
}

TEST(pfWideName, BytesThatAreNotUtf8SurviveTheRoundTrip)
{
    const char* names[] = {"caf\xE9", "\xC3", "\xE4\xB8", "\xC0\xAF", "\xED\xB2\x80", "ok\xFF\xFE", "\xF4\x90\x80\x80"};
    for (const char* name : names)
    {
        const std::u16string wide = pfUtf8ToWide(name);
        EXPECT_EQ(pfWideToUtf8(wide.c_str()), name);
    }
    // A bad byte becomes 0xDC00 plus its value, so E9 gives DCE9. The encoded surrogate ED B2 80
    // must therefore count as three bad bytes; read as DC80 it would come back as the single byte
    // 80.
    EXPECT_EQ(pfUtf8ToWide("caf\xE9"), u"caf\xDCE9");
}
