// Tests of the script globals: declaration and lookup, string constants, global arrays, extern globals,
// reset, and the globals block written and read back.
#include "qscGlobalVariableCtrl.h"
#include "qscScriptTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Adds the globals table to the fixture of the type tables. The base class and its m_Types are
// built first, so m_Globals can be constructed from them.
class qscGlobalsTest : public qscTablesTest
{
protected:
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < m_Globals.GetCount(); ++i)
            names.push_back(m_Globals.GetName(i).c_str());
        return names;
    }
    // Refers straight into the storage of the global, so a test can set it as well as read it. The
    // name must be declared, hold an s32 and have storage; an extern without a definition has
    // none.
    int32_t& IntOf(const char* name)
    {
        return *static_cast<int32_t*>(m_Globals.GetStorage(m_Globals.FindGlobal(name)));
    }

    qscGlobalVariableCtrl m_Globals{m_Types};
};

TEST_F(qscGlobalsTest, DeclarationsAndLookupWithoutCase)
{
    // The result is a status, not an index: 0 for both counter and ratio, 1 for a type that is not
    // known.
    EXPECT_EQ(m_Globals.AddGlobal("counter", "s32", false), 0);
    EXPECT_EQ(m_Globals.AddGlobal("ratio", "float", false), 0);
    EXPECT_EQ(m_Globals.AddGlobal("bad", "Vector", false), 1);
    EXPECT_EQ(m_Globals.FindGlobal("COUNTER"), 0);
    EXPECT_EQ(m_Globals.FindGlobal("Ratio"), 1);
    EXPECT_EQ(m_Globals.FindGlobal("bad"), -1);
    EXPECT_EQ(m_Globals.GetType(1), Type("f32"));
    IntOf("counter") = 7;
    // A second declaration keeps the first type and storage, whatever its type.
    void* storage = m_Globals.GetStorage(0);
    EXPECT_EQ(m_Globals.AddGlobal("Counter", "qkString", false), 0);
    EXPECT_EQ(m_Globals.GetCount(), 2);
    EXPECT_EQ(m_Globals.GetType(0), Type("s32"));
    EXPECT_EQ(m_Globals.GetStorage(0), storage);
    EXPECT_EQ(IntOf("counter"), 7);
}

TEST_F(qscGlobalsTest, StringLiteralsBecomeNumberedConstantsWithoutSharing)
{
    // Each call makes a new entry named qscSTRING plus a running number, even for equal or empty
    // text, so one constant can't change through another.
    EXPECT_STREQ(m_Globals.AddStringConstant(qkString("a")).c_str(), "qscSTRING0");
    EXPECT_STREQ(m_Globals.AddStringConstant(qkString("a")).c_str(), "qscSTRING1");
    EXPECT_STREQ(m_Globals.AddStringConstant(qkString("")).c_str(), "qscSTRING2");
    ASSERT_EQ(m_Globals.GetCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(m_Globals.IsStringConstant(i));
        EXPECT_EQ(m_Globals.GetType(i), m_Types.FindStringType());
    }
    EXPECT_NE(m_Globals.GetStorage(0), m_Globals.GetStorage(1));
    EXPECT_STREQ(static_cast<qkString*>(m_Globals.GetStorage(1))->c_str(), "a");
    // Constants made later leave the storage of earlier ones where it was.
    void* first = m_Globals.GetStorage(0);
    for (int i = 0; i < 100; ++i)
        m_Globals.AddStringConstant(qkString("more"));
    EXPECT_EQ(m_Globals.GetStorage(0), first);
}

TEST_F(qscGlobalsTest, GlobalArraysLayTheirDescriptorBeforeTheElements)
{
    // The sizes come first, then the element type, the extern flag and the line for reports. A
    // second size of 1 gives names with one index, h_0 and not h_0_0.
    m_Globals.AddGlobalArray("g", 3, 2, "s32", false, 4, m_Report);
    m_Globals.AddGlobalArray("h", 4, 1, "int", false, 5, m_Report);
    const std::vector<std::string> expected = {"qsc_globarray_g", "g_0_0",           "g_0_1", "g_1_0", "g_1_1", "g_2_0",
                                               "g_2_1",           "qsc_globarray_h", "h_0",   "h_1",   "h_2",   "h_3"};
    EXPECT_EQ(Names(), expected);
    // The descriptor packs the first size into the high 16 bits and the second into the low ones:
    // 3 and 2 give 196610, 4 and 1 give 262145.
    EXPECT_EQ(IntOf("qsc_globarray_g"), (3 << 16) + 2);
    EXPECT_EQ(IntOf("qsc_globarray_h"), (4 << 16) + 1);
    // The descriptor lies one index before the first element, so it can be reached from that
    // element without a lookup by name.
    EXPECT_EQ(m_Globals.FindGlobal("g_0_0") - 1, m_Globals.FindGlobal("qsc_globarray_g"));
    EXPECT_TRUE(m_Report.m_Entries.empty());
}

