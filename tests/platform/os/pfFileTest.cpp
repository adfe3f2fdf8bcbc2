// Tests of the file and folder calls on real files: attributes, copies, folders, listings, times.
#include "pfFile.h"
#include "pfDiskPath.h"
#include "pfFileTime.h"
#include "pfFind.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives each case a temporary folder with Data/Maps/X.ini in it. The cases ask for these names
// with backslashes and in another case, so the calls must find the real entries first.
class pfFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes the framework skip the test body, so no case works with
        // an empty root.
        ASSERT_TRUE(m_Temp.Make("pfFile"));
        m_Root = m_Temp.Path().string();
        fs::create_directories(fs::path(m_Root) / "Data" / "Maps");
        // The five bytes of "hello" are the size that the cases below check for.
        std::ofstream(fs::path(m_Root) / "Data" / "Maps" / "X.ini") << "hello";
    }
    void TearDown() override { m_Temp.Remove(); }
    // Joins with a backslash on purpose: Name("data\\maps\\x.ini") has to lead to Data/Maps/X.ini
    // under the root.
    std::string Name(const char* relative) const { return m_Root + "\\" + relative; }

    vhTempFolder m_Temp;
    std::string m_Root;
};

} // namespace

TEST_F(pfFileTest, InformationAndAttributesOfMixedCaseNames)
{
    pfFileInfo info;
    ASSERT_TRUE(pfGetFileInfo(Name("data\\maps\\x.ini").c_str(), &info));
    EXPECT_FALSE(info.m_IsFolder);
    EXPECT_EQ(info.m_Size, 5u);
    EXPECT_FALSE(info.m_IsReadOnly);
    ASSERT_TRUE(pfGetFileInfo(Name("DATA\\MAPS").c_str(), &info));
    EXPECT_TRUE(info.m_IsFolder);
    // Cleared first, so that the ENOENT below must come from this call and not from an earlier
    // one.
    errno = 0;
    EXPECT_FALSE(pfGetFileInfo(Name("data\\missing").c_str(), &info));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(pfGetFileInfo("", &info));

    ASSERT_TRUE(pfSetReadOnly(Name("data\\maps\\x.ini").c_str(), true));
    ASSERT_TRUE(pfGetFileInfo(Name("data\\maps\\x.ini").c_str(), &info));
    EXPECT_TRUE(info.m_IsReadOnly);
    // Taking the mark off again must make the file writable, which the checks after it confirm.
    ASSERT_TRUE(pfSetReadOnly(Name("data\\maps\\x.ini").c_str(), false));
    ASSERT_TRUE(pfGetFileInfo(Name("data\\maps\\x.ini").c_str(), &info));
    EXPECT_FALSE(info.m_IsReadOnly);
    EXPECT_TRUE(pfIsWritable(Name("data\\maps\\x.ini").c_str()));
    EXPECT_FALSE(pfSetReadOnly(Name("data\\missing").c_str(), true));
}

TEST_F(pfFileTest, CopyKeepsTimeAndPermissionsAndRefusesItself)
{
    const std::string source = Name("data\\maps\\x.ini");
    // A time far in the past tells a kept time from the time at which the copy was made.
    ASSERT_TRUE(pfSetLastWrite(source.c_str(), 1147873530));
    // With true as the last argument the copy refuses a target that exists; with false it replaces
    // it.
    ASSERT_TRUE(pfCopyFile(source.c_str(), Name("data\\Copy.INI").c_str(), true));
    pfFileInfo info;
    ASSERT_TRUE(pfGetFileInfo((m_Root + "/Data/Copy.INI").c_str(), &info));
    EXPECT_EQ(info.m_Size, 5u);
    EXPECT_EQ(info.m_LastWrite, 1147873530);
    // copy.ini is matched to the Copy.INI made above, so the target counts as existing despite its
    // other spelling.
    EXPECT_FALSE(pfCopyFile(source.c_str(), Name("data\\copy.ini").c_str(), true)); // exists
    EXPECT_TRUE(pfCopyFile(source.c_str(), Name("data\\copy.ini").c_str(), false));
    // Source and target are one file under two spellings. Opening the target for writing would
    // empty the source, hence the check below that its size is still 5.
    EXPECT_FALSE(pfCopyFile(source.c_str(), Name("DATA\\MAPS\\X.INI").c_str(), false));
    ASSERT_TRUE(pfGetFileInfo(source.c_str(), &info));
    EXPECT_EQ(info.m_Size, 5u);
    // Only files are copied: a folder as the source fails, just as a missing source does.
    EXPECT_FALSE(pfCopyFile(Name("data").c_str(), Name("data\\folder.copy").c_str(), false));
    EXPECT_FALSE(pfCopyFile(Name("data\\none").c_str(), Name("data\\none.copy").c_str(), false));

    EXPECT_TRUE(pfDeleteFile(Name("data\\copy.ini").c_str()));
    // The second deletion finds nothing and reports that. A folder is not deleted by this call
    // either.
    EXPECT_FALSE(pfDeleteFile(Name("data\\copy.ini").c_str()));
    EXPECT_FALSE(pfDeleteFile(Name("data").c_str()));
}

