// Tests of the picture window, headless: an image file read into its pixels and size, a file that is no picture.
#include "pfDesktopPicture.h"
#include "pfDesktopFrame.h"
#include "pfDesktopHeadless.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

class pfDesktopPictureTest : public pfDesktopHeadlessTest
{
};

TEST_F(pfDesktopPictureTest, AnImageFileGivesItsPixelsAndItsSize)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("pfDesktopPicture"));
    const std::string path = (folder.Path() / "Picture.bmp").string();
    // Red growing to the right, green downwards: every pixel tells where it is, rows from the top.
    ASSERT_TRUE(vhWriteBytes(
        path, vhMakeBmp24(5, 3, [](uint32_t x, uint32_t y) { return (x * 50) << 16 | (y * 100) << 8 | 7; })));
    pfDesktopFrame frame;
    auto* picture = new pfDesktopPicture(&frame, 1);
    picture->Move(10, 20, 0, 0);
    // The disk names the file in its own case; the data's name may differ in case.
    ASSERT_TRUE(picture->LoadFile((folder.Path() / "picture.BMP").c_str()));
    EXPECT_EQ(picture->GetPictureWidth(), 5);
    EXPECT_EQ(picture->GetPictureHeight(), 3);
    EXPECT_EQ(picture->GetRect().m_X, 10);
    EXPECT_EQ(picture->GetRect().m_Width, 5);
    EXPECT_EQ(picture->GetRect().m_Height, 3);
    ASSERT_EQ(picture->GetPixels().size(), 15u);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 5; ++x)
            EXPECT_EQ(picture->GetPixels()[y * 5 + x], pfDesktopRGB(x * 50, y * 100, 7)) << x << "," << y;

    std::ofstream(folder.Path() / "broken.bmp") << "no picture";
    EXPECT_FALSE(picture->LoadFile((folder.Path() / "broken.bmp").c_str()));
    EXPECT_EQ(picture->GetPictureWidth(), 0);
    EXPECT_TRUE(picture->GetPixels().empty());
    EXPECT_EQ(picture->GetRect().m_Width, 0);
    EXPECT_FALSE(picture->LoadFile((folder.Path() / "none.bmp").c_str()));
    EXPECT_FALSE(picture->LoadFile(""));
    EXPECT_FALSE(picture->LoadFile(nullptr));
}

} // namespace
