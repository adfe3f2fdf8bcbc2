// Tests of lcFileL on real files: headers, both formats, byte orders, includes and bad input.
#include "lcFileL.h"
#include "lcTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LoadCase
{
    const char* m_Label;
    std::u16string m_Text;
    bool m_Loaded;
    int32_t m_Version;
    const char* m_Report; // a part of the last report, or null when nothing is reported
};

} // namespace

class lcFileLoad : public lcFileTest
{
protected:
    // Loads the text from a file of the test into a fresh object.
    bool LoadText(lcFileL& file, const std::u16string& text, const std::string& name = "t.loc")
    {
        return file.Load(Write(name, text).c_str());
    }
    std::u16string TextOf(const lcFileL& file, const char* key)
    {
        const lcTextEntry* entry = file.FindEntry(key);
        return entry != nullptr ? lcWide(entry->m_Text) : u"<none>";
    }
};

TEST_F(lcFileLoad, TheHeaderDecidesTheVersion)
{
    const LoadCase cases[] = {
        {"directive header", u"#FILE_VERSION 3\r\n#FIELD_ID A\r\nx", true, 3, nullptr},
        {"header in lower case", u"#file_version 3\r\n", true, 3, nullptr},
        {"key-value header", u"FILE_VERSION=\"2\"\r\n", true, 2, nullptr},
        {"key-value header, any number", u"FILE_VERSION=\"9\"\r\n", true, 2, nullptr},
        {"key-value header in lower case", u"file_version=\"2\"\r\n", false, 0, "Invalid Header. #FILE_VERSION"},
        {"empty file", u"", false, 0, "Unable to read first word"},
        {"blanks only", u" \t\r\n", false, 0, "Unable to read first word"},
        {"no version word", u"#FILE_VERSION \r\n", false, 0, "Unable to decode key #FILE_VERSION"},
        {"version 4", u"#FILE_VERSION 4\r\n", false, 4, "Unsupported file version 4"},
        {"leading digits only", u"#FILE_VERSION 3rd\r\n", true, 3, nullptr},
        {"no digits", u"#FILE_VERSION x3\r\n", false, 0, "Unsupported file version 0"},
        {"huge number", u"#FILE_VERSION 99999999999999999999\r\n", false, 2147483647, "Unsupported file version"},
        {"other first word", u"HELLO=\"2\"\r\n", false, 0, "Invalid Header"},
    };
    for (const LoadCase& c : cases)
    {
        lcFileL file;
        const size_t before = Reports().size();
        EXPECT_EQ(LoadText(file, c.m_Text), c.m_Loaded) << c.m_Label;
        EXPECT_EQ(file.GetVersion(), c.m_Version) << c.m_Label;
        if (c.m_Report == nullptr)
            EXPECT_EQ(Reports().size(), before) << c.m_Label << ": " << AllReports();
        else
        {
            ASSERT_GT(Reports().size(), before) << c.m_Label;
            EXPECT_NE(Reports().back().find(c.m_Report), std::string::npos) << c.m_Label << ": " << Reports().back();
            EXPECT_NE(Reports().back().find("t.loc"), std::string::npos) << c.m_Label;
        }
    }
    lcFileL file;
    EXPECT_FALSE(file.Load(PathOf("missing.loc").c_str()));
    EXPECT_EQ(Reports().back(), "Error loading file '" + PathOf("missing.loc") + "'");
}

