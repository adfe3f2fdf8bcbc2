// Tests of the image utilities: side files of image information, colour text, file types, format names and
// surfaces made of a colour and an alpha source.
#include "qgUtils.h"
#include "qgSurface.h"
#include "qkReportError.h"
#include "qkStringTestReports.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> InfoFile(std::vector<uint32_t> words)
{
    std::vector<uint8_t> bytes;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(w >> (8 * i)));
    return bytes;
}

class qgUtilsTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.Make("qgUtils")); }
    std::string Path(const char* name) const { return (m_Folder.Path() / name).string(); }
    vhTempFolder m_Folder;
};

} // namespace

TEST_F(qgUtilsTest, SideFilesGiveTheInformationUnlessTheyAreDamaged)
{
    // The side file alone: the image is not even there.
    ASSERT_TRUE(vhWriteBytes(Path("a.dds.info"), InfoFile({256, 128, 1, 9, 0x31545844u, 3, 4})));
    qgImageInfo info;
    ASSERT_TRUE(qgUtils::GetImageInfo(Path("a.dds").c_str(), info));
    EXPECT_EQ(info.m_Width, 256u);
    EXPECT_EQ(info.m_Height, 128u);
    EXPECT_EQ(info.m_MipLevels, 9u);
    EXPECT_EQ(info.m_Format, 0x31545844u);
    EXPECT_EQ(info.m_ImageFileFormat, 4u);

    // A short side file, or one claiming a side above 16384, is ignored with a warning: the image is read.
    const std::string image = Path("b.bmp");
    ASSERT_TRUE(vhWriteBytes(image, vhMakeBmp24(6, 3, [](uint32_t, uint32_t) { return 0x123456u; })));
    const std::vector<uint8_t> damaged[] = {InfoFile({256, 128, 1, 9, 21, 3}), InfoFile({16385, 4, 1, 1, 21, 3, 0})};
    for (const std::vector<uint8_t>& side : damaged)
    {
        ASSERT_TRUE(vhWriteBytes(image + ".info", side));
        qkStringTestReports warnings(qkERR_WARNING);
        qgImageInfo read;
        ASSERT_TRUE(qgUtils::GetImageInfo(image.c_str(), read));
        EXPECT_EQ(read.m_Width, 6u);
        EXPECT_EQ(read.m_Height, 3u);
        EXPECT_EQ(read.m_Format, uint32_t(qgSurface::Format_R8G8B8));
        EXPECT_EQ(read.m_ImageFileFormat, 0u);
        EXPECT_EQ(warnings.Messages().size(), 1u);
    }
}

TEST(qgUtils, ColourTextFileTypesAndFormatNames)
{
    uint32_t colour = 0;
    qgUtils::ColorFromFloats(colour, 1.5f, 0.5f, 0.0f, 1.0f);
    EXPECT_EQ(colour, 0xFFFF7F00u);
    qkString text;
    qgUtils::ColorToText(colour, text);
    EXPECT_STREQ(text.c_str(), "@ 255 127 0 255");
    qgUtils::ColorFToText(0.0f, 0.0f, 1.0f, NAN, text);
    EXPECT_STREQ(text.c_str(), "@ 0 0 255 255");
    uint32_t read = 0;
    qgUtils::ColorFromText("@ 255 128 0 255", read);
    EXPECT_EQ(read, 0xFFFF8000u);

    struct Type
    {
        const char* name;
        uint32_t type;
    };
    const Type types[] = {{"a.bmp", 0}, {"a.JPG", 1},          {"x/y.tga", 2},      {"a.png", 3},
                          {"a.dds", 4}, {"a.ppm", 5},          {"a.dib", 6},        {"a.hdr", 7},
                          {"a.pfm", 8}, {"a.gif", 0x7FFFFFFF}, {"none", 0x7FFFFFFF}};
    for (const Type& t : types)
        EXPECT_EQ(qgUtils::GetImageFileType(t.name), t.type) << t.name;

    EXPECT_STREQ(qgUtils::GetFormatName(20), "D3DFMT_R8G8B8");
    EXPECT_STREQ(qgUtils::GetFormatName(80), "D3DFMT_D16");
    EXPECT_STREQ(qgUtils::GetFormatName(0x35545844u), "D3DFMT_DXT5");
    EXPECT_STREQ(qgUtils::GetFormatName(101), "D3DFMT_INDEX16");
    EXPECT_STREQ(qgUtils::GetFormatName(32), "Unknown format");
}

TEST_F(qgUtilsTest, AConstantColourTakesTheAlphaOfTheAlphaPicturesRed)
{
    const std::string alpha = Path("alpha.bmp");
    ASSERT_TRUE(vhWriteBytes(alpha, vhMakeBmp24(4, 2, [](uint32_t x, uint32_t) { return (x * 60) << 16; })));
    qgUtils::Surface surface = qgUtils::CreateSurfaceFromColorAndAlpha("@ 255 0 0 255", alpha.c_str(), 4, 2);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->GetFormat(), uint32_t(qgSurface::Format_A8R8G8B8));
    for (uint32_t x = 0; x < 4; ++x)
        EXPECT_EQ(surface->GetPixel(x, 1), (x * 60) << 24 | 0xFF0000u) << x;
    // Neither source: opaque white; a missing file: no surface.
    EXPECT_EQ(qgUtils::CreateSurfaceFromColorAndAlpha("", "", 4, 4)->GetPixel(3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(qgUtils::CreateSurfaceFromColorAndAlpha("", "@ 0 0 0 77", 4, 4)->GetPixel(0, 0), 0x4DFFFFFFu);
    EXPECT_FALSE(qgUtils::CreateSurfaceFromColorAndAlpha(Path("missing.bmp").c_str(), "", 4, 4));
}
