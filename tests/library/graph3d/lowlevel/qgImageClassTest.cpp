// Tests of image loading from BMP, PNG and TGA files that the tests write byte by byte.
#include "qgImageClass.h"
#include "qkReportError.h"
#include "qkStringTestReports.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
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

// A run-length targa of a few hundred bytes may claim a picture whose decoding alone takes seconds: a file is
// refused from its header when it claims more pixels than the largest texture has, and one of that size loads.
TEST_F(qgImageClassTest, AFileClaimingMorePixelsThanTheLargestTextureIsRefusedFromItsHeader)
{
    // An 8-bit grey targa: run-length (type 11) with a hundred packets of 128 repeated pixels, far too few for
    // the picture, or plain (type 3) with every pixel.
    const auto grey = [](uint32_t width, uint32_t height, bool runs) {
        Bytes out = {0, 0, uint8_t(runs ? 11 : 3), 0, 0, 0, 0, 0};
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, width);
        Put16(out, height);
        out.push_back(8);
        out.push_back(0x20);
        if (runs)
            for (int i = 0; i < 100; ++i)
                out.insert(out.end(), {0xFF, 0x40});
        else
            out.resize(out.size() + size_t(width) * height, 0x40);
        Put32(out, 0);
        Put32(out, 0);
        const char signature[] = "TRUEVISION-XFILE.";
        out.insert(out.end(), signature, signature + sizeof signature);
        return out;
    };
    const struct
    {
        uint32_t m_Width;
        uint32_t m_Height;
        bool m_Refused;
    } cases[] = {{16384, 16384, true}, {8192, 8192, true},  {4097, 4096, true},
                 {16384, 1025, true},  {4096, 4096, false}, {64, 2, false}};
    for (const auto& c : cases)
    {
        const Bytes file = grey(c.m_Width, c.m_Height, c.m_Refused);
        qgImageClass image;
        qkStringTestReports reports(qkERR_FAILED);
        EXPECT_EQ(image.Load(Write("big.tga", file).c_str()), !c.m_Refused)
            << c.m_Width << " x " << c.m_Height << ": " << (reports.Messages().empty() ? "" : reports.Messages()[0]);
        if (c.m_Refused)
        {
            ASSERT_EQ(reports.Messages().size(), 1u) << c.m_Width << " x " << c.m_Height;
            EXPECT_NE(reports.Messages()[0].find("pixels an image file may give"), std::string::npos)
                << reports.Messages()[0];
            EXPECT_TRUE(image.IsEmpty());
        }
        else
        {
            EXPECT_EQ(image.GetWidth(), c.m_Width);
            EXPECT_EQ(image.GetHeight(), c.m_Height);
        }
    }
}

// The image library writes a run-length packet that passes a targa's last pixel on past the end of the
// picture's memory (a heap overflow that the fuzzer's allocator checks found): such a file, and one that ends
// inside its packets, is refused before the library reads it; packets that fill the picture exactly load, a
// large picture's too, whose reader reads ahead past the last packet.
TEST_F(qgImageClassTest, ARunLengthTargaWhosePacketsPassItsPictureIsRefused)
{
    // A 3 x 2 run-length targa of the type and depth, its packets given as bytes.
    const auto targa = [](uint8_t type, uint8_t bits, const Bytes& packets) {
        Bytes out = {0, 0, type, 0, 0, 0, 0, 0};
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, 3);
        Put16(out, 2);
        out.push_back(bits);
        out.push_back(0x20);
        out.insert(out.end(), packets.begin(), packets.end());
        Put32(out, 0);
        Put32(out, 0);
        const char signature[] = "TRUEVISION-XFILE.";
        out.insert(out.end(), signature, signature + sizeof signature);
        return out;
    };
    const struct
    {
        const char* m_Name;
        Bytes m_File;
        bool m_Loads;
    } cases[] = {
        // Six grey pixels: a run of four and two raw ones; a run of 128 from the first pixel; a run of five and
        // a raw packet of two.
        {"fits", targa(11, 8, {0x83, 9, 0x01, 7, 8}), true},
        {"run past the end", targa(11, 8, {0xFF, 9}), false},
        {"raw past the end", targa(11, 8, {0x84, 9, 0x01, 7, 8}), false},
        {"16-bit run past the end", targa(10, 16, {0x80, 1, 2, 0xFF, 3, 4}), false},
        {"24-bit fits", targa(10, 24, {0x85, 1, 2, 3}), true},
        {"a large picture fits", Bytes(), true},
        {"ends inside its packets", Bytes(), false},
    };
    for (const auto& c : cases)
    {
        Bytes file = c.m_File;
        if (file.empty() && c.m_Loads)
        {
            // 4096 x 4096 grey in runs of 128 pixels: the library reads such a file ahead, past its last packet,
            // which once had it refused as cut short.
            file = targa(11, 8, {});
            file[12] = 0, file[13] = 16, file[14] = 0, file[15] = 16;
            Bytes runs;
            for (int i = 0; i < 4096 * 4096 / 128; ++i)
                runs.insert(runs.end(), {0xFF, uint8_t(i)});
            file.insert(file.begin() + 18, runs.begin(), runs.end());
        }
        else if (file.empty())
        {
            // The header of a run-length grey targa, one packet of two, then the file ends.
            file = targa(11, 8, {0x81, 9});
            file.resize(18 + 2);
        }
        qgImageClass image;
        qkStringTestReports reports(qkERR_FAILED);
        EXPECT_EQ(image.Load(Write("runs.tga", file).c_str()), c.m_Loads) << c.m_Name;
        if (c.m_Loads)
        {
            const uint32_t side = c.m_File.empty() ? 4096 : 0;
            EXPECT_EQ(image.GetWidth(), side != 0 ? side : 3u) << c.m_Name;
            EXPECT_EQ(image.GetHeight(), side != 0 ? side : 2u) << c.m_Name;
        }
        else
        {
            EXPECT_GE(reports.Messages().size(), 1u) << c.m_Name;
            EXPECT_TRUE(image.IsEmpty()) << c.m_Name;
        }
    }
}

