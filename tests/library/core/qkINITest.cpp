// Tests of qkINI: the line grammar, lookups, definitions, typed getters, checks, inheritance and bad input.
#include "qkINI.h"
#include "qkINISection.h"
#include "qkINITestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct GrammarCase
{
    const char* m_Text;
    const char* m_Section;
    const char* m_Key;
    bool m_Found;
    const char* m_Value;
};

qkString Text(const std::string& s)
{
    return qkString(s.c_str());
}

} // namespace

class qkINIParse : public qkINIFileTest
{
};

TEST_F(qkINIParse, LineGrammar)
{
    const GrammarCase cases[] = {
        {"[Window]\nLeft = 10 ; position\n", "window", "LEFT", true, "10"},
        {"[A]\nName = \"a;b c\"\n", "A", "name", true, "a;b c"},
        {"[A]\nSize = 1\nOther = x\nsize = 2\n", "a", "SIZE", true, "2"},
        {"[A]\nLeft 10\n", "A", "Left", false, ""},
        {"X = 1\n[A]\n", "A", "X", false, ""},
        {"[A]\r\nK = v\r\n", "A", "K", true, "v"},
        {"[A]\nK = v\rw\n", "A", "K", true, "v\rw"},
        {"[A]\nK = last", "A", "K", true, "last"},
        {"[A]\nKey=Value", "A", "KEY", true, "Value"},
        {"[ A B ]\nK = 1\n", " a b ", "k", true, "1"},
        {"[A] trailing words\nK = 1\n", "A", "K", true, "1"},
        {"\t[A]\t\n\t K \t=\t spaced out \t\n", "A", "K", true, "spaced out"},
        {"[A]\nK = \"\n", "A", "K", true, ""},
        {"[A]\nK =\n", "A", "K", true, ""},
        {"[A]\n = empty key\n", "A", "", true, "empty key"},
        {"[A]\nK = a = b\n", "A", "K", true, "a = b"},
        {"[A]\n; K = 1\n", "A", "K", false, ""},
        {"[A]\nK = \"quoted\" ; comment\n", "A", "K", true, "quoted"},
        {"", "A", "K", false, ""},
        {"this is not\nan INI file at all\n", "A", "K", false, ""},
    };
    for (const GrammarCase& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        qkINI ini;
        ini.Parse(Text(c.m_Text), false);
        EXPECT_EQ(ini.GetValue(c.m_Section, c.m_Key, nullptr), c.m_Found);
        EXPECT_EQ(std::string(ini.GetCurrentValue().c_str()), c.m_Value);
    }
    EXPECT_EQ(m_Reports.Count(), 0u);
}

TEST_F(qkINIParse, RepeatedSectionIsReportedAndItsKeysJoin)
{
    qkINI ini;
    ini.Parse(Text("[A]\nK = 1\n[b]\n[a]\nL = 2\nK = 3\n"), true);
    ASSERT_EQ(m_Reports.Count(), 1u);
    EXPECT_NE(m_Reports.Last().m_Message.find("Section [a] already exist in"), std::string::npos);
    EXPECT_EQ(ini.GetSectionCount(), 2u);
    EXPECT_EQ(Lookup(ini, "A", "K"), "3");
    EXPECT_EQ(Lookup(ini, "A", "L"), "2");
    EXPECT_EQ(std::string(ini.GetSectionName(0).c_str()), "A");
    EXPECT_EQ(std::string(ini.GetSectionName(1).c_str()), "B");
    EXPECT_EQ(std::string(ini.GetSectionName(2).c_str()), "");
    EXPECT_EQ(ini.GetSectionIndex("b"), 1);
    EXPECT_EQ(ini.GetSectionIndex("C"), -1);
}

