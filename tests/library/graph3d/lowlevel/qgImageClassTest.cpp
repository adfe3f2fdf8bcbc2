// Tests of image loading from BMP, PNG and TGA files that the tests write byte by byte.
#include "qgImageClass.h"
#include "qkReportError.h"
#include "qkStringTestReports.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(Bytes& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void Put32BigEndian(Bytes& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

// A bottom-up BMP of the given depth; rows are given top row first, each as its unpadded bytes.
Bytes MakeBmp(uint32_t width, uint32_t bitsPerPixel, const std::vector<Bytes>& rowsTopFirst,
              const std::vector<uint32_t>& palette = {}, const std::vector<uint32_t>& masks = {})
{
    const uint32_t height = static_cast<uint32_t>(rowsTopFirst.size());
    const uint32_t stride = ((width * bitsPerPixel + 31) / 32) * 4;
    const uint32_t headerBytes = 14 + 40 + static_cast<uint32_t>(masks.size() * 4 + palette.size() * 4);
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, headerBytes + stride * height);
    Put32(out, 0);
    Put32(out, headerBytes);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);
    Put16(out, bitsPerPixel);
    Put32(out, masks.empty() ? 0 : 3); // BI_RGB or BI_BITFIELDS
    Put32(out, stride * height);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, static_cast<uint32_t>(palette.size()));
    Put32(out, 0);
    for (uint32_t mask : masks)
        Put32(out, mask);
    for (uint32_t colour : palette)
        Put32(out, colour);
    for (uint32_t y = height; y-- > 0;)
    {
        Bytes row = rowsTopFirst[y];
        row.resize(stride, 0);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// An uncompressed true-colour TGA with its origin at the top left, so the file's first row is the top one.
Bytes MakeTga(uint32_t width, uint32_t bitsPerPixel, const std::vector<Bytes>& rowsTopFirst)
{
    Bytes out = {0, 0, 2, 0, 0, 0, 0, 0};
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, width);
    Put16(out, static_cast<uint32_t>(rowsTopFirst.size()));
    out.push_back(uint8_t(bitsPerPixel));
    out.push_back(uint8_t(0x20 | (bitsPerPixel == 32 ? 8 : 0)));
    for (const Bytes& row : rowsTopFirst)
        out.insert(out.end(), row.begin(), row.end());
    Put32(out, 0);
    Put32(out, 0);
    const char signature[] = "TRUEVISION-XFILE.";
    out.insert(out.end(), signature, signature + sizeof signature);
    return out;
}

void PutChunk(Bytes& out, const char* type, const Bytes& data)
{
    Put32BigEndian(out, static_cast<uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    Put32BigEndian(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// An 8-bit RGB (colour type 2) or RGBA (6) PNG; rows top first in the file's channel order.
Bytes MakePng(uint32_t width, uint8_t colourType, const std::vector<Bytes>& rowsTopFirst)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Put32BigEndian(header, width);
    Put32BigEndian(header, static_cast<uint32_t>(rowsTopFirst.size()));
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    PutChunk(out, "IHDR", header);
    Bytes raw;
    for (const Bytes& row : rowsTopFirst)
    {
        raw.push_back(0); // no filter
        raw.insert(raw.end(), row.begin(), row.end());
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

Bytes Row(std::initializer_list<uint8_t> bytes)
{
    return Bytes(bytes);
}

// A small BMP whose header claims a picture of 2 x 1,296,911,693 pixels.
Bytes HugeBmp()
{
    Bytes bmp = MakeBmp(2, 8, {Row({1, 0})}, {0, 0xFFFFFF});
    for (int i = 22; i < 26; ++i)
        bmp[i] = 'M';
    return bmp;
}

class qgImageClassTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Temp.Make("qgImageClassTest")); }

    std::string Write(const char* name, const Bytes& bytes)
    {
        const std::string path = (m_Temp.Path() / name).string();
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static void ExpectRow(const qgImageClass& image, uint32_t y, const Bytes& expected)
    {
        ASSERT_EQ(image.GetWidth() * image.GetBytesPerPixel(), expected.size());
        EXPECT_EQ(Bytes(image.GetRow(y), image.GetRow(y) + expected.size()), expected) << "row " << y;
    }

    vhTempFolder m_Temp;
};

} // namespace

TEST_F(qgImageClassTest, Bmp24BitHasFormat9AndTheTopRowFirst)
{
    const Bytes top = Row({0, 0, 255, 0, 255, 0, 255, 0, 0});
    const Bytes bottom = Row({1, 2, 3, 4, 5, 6, 7, 8, 9});
    qgImageClass image;
    ASSERT_TRUE(image.Load(Write("rgb.bmp", MakeBmp(3, 24, {top, bottom})).c_str()));
    EXPECT_EQ(image.GetFormat(), qgImageClass::PixelFormat_24);
    EXPECT_EQ(image.GetWidth(), 3u);
    EXPECT_EQ(image.GetHeight(), 2u);
    // Rows are 3 x width bytes, not padded to the file's four.
    EXPECT_EQ(image.GetPixels().GetWidth(), 9u);
    EXPECT_EQ(image.GetPixels().GetHeight(), 2u);
    ExpectRow(image, 0, top);
    ExpectRow(image, 1, bottom);
    EXPECT_EQ(image.GetPalette().GetCount(), 0u);
}

TEST_F(qgImageClassTest, PalettedBmpKeepsItsColours)
{
    const std::vector<uint32_t> palette = {0x00000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
    qgImageClass image;
    ASSERT_TRUE(image.Load(Write("pal.bmp", MakeBmp(2, 8, {Row({3, 2}), Row({1, 0})}, palette)).c_str()));
    EXPECT_EQ(image.GetFormat(), qgImageClass::PixelFormat_8Palette);
    ExpectRow(image, 0, Row({3, 2}));
    ExpectRow(image, 1, Row({1, 0}));
    // The image library gives an 8-bit picture its full 256 colours; the file's four come first.
    ASSERT_EQ(image.GetPalette().GetCount(), 256u);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(image.GetPalette()[i], palette[i]) << i;
}

TEST_F(qgImageClassTest, SixteenBitBmpsTellTheirGreenMask)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> masks;
        uint32_t format;
    };
    const Case cases[] = {
        {"565.bmp", {0xF800, 0x07E0, 0x001F}, qgImageClass::PixelFormat_16},
        {"555.bmp", {0x7C00, 0x03E0, 0x001F}, qgImageClass::PixelFormat_15},
    };
    for (const Case& c : cases)
    {
        qgImageClass image;
        ASSERT_TRUE(image.Load(Write(c.name, MakeBmp(2, 16, {Row({1, 2, 3, 4})}, {}, c.masks)).c_str())) << c.name;
        EXPECT_EQ(image.GetFormat(), c.format) << c.name;
        ExpectRow(image, 0, Row({1, 2, 3, 4}));
    }
}

