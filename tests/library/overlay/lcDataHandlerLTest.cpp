// Tests of lcDataHandlerL on real files: identity, search order, texts, references, reloading.
#include "lcDataHandlerL.h"
#include "lcTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A directive-format file of key-text pairs.
std::u16string Texts(std::initializer_list<std::pair<const char16_t*, const char16_t*>> entries)
{
    std::u16string text = u"#FILE_VERSION 3\r\n";
    for (const auto& [key, value] : entries)
        text += u"#FIELD_ID " + std::u16string(key) + u"\r\n" + value + u"\r\n";
    return text;
}

} // namespace

class lcHandler : public lcFileTest
{
protected:
    std::u16string Text(const char* key) const { return lcWide(m_Handler.GetText(key)); }

    lcDataHandlerL m_Handler;
};

TEST_F(lcHandler, WithoutFilesEveryKeyHasTheEmptyDefault)
{
    EXPECT_EQ(Text("ANY"), u"");
    EXPECT_EQ(&m_Handler.GetText("a"), &m_Handler.GetText(qkUniString(u"b")));
    EXPECT_EQ(m_Handler.FindEntry("ANY", false), nullptr);
    EXPECT_EQ(m_Handler.FindEntry("ANY", true), nullptr);
    EXPECT_TRUE(m_Handler.GetSourceFile("ANY").IsEmpty());
    EXPECT_TRUE(m_Handler.GetSourceFile(nullptr).IsEmpty());
    EXPECT_EQ(m_Handler.GetFile(-1), nullptr);
    EXPECT_EQ(m_Handler.GetCurrentFile(), nullptr);
    m_Handler.ResolveReferences(false);
    m_Handler.ResolveReferences(true);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(lcHandler, PathsOfOneFileAgreeAndASecondLoadKeepsItsPlace)
{
    const std::string first = Write("Texts/First_uk.loc", Texts({{u"A", u"first a"}}));
    const std::string second = Write("Texts/Second_uk.loc", Texts({{u"B", u"second b"}}));
    ASSERT_TRUE(m_Handler.LoadFile(first.c_str())) << AllReports();
    ASSERT_TRUE(m_Handler.LoadFile(second.c_str()));
    EXPECT_EQ(m_Handler.GetFileCount(), 2);
    std::string other = first;
    for (char& c : other)
        c = c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(m_Handler.FindFile(other.c_str()), 0) << other;
    EXPECT_EQ(m_Handler.FindFile(PathOf("Texts/First_uk.txt").c_str()), -1);
    EXPECT_STREQ(m_Handler.GetFile(0)->GetName().c_str(), "First_uk");

    // Loaded again, from a changed file: the same place, the new texts, the current file.
    Write("Texts/First_uk.loc", Texts({{u"A", u"new a"}, {u"C", u"new c"}}));
    ASSERT_TRUE(m_Handler.LoadFile(other.c_str())) << AllReports();
    EXPECT_EQ(m_Handler.GetFileCount(), 2);
    EXPECT_EQ(m_Handler.GetCurrentFile(), m_Handler.GetFile(0));
    EXPECT_EQ(Text("a"), u"new a");
    EXPECT_EQ(Text("c"), u"new c");

    // A file that fails to load changes nothing.
    Write("Texts/First_uk.loc", u"broken");
    EXPECT_FALSE(m_Handler.LoadFile(first.c_str()));
    EXPECT_FALSE(m_Handler.LoadFile(PathOf("missing_uk.loc").c_str()));
    EXPECT_EQ(m_Handler.GetFileCount(), 2);
    EXPECT_EQ(m_Handler.GetCurrentFile(), m_Handler.GetFile(0));
    EXPECT_EQ(Text("c"), u"new c");
}

TEST_F(lcHandler, TheCurrentFileComesFirstThenTheLoadOrder)
{
    const std::string first = Write("a_uk.loc", Texts({{u"SHARED", u"from a"}, {u"ONLY_A", u"a"}}));
    const std::string second = Write("b_uk.loc", Texts({{u"Shared", u"from b"}}));
    ASSERT_TRUE(m_Handler.LoadFile(first.c_str()));
    ASSERT_TRUE(m_Handler.LoadFile(second.c_str()));
    EXPECT_EQ(Text("shared"), u"from b");
    EXPECT_EQ(Text("ONLY_A"), u"a");
    EXPECT_EQ(m_Handler.FindEntry("only_a", false), nullptr);
    EXPECT_EQ(lcWide(m_Handler.FindEntry(qkUniString(u"ONLY_A"), true)->m_Text), u"a");
    EXPECT_STREQ(m_Handler.GetSourceFile("SHARED").c_str(), m_Handler.GetFile(1)->GetPath().c_str());

    EXPECT_TRUE(m_Handler.SetCurrentFile(first.c_str()));
    EXPECT_EQ(Text("shared"), u"from a");
    EXPECT_FALSE(m_Handler.SetCurrentFile(PathOf("c_uk.loc").c_str()));
    EXPECT_EQ(m_Handler.GetCurrentFile(), nullptr);
    EXPECT_EQ(m_Handler.FindEntry("shared", false), nullptr);
    // Without a current file the file loaded first wins.
    EXPECT_EQ(Text("shared"), u"from a");
}

TEST_F(lcHandler, TextsAreSetOnlyInLoadedFiles)
{
    const std::string path = Write("a_uk.loc", Texts({{u"A", u"a"}}));
    ASSERT_TRUE(m_Handler.LoadFile(path.c_str()));
    EXPECT_TRUE(m_Handler.SetText(path.c_str(), "A", qkUniString(u"changed")));
    EXPECT_TRUE(m_Handler.SetText(path.c_str(), "NEW", qkUniString(u"new")));
    EXPECT_EQ(Text("a"), u"changed");
    EXPECT_EQ(Text("new"), u"new");
    EXPECT_TRUE(m_Handler.GetFile(0)->IsModified());
    EXPECT_TRUE(Reports().empty());

    const std::string other = PathOf("other_uk.loc");
    EXPECT_FALSE(m_Handler.SetText(other.c_str(), "A", qkUniString(u"lost")));
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], "Le fichier de loc " + other + " n'a pas été ouvert");
    EXPECT_EQ(Text("a"), u"changed");
}