TEST_F(qgImageClassTest, EightBitPicturesArePalettedUnlessTheirColoursAreAGreyRamp)
{
    std::vector<uint32_t> ramp(256);
    for (uint32_t i = 0; i < 256; ++i)
        ramp[i] = i * 0x010101u;
    struct Case
    {
        const char* name;
        std::vector<uint32_t> palette;
        uint32_t type;
        uint32_t colours;
    };
    const Case cases[] = {
        {"colours", {0x00000000, 0x00FF0000, 0x0000FF00, 0x000000FF}, qgImageClass::PixelFormat_8Palette, 256},
        {"grey ramp", ramp, qgImageClass::PixelFormat_8, 0},
    };
    for (const Case& c : cases)
    {
        qgImageClass image;
        ASSERT_TRUE(image.Load(Write("eight.bmp", MakeBmp(2, 8, {Row({3, 2})}, c.palette)).c_str())) << c.name;
        EXPECT_EQ(image.GetColorType(), c.type) << c.name;
        EXPECT_EQ(image.GetPalette().GetCount(), c.colours) << c.name;
        ExpectRow(image, 0, Row({3, 2}));
    }
    // A 32-bit picture whose alpha is everywhere opaque is X8R8G8B8.
    qgImageClass opaque;
    ASSERT_TRUE(opaque.Load(Write("opaque.bmp", MakeBmp(1, 32, {Row({1, 2, 3, 255})})).c_str()));
    EXPECT_EQ(opaque.GetColorType(), qgImageClass::PixelFormat_32);
}

TEST(qgImageClass, ConvertsEachTypeToAndFromARGB)
{
    struct Case
    {
        uint32_t type;
        Bytes pixel;
        uint32_t argb; // as the packed word
        Bytes back;    // the pixel made again from that colour
    };
    const Case cases[] = {
        {0, {0x80}, 0x80000000u, {0x80}},
        {1, {0x40}, 0xFF404040u, {0x40}},
        {2, {0x40, 0x80}, 0x80404040u, {0x40, 0x80}},
        {3, {0x5A}, 0x50A0A0A0u, {0x5A}},
        // Every bit set: channels expanded without copying their high bits into the low ones.
        {4, {0xFF, 0xFF}, 0xFFF8FCF8u, {0xFF, 0xFF}},
        {5, {0xFF, 0xFF}, 0xFFF8F8F8u, {0xFF, 0xFF}},
        {5, {0xFF, 0x7F}, 0x00F8F8F8u, {0xFF, 0x7F}},
        {6, {0xFF, 0x7F}, 0xFFF8F8F8u, {0xFF, 0x7F}},
        {7, {0x21, 0x43}, 0x40302010u, {0x21, 0x43}},
        {8, {0x21, 0x03}, 0xFF302010u, {0x21, 0x03}},
        {9, {1, 2, 3}, 0xFF030201u, {1, 2, 3}},
        {10, {1, 2, 3, 4}, 0x04030201u, {1, 2, 3, 4}},
        {11, {1, 2, 3, 9}, 0xFF030201u, {1, 2, 3, 0}},
    };
    for (const Case& c : cases)
    {
        qgImageClass image;
        ASSERT_TRUE(image.SetSize(1, 1, c.type)) << c.type;
        std::memcpy(image.GetRow(0), c.pixel.data(), c.pixel.size());
        qgImageClass argb;
        ASSERT_TRUE(argb.Convert(image, 10)) << c.type;
        uint32_t word = 0;
        std::memcpy(&word, argb.GetRow(0), 4);
        EXPECT_EQ(word, c.argb) << c.type;
        qgImageClass back;
        ASSERT_TRUE(back.Convert(argb, c.type)) << c.type;
        EXPECT_EQ(Bytes(back.GetRow(0), back.GetRow(0) + c.back.size()), c.back) << c.type;
    }
}