TEST_F(qkINIParse, HeaderWithoutClosingBracketIsReportedAndNamedToTheLineEnd)
{
    qkINI ini;
    ini.Parse(Text("[A]\nK = 1\n[B\nK = 2\n["), false);
    ASSERT_EQ(m_Reports.Count(), 2u);
    EXPECT_NE(m_Reports.All()[0].m_Message.find("no closing ']'"), std::string::npos);
    // A fault of the data file is logged as a warning, never the blocking "Failed" dialog.
    EXPECT_EQ(m_Reports.All()[0].m_Code, qkERR_WARNING);
    EXPECT_EQ(Lookup(ini, "A", "K"), "1");
    EXPECT_EQ(Lookup(ini, "B", "K"), "2");
    EXPECT_TRUE(ini.HasSection(""));
}

TEST_F(qkINIParse, NamesLongerThan255CharactersAreReportedAndDropped)
{
    for (size_t length : {255u, 256u, 5000u})
    {
        SCOPED_TRACE(length);
        const std::string name(length, 'n');
        qkINI ini;
        m_Reports.All();
        const size_t before = m_Reports.Count();
        ini.Parse(Text("[" + name + "]\nK = 1\n[S]\n" + name + " = 2\nK = 3\n"), true);
        const bool fits = length <= 255;
        EXPECT_EQ(m_Reports.Count() - before, fits ? 0u : 2u);
        for (size_t i = before; i < m_Reports.Count(); ++i)
            EXPECT_EQ(m_Reports.All()[i].m_Code, qkERR_WARNING);
        EXPECT_EQ(ini.GetValue(name.c_str(), "K", nullptr), fits);
        EXPECT_EQ(ini.GetValue("S", name.c_str(), nullptr), fits);
        EXPECT_EQ(Lookup(ini, "S", "K"), "3");
        EXPECT_EQ(ini.GetSectionCount(), fits ? 2u : 1u);
    }
}

TEST_F(qkINIParse, DefaultSectionAndDefinitions)
{
    qkINI ini;
    ini.Parse(Text("[#DEFINE]\nCOLOR = red\nSELF = #SELF\nPING = #PONG\nPONG = #PING\nNESTED = #COLOR "
                   "#COLOR\n[#DEFAULT]\nPaint = #COLOR car\nHex = #FF0000\nLoop = #Loop\nUndef = #nothing "
                   "here\nDeep = #NESTED!\n[Car]\nPaint = #COLOR own\nHash = #\n"),
              false);
    EXPECT_EQ(Lookup(ini, "Car", "Paint"), "#COLOR own");
    EXPECT_EQ(Lookup(ini, "Bike", "Paint"), "red car");
    EXPECT_EQ(Lookup(ini, "Bike", "Hex"), "#FF0000");
    EXPECT_EQ(Lookup(ini, "Bike", "Undef"), "#nothing here");
    EXPECT_EQ(Lookup(ini, "Bike", "Deep"), "#NESTED!");
    EXPECT_EQ(Lookup(ini, "Car", "Missing", "#COLOR default"), "red default");
    EXPECT_EQ(Lookup(ini, "Car", "Missing", "#NESTED"), "red red");
    // Definitions that refer to themselves stop after a bounded number of substitutions.
    EXPECT_EQ(Lookup(ini, "Bike", "Missing", "#SELF"), "#SELF");
    EXPECT_EQ(Lookup(ini, "Bike", "Missing", "#PING"), "#PING");
    // A "#DEFAULT" definition that refers to itself expands through nested lookups, which are bounded too.
    EXPECT_EQ(Lookup(ini, "Bike", "Missing", "#Loop"), "#Loop");
    EXPECT_EQ(Lookup(ini, "Car", "Hash"), "#");
}

TEST_F(qkINIParse, ValueNotFoundDefinitionStandsInForUndefinedNames)
{
    qkINI ini;
    ini.Parse(Text("[#DEFINE]\nValueNotFound = ?\n[#DEFAULT]\nA = x #unknown y\n"), false);
    EXPECT_EQ(Lookup(ini, "S", "A"), "x ? y");
}