TEST_F(lcFileLoad, BothByteOrdersAndNoMarkGiveEqualTables)
{
    const std::u16string text = u"#FILE_VERSION 3\r\n#FIELD_ID Caf\u00e9\r\nCaf\u00e9 \u4e16\u754c \U0001F600\r\n"
                                u"#FIELD_ID B\r\n  two\r\n  lines\r\n";
    std::map<std::string, lcEntryView> tables[4];
    const std::string bytes[4] = {lcUtf16(text, lcEncoding::LittleWithMark), lcUtf16(text, lcEncoding::BigWithMark),
                                  lcUtf16(text, lcEncoding::LittleWithoutMark),
                                  lcUtf16(text, lcEncoding::BigWithMark) + "\x01"};
    for (int i = 0; i < 4; ++i)
    {
        lcFileL file;
        ASSERT_TRUE(file.Load(WriteBytes("t.loc", bytes[i]).c_str())) << i << AllReports();
        tables[i] = lcEntries(file);
    }
    ASSERT_EQ(tables[0].size(), 2u);
    EXPECT_EQ(tables[0]["caf\xe9"].m_Text, u"Caf\u00e9 \u4e16\u754c \U0001F600");
    EXPECT_EQ(tables[0]["b"].m_Text, u"  two\r\n  lines");
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(tables[i], tables[0]) << i;

    // A big-endian file without its mark is read as little-endian: its first word is no header.
    lcFileL swapped;
    EXPECT_FALSE(swapped.Load(WriteBytes("t.loc", lcUtf16(text, lcEncoding::BigWithMark).substr(2)).c_str()));
    EXPECT_NE(Reports().back().find("Invalid Header"), std::string::npos);
}

TEST_F(lcFileLoad, KeyValueFormat)
{
    const std::u16string head = u"FILE_VERSION=\"2\"\r\n";
    lcFileL file;
    ASSERT_TRUE(LoadText(file, head + u"FIELD_ID=\"Hello\"\r\nTEXT=\"Hi<BR>there <br> <B <BR\"\r\n"
                                      u"LAST_MODIFIED=\"2004\"\r\nOTHER=\"x\"\r\nFIELD_ID=\"Second\"\r\n"
                                      u"LAST_MODIFIED=\"2004\"\r\nTEXT=\"<two\"\r\nFIELD_ID=\"Last\"\r\n"))
        << AllReports();
    EXPECT_EQ(TextOf(file, "HELLO"), u"Hi\rthere <br> <B <BR");
    EXPECT_EQ(TextOf(file, "second"), u"<two");
    EXPECT_EQ(TextOf(file, "last"), u"");
    EXPECT_STREQ(file.FindEntry("hello")->m_Key.c_str(), "Hello");
    EXPECT_TRUE(file.FindEntry("hello")->m_SourceFile.IsEmpty());
    EXPECT_EQ(file.GetVersion(), 2);
    EXPECT_TRUE(Reports().empty()) << AllReports();

    lcFileL version;
    ASSERT_TRUE(LoadText(version, head + u"FILE_VERSION=\"5\"\r\n"));
    EXPECT_EQ(version.GetVersion(), 5);
}