TEST(qgImageClass, PalettedImagesConvertOneWayOnly)
{
    qgImageClass paletted;
    ASSERT_TRUE(paletted.SetSize(2, 1, qgImageClass::PixelFormat_8Palette));
    const uint32_t palette[2] = {0x00112233u, 0x00AABBCCu};
    ASSERT_TRUE(paletted.SetPalette(palette, 2));
    paletted.GetRow(0)[0] = 1;
    paletted.GetRow(0)[1] = 0;
    qgImageClass argb;
    ASSERT_TRUE(argb.ConvertToARGB(paletted));
    uint32_t words[2];
    std::memcpy(words, argb.GetRow(0), 8);
    EXPECT_EQ(words[0], 0xFFAABBCCu);
    EXPECT_EQ(words[1], 0xFF112233u);

    qkStringTestReports reports(qkERR_WARNING_ZERO);
    qgImageClass again;
    EXPECT_FALSE(again.Convert(argb, qgImageClass::PixelFormat_8Palette));
    qgImageClass withAlpha;
    ASSERT_TRUE(withAlpha.SetSize(1, 1, qgImageClass::PixelFormat_A8P8));
    EXPECT_FALSE(again.ConvertToARGB(withAlpha));
    ASSERT_EQ(reports.Messages().size(), 2u);
    EXPECT_EQ(reports.Messages()[0], "Indexed format are not implemented");
    EXPECT_EQ(reports.Messages()[1], "Indexed format with alpha are not implemented");
    // A paletted image cannot be resized (it would have to be made again from ARGB).
    EXPECT_FALSE(paletted.Resize(4, 2));
}

TEST(qgImageClass, HalvesByPairsAndResamplesOtherSizesBilinearly)
{
    // A checkerboard: pairs average to 127 everywhere, where sampling would give 0 or 255.
    qgImageClass board;
    ASSERT_TRUE(board.SetSize(256, 256, qgImageClass::PixelFormat_32Alpha));
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x)
            std::memset(board.GetRow(y) + x * 4, (x + y) % 2 == 0 ? 0 : 255, 4);
    qgImageClass half;
    ASSERT_TRUE(half.Resize(board, 128, 128));
    for (uint32_t y = 0; y < 128; ++y)
        for (uint32_t x = 0; x < 128 * 4; ++x)
            ASSERT_EQ(half.GetRow(y)[x], 127) << x << "," << y;

    // A gradient resampled to 100: each pixel the value under its top-left corner, within rounding.
    qgImageClass gradient;
    ASSERT_TRUE(gradient.SetSize(256, 256, qgImageClass::PixelFormat_24));
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x)
        {
            uint8_t* p = gradient.GetRow(y) + x * 3;
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = 7;
        }
    qgImageClass hundred;
    ASSERT_TRUE(hundred.Resize(gradient, 100, 100));
    EXPECT_EQ(hundred.GetColorType(), qgImageClass::PixelFormat_24);
    for (uint32_t i = 0; i < 100; ++i)
    {
        EXPECT_NEAR(hundred.GetRow(0)[i * 3], i * 2.56, 1.0) << i;
        EXPECT_NEAR(hundred.GetRow(i)[1], i * 2.56, 1.0) << i;
        EXPECT_EQ(hundred.GetRow(i)[i * 3 + 2], 7) << i;
    }
    // The same size is a copy.
    qgImageClass copy;
    ASSERT_TRUE(copy.Resize(gradient, 256, 256));
    EXPECT_EQ(Bytes(copy.GetRow(255), copy.GetRow(255) + 768), Bytes(gradient.GetRow(255), gradient.GetRow(255) + 768));
}