TEST_F(qscGlobalsTest, TheLargestGlobalArrayIsDeclaredWholeAndEachElementFound)
{
    // 65,536 elements: with a lookup per declaration, a scan of the names made this quadratic (about a minute).
    m_Globals.AddGlobalArray("big", 256, 256, "s32", false, 1, m_Report);
    ASSERT_EQ(m_Globals.GetCount(), 1 + 256 * 256);
    for (uint32_t i = 0; i < 256; ++i)
        for (uint32_t j = 0; j < 256; ++j)
        {
            const std::string name = "BIG_" + std::to_string(i) + "_" + std::to_string(j);
            // Elements follow the descriptor row by row: BIG_2_3 is expected at 1 + 2 * 256 + 3 =
            // 516. The upper-case name also makes each lookup ignore case.
            ASSERT_EQ(m_Globals.FindGlobal(name.c_str()), static_cast<int32_t>(1 + i * 256 + j)) << name;
        }
    EXPECT_EQ(m_Globals.FindGlobal("big_256_0"), -1);
    EXPECT_TRUE(m_Report.m_Entries.empty());
}

TEST_F(qscGlobalsTest, LookupGivesTheFirstOfTwoEqualNamesAndNothingAfterAReset)
{
    // Equals the name of the first string constant except for case. The constant is added all the
    // same, as a second entry, and the lookup keeps giving the older one.
    EXPECT_EQ(m_Globals.AddGlobal("QSCstring0", "s32", false), 0);
    m_Globals.AddStringConstant(qkString("text"));
    ASSERT_EQ(m_Globals.GetCount(), 2);
    EXPECT_EQ(m_Globals.FindGlobal("qscSTRING0"), 0);
    EXPECT_EQ(m_Globals.AddGlobal("", "s32", false), 0);
    // A null name is looked up as the empty one, which was declared just above at index 2.
    EXPECT_EQ(m_Globals.FindGlobal(nullptr), 2);
    m_Globals.Reset();
    EXPECT_EQ(m_Globals.FindGlobal("qscstring0"), -1);
    EXPECT_EQ(m_Globals.FindGlobal(""), -1);
}

TEST_F(qscGlobalsTest, GlobalArrayOfAnUnknownTypeWarnsForEachElement)
{
    m_Globals.AddGlobalArray("v", 2, 1, "Vector", false, 9, m_Report);
    // The descriptor stays although no element could be added, so its presence does not prove that
    // the elements exist.
    EXPECT_EQ((std::vector<std::string>{"qsc_globarray_v"}), Names());
    ASSERT_EQ(m_Report.m_Entries.size(), 2u);
    for (const auto& entry : m_Report.m_Entries)
    {
        EXPECT_FALSE(entry.m_Error);
        EXPECT_EQ(entry.m_Message, "Vous n'avez pas déclaré le type Vector dans le script");
        EXPECT_EQ(entry.m_Line, 9);
    }
}

TEST_F(qscGlobalsTest, ExternGlobalsGetStorageAtTheirDefinition)
{
    EXPECT_EQ(m_Globals.AddGlobal("shared", "s32", true), 0);
    EXPECT_EQ(m_Globals.AddGlobal("never", "qkString", true), 0);
    EXPECT_EQ(m_Globals.GetStorage(0), nullptr);
    // A second extern declaration changes nothing; the definition gives the storage, of the first type.
    EXPECT_EQ(m_Globals.AddGlobal("SHARED", "s32", true), 0);
    EXPECT_EQ(m_Globals.GetStorage(0), nullptr);
    // The definition gives storage but does not set the type: shared remains the s32 of its first
    // declaration, although f32 is named here.
    EXPECT_EQ(m_Globals.AddGlobal("shared", "f32", false), 0);
    ASSERT_NE(m_Globals.GetStorage(0), nullptr);
    EXPECT_EQ(m_Globals.GetType(0), Type("s32"));
    EXPECT_EQ(IntOf("shared"), 0);
    // A later extern declaration of a defined global keeps its storage.
    void* storage = m_Globals.GetStorage(0);
    m_Globals.AddGlobal("shared", "s32", true);
    EXPECT_EQ(m_Globals.GetStorage(0), storage);

    qkVString undefined;
    m_Globals.GetUndefinedExterns(undefined);
    ASSERT_EQ(undefined.size(), 1u);
    EXPECT_STREQ(undefined[0].c_str(), "never");
    // Counts and reports the same externs that GetUndefinedExterns lists; shared has its
    // definition by now, so only never is left.
    EXPECT_EQ(m_Globals.ReportUndefinedExterns(m_Report), 1u);
    ASSERT_EQ(m_Report.m_Entries.size(), 1u);
    EXPECT_EQ(m_Report.m_Entries[0].m_Message, "extern global never is never defined");
}

TEST_F(qscGlobalsTest, ResetForgetsEverythingAndRestartsTheConstants)
{
    m_Globals.AddGlobal("name", "qkString", false);
    static_cast<qkString*>(m_Globals.GetStorage(0))->Assign("a text with a buffer");
    m_Globals.AddGlobal("count", "s32", false);
    m_Globals.AddStringConstant(qkString("x"));
    m_Globals.Reset();
    EXPECT_EQ(m_Globals.GetCount(), 0);
    EXPECT_EQ(m_Globals.FindGlobal("name"), -1);
    EXPECT_EQ(m_Globals.FindGlobal("qscSTRING0"), -1);
    // The numbering starts again at 0, which can't clash because the old constants are gone.
    EXPECT_STREQ(m_Globals.AddStringConstant(qkString("y")).c_str(), "qscSTRING0");
}