TEST_F(lcFileLoad, KeyValueFaultsStopTheReader)
{
    const std::u16string head = u"FILE_VERSION=\"2\"\r\n";
    const std::u16string entry = u"FIELD_ID=\"A\"\r\nTEXT=\"a\"\r\nLAST_MODIFIED=\"1\"\r\n";
    const struct
    {
        const char* m_Label;
        std::u16string m_Text;
        std::vector<std::string> m_Reports;
    } cases[] = {
        {"line feeds only", head + u"FIELD_ID=\"A\"\n", {" The signs \" are in the wrong place :  fic(%),line(2)"}},
        {"missing closing quote",
         head + entry + u"FIELD_ID=\"Bcd\r\n",
         {" The signs \" are in the wrong place : Bc fic(%),line(5)"}},
        {"a lone quote", head + u"TEXT=\"\r\n", {" The signs \" are in the wrong place :  fic(%),line(2)"}},
        {"no opening quote", head + u"FIELD_ID=A\"\r\n", {" The signs \" are in the wrong place :  fic(%),line(2)"}},
        {"text before the first field",
         head + u"TEXT=\"a\"\r\n",
         {"Two fields TEXT without a field FIEL_ID between, fic(%),line(2)"}},
        {"two texts",
         head + entry + u"TEXT=\"b\"\r\n",
         {"Two fields TEXT without a field FIEL_ID between, fic(%),line(5)"}},
        {"two dates",
         head + u"FIELD_ID=\"A\"\r\nLAST_MODIFIED=\"1\"\r\nLAST_MODIFIED=\"1\"\r\n",
         {"Two fields LAST_MODIFIED without a field FIEL_ID between, fic(%),line(4)"}},
        {"entry without both",
         head + u"FIELD_ID=\"A\"\r\nFIELD_ID=\"B\"\r\n",
         {"The field FIELD_ID B is not preceded by a field LAST_MODIFIED, fic(%), line(3)",
          "The field FIELD_ID B is not preceded by a field TEXT, fic(%),line(3)"}},
        {"entry without text",
         head + u"FIELD_ID=\"A\"\r\nLAST_MODIFIED=\"1\"\r\nFIELD_ID=\"B\"\r\n",
         {"The field FIELD_ID B is not preceded by a field TEXT, fic(%),line(4)"}},
        {"no line feed at the end",
         head + entry + u"FIELD_ID=\"B\"",
         {"There is no END OF LINE at the end of the file %"}},
    };
    for (const auto& c : cases)
    {
        lcFileL file;
        const std::string path = Write("t.loc", c.m_Text);
        const size_t before = Reports().size();
        EXPECT_FALSE(file.Load(path.c_str())) << c.m_Label;
        ASSERT_EQ(Reports().size() - before, c.m_Reports.size()) << c.m_Label << ": " << AllReports();
        for (size_t i = 0; i < c.m_Reports.size(); ++i)
        {
            std::string expected = c.m_Reports[i];
            expected.replace(expected.find('%'), 1, path);
            EXPECT_EQ(Reports()[before + i], expected) << c.m_Label;
        }
    }
    // What was read before a fault stays.
    lcFileL file;
    EXPECT_FALSE(LoadText(file, head + entry + u"TEXT=\"b\"\r\n"));
    EXPECT_EQ(TextOf(file, "a"), u"a");
}

TEST_F(lcFileLoad, DirectiveFormatTexts)
{
    const std::u16string head = u"#FILE_VERSION 3\r\n";
    const struct
    {
        const char* m_Label;
        std::u16string m_Body;
        const char* m_Key;
        std::u16string m_Expected;
    } cases[] = {
        {"two lines, indentation kept, trailing blank lines dropped",
         u"#FIELD_ID K\r\n   first line\r\n\tsecond\r\n\r\n  \r\n", "k", u"   first line\r\n\tsecond"},
        {"the rest of the key line is ignored", u"#FIELD_ID K ignored words\r\ntext", "k", u"text"},
        {"a comment after the text ends it", u"#FIELD_ID K\r\nwords of a line\r\n#= a comment\r\ndropped", "k",
         u"words of a line"},
        {"a comment word inside a line", u"#FIELD_ID K\r\nkept #=dropped\r\nalso dropped", "k", u"kept"},
        {"a comment before the text", u"#FIELD_ID K\r\n#= note\r\n  text\r\n", "k", u"  text"},
        {"lower-case directives", u"#field_id K\r\nx\r\n#field_id L\r\ny", "k", u"x"},
        {"a lone # is text", u"#FIELD_ID K\r\n# one", "k", u"# one"},
        {"an include word in lower case is a directive", u"#FIELD_ID K\r\nx #include", "k", u"<none>"},
        {"the later definition wins", u"#FIELD_ID K\r\nold\r\n#FIELD_ID k\r\nnew", "K", u"new"},
        {"no text at the end", u"#FIELD_ID K\r\n\r\n", "k", u""},
        {"the key on the next line", u"#FIELD_ID\r\nK\r\ntext", "k", u"text"},
        {"references are stored unchanged", u"#FIELD_ID K\r\n&A and &B", "k", u"&A and &B"},
        {"the break tag has no meaning", u"#FIELD_ID K\r\na<BR>b", "k", u"a<BR>b"},
    };
    for (const auto& c : cases)
    {
        lcFileL file;
        const size_t before = Reports().size();
        const bool loaded = LoadText(file, head + c.m_Body);
        if (std::u16string(c.m_Expected) == u"<none>")
        {
            EXPECT_FALSE(loaded) << c.m_Label;
            continue;
        }
        EXPECT_TRUE(loaded) << c.m_Label << AllReports();
        EXPECT_EQ(TextOf(file, c.m_Key), c.m_Expected) << c.m_Label;
        EXPECT_EQ(Reports().size(), before) << c.m_Label << AllReports();
    }
}

