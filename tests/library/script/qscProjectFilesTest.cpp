// Tests of the script project reader: the files a project lists, in order, found in the data folder above its
// scripts folder, and a line that names a missing file or a folder refused with a message naming it.
#include "qscProjectFiles.h"
#include "qkString.h"
#include "qkVString.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Each test works in its own temporary tree: data/scripts holds a.scp and data/scripts/sub holds
// b.scp. The project file is written beside a.scp, while its lines start with "scripts", so they
// resolve only when the reader goes one folder up.
class qscProjectFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("qscProjectFilesTest"));
        std::filesystem::create_directories(Data() + "/scripts/sub");
        std::ofstream(Data() + "/scripts/a.scp") << "function Main() {}\n";
        std::ofstream(Data() + "/scripts/sub/b.scp") << "function Other() {}\n";
    }
    std::string Data() const { return (m_Folder.Path() / "data").string(); }
    std::string Project(const std::string& text) const
    {
        // Binary mode keeps "\r\n" and "\n" exactly as the test spells them on every platform.
        const std::string path = Data() + "/scripts/game.spj";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    vhTempFolder m_Folder;
};

// Keeps order and duplicates but drops the folders, so the expected lists do not depend on the
// temporary path or its separators.
std::vector<std::string> Names(const qkVString& files)
{
    std::vector<std::string> names;
    for (const qkString& file : files)
        names.push_back(std::filesystem::path(file.c_str()).filename().string());
    return names;
}

TEST_F(qscProjectFilesTest, ListsEveryNamedFileInOrderFromTheDataFolder)
{
    // Mixes both separators, a trailing space, a trailing tab, both line ends and an empty line.
    // Two names must come out, so the blank line adds no entry.
    const std::string project = Project("scripts\\sub\\b.scp \r\n\nscripts/a.scp\t\r\n");
    qkVString files;
    qkString error;
    ASSERT_TRUE(qscProjectFiles::Read(project.c_str(), files, error)) << error.c_str();
    EXPECT_EQ(Names(files), (std::vector<std::string>{"b.scp", "a.scp"}));
    EXPECT_EQ(qscProjectFiles::GetDataFolder(project.c_str()), Data());
}

TEST_F(qscProjectFilesTest, ALineThatNamesNoReadableFileIsRefusedAndTheFilesBeforeItStay)
{
    const struct
    {
        const char* m_Name;
        const char* m_Line;
    } cases[] = {
        {"a missing file", "scripts\\missing.scp"},
        {"a folder", "scripts\\sub"},
        {"the data folder itself", "."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // The bad line stands between two good ones: a.scp must stay listed, and b.scp must not
        // appear because reading ends at the refusal.
        const std::string project = Project(std::string("scripts\\a.scp\n") + c.m_Line + "\nscripts\\sub\\b.scp\n");
        qkVString files;
        qkString error;
        EXPECT_FALSE(qscProjectFiles::Read(project.c_str(), files, error));
        EXPECT_EQ(Names(files), std::vector<std::string>{"a.scp"});
        const std::string message = error.c_str();
        EXPECT_NE(message.find(project), std::string::npos) << message;
        // The line is looked for as it was written, backslashes included.
        EXPECT_NE(message.find(c.m_Line), std::string::npos) << message;
    }
}

TEST_F(qscProjectFilesTest, AProjectThatIsAFolderOrMissingIsRefused)
{
    for (const std::string& project : {Data() + "/scripts", Data() + "/scripts/none.spj"})
    {
        SCOPED_TRACE(project);
        qkVString files;
        qkString error;
        EXPECT_FALSE(qscProjectFiles::Read(project.c_str(), files, error));
        EXPECT_TRUE(files.empty());
        EXPECT_NE(std::string(error.c_str()).find("cannot read"), std::string::npos) << error.c_str();
    }
}

} // namespace