TEST_F(pfFileTest, FoldersCurrentFolderAndTemporaryNames)
{
    EXPECT_TRUE(pfCreateFolder(Name("data\\NewOne").c_str()));
    EXPECT_TRUE(fs::is_directory(fs::path(m_Root) / "Data" / "NewOne"));
    // newone differs from NewOne only in case and so counts as already there.
    EXPECT_FALSE(pfCreateFolder(Name("data\\newone").c_str()));
    // Only the last level is made. The folder a is missing, so b cannot be created in it.
    EXPECT_FALSE(pfCreateFolder(Name("data\\a\\b").c_str()));

    const std::string old = pfGetCurrentFolder();
    ASSERT_TRUE(pfSetCurrentFolder(Name("DATA").c_str()));
    // The system reports the current folder with links resolved, so the expected path is made
    // canonical too, in case the temporary folder is reached through a link.
    EXPECT_EQ(fs::path(pfGetCurrentFolder()), fs::canonical(fs::path(m_Root) / "Data"));
    pfFileInfo info;
    EXPECT_TRUE(pfGetFileInfo("maps\\x.ini", &info));
    // A failed change reports false, and the next line then goes back to the folder the test
    // started in.
    EXPECT_FALSE(pfSetCurrentFolder("no such folder"));
    ASSERT_TRUE(pfSetCurrentFolder(old.c_str()));

    // The call also creates the file it names, which is why the second name has to differ from the
    // first.
    const std::string first = pfGetTempFileName(Name("data").c_str(), "ini");
    const std::string second = pfGetTempFileName(Name("data").c_str(), "ini");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::exists(first));
    // The folder part comes back in the disk's spelling, Data, and the file name starts with the
    // given "ini" and ends in ".tmp".
    EXPECT_EQ(fs::path(first).parent_path(), fs::path(m_Root) / "Data");
    EXPECT_EQ(fs::path(first).extension(), ".tmp");
    EXPECT_EQ(fs::path(first).filename().string().substr(0, 3), "ini");
    // An empty string is the sign of failure, here because the folder does not exist.
    EXPECT_TRUE(pfGetTempFileName(Name("none\\such").c_str(), "x").empty());
}

// The program's folder is the real folder of the running test program, whatever the current folder is.
TEST_F(pfFileTest, TheProgramFolderIsTheRealFolderOfTheRunningProgram)
{
    const std::string before = pfGetProgramFolder();
    ASSERT_FALSE(before.empty());
    // A path equal to its own canonical form is absolute and has no links or dots left in it.
    EXPECT_EQ(std::filesystem::path(before), std::filesystem::canonical(before));
    // glibc sets this name to the last part of the name the program was started with, so a file
    // called that must lie in the folder.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(before) / program_invocation_short_name)) << before;
    const std::filesystem::path start = std::filesystem::current_path();
    // An answer worked out from the current folder would change here.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    EXPECT_EQ(pfGetProgramFolder(), before);
    std::filesystem::current_path(start);
}

