// Tests of the table form of localisation keys, by which every lookup matches without regard to case.
#include "lcTextTable.h"
#include "qkUniString.h"

#include <gtest/gtest.h>

#include <string>

TEST(lcTextTable, KeysAreCutToEightBitsAndOnlyAsciiLettersFold)
{
    // Each row gives the wide key and the exact bytes expected. The cut comes before the fold:
    // U+0141 keeps 0x41, an 'A', which folds to 0x61, while U+4E16 keeps 0x16.
    const struct
    {
        const char* m_Label;
        std::u16string m_Wide;
        const char* m_Form;
    } cases[] = {
        {"ASCII letters fold", u"Text_Detail_POP", "text_detail_pop"},
        {"digits and punctuation stay", u"A__MONTH12&#$", "a__month12&#$"},
        {"Latin-1 letters keep their case", u"CAF\u00c9", "caf\xc9"},
        {"wider characters keep their low byte, which then folds", u"\u4e16\u0141", "\x16\x61"},
        {"a zero low byte ends the key", u"AB\u0100CD", "ab"},
        {"empty", u"", ""},
    };
    for (const auto& c : cases)
    {
        qkString form;
        lcTextTable::MakeTableKey(form, qkUniString(c.m_Wide.c_str()));
        EXPECT_STREQ(form.c_str(), c.m_Form) << c.m_Label;
    }
    // The string starts filled to show that a null key empties it rather than leaving the old
    // text.
    qkString form("old");
    lcTextTable::MakeTableKey(form, static_cast<const char*>(nullptr));
    EXPECT_STREQ(form.c_str(), "");
    // The narrow form follows the same rule: byte C9 is no ASCII letter and stays.
    lcTextTable::MakeTableKey(form, "MiXeD\xC9");
    EXPECT_STREQ(form.c_str(), "mixed\xC9");
}