TEST_F(lcFileLoad, DirectiveFormatEntriesAndFaults)
{
    lcFileL file;
    const std::string path =
        Write("t.loc", u"#FILE_VERSION 3\r\n#FIELD_ID First\r\n#FIELD_ID Second\r\ntext\r\n#FIELD_ID Caf\u00e9\r\n"
                       u"\u00e9t\u00e9\r\n#FIELD_ID \u4e16\r\nworld\r\n#FIELD_ID \u0100x\r\nempty key\r\n");
    ASSERT_TRUE(file.Load(path.c_str()));
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], "Two fields #FIELD_ID without text between, fic(" + path + "),line(3)");
    EXPECT_EQ(TextOf(file, "FIRST"), u"");
    EXPECT_EQ(TextOf(file, "second"), u"text");
    EXPECT_STREQ(file.FindEntry("second")->m_SourceFile.c_str(), path.c_str());
    EXPECT_STREQ(file.FindEntry("second")->m_Key.c_str(), "Second");
    // Non-ASCII keys are cut to 8 bits: only ASCII letters fold; a character with a zero low byte ends the key.
    EXPECT_EQ(lcWide(file.FindEntry(qkUniString(u"CAF\u00e9"))->m_Text), u"\u00e9t\u00e9");
    EXPECT_EQ(file.FindEntry(qkUniString(u"CAF\u00c9")), nullptr);
    EXPECT_EQ(lcWide(file.FindEntry(qkUniString(u"\u0416"))->m_Text), u"world");
    EXPECT_EQ(lcWide(file.FindEntry("")->m_Text), u"empty key");
    EXPECT_EQ(file.GetCount(), 5u);

    const struct
    {
        const char* m_Label;
        std::u16string m_Text;
        const char* m_Report;
    } faults[] = {
        {"no key", u"#FILE_VERSION 3\r\n#FIELD_ID A\r\na\r\n#FIELD_ID  \r\n",
         "Unable to decode key #FIELD_ID, fic(%) line(5)\nField name not found"},
        {"no file name", u"#FILE_VERSION 3\r\n#INCLUDE",
         "Unable to decode key #INCLUDE, fic(%) line(2)\nFile name not found"},
    };
    for (const auto& c : faults)
    {
        lcFileL bad;
        const std::string badPath = Write("t.loc", c.m_Text);
        EXPECT_FALSE(bad.Load(badPath.c_str())) << c.m_Label;
        std::string expected = c.m_Report;
        expected.replace(expected.find('%'), 1, badPath);
        EXPECT_EQ(Reports().back(), expected) << c.m_Label;
    }
}

TEST_F(lcFileLoad, LargeValuesAreReadWhole)
{
    // A value of 1 MiB of UTF-16.
    const std::u16string big(1 << 19, u'x');
    lcFileL directive;
    ASSERT_TRUE(LoadText(directive, u"#FILE_VERSION 3\r\n#FIELD_ID BIG\r\n" + big + u"\r\n#FIELD_ID after\r\nok"));
    EXPECT_EQ(directive.FindEntry("big")->m_Text.GetLength(), big.size());
    EXPECT_EQ(TextOf(directive, "after"), u"ok");
    lcFileL keyValue;
    ASSERT_TRUE(LoadText(keyValue, u"FILE_VERSION=\"2\"\r\nFIELD_ID=\"BIG\"\r\nTEXT=\"" + big + u"\"\r\n"));
    EXPECT_EQ(keyValue.FindEntry("big")->m_Text.GetLength(), big.size());
    EXPECT_TRUE(Reports().empty()) << AllReports();
}

