// Tests of the shell path helpers: canonical forms, joins, common prefixes, relative paths and matching.
#include "pfShellPath.h"

#include <gtest/gtest.h>

#include <string>

// Runs the path helpers on fixed texts and compares the whole result; the paths need not exist.
// Canonical and joined paths come out with backslashes, while a common prefix and a trailing
// separator that is already there keep the caller's characters. A root is not climbed over, and
// paths that share no root have no relative path.
TEST(pfShellPath, CanonicalFormResolvesDotsAndDoubledSeparators)
{
    struct Case
    {
        const char* m_Path;
        const char* m_Expected;
    } cases[] = {
        {"C:\\a\\.\\b\\..\\c", "C:\\a\\c"},
        {"C:/a//b/", "C:\\a\\b\\"},
        {"C:\\..\\a", "C:\\a"},
        {"\\a\\..\\..\\b", "\\b"},
        {"a\\..\\..\\b", "..\\b"},
        {"..\\..\\data\\.\\x", "..\\..\\data\\x"},
        {"a\\..", ""},
        {"/", "\\"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pfPathCanonicalize(c.m_Path), c.m_Expected) << c.m_Path;
    // The input has 707 characters and the result 303, both above the classic Windows limit of
    // 260, so a fixed buffer of that size would fail here.
    const std::string longPath = "C:\\" + std::string(400, 'x') + "\\..\\" + std::string(300, 'y');
    EXPECT_EQ(pfPathCanonicalize(longPath), "C:\\" + std::string(300, 'y'));
}

TEST(pfShellPath, AppendAndAddBackslash)
{
    EXPECT_EQ(pfPathAppend("a", "b"), "a\\b");
    EXPECT_EQ(pfPathAppend("a\\", "\\\\b"), "a\\b");
    EXPECT_EQ(pfPathAppend("a", ""), "a");
    // The joined path is made canonical as a whole: ..\a\..\b becomes ..\b, keeping the leading
    // climb.
    EXPECT_EQ(pfPathAppend("..\\a", "..\\b"), "..\\b");
    EXPECT_EQ(pfPathAddBackslash("a"), "a\\");
    EXPECT_EQ(pfPathAddBackslash("a/"), "a/");
    EXPECT_EQ(pfPathAddBackslash(""), "");
}

TEST(pfShellPath, CommonPrefixComparesWholeComponentsWithoutCase)
{
    EXPECT_EQ(pfPathCommonPrefix("C:\\Win\\Desktop", "c:\\win\\system"), "C:\\Win");
    // A root standing alone keeps its backslash, while the longer prefix above ends without one.
    EXPECT_EQ(pfPathCommonPrefix("C:\\Win", "c:\\Other"), "C:\\");
    // The shared letters "ab" do not count, because the first components differ as a whole.
    EXPECT_EQ(pfPathCommonPrefix("abc\\d", "abd\\d"), "");
    EXPECT_EQ(pfPathCommonPrefix("a/b/c", "a\\b"), "a/b");
    EXPECT_EQ(pfPathCommonPrefix("\\a", "a"), "");
}

TEST(pfShellPath, RelativePathClimbsAndDescends)
{
    // A start that is a file counts from its folder, so a neighbour needs no climb. A target that
    // is a file keeps its name: from folder C:\A\B to a file of the same path gives ..\B, where a
    // folder gives a dot.
    struct Case
    {
        const char* m_From;
        bool m_FromIsFolder;
        const char* m_To;
        bool m_ToIsFolder;
        bool m_Ok;
        const char* m_Expected;
    } cases[] = {
        {"C:\\A\\B\\C", true, "C:\\A\\D\\E", true, true, "..\\..\\D\\E"},
        {"C:\\A\\B\\file.txt", false, "C:\\a\\b\\other.txt", false, true, "other.txt"},
        {"C:\\A\\B", true, "C:\\A\\B", true, true, "."},
        {"C:\\A\\B", true, "C:\\A\\B", false, true, "..\\B"},
        {"\\x\\y", true, "\\z", false, true, "..\\..\\z"},
        {"C:\\A", true, "D:\\A", true, false, ""},
        {"a\\b", true, "c\\d", true, false, ""},
        {"\\a", true, "a", true, false, ""},
    };
    for (const auto& c : cases)
    {
        std::string out = "untouched";
        EXPECT_EQ(pfPathRelativePathTo(out, c.m_From, c.m_FromIsFolder, c.m_To, c.m_ToIsFolder), c.m_Ok)
            << c.m_From << " -> " << c.m_To;
        // When there is no relative path, the output must keep what it held before the call.
        EXPECT_EQ(out, c.m_Ok ? c.m_Expected : "untouched") << c.m_From << " -> " << c.m_To;
    }
}

TEST(pfShellPath, MatchSpecTakesStarsQuestionMarksAndLists)
{
    // The pattern *.* also takes a name without a dot, as on Windows.
    EXPECT_TRUE(pfPathMatchSpec("readme", "*.*"));
    EXPECT_TRUE(pfPathMatchSpec("README.TXT", "readme.t?t"));
    EXPECT_FALSE(pfPathMatchSpec("readme.tt", "readme.t?t"));
    EXPECT_TRUE(pfPathMatchSpec("aXbXc", "a*b*c"));
    EXPECT_FALSE(pfPathMatchSpec("aXbXd", "a*b*c"));
    EXPECT_TRUE(pfPathMatchSpec("x.dds", "*.tga;  *.dds"));
    // The empty patterns after the semicolons match nothing.
    EXPECT_FALSE(pfPathMatchSpec("x.dds", "*.tga;;"));
    EXPECT_FALSE(pfPathMatchSpec("", "*"));
    EXPECT_FALSE(pfPathMatchSpec("x", ""));
}