TEST_F(lcHandler, ReferencesAreReplacedOnce)
{
    const struct
    {
        const char* m_Label;
        std::u16string m_Text;
        std::u16string m_Expected;
    } cases[] = {
        {"two keys and a word", u"&ONE and &Two", u"1 and 2"},
        {"a lone ampersand", u"a & b", u"a & b"},
        {"a key that no file has", u"&NOBODY here", u"&NOBODY here"},
        {"punctuation ends a token", u"(&ONE),&two.&ONE!&two-&one", u"(1),2.1!2-1"},
        {"other characters belong to it", u"&ONE_ &one$ &one\u00e9", u"&ONE_ &one$ &one\u00e9"},
        {"the key written with its ampersand wins", u"&AMP", u"with ampersand"},
        {"else the key without its first ampersand", u"&&AMP &&ONE", u"with ampersand &&ONE"},
        {"a text that names itself", u"&SELF+&SELF", u"&SELF+&SELF+&SELF+&SELF"},
        {"no blank is needed before a token", u"x&one", u"x1"},
    };
    for (const auto& c : cases)
    {
        lcDataHandlerL handler;
        const std::string path = Write("r_uk.loc", Texts({{u"ONE", u"1"},
                                                          {u"TWO", u"2"},
                                                          {u"&amp", u"with ampersand"},
                                                          {u"AMP", u"plain"},
                                                          {u"SELF", c.m_Text.c_str()}}));
        ASSERT_TRUE(handler.LoadFile(path.c_str()));
        handler.ResolveReferences(false);
        EXPECT_EQ(lcWide(handler.GetText("self")), c.m_Expected) << c.m_Label;
        EXPECT_EQ(lcWide(handler.GetText("one")), u"1") << c.m_Label;
    }
    EXPECT_TRUE(Reports().empty()) << AllReports();
}

TEST_F(lcHandler, ReferencesReachOtherFilesOnlyWithTheFlag)
{
    const std::string names = Write("names_uk.loc", Texts({{u"CITY", u"Harbour"}, {u"MAYOR", u"of &CITY"}}));
    const std::string texts = Write("texts_uk.loc", Texts({{u"HELLO", u"Hello &CITY &MAYOR"}}));
    ASSERT_TRUE(m_Handler.LoadFile(names.c_str()));
    ASSERT_TRUE(m_Handler.LoadFile(texts.c_str()));
    m_Handler.ResolveReferences(false);
    EXPECT_EQ(Text("HELLO"), u"Hello &CITY &MAYOR");
    EXPECT_EQ(Text("MAYOR"), u"of &CITY");
    m_Handler.ResolveReferences(true);
    EXPECT_EQ(Text("MAYOR"), u"of Harbour");
    EXPECT_EQ(Text("HELLO"), u"Hello Harbour of Harbour");
}

