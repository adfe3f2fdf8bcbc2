// The editor's sample ride file: read whole with the palette's checks, it holds its two rides and saves back
// byte for byte.
#include "cCameraRide.h"
#include "qkVector.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Binary mode and stream buffer iterators keep every byte, line ends and blanks included. A file
// that cannot be opened gives an empty string.
std::string Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(cCameraRideSampleTest, TheSampleRideFileHoldsItsTwoRidesAndSavesBackTheSame)
{
    const std::filesystem::path sample =
        std::filesystem::path(VH_DATA_DIR).parent_path() / "programs" / "editor" / "SaveRide" / "MyRide.dat";
    uint32_t counter = 0;
    qkVector<cCameraRide> rides;
    ASSERT_TRUE(cLoadRideFile(sample.string().c_str(), counter, rides));
    // Loading also succeeds when there is no file, with the counter at 0 and no ride, so these
    // counts are what prove that the sample was found and read.
    EXPECT_EQ(counter, 2u);
    ASSERT_EQ(rides.size(), 2u);
    EXPECT_STREQ(rides[0].m_Name.c_str(), "Town");
    EXPECT_STREQ(rides[1].m_Name.c_str(), "Valley");
    ASSERT_EQ(rides[0].m_Keys.size(), 4u);
    ASSERT_EQ(rides[1].m_Keys.size(), 2u);
    EXPECT_EQ(rides[0].m_Keys[3].m_Time, 3000);
    EXPECT_EQ(rides[1].m_Keys[1].m_Time, 6000);

    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("ridesample"));
    const std::filesystem::path saved = folder.Path() / "SaveRide" / "MyRide.dat";
    // The counter is part of the file, so the value just read is passed back. The SaveRide folder
    // is not made here: the save has to create it.
    ASSERT_TRUE(cSaveRideFile(saved.string().c_str(), counter, rides));
    EXPECT_EQ(Bytes(saved), Bytes(sample));
    folder.Remove();
}

} // namespace
