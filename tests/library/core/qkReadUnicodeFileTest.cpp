// Tests of the 8-bit-path UTF-16 reader on real files: both byte orders, no mark, a missing file.
#include "qkReadUnicodeFile.h"
#include "qkUniString.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Splits each character into its two bytes by hand, so the result does not depend on the byte
// order of the machine: U+4E16 becomes 16 4E, or 4E 16 when bigEndian is set.
std::string Bytes(const std::u16string& text, bool bigEndian)
{
    std::string bytes;
    for (char16_t c : text)
    {
        const char low = static_cast<char>(c & 0xFF);
        const char high = static_cast<char>(c >> 8);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

} // namespace

TEST(qkReadUnicodeFile, EitherMarkOrNoneGivesTheSameText)
{
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("qkReadUnicodeFile"));
    const std::u16string text = u"#FIELD_ID K\r\nCaf\u00e9 \u4e16";
    // The last row adds a single byte after the text. It cannot form a character, so the reader
    // must drop it and still succeed.
    const struct
    {
        const char* m_Label;
        std::string m_Bytes;
    } cases[] = {
        {"FF FE", "\xFF\xFE" + Bytes(text, false)},
        {"FE FF", "\xFE\xFF" + Bytes(text, true)},
        {"no mark", Bytes(text, false)},
        {"odd last byte", "\xFF\xFE" + Bytes(text, false) + "!"},
    };
    const std::string path = (temp.Path() / "t.loc").string();
    for (const auto& c : cases)
    {
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before the reader opens it.
        std::ofstream(path, std::ios::binary) << c.m_Bytes;
        qkUniString out(u"old");
        EXPECT_TRUE(qkReadUnicodeFile(out, path.c_str())) << c.m_Label;
        EXPECT_EQ(std::u16string(out.c_str(), out.GetLength()), text) << c.m_Label;
    }
    // The old text shows that a failed read empties the output instead of leaving it as it was.
    qkUniString out(u"old");
    EXPECT_FALSE(qkReadUnicodeFile(out, (temp.Path() / "missing.loc").string().c_str()));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_FALSE(qkReadUnicodeFile(out, nullptr));
}
