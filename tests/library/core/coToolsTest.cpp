// Tests of coReadTextFile: disk files in text mode, empty and missing files, archive entries, UTF-16 texts.
#include "coTools.h"
#include "qkFile.h"
#include "qkINITestSupport.h"
#include "qkStreamBin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Runs coReadTextFile on files written by the INI fixture and on one archive entry served by
// hooks. Each test passes an output string, compares it with the expected text as a C string, and
// the disk tests also require that no error was reported. The archive test reads the same entry a
// second time through qkINI::Load, so both routes must reach the hooks.
class coReadTextFileTest : public qkINIFileTest
{
};

TEST_F(coReadTextFileTest, ReadsDiskFilesInTextMode)
{
    struct Case
    {
        std::string m_Bytes;
        std::string m_Text;
    };
    // A carriage return is dropped only in front of a line feed, so a lone one stays. The explicit
    // length of 12 (6 + 1 + 5) puts the bytes after the zero into the file too; the text read back
    // ends at that zero.
    const Case cases[] = {
        {"", ""},
        {"one line", "one line"},
        {"a\r\nb\r\n", "a\nb\n"},
        {"lone\rcr\n", "lone\rcr\n"},
        {std::string("before\0after", 12), "before"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        // The old content shows that the output is replaced, even by an empty file.
        qkString out("stale");
        EXPECT_TRUE(coReadTextFile(out, qkString(Write("file.txt", c.m_Bytes).c_str())));
        EXPECT_EQ(std::string(out.c_str()), c.m_Text);
    }
    EXPECT_EQ(m_Reports.Count(), 0u);
}

TEST_F(coReadTextFileTest, MissingFileGivesFalseAndAnEmptyString)
{
    qkString out("stale");
    EXPECT_FALSE(coReadTextFile(out, qkString(PathOf("missing.txt").c_str())));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(m_Reports.Count(), 0u);
}

TEST_F(coReadTextFileTest, DecodesTextsThatBeginWithAByteOrderMark)
{
    struct Case
    {
        const char* m_Label;
        std::string m_Bytes;
        std::string m_Text;
    };
    // Character E9 is kept as one byte, 043A becomes a question mark, and the surrogate pair D83D
    // DE00 becomes a single one. The expected text is split into two literals because two question
    // marks followed by an exclamation mark would form a trigraph.
    const Case cases[] = {
        {"little-endian", std::string("\xFF\xFEx\0y\0\r\0\n\0z\0", 12), "xy\nz"},
        {"big-endian", std::string("\xFE\xFF\0x\0y\0\r\0\n", 10), "xy\n"},
        {"Latin-1 kept, others marked", std::string("\xFF\xFE\xE9\0\x3A\x04\x3D\xD8\x00\xDE!\0", 12),
         "\xE9?"
         "?!"},
        {"mark only", "\xFF\xFE", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Label);
        qkString out("stale");
        EXPECT_TRUE(coReadTextFile(out, qkString(Write("wide.txt", c.m_Bytes).c_str())));
        EXPECT_EQ(std::string(out.c_str()), c.m_Text);
    }
    EXPECT_EQ(m_Reports.Count(), 0u);
}

TEST_F(coReadTextFileTest, ReadsAnEntryOfTheMountedArchives)
{
    qkFileArchiveHooks hooks;
    hooks.m_Contains = [](const char* name) { return std::strcmp(name, "packed\\settings.ini") == 0; };
    hooks.m_ExtractTo = [](const char*, qkStreamBin& stream, bool) {
        const char text[] = "[S]\nK = packed\n";
        // The size less one leaves the terminating zero out of the stream.
        return stream.CreateCopy(text, sizeof(text) - 1);
    };
    qkSetFileArchiveHooks(&hooks);
    qkString out;
    const bool read = coReadTextFile(out, qkString("packed\\settings.ini"));
    qkINI ini;
    const bool loaded = ini.Load(qkString("packed\\settings.ini"), /*keepOrder=*/false, /*buildInheritance=*/true);
    // The hooks are a local object, so they are taken out before it goes out of scope; the results
    // wait in locals until then.
    qkSetFileArchiveHooks(nullptr);
    EXPECT_TRUE(read);
    EXPECT_EQ(std::string(out.c_str()), "[S]\nK = packed\n");
    EXPECT_TRUE(loaded);
    EXPECT_EQ(Lookup(ini, "S", "K"), "packed");
}