TEST_F(qscGlobalsTest, GlobalsBlockRoundTrip)
{
    // The indexes follow the order of these calls: count 0, first 1, title 2, speed 3, second 4,
    // label 5. The checks on storage below rely on it.
    m_Globals.AddGlobal("count", "s32", false);
    IntOf("count") = 41;
    m_Globals.AddStringConstant(qkString("first"));
    m_Globals.AddGlobal("title", "Str", false);
    static_cast<qkString*>(m_Globals.GetStorage(2))->Assign("kept");
    m_Globals.AddGlobal("speed", "f32", false);
    m_Globals.AddStringConstant(qkString("second"));
    m_Globals.AddGlobal("label", "UniStr", false);

    qscBlockStream block;
    ASSERT_TRUE(m_Globals.Serialize(block.Stream()));
    qscGlobalVariableCtrl back(m_Types);
    // Unlike the function table, which appends, reading here replaces what the table held, so old
    // must be gone afterwards.
    back.AddGlobal("old", "s32", false);
    ASSERT_TRUE(back.Serialize(block.Rewind()));
    EXPECT_EQ(block.Stream().Tell(), block.Stream().GetLength());

    ASSERT_EQ(back.GetCount(), m_Globals.GetCount());
    for (int32_t i = 0; i < back.GetCount(); ++i)
    {
        EXPECT_STREQ(back.GetName(i).c_str(), m_Globals.GetName(i).c_str());
        EXPECT_EQ(back.GetType(i), m_Globals.GetType(i));
        EXPECT_EQ(back.IsStringConstant(i), m_Globals.IsStringConstant(i));
    }
    EXPECT_EQ(back.FindGlobal("old"), -1);
    // Numbers come back as 0; strings with their text.
    EXPECT_EQ(*static_cast<int32_t*>(back.GetStorage(0)), 0);
    EXPECT_STREQ(static_cast<qkString*>(back.GetStorage(1))->c_str(), "first");
    EXPECT_STREQ(static_cast<qkString*>(back.GetStorage(2))->c_str(), "kept");
    EXPECT_STREQ(static_cast<qkString*>(back.GetStorage(4))->c_str(), "second");
    // Two constants were read, so the next gets number 2; starting over at 0 would repeat the name
    // of a constant in the table.
    EXPECT_STREQ(back.AddStringConstant(qkString("third")).c_str(), "qscSTRING2");
}

TEST_F(qscGlobalsTest, DamagedGlobalsBlocksAreRefusedAndKeepTheGlobals)
{
    m_Globals.AddGlobal("count", "s32", false);
    m_Globals.AddStringConstant(qkString("text"));
    qscBlockStream block;
    ASSERT_TRUE(m_Globals.Serialize(block.Stream()));
    const std::vector<uint8_t> whole = block.Bytes();

    std::vector<std::vector<uint8_t>> damaged;
    for (size_t n = 0; n < whole.size(); ++n)
        damaged.emplace_back(whole.begin(), whole.begin() + static_cast<long>(n));
    std::vector<uint8_t> hugeCount = whole;
    // The count is stored low byte first, so these four bytes make 0x7FFFFFFF, far more globals
    // than the block holds.
    hugeCount[0] = 0xFF, hugeCount[1] = 0xFF, hugeCount[2] = 0xFF, hugeCount[3] = 0x7F;
    damaged.push_back(hugeCount);
    std::vector<uint8_t> badType = whole;
    // After the 4 bytes of the block's count come the name length of 4 and the 6 bytes of "count"
    // with its ending zero, which puts the type index at 14.
    badType[4 + 4 + 6] = 99; // the first global's type index
    damaged.push_back(badType);
    std::vector<uint8_t> badFlag = whole;
    badFlag[4 + 10 + 4 + 4 + 11 + 4] = 7; // the constant's flag
    damaged.push_back(badFlag);

    for (size_t i = 0; i < damaged.size(); ++i)
    {
        qscGlobalVariableCtrl target(m_Types);
        target.AddGlobal("kept", "s32", false);
        qscDefaultCatch reports;
        qscBytesStream input(damaged[i]);
        EXPECT_FALSE(target.Serialize(input.Stream())) << "case " << i;
        // The string reader may report a cut string first; the block's own report comes last.
        ASSERT_FALSE(reports.Messages().empty()) << "case " << i;
        EXPECT_NE(reports.Messages().back().find("globals block damaged"), std::string::npos)
            << reports.Messages().back();
        // The old globals give way only to a block that was read whole, so a failure halfway must
        // leave kept alone at index 0.
        EXPECT_EQ(target.GetCount(), 1) << "case " << i;
        EXPECT_EQ(target.FindGlobal("kept"), 0);
    }
}

} // namespace
