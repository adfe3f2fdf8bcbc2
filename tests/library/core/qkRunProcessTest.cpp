// Tests of the command-line splitter and of starting real programs from a command line without a shell.
#include "qkRunProcess.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs the splitter on buffers sized from the line and copies the arguments out before those
// buffers go away. The pointer after the last argument must be null, the form in which a program's
// argument list is passed.
std::vector<std::string> Split(const std::string& line)
{
    std::vector<char> buffer(line.size() + 1);
    std::vector<char*> args(line.size() + 2);
    const uint32_t count = qkSplitCommandLine(line.c_str(), buffer.data(), args.data());
    EXPECT_EQ(args[count], nullptr);
    return std::vector<std::string>(args.begin(), args.begin() + count);
}

// A fresh temporary folder for what the started programs write.
class qkRunProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("qkRunProcessTest"));
        m_Folder = m_Temp.Path();
    }
    void TearDown() override { m_Temp.Remove(); }

    vhTempFolder m_Temp;
    std::filesystem::path m_Folder;
};

} // namespace

TEST(qkSplitCommandLine, WindowsRules)
{
    // Backslashes are literal unless a quote follows them. Before a quote each pair gives one
    // backslash and an odd one left over makes the quote literal: a\\"b c" gives a\b c, and a\\\"b
    // gives a\"b. The program name is the exception: in "C:\dir\" the last backslash stays and the
    // quote closes the name. A doubled quote inside quotes gives one quote, and an unclosed quote
    // runs to the end of the line.
    const struct
    {
        const char* m_Line;
        std::vector<std::string> m_Args;
    } cases[] = {
        {"", {}},
        {" \t ", {}},
        {"prog a b", {"prog", "a", "b"}},
        {"  prog   a\tb  ", {"prog", "a", "b"}},
        {"\"C:\\Program Files\\x.exe\" -f", {"C:\\Program Files\\x.exe", "-f"}},
        {"\"C:\\dir\\\" x", {"C:\\dir\\", "x"}},
        {"pr\"o g\"ram arg", {"pro gram", "arg"}},
        {"prog \"a b\" c", {"prog", "a b", "c"}},
        {"prog a\"b c\"d", {"prog", "ab cd"}},
        {"prog a\\\\b", {"prog", "a\\\\b"}},
        {"prog C:\\dir\\", {"prog", "C:\\dir\\"}},
        {"prog a\\\"b", {"prog", "a\"b"}},
        {"prog a\\\\\"b c\"", {"prog", "a\\b c"}},
        {"prog a\\\\\\\"b", {"prog", "a\\\"b"}},
        {"prog \"a\"\"b\"", {"prog", "a\"b"}},
        {"prog \"\"", {"prog", ""}},
        {"prog \"unterminated arg", {"prog", "unterminated arg"}},
        {"prog ;rm$(x)`y`|z", {"prog", ";rm$(x)`y`|z"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Split(c.m_Line), c.m_Args) << c.m_Line;
}

TEST_F(qkRunProcessTest, StartsTheProgramInTheWorkingFolderAndWaits)
{
    // Both names are relative, so they appear in m_Folder only if the program was started there.
    // The checks follow at once and rely on the call having waited for touch to finish.
    const std::string line = "/usr/bin/touch \"made here\" second";
    EXPECT_EQ(qkRunProcess(line.c_str(), m_Folder.c_str(), 0xFFFFFFFFu), 0);
    EXPECT_TRUE(std::filesystem::exists(m_Folder / "made here"));
    EXPECT_TRUE(std::filesystem::exists(m_Folder / "second"));
}

TEST_F(qkRunProcessTest, WindowsNamesReachTheDisk)
{
    std::filesystem::create_directory(m_Folder / "Sub Folder");
    // The folder on disk is "Sub Folder", while the call names it in lower case after a backslash,
    // and the program is given as "\USR". Both must be matched to the real names without regard to
    // case.
    const std::string folder = m_Folder.string() + "\\sub folder";
    EXPECT_EQ(qkRunProcess("\\USR\\bin\\touch made", folder.c_str(), 0xFFFFFFFFu), 0);
    EXPECT_TRUE(std::filesystem::exists(m_Folder / "Sub Folder" / "made"));
}

TEST_F(qkRunProcessTest, ShellCharactersStartNothing)
{
    // The shell text stands in the folder's name as well as in the command line, so both ways into
    // the start are covered. With a shell in between, the touch commands in it would leave INJ
    // files behind.
    const std::filesystem::path folder = m_Folder / "d;touch INJ1 $(touch INJ2) `touch INJ3` | touch INJ4";
    std::filesystem::create_directory(folder);
    const std::string line = "/usr/bin/touch \"a;touch INJ5\" $(touch INJ6) `touch";
    EXPECT_EQ(qkRunProcess(line.c_str(), folder.c_str(), 0xFFFFFFFFu), 0);
    // Without a shell the line is split only at blanks outside quotes, so touch receives four
    // plain names and creates a file for each.
    EXPECT_TRUE(std::filesystem::exists(folder / "a;touch INJ5"));
    EXPECT_TRUE(std::filesystem::exists(folder / "$(touch"));
    EXPECT_TRUE(std::filesystem::exists(folder / "INJ6)"));
    EXPECT_TRUE(std::filesystem::exists(folder / "`touch"));
    for (const char* name : {"INJ1", "INJ2", "INJ3", "INJ4", "INJ5", "INJ6"})
    {
        // An injected command could have run before or after the change of folder, so both places
        // are searched.
        EXPECT_FALSE(std::filesystem::exists(m_Folder / name)) << name;
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    }
}

TEST_F(qkRunProcessTest, WaitOfZeroReturnsWhileTheProgramRuns)
{
    // The program blocks until the test opens the pipe for writing, so a start that waited would never end.
    const std::filesystem::path fifo = m_Folder / "gate";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string line = "/bin/cat \"" + fifo.string() + "\"";
    EXPECT_EQ(qkRunProcess(line.c_str(), nullptr, 0), 0);
    // Opening a pipe for writing blocks until a reader has it open, so this also waits for cat to
    // start. Closing it again gives cat the end of its input and lets it finish.
    const int gate = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(gate, 0);
    close(gate);
}

TEST_F(qkRunProcessTest, MissingProgramIsReportedWithTheCommandLine)
{
    // The third row names a program that should exist but a folder that does not: the failed
    // change of folder is reported like a missing program, with the same number.
    const struct
    {
        std::string m_Line;
        const char* m_Folder;
        int m_Error;
    } cases[] = {
        {"/nonexistent/vh-missing-program --flag", nullptr, 2},
        {"vh-no-such-program-anywhere", nullptr, 2},
        {"/bin/true", "/nonexistent/folder", 2},
        {"", nullptr, 2},
    };
    for (const auto& c : cases)
    {
        // A new catcher for each row starts the count at zero and puts the previous handler back
        // at the end of the pass.
        qkMemReportCatcher catcher({qkERR_ASSERT});
        EXPECT_EQ(qkRunProcess(c.m_Line.c_str(), c.m_Folder, 0xFFFFFFFFu), -1) << c.m_Line;
        ASSERT_EQ(catcher.Count(), 1u) << c.m_Line;
        EXPECT_EQ(catcher.Last().m_Message,
                  "Cmd : " + c.m_Line + "\n    Error ! Cannot open file (Error:" + std::to_string(c.m_Error) + ")\n");
    }
    // With no line at all there is still one report and a result of -1.
    qkMemReportCatcher catcher({qkERR_ASSERT});
    EXPECT_EQ(qkRunProcess(nullptr, nullptr, 0), -1);
    EXPECT_EQ(catcher.Count(), 1u);
}