TEST_F(qkINIParse, HookIsToldOfFailedLookups)
{
    static std::vector<std::string> s_Told;
    s_Told.clear();
    qkINI ini;
    ini.Parse(Text("[S]\nK = 1\n"), false);
    ini.m_ValueNotFoundHook = [](qkINI*, const char* section, const char* key) {
        s_Told.push_back(std::string(section) + "/" + key);
        return true;
    };
    EXPECT_TRUE(ini.GetValue("S", "K", nullptr));
    EXPECT_FALSE(ini.GetValue("S", "L", "d"));
    ASSERT_EQ(s_Told.size(), 1u);
    EXPECT_EQ(s_Told[0], "S/L");
    ini.Clear();
    EXPECT_EQ(ini.m_ValueNotFoundHook, nullptr);
}

TEST_F(qkINIParse, TypedGetters)
{
    qkINI ini;
    ini.Parse(Text("[S]\nRed = 255 0 0\nFour = 1 2 3 4\nTwo = 10 20\nOne = 300\nFive = 1 2 3 4 5\nB2 = 2\nB3 = "
                   "3\nF = 2.5\nBig = 3000000000\nHuge = 1e300\nList = 1 x\t-3\n"),
              false);
    EXPECT_EQ(ini.GetColor("S", "Red"), 0xFFFF0000u);
    EXPECT_EQ(ini.GetColor("S", "Four"), 0x04010203u);
    EXPECT_EQ(ini.GetColor("S", "Two"), 0xFF0A14FFu);
    EXPECT_EQ(ini.GetColor("S", "One"), 0xFF2CFFFFu);
    EXPECT_EQ(ini.GetColor("S", "Five"), 0xFFFFFFFFu);
    EXPECT_EQ(ini.GetColor("S", "Missing"), 0xFFFFFFFFu);
    EXPECT_EQ(ini.GetColorOr("S", "Missing", 0x12345678u), 0x12345678u);
    EXPECT_EQ(ini.GetColorOr("S", "Red", 0x12345678u), 0xFFFF0000u);
    EXPECT_FALSE(ini.GetBool("S", "B2", true));
    EXPECT_TRUE(ini.GetBool("S", "B3", false));
    EXPECT_TRUE(ini.GetBool("S", "Missing", true));
    EXPECT_EQ(ini.GetInt("S", "One", 0), 300);
    EXPECT_EQ(ini.GetInt("S", "Big", 0), 2147483647);
    EXPECT_EQ(ini.GetInt("S", "Missing", -7), -7);
    EXPECT_TRUE(ini.GetCurrentValue().IsEmpty());
    EXPECT_FLOAT_EQ(ini.GetFloat("S", "F", 0.0f), 2.5f);
    EXPECT_TRUE(std::isinf(ini.GetFloat("S", "Huge", 0.0f)));

    qkVector<int32_t> ints;
    EXPECT_EQ(ini.GetIntList("S", "List", ints), 3u);
    EXPECT_EQ(ints, (qkVector<int32_t>{1, 0, -3}));
    EXPECT_EQ(ini.GetIntList("S", "Missing", ints), 0u);
    EXPECT_EQ(std::string(ini.GetCurrentValue().c_str()), "NULL");
    qkVector<float> floats;
    EXPECT_EQ(ini.GetFloatList("S", "Two", floats), 2u);
    EXPECT_FLOAT_EQ(floats[1], 20.0f);
    qkVString words;
    EXPECT_EQ(ini.GetStringList("S", "List", words), 3u);
    EXPECT_EQ(std::string(words[1].c_str()), "x");
}

