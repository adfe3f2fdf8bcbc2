// Tests of the check of names that data files give for the files beside them.
#include "qkIsContainedName.h"

#include <gtest/gtest.h>

// Runs a table of names through qkIsContainedName, which must refuse null, empty, rooted and
// drive-letter names and those with a ".." part.
TEST(qkIsContainedNameTest, AcceptsOnlyNamesInsideTheFolder)
{
    struct NameCase
    {
        const char* m_Name;
        bool m_Contained;
    };
    // Two dots count as a whole part: "a/..b/c" passes, while "a/b/.." fails although it would
    // still end inside the folder.
    const NameCase cases[] = {
        {"box.trdt", true},      {"Meshes\\box.trdt", true},
        {"a/b/c.skin", true},    {"..box", true},
        {"box..", true},         {"a/..b/c", true},
        {nullptr, false},        {"", false},
        {"/etc/passwd", false},  {"\\share\\x", false},
        {"C:box", false},        {"c:\\windows\\x", false},
        {"..", false},           {"../x", false},
        {"a\\..\\..\\x", false}, {"a/b/..", false},
    };
    for (const NameCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name != nullptr ? c.m_Name : "(null)");
        EXPECT_EQ(qkIsContainedName(c.m_Name), c.m_Contained);
    }
}
