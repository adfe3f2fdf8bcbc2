// Tests of pfDiskPath: names in any case and with backslashes find the files on the disk.
#include "pfDiskPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every case runs with watched listings and with listings checked by their change time.
class pfDiskPathTest : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // The choice must be made before the first lookup of the case, so that the whole case runs
        // with one way of checking the listings.
        pfDiskPathSetWatching(GetParam());
        // The name of a parameterised case contains a slash, as in "LongNamesAreNotCut/Watched",
        // which would make an extra folder level in the path.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id and the case name keep test programs that run side by side out of each
        // other's folders.
        m_Root = std::filesystem::temp_directory_path() / ("vh_diskpath_" + std::to_string(::getpid()) + "_" + name);
        // Process ids come round again, so a folder left by a run that was cut short may have the
        // same name.
        std::filesystem::remove_all(m_Root);
        std::filesystem::create_directories(m_Root / "Data" / "Maps");
        std::ofstream(m_Root / "Data" / "Maps" / "X.ini") << "x";
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_Root);
        // The switch belongs to the process and not to the fixture, so a "Timed" case has to turn
        // watching back on for whatever runs next.
        pfDiskPathSetWatching(true);
    }

    std::string Root() const { return m_Root.string(); }
    std::filesystem::path m_Root;
};

} // namespace

