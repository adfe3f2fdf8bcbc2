// Tests of assetmake: the committed mesh samples are what it writes from their descriptions, byte for byte,
// and a wrong description or command line is refused with the line that is wrong.
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs assetmake on the fixture descriptions and compares its output with the committed files,
// then checks its messages and exit codes for wrong input. The list file assets.list drives the
// comparison, each entry giving the kind, source and output of one run. FileBytes loads both sides
// of the comparison, and the fixture gives each test its own temporary folder to write in.
std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class AssetmakeTest : public testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // folder.
    void SetUp() override { ASSERT_TRUE(m_Folder.Make("assetmake")); }
    vhRunResult Run(std::vector<std::string> args)
    {
        // The arguments are taken by value, so putting the program's path in front leaves the
        // caller's list alone.
        args.insert(args.begin(), VH_ASSETMAKE);
        return vhRunProgram(args, m_Folder.Path(), m_Folder.Path());
    }
    fs::path Samples() const { return fs::path(VH_FIXTURES_DIR) / "mesh"; }

    vhTempFolder m_Folder;
};

} // namespace

TEST_F(AssetmakeTest, RewritesTheMeshSamplesByteIdentical)
{
    std::ifstream list(Samples() / "assets.list");
    ASSERT_TRUE(list);
    std::string line;
    int count = 0;
    while (std::getline(list, line))
    {
        std::istringstream words(line);
        std::string kind, source, output;
        // Blank lines and comments are passed over. The first test must come first: kind[0] is
        // looked at only once a word was read.
        if (!(words >> kind) || kind[0] == '#')
            continue;
        ASSERT_TRUE(words >> source >> output) << line;
        SCOPED_TRACE(line);
        const fs::path written = m_Folder.Path() / output;
        const vhRunResult run = Run({kind, (Samples() / source).string(), written.string()});
        EXPECT_EQ(run.m_Exit, 0) << run.m_Errors;
        const std::string expected = FileBytes(Samples() / output);
        // FileBytes gives an empty string for a file it cannot open, so two missing files would
        // compare equal without this check.
        EXPECT_FALSE(expected.empty());
        // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure message.
        EXPECT_TRUE(FileBytes(written) == expected);
        ++count;
    }
    // Shows that the loop really went through the list, rather than ending early or skipping
    // entries.
    EXPECT_EQ(count, 16);
}

TEST_F(AssetmakeTest, WrongDescriptionsNameTheirLine)
{
    struct WrongCase
    {
        const char* m_Kind;
        const char* m_Text;
        const char* m_Error;
    };
    const WrongCase cases[] = {
        {"meshdata", "position 1 2\n", "wrong.txt:1: \"position\" takes 3 numbers"},
        {"meshdata", "# a comment\n\nshape 1\n", "wrong.txt:3: unknown keyword \"shape\""},
        {"meshdata", "position 0 0 0\nindex 0 1 2\n", "the streams' counts or the indices do not fit"},
        {"meshdata", "uv 9 0 0\n", "the texture set is 0 to 7"},
        {"trimesh", "meshdata ../up.trdt\n", "a file name inside the tri-mesh's folder is expected"},
        {"trimesh", "submesh A 0 x\n", "\"x\" is not an unsigned number"},
        {"skin", "bone a\nvertex 1 1\n", "an influence names a bone that is not listed"},
        {"skin", "vertex 0\n", "pairs of a bone and a weight"},
        {"morph", "base /abs.trdt\n", "a file name inside the morph's folder is expected"},
    };
    for (const WrongCase& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        const fs::path description = m_Folder.Path() / "wrong.txt";
        std::ofstream(description) << c.m_Text;
        const vhRunResult run = Run({c.m_Kind, description.string(), (m_Folder.Path() / "out.bin").string()});
        EXPECT_EQ(run.m_Exit, 1);
        EXPECT_NE(run.m_Errors.find(c.m_Error), std::string::npos) << run.m_Errors;
        EXPECT_FALSE(fs::exists(m_Folder.Path() / "out.bin"));
    }
    // Exit code 2 is for the command line itself, here an unknown kind and a missing output name;
    // a faulty description gives 1, as in the loop above.
    EXPECT_EQ(Run({"sculpture", "a", "b"}).m_Exit, 2);
    EXPECT_EQ(Run({"skin", "a"}).m_Exit, 2);
    const vhRunResult help = Run({"morph", "--help"});
    EXPECT_EQ(help.m_Exit, 0);
    EXPECT_NE(help.m_Output.find("target FILE"), std::string::npos);
}