TEST_F(qgImageClassTest, TgaWithAlphaIsTransparent32BitAndOpaqueIs32Bit)
{
    const Bytes top = Row({10, 20, 30, 128, 40, 50, 60, 255});
    const Bytes bottom = Row({1, 2, 3, 4, 5, 6, 7, 8});
    qgImageClass image;
    ASSERT_TRUE(image.Load(Write("alpha.tga", MakeTga(2, 32, {top, bottom})).c_str()));
    EXPECT_EQ(image.GetFormat(), qgImageClass::PixelFormat_32Alpha);
    ExpectRow(image, 0, top);
    ExpectRow(image, 1, bottom);

    const Bytes rgb = Row({9, 8, 7, 6, 5, 4});
    ASSERT_TRUE(image.Load(Write("rgb.tga", MakeTga(2, 24, {rgb, rgb})).c_str()));
    EXPECT_EQ(image.GetFormat(), qgImageClass::PixelFormat_24);
    ExpectRow(image, 1, rgb);
}

TEST_F(qgImageClassTest, PngRgbAndRgbaRowsInTheEnginesChannelOrder)
{
    // The file holds red, green, blue (and alpha); the image holds blue, green, red as the engine does.
    qgImageClass image;
    ASSERT_TRUE(
        image.Load(Write("rgb.png", MakePng(2, 2, {Row({255, 0, 0, 0, 0, 255}), Row({1, 2, 3, 4, 5, 6})})).c_str()));
    EXPECT_EQ(image.GetFormat(), qgImageClass::PixelFormat_24);
    ExpectRow(image, 0, Row({0, 0, 255, 255, 0, 0}));
    ExpectRow(image, 1, Row({3, 2, 1, 6, 5, 4}));

    ASSERT_TRUE(image.Load(Write("rgba.png", MakePng(1, 6, {Row({1, 2, 3, 100}), Row({4, 5, 6, 200})})).c_str()));
    EXPECT_EQ(image.GetFormat(), qgImageClass::PixelFormat_32Alpha);
    ExpectRow(image, 0, Row({3, 2, 1, 100}));
    ExpectRow(image, 1, Row({6, 5, 4, 200}));
}

TEST_F(qgImageClassTest, BadFilesFailWithAReportAndLeaveTheImageEmpty)
{
    const Bytes bmp = MakeBmp(4, 24, {Bytes(12, 7), Bytes(12, 8), Bytes(12, 9)});
    const Bytes png = MakePng(4, 2, {Bytes(12, 7), Bytes(12, 8), Bytes(12, 9)});
    const Bytes tga = MakeTga(2, 24, {Bytes(6, 1), Bytes(6, 2)});
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool write;
    };
    const Case cases[] = {
        {"missing.bmp", {}, false},
        {"short.bmp", Bytes(bmp.begin(), bmp.end() - 10), true},
        {"short.png", Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)), true},
        {"text.bmp", Bytes({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e', '\n'}), true},
        {"empty.png", {}, true},
        {"mono.bmp", MakeBmp(8, 1, {Row({0xAA}), Row({0x55})}, {0x000000, 0xFFFFFF}), true},
        {"huge.bmp", HugeBmp(), true},
        {"footer.tga", Bytes(tga.end() - 22, tga.end()), true},
    };
    for (const Case& c : cases)
    {
        qgImageClass image;
        ASSERT_TRUE(image.Load(Write("good.bmp", bmp).c_str()));
        const std::string path = c.write ? Write(c.name, c.bytes) : (m_Temp.Path() / c.name).string();
        qkStringTestReports reports(qkERR_FAILED);
        EXPECT_FALSE(image.Load(path.c_str())) << c.name;
        EXPECT_GE(reports.Messages().size(), 1u) << c.name;
        EXPECT_TRUE(image.IsEmpty()) << c.name;
        EXPECT_EQ(image.GetWidth(), 0u) << c.name;
        EXPECT_EQ(image.GetFormat(), 0u) << c.name;
        EXPECT_EQ(image.GetPalette().GetCount(), 0u) << c.name;
    }
}