TEST_P(pfDiskPathTest, ComponentsAreMatchedWithoutRegardToCase)
{
    // Parts found on the disk take the disk's spelling. From the first part that is missing, the
    // caller's spelling stays: "/data/NewFolder/Sub/f.txt" becomes "/Data/NewFolder/Sub/f.txt".
    // Dots after existing folders and a slash at the end are kept.
    struct Case
    {
        const char* name;
        const char* expected;
    } cases[] = {
        {"\\data\\maps\\x.ini", "/Data/Maps/X.ini"},
        {"/DATA/MAPS/X.INI", "/Data/Maps/X.ini"},
        {"/Data/Maps/X.ini", "/Data/Maps/X.ini"},
        {"/data/maps/new.ini", "/Data/Maps/new.ini"},
        {"/data/NewFolder/Sub/f.txt", "/Data/NewFolder/Sub/f.txt"},
        {"/data/./maps/../maps/x.ini", "/Data/./Maps/../Maps/X.ini"},
        {"/data/maps/", "/Data/Maps/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pfDiskPath((Root() + c.name).c_str()), Root() + c.expected) << c.name;
}

TEST_P(pfDiskPathTest, DriveLettersAndNullAreAccepted)
{
    EXPECT_EQ(pfDiskPath(nullptr), "");
    EXPECT_EQ(pfDiskPath(""), "");
    // The drive letter and its colon are dropped, and the rest is looked up as an absolute path.
    EXPECT_EQ(pfDiskPath(("C:" + Root() + "\\data\\maps\\x.ini").c_str()), Root() + "/Data/Maps/X.ini");
    EXPECT_EQ(pfDiskPath("relative\\Name.txt"), "relative/Name.txt");
}

TEST_P(pfDiskPathTest, AFileCreatedAfterTheFolderWasListedIsFound)
{
    // This first lookup makes the folder's listing known while the file is still missing, so the
    // second one fails if it answers from the old listing.
    EXPECT_EQ(pfDiskPath((Root() + "/data/maps/late.ini").c_str()), Root() + "/Data/Maps/late.ini");
    std::ofstream(m_Root / "Data" / "Maps" / "Late.INI") << "y";
    EXPECT_EQ(pfDiskPath((Root() + "/data/maps/late.ini").c_str()), Root() + "/Data/Maps/Late.INI");
}

TEST_P(pfDiskPathTest, LongNamesAreNotCut)
{
    // 300 characters are more than the usual Linux file systems allow in one name, so no such file
    // can exist. The name must still come back whole and not be cut to a fixed buffer.
    const std::string longName(300, 'a');
    EXPECT_EQ(pfDiskPath((Root() + "/data/" + longName).c_str()), Root() + "/Data/" + longName);
}

TEST_P(pfDiskPathTest, ChangesOnTheDiskAreSeenAtOnce)
{
    const std::string maps = Root() + "/Data/Maps";
    std::string path;
    // The first lookup fills the listings, and each change below is made behind their back through
    // std::filesystem.
    ASSERT_TRUE(pfDiskPathExists((Root() + "\\data\\maps\\x.ini").c_str(), &path));
    EXPECT_EQ(path, maps + "/X.ini");

    // Deleted, then made again in another case.
    std::filesystem::remove(m_Root / "Data" / "Maps" / "X.ini");
    EXPECT_FALSE(pfDiskPathExists((Root() + "\\data\\maps\\x.ini").c_str(), &path));
    // The path is written on failure too: the folders have the disk's spelling and the missing
    // last part has the caller's.
    EXPECT_EQ(path, maps + "/x.ini");
    std::ofstream(m_Root / "Data" / "Maps" / "x.INI") << "again";
    ASSERT_TRUE(pfDiskPathExists((Root() + "\\data\\maps\\x.ini").c_str(), &path));
    EXPECT_EQ(path, maps + "/x.INI");

    // A folder renamed: its old contents are gone, the new name leads to them.
    std::filesystem::rename(m_Root / "Data" / "Maps", m_Root / "Data" / "Levels");
    // Both the listing of Data and what was known of Maps below it are out of date after the
    // rename.
    EXPECT_FALSE(pfDiskPathExists((Root() + "/data/maps/x.ini").c_str()));
    ASSERT_TRUE(pfDiskPathExists((Root() + "/DATA/LEVELS/X.INI").c_str(), &path));
    EXPECT_EQ(path, Root() + "/Data/Levels/x.INI");

    // A folder replaced by a file of the same name.
    std::filesystem::remove_all(m_Root / "Data" / "Levels");
    std::ofstream(m_Root / "Data" / "levels") << "file";
    // A file cannot have anything below it, so a listing remembered for the folder of that name
    // must not answer here.
    EXPECT_FALSE(pfDiskPathExists((Root() + "/data/levels/x.ini").c_str()));
    EXPECT_TRUE(pfDiskPathExists((Root() + "/data/LEVELS").c_str()));
    // A slash at the end asks for a folder, so the file that was found without the slash in the
    // line above does not count.
    EXPECT_FALSE(pfDiskPathExists((Root() + "/data/levels/").c_str()));
}

TEST_P(pfDiskPathTest, TheExactNameWinsAmongNamesThatDifferInCase)
{
    // With X.ini from SetUp there are now three names that differ only in case.
    std::ofstream(m_Root / "Data" / "Maps" / "x.ini") << "lower";
    std::ofstream(m_Root / "Data" / "Maps" / "X.INI") << "upper";
    EXPECT_EQ(pfDiskPath((Root() + "/data/maps/x.ini").c_str()), Root() + "/Data/Maps/x.ini");
    EXPECT_EQ(pfDiskPath((Root() + "/data/maps/X.INI").c_str()), Root() + "/Data/Maps/X.INI");
    EXPECT_EQ(pfDiskPath((Root() + "/data/maps/X.ini").c_str()), Root() + "/Data/Maps/X.ini");
    // Otherwise the first in byte order.
    EXPECT_EQ(pfDiskPath((Root() + "/data/maps/x.Ini").c_str()), Root() + "/Data/Maps/X.INI");
    // Removing the two earlier names leaves x.ini as the only match, which also shows that the
    // choice is made anew after a change.
    std::filesystem::remove(m_Root / "Data" / "Maps" / "X.INI");
    std::filesystem::remove(m_Root / "Data" / "Maps" / "X.ini");
    EXPECT_EQ(pfDiskPath((Root() + "/data/maps/x.Ini").c_str()), Root() + "/Data/Maps/x.ini");
}

TEST_P(pfDiskPathTest, FindFirstTriesTheNamesInOrder)
{
    std::filesystem::create_directories(m_Root / "Second" / "Data");
    std::ofstream(m_Root / "Second" / "Data" / "Y.txt") << "y";
    const std::string first = Root() + "/first/data/y.txt";
    const std::string second = Root() + "/second/data/y.txt";
    const std::string third = Root() + "/data/maps/x.ini";
    // The first name is missing at the start, the null entry is passed over, and the last two both
    // exist, so the order decides between them.
    const char* names[] = {first.c_str(), nullptr, second.c_str(), third.c_str()};
    std::string path;
    // The result is the index of the first name that exists: 2 here, though index 3 would be found
    // as well.
    EXPECT_EQ(pfDiskPathFindFirst(names, 4, &path), 2u);
    EXPECT_EQ(path, Root() + "/Second/Data/Y.txt");
    // With only the first two names nothing is found, and the result equals the count. The path is
    // then that of the first name.
    EXPECT_EQ(pfDiskPathFindFirst(names, 2, &path), 2u);
    EXPECT_EQ(path, first);
    std::filesystem::create_directories(m_Root / "FIRST" / "data");
    std::ofstream(m_Root / "FIRST" / "data" / "y.TXT") << "y";
    EXPECT_EQ(pfDiskPathFindFirst(names, 4, &path), 0u);
    EXPECT_EQ(path, Root() + "/FIRST/data/y.TXT");
    // Zero names also give 0, so a caller has to compare the result with the count to tell "none"
    // from "the first".
    EXPECT_EQ(pfDiskPathFindFirst(names, 0, &path), 0u);
}

TEST_P(pfDiskPathTest, RelativeNamesFollowTheCurrentFolder)
{
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::create_directories(m_Root / "Other" / "Data");
    // Other/Data/MAPS is a file where Data/Maps under the root is a folder, so the same relative
    // name must give different answers in the two places.
    std::ofstream(m_Root / "Other" / "Data" / "MAPS") << "a file here";
    std::filesystem::current_path(m_Root);
    EXPECT_EQ(pfDiskPath("data\\maps\\x.ini"), "Data/Maps/X.ini");
    EXPECT_TRUE(pfDiskPathExists("data\\maps\\x.ini"));
    // The name climbs out of the root and comes back in by the root's own name, which leaves ".."
    // at the front of the result.
    const std::string climb = "..\\" + m_Root.filename().string() + "\\DATA";
    EXPECT_EQ(pfDiskPath(climb.c_str()), "../" + m_Root.filename().string() + "/Data");
    std::filesystem::current_path(m_Root / "Other");
    // An answer remembered from the former current folder would still find x.ini here.
    EXPECT_FALSE(pfDiskPathExists("data\\maps\\x.ini"));
    EXPECT_EQ(pfDiskPath("data\\maps"), "Data/MAPS");
    // The current folder belongs to the whole process, and TearDown is about to delete this one.
    // The checks above are EXPECTs, so a failed one does not skip this line.
    std::filesystem::current_path(old);
}

// The designs' "DATA/..\..\DATA\" names, read from the program folder, which holds no DATA folder.
TEST_P(pfDiskPathTest, ADotDotAfterAMissingFolderTakesItBack)
{
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::create_directories(m_Root / "bin");
    std::filesystem::current_path(m_Root / "bin");
    // In the first row bin has no DATA, so the first ".." cancels it, the second climbs from bin
    // to the root, and the rest gives "../Data/Maps/X.ini". In the third row two of the three ".."
    // cancel a and b, and the last one climbs. "missing\.." cancels down to nothing, which is
    // written as ".".
    struct Case
    {
        const char* name;
        const char* expected;
        bool exists;
    } cases[] = {
        {"DATA/..\\..\\DATA\\MAPS\\X.INI", "../Data/Maps/X.ini", true},
        {"missing\\.\\..\\..\\data\\maps\\x.ini", "../Data/Maps/X.ini", true},
        {"a\\b\\..\\..\\..\\data", "../Data", true},
        {"a\\b\\..\\x.ini", "a/x.ini", false},
        {"missing\\..", ".", true},
        {"..\\data\\nothing\\..\\maps\\x.ini", "../Data/Maps/X.ini", true},
        {"..\\data\\maps\\..\\maps\\x.ini", "../Data/Maps/../Maps/X.ini", true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(pfDiskPath(c.name), c.expected) << c.name;
        EXPECT_EQ(pfDiskPathExists(c.name), c.exists) << c.name;
    }
    // The same holds inside an absolute name: "nothing" and the ".." after it both go.
    EXPECT_EQ(pfDiskPath((Root() + "/nothing/../data/maps/x.ini").c_str()), Root() + "/Data/Maps/X.ini");
    // Where the folder exists, ".." is the disk's and stays in the path.
    std::filesystem::create_directories(m_Root / "bin" / "DATA");
    // The same name as in the first row now keeps its "DATA/..", because bin/DATA is there.
    // Dropping the pair would be wrong for a link, where ".." leads to the parent of its target.
    EXPECT_EQ(pfDiskPath("DATA/..\\..\\DATA\\MAPS\\X.INI"), "DATA/../../Data/Maps/X.ini");
    std::filesystem::current_path(old);
}

TEST_P(pfDiskPathTest, LinksAreFollowedAndDanglingOnesDoNotExist)
{
    std::filesystem::create_directory_symlink(m_Root / "Data" / "Maps", m_Root / "Data" / "Alias");
    // The target is never made, so the entry stands in the listing of Data but leads nowhere.
    std::filesystem::create_symlink(m_Root / "Data" / "Nowhere", m_Root / "Data" / "Broken");
    EXPECT_TRUE(pfDiskPathExists((Root() + "/data/alias/x.ini").c_str()));
    EXPECT_FALSE(pfDiskPathExists((Root() + "/data/broken").c_str()));
    // The spelling comes from the entry itself, so even a broken link gets the disk's case.
    EXPECT_EQ(pfDiskPath((Root() + "/data/broken").c_str()), Root() + "/Data/Broken");
}

TEST_P(pfDiskPathTest, AForkedChildKeepsItsOwnCache)
{
    // The parent's listings must be filled before the fork, so that the child starts with a copy
    // of them.
    ASSERT_TRUE(pfDiskPathExists((Root() + "/data/maps/x.ini").c_str()));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit status, since a failed expectation recorded in its memory
    // would not reach the parent.
    if (child == 0)
    {
        // The child's view is its own and right.
        const bool ok = pfDiskPathExists((Root() + "/data/maps/x.ini").c_str()) &&
                        !pfDiskPathExists((Root() + "/data/maps/none.ini").c_str());
        // _exit ends the child at once, without running exit handlers or writing out buffers
        // copied from the parent.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    // Waiting here also makes sure that the child has done its lookups before the parent's next
    // change.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Changes after the child ran are still seen by the parent.
    std::ofstream(m_Root / "Data" / "Maps" / "After.ini") << "a";
    EXPECT_TRUE(pfDiskPathExists((Root() + "/data/maps/after.ini").c_str()));
}

TEST_P(pfDiskPathTest, FlushingForgetsTheListings)
{
    EXPECT_TRUE(pfDiskPathExists((Root() + "/data/maps/x.ini").c_str()));
    // The next lookup has to read the folders again, and must give the same answer as before.
    pfDiskPathFlushCache();
    EXPECT_TRUE(pfDiskPathExists((Root() + "/DATA/MAPS/X.INI").c_str()));
    EXPECT_FALSE(pfDiskPathExists(""));
    EXPECT_FALSE(pfDiskPathExists(nullptr));
}

// Each case runs twice, and the words returned here become the end of its name. The case defined
// below is included as well.
INSTANTIATE_TEST_SUITE_P(Listings, pfDiskPathTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Watched" : "Timed"; });

TEST_P(pfDiskPathTest, AMessageShowsThePathAsTheDiskHasIt)
{
    // Text for a message follows the same rule as a lookup: parts on the disk get the disk's case,
    // and missing ones keep their own with the slashes turned.
    const struct
    {
        const char* m_Name;
        const char* m_Shown;
    } cases[] = {
        {"\\data\\maps\\x.ini", "/Data/Maps/X.ini"},
        {"/data\\Maps/none.ini", "/Data/Maps/none.ini"},
        {"\\no such\\Folder\\ANY.case", "/no such/Folder/ANY.case"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Name);
        EXPECT_EQ(pfDisplayPath((Root() + row.m_Name).c_str()), Root() + row.m_Shown);
    }
    // The drive letter goes, and the space in the name stays as it is.
    EXPECT_EQ(pfDisplayPath("C:\\Games\\Save 1.vhs"), "/Games/Save 1.vhs");
    EXPECT_EQ(pfDisplayPath(""), "");
    EXPECT_EQ(pfDisplayPath(nullptr), "");
}