TEST_F(lcFileLoad, IncludesAreReadAtTheirPlaceIntoTheSameObject)
{
    Write("Sub/Part.loc", u"FILE_VERSION=\"2\"\r\nFIELD_ID=\"A\"\r\nTEXT=\"from part\"\r\nLAST_MODIFIED=\"1\"\r\n"
                          u"FIELD_ID=\"B\"\r\nTEXT=\"part b\"\r\nLAST_MODIFIED=\"1\"\r\n");
    Write("Sub/Main.loc", u"#FILE_VERSION 3\r\n#FIELD_ID A\r\nmain a\r\n#FIELD_ID K\r\n#INCLUDE Part\r\nafter "
                          u"include\r\n#FIELD_ID B\r\nmain b\r\n");
    // The directory is normalised to lower case; the disk finds "Sub" all the same.
    lcFileL file(qkString("Main"), qkString("loc"), qkString((m_Temp.Path() / "Sub").string().c_str()));
    ASSERT_TRUE(file.Load()) << AllReports();
    EXPECT_EQ(TextOf(file, "a"), u"from part");
    EXPECT_EQ(TextOf(file, "b"), u"main b");
    EXPECT_EQ(TextOf(file, "k"), u"after include");
    EXPECT_TRUE(file.FindEntry("a")->m_SourceFile.IsEmpty());
    EXPECT_STREQ(file.FindEntry("b")->m_SourceFile.c_str(), file.GetPath().c_str());
    // The included file's header was read last.
    EXPECT_EQ(file.GetVersion(), 2);
    // An object loaded from another path finds the include beside that path.
    lcFileL other;
    ASSERT_TRUE(other.Load(PathOf("Sub/Main.loc").c_str())) << AllReports();
    EXPECT_EQ(lcEntries(other).size(), 3u);
    EXPECT_EQ(TextOf(other, "a"), u"from part");
    EXPECT_TRUE(Reports().empty()) << AllReports();
}

