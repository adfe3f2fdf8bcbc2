// Tests of pfDiskPath: names in any case and with backslashes find the files on the disk.
#include "pfDiskPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class pfDiskPathTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Root = std::filesystem::temp_directory_path() /
                 ("vh_diskpath_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Root);
        std::filesystem::create_directories(m_Root / "Data" / "Maps");
        std::ofstream(m_Root / "Data" / "Maps" / "X.ini") << "x";
    }
    void TearDown() override { std::filesystem::remove_all(m_Root); }

    std::string Root() const { return m_Root.string(); }
    std::filesystem::path m_Root;
};

} // namespace

TEST_F(pfDiskPathTest, ComponentsAreMatchedWithoutRegardToCase)
{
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

TEST_F(pfDiskPathTest, DriveLettersAndNullAreAccepted)
{
    EXPECT_EQ(pfDiskPath(nullptr), "");
    EXPECT_EQ(pfDiskPath(""), "");
    EXPECT_EQ(pfDiskPath(("C:" + Root() + "\\data\\maps\\x.ini").c_str()), Root() + "/Data/Maps/X.ini");
    EXPECT_EQ(pfDiskPath("relative\\Name.txt"), "relative/Name.txt");
}

TEST_F(pfDiskPathTest, AFileCreatedAfterTheFolderWasListedIsFound)
{
    EXPECT_EQ(pfDiskPath((Root() + "/data/maps/late.ini").c_str()), Root() + "/Data/Maps/late.ini");
    std::ofstream(m_Root / "Data" / "Maps" / "Late.INI") << "y";
    EXPECT_EQ(pfDiskPath((Root() + "/data/maps/late.ini").c_str()), Root() + "/Data/Maps/Late.INI");
}

TEST_F(pfDiskPathTest, LongNamesAreNotCut)
{
    const std::string longName(300, 'a');
    EXPECT_EQ(pfDiskPath((Root() + "/data/" + longName).c_str()), Root() + "/Data/" + longName);
}
