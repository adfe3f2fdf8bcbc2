// Tests of the mkanim tool: each fixture's text list makes the fixture's motion file byte for byte, and a
// list that does not parse is refused with the line named.
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Binary mode and the stream buffer iterators keep every byte, including line ends and white
// space. A file that cannot be opened reads as empty.
std::vector<char> Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(mkanim, FixturesAreWhatTheToolWrites)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("mkanim"));
    const std::filesystem::path fixtures = std::filesystem::path(VH_FIXTURES_DIR) / "anim";
    for (const char* version : {"v100", "v105", "v109", "v110", "v113", "v114"})
    {
        SCOPED_TRACE(version);
        // The tool writes into the temporary folder, so the stored fixture is only read.
        const std::filesystem::path out = folder.Path() / (std::string(version) + ".anim");
        const vhRunResult run =
            vhRunProgram({VH_MKANIM, (fixtures / (std::string(version) + ".txt")).string(), out.string()},
                         folder.Path(), folder.Path());
        // The tool's own error text is shown on failure, and stopping here avoids comparing an
        // output that was not written.
        ASSERT_EQ(run.m_Exit, 0) << run.m_Errors;
        EXPECT_EQ(Bytes(out), Bytes(fixtures / (std::string(version) + ".anim")));
    }
}

TEST(mkanim, ListsThatDoNotParseAreRefused)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("mkanim"));
    const struct
    {
        const char* m_Text;
        const char* m_Message;
    } rows[] = {
        {"version 99\n", "line 1"}, {"node Bip01\npos 0 1 2\n", "line 2"},      {"float F15 Mesh01\n", "line 1"},
        {"key 0 1\n", "line 1"},    {"curveA Camera01 colour=red\n", "line 1"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Text);
        // The temporary stream closes at the end of this statement, so the list is complete on
        // disk before the tool starts.
        std::ofstream(folder.Path() / "list.txt") << row.m_Text;
        const vhRunResult run =
            vhRunProgram({VH_MKANIM, (folder.Path() / "list.txt").string(), (folder.Path() / "out.anim").string()},
                         folder.Path(), folder.Path());
        EXPECT_EQ(run.m_Exit, 1);
        EXPECT_NE(run.m_Errors.find(row.m_Message), std::string::npos) << run.m_Errors;
        // A refused list must leave no output. All rows share this path, so a file left by one
        // would fail the later ones too.
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out.anim"));
    }
}

} // namespace