TEST_F(pfFileTest, FindWalksTheEntriesThatMatch)
{
    std::ofstream(fs::path(m_Root) / "Data" / "Maps" / "y.XML") << "";
    fs::create_directory(fs::path(m_Root) / "Data" / "Maps" / "Sub");
    // Sets are used because a listing comes in no fixed order.
    std::set<std::string> all, folders;
    pfFind find;
    for (bool found = find.First(Name("data\\maps\\*.*").c_str()); found; found = find.Next())
    {
        all.insert(find.GetName());
        if (find.IsFolder())
            folders.insert(find.GetName());
    }
    // "*.*" also matches Sub, which has no dot, and the entries "." and ".." are not reported.
    EXPECT_EQ(all, (std::set<std::string>{"Sub", "X.ini", "y.XML"}));
    EXPECT_EQ(folders, (std::set<std::string>{"Sub"}));

    // First begins a new search on the same object, and the pattern ignores case: "*.xml" finds
    // y.XML.
    ASSERT_TRUE(find.First(Name("data\\maps\\*.xml").c_str()));
    EXPECT_EQ(find.GetName(), "y.XML");
    EXPECT_FALSE(find.Next());
    // A missing folder and a pattern without a match both end the search at First, so a loop like
    // the one above runs zero times.
    EXPECT_FALSE(find.First(Name("data\\nothing\\*.*").c_str()));
    EXPECT_FALSE(find.First(Name("data\\maps\\*.none").c_str()));
}

TEST(pfFileTime, ConversionsBetweenSecondsAndDates)
{
    pfCalendarTime time;
    // The value counts seconds from the start of 1970 in UTC, and comes to 17 May 2006, 13:45:30.
    ASSERT_TRUE(pfFileTimeToUtc(1147873530, &time));
    EXPECT_EQ(time.m_Year, 2006);
    EXPECT_EQ(time.m_Month, 5);
    EXPECT_EQ(time.m_Day, 17);
    EXPECT_EQ(time.m_Hour, 13);
    EXPECT_EQ(time.m_Minute, 45);
    EXPECT_EQ(time.m_Second, 30);
    // The way back must give exactly the same number of seconds.
    EXPECT_EQ(pfUtcToFileTime(time), 1147873530);
    ASSERT_TRUE(pfFileTimeToLocal(1147873530, &time));
    // Only the year is checked, since the time zone of the machine may move the hour and even the
    // day, but in May not the year.
    EXPECT_EQ(time.m_Year, 2006);
    EXPECT_GT(pfGetSystemTime(), 1147873530);
    EXPECT_FALSE(pfFileTimeToUtc(0, nullptr));
}

TEST_F(pfFileTest, ReplaceSwapsTheWholeContentAndKeepsPermissions)
{
    const fs::path target = fs::path(m_Root) / "Data" / "Maps" / "X.ini";
    // Mode 0640 is unlike the usual mode of a new file, so permissions that were not carried over
    // to the new content would show.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(pfReplaceFile(Name("data\\maps\\x.ini").c_str(), "new text\n", 9), pfREPLACE_DONE);
    std::stringstream content;
    content << std::ifstream(target).rdbuf();
    EXPECT_EQ(content.str(), "new text\n");
    // The mask leaves only the read, write and execute bits for the comparison.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A symbolic link stays a link: the file it leads to is replaced.
    const fs::path link = fs::path(m_Root) / "Link.ini";
    fs::create_symlink(target, link);
    // Zero bytes are valid content: the target ends up empty and is not refused or deleted.
    ASSERT_EQ(pfReplaceFile(link.string().c_str(), "", 0), pfREPLACE_DONE);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::file_size(target), 0u);

    // A new file is made; nothing else is left in the folder.
    ASSERT_EQ(pfReplaceFile(Name("data\\maps\\Fresh.ini").c_str(), "a", 1), pfREPLACE_DONE);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(m_Root) / "Data" / "Maps"))
        names.insert(entry.path().filename().string());
    // The exact set shows that no temporary file was left behind. Link.ini is not in it because it
    // lies in the root.
    EXPECT_EQ(names, (std::set<std::string>{"Fresh.ini", "X.ini"}));
}

TEST_F(pfFileTest, ReplaceInAMissingFolderFailsAndMakesNothing)
{
    // The temporary file belongs in the target's folder, and without that folder the call stops
    // before anything is written.
    EXPECT_EQ(pfReplaceFile(Name("nowhere\\x.ini").c_str(), "a", 1), pfREPLACE_NO_TEMPORARY);
    EXPECT_FALSE(fs::exists(fs::path(m_Root) / "nowhere"));
    // A folder where the file should be cannot be replaced by a file.
    ASSERT_EQ(pfReplaceFile(Name("data\\maps").c_str(), "a", 1), pfREPLACE_NOT_WRITTEN);
    EXPECT_TRUE(fs::is_directory(fs::path(m_Root) / "Data" / "Maps"));
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(m_Root) / "Data"))
    {
        (void)entry;
        ++entries;
    }
    // Maps is the only entry left in Data, so the temporary file was cleared away after the
    // failure.
    EXPECT_EQ(entries, 1u);
}