TEST_F(qkINIParse, TypeDeclarationsAndChecks)
{
    Write("tex.dds", "x");
    const std::string folder = m_Folder.string();
    qkINI ini;
    ini.Parse(Text("[#DEFAULT]\nMode#TYPE = ENUM Fast Slow\n[S]\nSpeed#TYPE = INT 0 10\nSpeed = 10\nFast = 11\n"
                   "Fast#TYPE = int 0 10\nMode = slow\nOpen#TYPE = INT\nOpen = -99999\nHalf#TYPE = FLOAT 5\nHalf = "
                   "4.5\nTex#TYPE = FILE \"" +
                   folder + "\" .dds\nTex = tex\nNoTex = none\nNoTex#TYPE = FILE \"" + folder +
                   "\" .dds\nCode#TYPE = SCRIPT\nOdd#TYPE = WHATEVER\n[T]\nMode = Medium\n[U]\nMode =\n"),
              false);
    EXPECT_EQ(ini.GetType("S", "Speed"), qkINI_TYPE_INT);
    EXPECT_EQ(ini.GetType("S", "Mode"), qkINI_TYPE_ENUM);
    EXPECT_EQ(ini.GetType("S", "Half"), qkINI_TYPE_FLOAT);
    EXPECT_EQ(ini.GetType("S", "Tex"), qkINI_TYPE_FILE);
    EXPECT_EQ(ini.GetType("S", "Code"), qkINI_TYPE_SCRIPT);
    EXPECT_EQ(ini.GetType("S", "Odd"), qkINI_TYPE_NONE);
    EXPECT_EQ(ini.GetType("S", "Plain"), qkINI_TYPE_NONE);
    EXPECT_TRUE(ini.CheckValue("S", "Speed"));
    EXPECT_FALSE(ini.CheckValue("S", "Fast"));
    EXPECT_TRUE(ini.CheckValue("S", "Mode"));
    EXPECT_FALSE(ini.CheckValue("T", "Mode"));
    EXPECT_TRUE(ini.CheckValue("U", "Mode"));
    // A declaration without bounds does not limit the missing side.
    EXPECT_TRUE(ini.CheckValue("S", "Open"));
    EXPECT_FALSE(ini.CheckValue("S", "Half"));
    EXPECT_TRUE(ini.CheckValue("S", "Tex"));
    EXPECT_FALSE(ini.CheckValue("S", "NoTex"));
    EXPECT_TRUE(ini.CheckValue("S", "Code"));
    EXPECT_TRUE(ini.CheckValue("S", "Plain"));
}

class qkINILoad : public qkINIFileTest
{
};

TEST_F(qkINILoad, MissingFileLoadsNothing)
{
    qkINI ini;
    EXPECT_FALSE(ini.Load(Text(PathOf("none.ini")), /*keepOrder=*/false, /*buildInheritance=*/true));
    EXPECT_FALSE(ini.IsLoaded());
    EXPECT_EQ(ini.GetSectionCount(), 0u);
    EXPECT_EQ(m_Reports.Count(), 0u);
}

TEST_F(qkINILoad, ScrambledPlainAndMarkedFilesReadAlike)
{
    const std::string text = "[Window]\nLeft = 10\n";
    std::string scrambled = text;
    for (char& c : scrambled)
        c = static_cast<char>(static_cast<uint8_t>(c) + qkSTRING_SCRAMBLE_SHIFT);
    const std::string files[] = {Write("plain.ini", text), Write("scrambled.ini", scrambled),
                                 Write("marked.ini", "\xEF\xBB\xBF" + text),
                                 Write("crlf.ini", "[Window]\r\nLeft = 10\r\n")};
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        qkINI ini;
        ASSERT_TRUE(ini.Load(Text(file), /*keepOrder=*/false, /*buildInheritance=*/true));
        EXPECT_EQ(ini.GetInt("window", "LEFT", 0), 10);
        EXPECT_EQ(ini.GetSectionCount(), 1u);
    }
}

TEST_F(qkINILoad, NulByteEndsTheText)
{
    qkINI ini;
    ASSERT_TRUE(ini.Load(Text(Write("nul.ini", std::string("[A]\nK = 1\n\0[B]\nL = 2\n", 21))), /*keepOrder=*/false,
                         /*buildInheritance=*/true));
    EXPECT_EQ(Lookup(ini, "A", "K"), "1");
    EXPECT_FALSE(ini.HasSection("B"));
}