TEST_F(lcHandler, AnExpansionIsCutAt64KiBWithAReport)
{
    constexpr uint32_t limit = lcFileL::s_MaxResolvedLength;
    static_assert(limit * sizeof(char16_t) == 65536);
    // One text a little longer than half the limit, named twice.
    const std::u16string half(limit / 2 + 10, u'h');
    std::u16string pairs = u"a";
    for (uint32_t i = 0; i < limit / 2; ++i)
        pairs += u"\U0001F600";
    // A chain of doubling references, each of which would double the one before.
    std::u16string chain = u"#FILE_VERSION 3\r\n#FIELD_ID D0\r\n0123456789\r\n";
    for (int i = 1; i <= 20; ++i)
    {
        const std::string key = "D" + std::to_string(i);
        const std::string previous = "&D" + std::to_string(i - 1);
        chain += u"#FIELD_ID " + std::u16string(key.begin(), key.end()) + u"\r\n" +
                 std::u16string(previous.begin(), previous.end()) + u" " +
                 std::u16string(previous.begin(), previous.end()) + u"\r\n";
    }
    const std::string path = Write("big_uk.loc", Texts({{u"HALF", half.c_str()},
                                                        {u"TWICE", u"&HALF &HALF"},
                                                        {u"PAIRS", pairs.c_str()},
                                                        {u"CUT_PAIR", u"&PAIRS"},
                                                        {u"SHORT", u"&HALF"}}));
    const std::string chainPath = Write("chain_uk.loc", chain);
    ASSERT_TRUE(m_Handler.LoadFile(path.c_str()));
    ASSERT_TRUE(m_Handler.LoadFile(chainPath.c_str()));
    // Resolving again and again would double the chain's texts each time.
    for (int pass = 0; pass < 24; ++pass)
        m_Handler.ResolveReferences(true);

    EXPECT_EQ(m_Handler.GetText("TWICE").GetLength(), limit);
    EXPECT_EQ(lcWide(m_Handler.GetText("SHORT")), half);
    // The cut does not split a surrogate pair.
    const qkUniString& cutPair = m_Handler.GetText("CUT_PAIR");
    ASSERT_EQ(cutPair.GetLength(), limit - 1);
    EXPECT_EQ(cutPair[limit - 2], 0xDE00);
    bool saidTwice = false;
    for (const std::string& report : Reports())
        saidTwice = saidTwice || report.find("The text of the key 'TWICE' is longer than 32768 characters") == 0;
    EXPECT_TRUE(saidTwice) << AllReports();
    for (int i = 0; i <= 20; ++i)
        EXPECT_LE(m_Handler.GetText(("D" + std::to_string(i)).c_str()).GetLength(), limit) << i;
    EXPECT_EQ(m_Handler.GetText("D20").GetLength(), limit);
}

TEST_F(lcHandler, LanguagesLoadSortedFromSubfoldersAndReloadFromScratch)
{
    Write("texts/b_uk.loc", Texts({{u"SHARED", u"b"}, {u"GREETING", u"Hello &NAME"}}));
    Write("texts/a/z_uk.loc", Texts({{u"SHARED", u"a/z"}, {u"NAME", u"Anna"}}));
    Write("texts/c_fr.loc", Texts({{u"SHARED", u"fr"}}));
    Write("texts/uk_part.loc", Texts({{u"SHARED", u"part"}}));
    const qkString folder(PathOf("texts").c_str());
    EXPECT_EQ(m_Handler.LoadLanguage(folder, qkString("uk")), 2u);
    ASSERT_EQ(m_Handler.GetFileCount(), 2);
    EXPECT_STREQ(m_Handler.GetFile(0)->GetName().c_str(), "z_uk");
    EXPECT_EQ(m_Handler.GetCurrentFile(), m_Handler.GetFile(1));
    EXPECT_EQ(Text("shared"), u"b");
    EXPECT_EQ(Text("greeting"), u"Hello Anna");

    // "Reload Localisation": the files are read again, once each, and their references resolved again.
    Write("texts/a/z_uk.loc", Texts({{u"SHARED", u"a/z"}, {u"NAME", u"Berta"}}));
    m_Handler.SetText(PathOf("texts/b_uk.loc").c_str(), "GREETING", qkUniString(u"changed in memory"));
    EXPECT_EQ(m_Handler.ReloadLanguage(folder, qkString("uk")), 2u);
    EXPECT_EQ(m_Handler.GetFileCount(), 2);
    EXPECT_EQ(Text("greeting"), u"Hello Berta");
    EXPECT_FALSE(m_Handler.GetFile(0)->IsModified());
    EXPECT_EQ(m_Handler.ReloadLanguage(folder, qkString("fr")), 1u);
    EXPECT_EQ(Text("shared"), u"fr");
    EXPECT_EQ(Text("greeting"), u"");
    EXPECT_TRUE(Reports().empty()) << AllReports();
}