TEST_F(lcFileLoad, IncludesCannotLoopClimbOrNestTooDeep)
{
    const std::string folder = m_Temp.Path().string();
    const auto includer = [](const std::string& name) {
        return u"#FILE_VERSION 3\r\n#FIELD_ID K\r\nk\r\n#INCLUDE " + std::u16string(name.begin(), name.end()) + u"\r\n";
    };
    Write("self.loc", includer("SELF"));
    Write("ping.loc", includer("pong"));
    Write("pong.loc", includer("ping"));
    Write("up.loc", includer("..\\up"));
    Write("slash.loc", includer("x/y"));
    Write("dots.loc", includer("a..b"));
    const struct
    {
        const char* m_Name;
        const char* m_Reason;
    } refused[] = {
        {"self", "Include loop: file '"},        {"ping", "Include loop: file '"},
        {"up", "Invalid include name '..\\up'"}, {"slash", "Invalid include name 'x/y'"},
        {"dots", "Invalid include name 'a..b'"},
    };
    for (const auto& c : refused)
    {
        lcFileL file(qkString(c.m_Name), qkString("loc"), qkString(folder.c_str()));
        const size_t before = Reports().size();
        EXPECT_FALSE(file.Load()) << c.m_Name;
        ASSERT_GT(Reports().size(), before + 1) << c.m_Name;
        bool said = false;
        for (size_t i = before; i < Reports().size(); ++i)
            said = said || Reports()[i].find(c.m_Reason) != std::string::npos;
        EXPECT_TRUE(said) << c.m_Name << ": " << AllReports();
        EXPECT_NE(Reports().back().find("Unable to include file"), std::string::npos) << c.m_Name;
        EXPECT_EQ(TextOf(file, "k"), u"k") << c.m_Name;
    }

    // A chain of includes: the file that loads is depth 0, and 16 nested includes are allowed.
    for (int i = 0; i < 17; ++i)
        Write("d" + std::to_string(i) + ".loc", includer("d" + std::to_string(i + 1)));
    Write("d17.loc", u"#FILE_VERSION 3\r\n#FIELD_ID END\r\nend\r\n");
    lcFileL deepEnough(qkString("d1"), qkString("loc"), qkString(folder.c_str()));
    EXPECT_TRUE(deepEnough.Load()) << AllReports();
    EXPECT_EQ(TextOf(deepEnough, "end"), u"end");
    lcFileL tooDeep(qkString("d0"), qkString("loc"), qkString(folder.c_str()));
    const size_t before = Reports().size();
    EXPECT_FALSE(tooDeep.Load());
    ASSERT_GT(Reports().size(), before);
    EXPECT_NE(Reports()[before].find("Includes nested deeper than 16 files"), std::string::npos) << AllReports();
    EXPECT_EQ(TextOf(tooDeep, "end"), u"<none>");

    lcFileL missing;
    EXPECT_FALSE(LoadText(missing, includer("nothing")));
    EXPECT_NE(Reports().back().find("Unable to include file '"), std::string::npos);
    EXPECT_NE(Reports()[Reports().size() - 2].find("Error loading file '"), std::string::npos);
}

TEST_F(lcFileLoad, EditsClearAndCopies)
{
    lcFileL file(qkString("Game_UK"), qkString("loc"), qkString("Data/Overlay/Texts"));
    EXPECT_STREQ(file.GetPath().c_str(), "data\\overlay\\texts\\Game_UK.loc");
    EXPECT_FALSE(file.IsModified());
    file.AddEntry(qkUniString(u"Title"));
    EXPECT_STREQ(file.FindEntry("TITLE")->m_Key.c_str(), "Title");
    file.SetText("title", qkUniString(u"The title"));
    file.SetText("NEW", qkUniString(u"new"));
    EXPECT_TRUE(file.IsModified());
    EXPECT_STREQ(file.FindEntry("title")->m_Key.c_str(), "Title");
    EXPECT_TRUE(file.FindEntry("new")->m_Key.IsEmpty());
    for (int i = 0; i < 300; ++i)
        file.SetText(("k" + std::to_string(i)).c_str(), qkUniString(u"v"));

    lcFileL copy(file);
    EXPECT_EQ(lcEntries(copy), lcEntries(file));
    EXPECT_STREQ(copy.GetPath().c_str(), file.GetPath().c_str());
    EXPECT_TRUE(copy.IsModified());
    // The copy lists its entries in the same order, so that it resolves its references as the original.
    std::vector<std::string> keys[2];
    file.ForEachEntry([&](const lcTextEntry& e) { keys[0].push_back(e.m_Key.c_str()); });
    copy.ForEachEntry([&](const lcTextEntry& e) { keys[1].push_back(e.m_Key.c_str()); });
    EXPECT_EQ(keys[0], keys[1]);

    file.AddEntry(qkUniString(u"TITLE"));
    EXPECT_EQ(TextOf(file, "title"), u"");
    EXPECT_EQ(TextOf(copy, "title"), u"The title");
    file.RemoveEntry("Title");
    EXPECT_EQ(file.FindEntry("title"), nullptr);
    copy = file;
    EXPECT_EQ(copy.FindEntry("title"), nullptr);

    file.Clear();
    EXPECT_EQ(file.GetCount(), 0u);
    EXPECT_TRUE(file.GetName().IsEmpty());
    EXPECT_TRUE(file.GetDirectory().IsEmpty());
    EXPECT_TRUE(file.IsModified());
}