TEST_F(qkINILoad, IncludesAreSearchedInOrder)
{
    Write("file0.ini", "[#DEFINE]\nWHO = zero\n[#DEFAULT]\nShared = from zero #WHO\n[S]\nOnlyZero = 0\n");
    Write("file1.ini", "[S]\nShared = from one\nOnlyOne = 1\n[#INCLUDE]\nFILE0 = deeper.ini\n");
    Write("deeper.ini", "[Deep]\nK = deep\n");
    Write("file3.ini", "[S]\nNever = 3\n");
    const std::string main = Write("main.ini", "[#DEFINE]\nWHO = main\n[#INCLUDE]\nFILE0 = file0.ini\nFILE1 = "
                                               "FILE1.INI\nFILE3 = file3.ini\n[S]\nOwn = mine\n");
    qkINI ini;
    ASSERT_TRUE(ini.Load(Text(main), /*keepOrder=*/true, /*buildInheritance=*/true));
    EXPECT_EQ(m_Reports.Count(), 0u);
    ASSERT_EQ(ini.GetIncludeCount(), 2u);
    EXPECT_EQ(Lookup(ini, "S", "Own"), "mine");
    EXPECT_EQ(Lookup(ini, "S", "OnlyZero"), "0");
    // FILE0's "#DEFAULT" answers before FILE1's section; its text is expanded by FILE0, then by this file.
    EXPECT_EQ(Lookup(ini, "S", "Shared"), "from zero zero");
    EXPECT_EQ(Lookup(ini, "S", "OnlyOne"), "1");
    EXPECT_EQ(Lookup(ini, "Deep", "K"), "deep");
    EXPECT_FALSE(ini.GetValue("S", "Never", nullptr));
    EXPECT_TRUE(ini.HasKeyWithIncludes("Deep", "K"));
    EXPECT_TRUE(ini.HasSectionWithIncludes("deep"));
    EXPECT_FALSE(ini.HasSectionWithIncludes("none"));
    EXPECT_TRUE(ini.IsDirectiveSection("#include"));
    EXPECT_FALSE(ini.IsDirectiveSection("S"));
    qkVString files;
    ini.GetIncludedFiles(files, true);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_NE(std::string(files[1].c_str()).find("file1.ini"), std::string::npos);
    EXPECT_NE(std::string(files[2].c_str()).find("deeper.ini"), std::string::npos);

    qkINI plain;
    ASSERT_TRUE(plain.Load(Text(main), /*keepOrder=*/false, /*buildInheritance=*/false));
    EXPECT_TRUE(plain.HasIncludes());
    EXPECT_EQ(plain.GetIncludeCount(), 0u);
}

TEST_F(qkINILoad, MissingIncludeIsReportedAndKeptEmpty)
{
    const std::string main = Write("main.ini", "[#INCLUDE]\nFILE0 = gone.ini\n[S]\nK = 1\n");
    qkINI ini;
    EXPECT_FALSE(ini.Load(Text(main), /*keepOrder=*/false, /*buildInheritance=*/true));
    ASSERT_EQ(m_Reports.Count(), 1u);
    EXPECT_NE(m_Reports.Last().m_Message.find("Initialization failed in heritage when loading file gone.ini"),
              std::string::npos);
    EXPECT_EQ(ini.GetIncludeCount(), 1u);
    EXPECT_EQ(Lookup(ini, "S", "K"), "1");
}