TEST_F(qgImageClassTest, SavesKeepThePaletteAndAnswerWhetherTheFileWasWritten)
{
    qgImageClass image;
    ASSERT_TRUE(image.SetSize(4, 2, qgImageClass::PixelFormat_8Palette));
    std::vector<uint32_t> palette(256, 0);
    palette[1] = 0x00FF8000u;
    palette[2] = 0x000080FFu;
    ASSERT_TRUE(image.SetPalette(palette.data(), 256));
    const uint8_t indices[8] = {1, 2, 1, 2, 0, 0, 2, 1};
    std::memcpy(image.GetRow(0), indices, 4);
    std::memcpy(image.GetRow(1), indices + 4, 4);
    const std::string path = (m_Temp.Path() / "saved.bmp").string();
    ASSERT_TRUE(image.Save(path.c_str()));
    qgImageClass back;
    ASSERT_TRUE(back.Load(path.c_str()));
    EXPECT_EQ(back.GetColorType(), qgImageClass::PixelFormat_8Palette);
    ExpectRow(back, 0, Row({1, 2, 1, 2}));
    ExpectRow(back, 1, Row({0, 0, 2, 1}));
    ASSERT_GE(back.GetPalette().GetCount(), 3u);
    EXPECT_EQ(back.GetPalette()[1] & 0xFFFFFF, 0xFF8000u);
    EXPECT_EQ(back.GetPalette()[2] & 0xFFFFFF, 0x0080FFu);

    // A file that cannot be written, and a type that cannot hold the depth, answer false.
    qkStringTestReports reports(qkERR_FAILED);
    EXPECT_FALSE(image.Save((m_Temp.Path() / "no" / "folder.bmp").string().c_str()));
    qgImageClass deep;
    ASSERT_TRUE(deep.SetSize(2, 2, qgImageClass::PixelFormat_32Alpha));
    EXPECT_FALSE(deep.Save((m_Temp.Path() / "deep.jpg").string().c_str()));
    EXPECT_EQ(reports.Messages().size(), 2u);
}

TEST_F(qgImageClassTest, AJpegKeepsAFlatPictureAndOneCutShortIsRefused)
{
    qgImageClass image;
    ASSERT_TRUE(image.SetSize(64, 32, qgImageClass::PixelFormat_24));
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 64; ++x)
        {
            uint8_t* pixel = image.GetRow(y) + 3 * x;
            pixel[0] = 0xC0, pixel[1] = 0x60, pixel[2] = 0x30;
        }
    const std::string path = (m_Temp.Path() / "flat.jpg").string();
    ASSERT_TRUE(image.Save(path.c_str()));
    qgImageClass back;
    ASSERT_TRUE(back.Load(path.c_str()));
    ASSERT_EQ(back.GetColorType(), qgImageClass::PixelFormat_24);
    EXPECT_EQ(back.GetWidth(), 64u);
    EXPECT_EQ(back.GetHeight(), 32u);
    const uint8_t* middle = back.GetRow(16) + 3 * 32;
    EXPECT_NEAR(middle[0], 0xC0, 3);
    EXPECT_NEAR(middle[1], 0x60, 3);
    EXPECT_NEAR(middle[2], 0x30, 3);

    // The same file cut in the middle of its picture data.
    const auto size = std::filesystem::file_size(path);
    const std::string cut = (m_Temp.Path() / "cut.jpg").string();
    std::filesystem::copy_file(path, cut);
    std::filesystem::resize_file(cut, size * 2 / 3);
    qkStringTestReports reports(qkERR_FAILED);
    EXPECT_FALSE(back.Load(cut.c_str()));
    EXPECT_TRUE(back.IsEmpty());
}

// An any-map file loads when its header is the format's own; a header with bytes of no number in it, a number
// out of range or a missing separator is refused before the library reads it (the first such bitmap header made
// the library crash). One-bit bitmaps are never loaded: their depth is none of the engine's.
TEST_F(qgImageClassTest, AnyMapHeadersAreReadStrictly)
{
    auto file = [](const std::string& header, size_t pixelBytes) {
        Bytes bytes(header.begin(), header.end());
        bytes.insert(bytes.end(), pixelBytes, 0x55);
        return bytes;
    };
    const struct
    {
        const char* m_Name;
        std::string m_Header;
        size_t m_Pixels;
        bool m_Loads;
    } rows[] = {
        {"raw.pgm", "P5\n3 2\n255\n", 6, true},      {"comment.pgm", "P5 # made by hand\n3 2\n255\n", 6, true},
        {"colour.ppm", "P6\t2\r\n1 255 ", 6, true},  {"letters.pgm", "P4b % 10\n", 4000, false},
        {"joined.pbm", "P49 2\n", 4, false},         {"nonumber.pbm", "P4\n9 x\n", 4, false},
        {"zero.pgm", "P5\n0 2\n255\n", 6, false},    {"tendigits.pgm", "P5\n1000000000 1\n255\n", 6, false},
        {"deep.pgm", "P5\n3 2\n70000\n", 12, false}, {"noend.pgm", "P5\n3 2\n255", 0, false},
        {"magic.ppm", "P7\n2 1\n255\n", 6, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Name);
        qgImageClass image;
        qkStringTestReports reports(qkERR_FAILED);
        EXPECT_EQ(image.Load(Write(row.m_Name, file(row.m_Header, row.m_Pixels)).c_str()), row.m_Loads);
        EXPECT_EQ(reports.Messages().empty(), row.m_Loads);
    }
}