TEST_F(qkINILoad, IncludeLoopsAreRefused)
{
    Write("self.ini", "[#INCLUDE]\nFILE0 = SELF.ini\n[S]\nK = self\n");
    Write("a.ini", "[#INCLUDE]\nFILE0 = b.ini\n[S]\nA = a\n");
    Write("b.ini", "[#INCLUDE]\nFILE0 = ./a.ini\n[S]\nB = b\n");
    for (const char* name : {"self.ini", "a.ini"})
    {
        SCOPED_TRACE(name);
        const size_t before = m_Reports.Count();
        qkINI ini;
        EXPECT_FALSE(ini.Load(Text(PathOf(name)), /*keepOrder=*/false, /*buildInheritance=*/true));
        EXPECT_GE(m_Reports.Count() - before, 1u);
        EXPECT_NE(m_Reports.Last().m_Message.find("Initialization failed in heritage"), std::string::npos);
    }
    qkINI ini;
    ini.Load(Text(PathOf("a.ini")), /*keepOrder=*/false, /*buildInheritance=*/true);
    EXPECT_EQ(Lookup(ini, "S", "B"), "b");
    EXPECT_FALSE(ini.GetValue("S", "Missing", nullptr));
}

TEST_F(qkINILoad, InheritanceIsAtMost32FilesDeep)
{
    // Chains of 32 and 33 includes below the first file: the first loads whole, the second is refused.
    for (int depth : {32, 33})
    {
        SCOPED_TRACE(depth);
        for (int i = 0; i <= depth; ++i)
        {
            const std::string name = "d" + std::to_string(depth) + "_" + std::to_string(i) + ".ini";
            std::string text = "[S" + std::to_string(i) + "]\nK = " + std::to_string(i) + "\n";
            if (i < depth)
                text += "[#INCLUDE]\nFILE0 = d" + std::to_string(depth) + "_" + std::to_string(i + 1) + ".ini\n";
            Write(name, text);
        }
        qkINI ini;
        const bool loaded = ini.Load(Text(PathOf("d" + std::to_string(depth) + "_0.ini")), /*keepOrder=*/false,
                                     /*buildInheritance=*/true);
        EXPECT_EQ(loaded, depth == 32);
        EXPECT_EQ(ini.GetValue("S31", "K", nullptr), true);
        EXPECT_EQ(ini.GetValue(("S" + std::to_string(depth)).c_str(), "K", nullptr), depth == 32);
    }
}

TEST_F(qkINILoad, ALoadIncludesAtMost256FilesInAll)
{
    // The first file names the second n times, the second the third m times: 16 + 16 x 15 = 256 files load,
    // 40 + 40 x 40 would be refused after the 256th (a few more levels of this once loaded millions of files).
    const auto tree = [this](const std::string& stem, int n, int m) {
        std::string first = "[A]\nK = a\n[#INCLUDE]\n", second = "[B]\nK = b\n[#INCLUDE]\n";
        for (int i = 0; i < n; ++i)
            first += "FILE" + std::to_string(i) + " = " + stem + "_b.ini\n";
        for (int i = 0; i < m; ++i)
            second += "FILE" + std::to_string(i) + " = " + stem + "_c.ini\n";
        Write(stem + "_a.ini", first);
        Write(stem + "_b.ini", second);
        Write(stem + "_c.ini", "[C]\nK = c\n");
        return PathOf(stem + "_a.ini");
    };
    const struct
    {
        const char* m_Stem;
        int m_First;
        int m_Second;
        bool m_Loaded;
    } cases[] = {{"fits", 16, 15, true}, {"over", 16, 16, false}, {"wide", 40, 40, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Stem);
        const std::string path = tree(c.m_Stem, c.m_First, c.m_Second);
        const size_t before = m_Reports.Count();
        qkINI ini;
        EXPECT_EQ(ini.Load(Text(path), /*keepOrder=*/false, /*buildInheritance=*/true), c.m_Loaded);
        qkVString files;
        ini.GetIncludedFiles(files, true);
        EXPECT_LE(files.size(), 257u);
        if (c.m_Loaded)
            EXPECT_EQ(files.size(), 256u);
        else
        {
            // The count is reported once; the file that stopped including fails to load, as its includer says.
            size_t over = 0;
            for (size_t i = before; i < m_Reports.Count(); ++i)
                over += m_Reports.All()[i].m_Message.find("the load includes more than 256 files in all") !=
                                std::string::npos
                            ? 1
                            : 0;
            EXPECT_EQ(over, 1u);
            EXPECT_LE(m_Reports.Count() - before, 2u);
        }
        EXPECT_EQ(Lookup(ini, "A", "K"), "a");
        EXPECT_EQ(Lookup(ini, "B", "K"), "b");
        EXPECT_EQ(Lookup(ini, "C", "K"), "c");
    }
}

TEST_F(qkINILoad, ResolverMapsIncludeNames)
{
    static std::string s_Folder;
    s_Folder = m_Folder.string() + "/sub/";
    std::filesystem::create_directory(m_Folder / "sub");
    Write("sub/child.ini", "[S]\nK = child\n");
    const std::string main = Write("main.ini", "[#INCLUDE]\nFILE0 = child.ini\n");
    qkINI ini;
    ASSERT_TRUE(ini.LoadWithResolver(
        Text(main), [](const qkString& name, qkString& out) { out.Assign((s_Folder + name.c_str()).c_str()); }, true));
    EXPECT_EQ(Lookup(ini, "S", "K"), "child");
    EXPECT_EQ(std::string(ini.GetCurrentValue().c_str()), "child");
}

TEST_F(qkINILoad, LargeTablesGrowAndAReloadStartsAfresh)
{
    // More than 193 sections and more than 193 keys in a section make both kinds of table grow.
    std::string text;
    for (int s = 0; s < 400; ++s)
        text += "[Section" + std::to_string(s) + "]\nK = " + std::to_string(s) + "\n";
    text += "[Wide]\n";
    for (int k = 0; k < 500; ++k)
        text += "Key" + std::to_string(k) + " = " + std::to_string(k * 3) + "\n";
    const std::string path = Write("large.ini", text);
    qkINI ini;
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_TRUE(ini.Load(qkString(path.c_str()), round == 0, true));
        EXPECT_EQ(ini.GetSectionCount(), 401u);
        EXPECT_GT(ini.GetSectionTable().GetBucketCount(), 400u);
        EXPECT_EQ(ini.FindSection("wide")->GetKeyCount(), 500u);
        bool all = true;
        for (int s = 0; s < 400; ++s)
            all = all && ini.GetInt(("Section" + std::to_string(s)).c_str(), "K", -1) == s;
        for (int k = 0; k < 500; ++k)
            all = all && ini.GetInt("Wide", ("Key" + std::to_string(k)).c_str(), -1) == k * 3;
        EXPECT_TRUE(all);
        // Longer values move out of their nodes; shorter ones stay in place.
        qkINISection* wide = ini.FindSection("Wide");
        wide->SetValue("KEY1", qkString(std::string(300, 'x').c_str()));
        wide->SetValue("KEY2", qkString("1"));
        wide->SetValue("KEY1", qkString(std::string(600, 'y').c_str()));
        EXPECT_EQ(std::string(wide->GetValue("key1")), std::string(600, 'y'));
        EXPECT_EQ(std::string(wide->GetValue("key2")), "1");
        wide->SetValue("ABSENT", qkString("1"));
        EXPECT_EQ(wide->GetValue("absent"), nullptr);
    }
}

TEST_F(qkINIParse, TablesIterateInHashOrder)
{
    // The hash is h = 5h + c: "C" falls into bucket 67 and "AB" into (5 * 65 + 66) mod 193 = 5.
    qkINI ini;
    ini.Parse(Text("[C]\n[AB]\n[A]\nB = 1\nA = 2\n"), false);
    std::vector<std::string> order;
    const qkINIHashTable& sections = ini.GetSectionTable();
    for (const qkINIHashTable::Node* node = sections.First(); node != nullptr; node = sections.Next(node))
        order.emplace_back(node->m_Key);
    EXPECT_EQ(order, (std::vector<std::string>{"AB", "A", "C"}));
    const qkINIHashTable& keys = ini.FindSection("A")->GetKeys();
    EXPECT_EQ(std::string(keys.First()->m_Key), "A");
    EXPECT_EQ(std::string(keys.Next(keys.First())->m_Key), "B");
}
