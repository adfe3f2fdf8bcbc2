// Tests of the surfaces and the texture utilities: sizes, format changes, filtered copies, the pixel tools and
// surfaces loaded from real image files.
#include "qgTextureUtils.h"
#include "qgEngineDx.h"
#include "qgSurface.h"
#include "qkReportError.h"
#include "qkStringTestReports.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Surface = qgTextureUtils::Surface;
using Pixels = std::vector<uint8_t>;

// Asks colourOf for each pixel, row by row. Being a plain function pointer, it takes only lambdas
// without captures. The format must have four bytes a pixel, since that is how the offsets are
// reckoned, and neither side may be 0, for which CreateShared gives no surface.
Surface MakeSurface(uint32_t width, uint32_t height, uint32_t (*colourOf)(uint32_t x, uint32_t y),
                    uint32_t format = qgSurface::Format_A8R8G8B8)
{
    Surface surface = qgSurface::CreateShared(width, height, format);
    EXPECT_TRUE(surface);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t argb = colourOf(x, y);
            // Rows follow one another without padding. On a little-endian machine the bytes end up
            // as blue, green, red, alpha, the order in which other tests here list their expected
            // pixels.
            std::memcpy(surface->GetData() + (size_t(y) * width + x) * 4, &argb, 4);
        }
    return surface;
}

Surface Uniform(uint32_t width, uint32_t height, uint32_t colour)
{
    return qgTextureUtils::FillSurface(qgSurface::CreateShared(width, height, qgSurface::Format_A8R8G8B8), colour);
}

// A bottom-up BMP of one row of pixels at the depth, with its palette or colour masks.
std::vector<uint8_t> OneRowBmp(uint32_t bitsPerPixel, const std::vector<uint8_t>& row,
                               const std::vector<uint32_t>& palette, const std::vector<uint32_t>& masks, uint32_t width)
{
    std::vector<uint8_t> out = {'B', 'M'};
    // Writes the low byte first, as BMP files need: put(40, 4) appends 40, 0, 0, 0.
    auto put = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    // A BMP row takes a multiple of four bytes, so two bytes of pixels become 4 and six become 8.
    const uint32_t stride = (uint32_t(row.size()) + 3) / 4 * 4;
    // Also the offset of the pixels in the file: the file header of 14 bytes, the info header of
    // 40, and four bytes for each mask or palette entry. Two palette entries give 62, three masks
    // 66.
    const uint32_t headerBytes = 14 + 40 + uint32_t(masks.size() + palette.size()) * 4;
    put(headerBytes + stride, 4);
    put(0, 4);
    put(headerBytes, 4);
    put(40, 4);
    put(width, 4);
    // A positive height marks the rows as stored from the bottom up.
    put(1, 4);
    put(1, 2);
    put(bitsPerPixel, 2);
    // Compression 3 says that colour masks follow the header, and 0 means plain pixels. A 16-bit
    // file without masks is then read as 5-5-5.
    put(masks.empty() ? 0 : 3, 4);
    put(stride, 4);
    put(2835, 4);
    put(2835, 4);
    put(uint32_t(palette.size()), 4);
    put(0, 4);
    // The masks have to come directly after the 40-byte header, ahead of any palette.
    for (uint32_t mask : masks)
        put(mask, 4);
    for (uint32_t colour : palette)
        put(colour, 4);
    out.insert(out.end(), row.begin(), row.end());
    // Fills the row up to its stride with zeros, so the file is as long as its header says.
    out.resize(headerBytes + stride, 0);
    return out;
}

} // namespace

TEST(qgTextureUtils, SidesBecomePowersOfTwoAndScaleWithTheirLeastOfFour)
{
    struct Case
    {
        uint32_t width, height;
        uint32_t powerWidth, powerHeight;
    };
    // Sides well past a power of two go up, 300 to 512 and 200 to 256, while those only one past
    // it go down, 257 to 256 and 129 to 128. Nothing ends below 4, and a picture that already fits
    // stays as it is.
    const Case cases[] = {{300, 200, 512, 256}, {257, 129, 256, 128}, {2, 2, 4, 4}, {3, 5, 4, 4}, {256, 256, 256, 256}};
    for (const Case& c : cases)
    {
        Surface surface = Uniform(c.width, c.height, 0xFF102030u);
        Surface powered = qgTextureUtils::ResizeToPowerOfTwo(surface);
        ASSERT_TRUE(powered) << c.width;
        EXPECT_EQ(powered->GetWidth(), c.powerWidth) << c.width;
        EXPECT_EQ(powered->GetHeight(), c.powerHeight) << c.width;
        // Nothing to change gives the same reference.
        EXPECT_EQ(powered == surface, c.width == c.powerWidth && c.height == c.powerHeight) << c.width;
        // A uniform picture stays uniform through the filter.
        EXPECT_EQ(qgTextureUtils::GetFirstPixel(powered), 0xFF102030u) << c.width;
    }
    struct Scale
    {
        uint32_t side;
        float scale;
        uint32_t scaled;
    };
    // The scaled side is not brought to a power of two, as 10 x 1.5 = 15 shows, but it is held at
    // 4 or more: 8 x 0.25 would be 2.
    const Scale scales[] = {{512, 0.25f, 128}, {8, 0.25f, 4}, {16, 0.5f, 8}, {10, 1.5f, 15}};
    for (const Scale& s : scales)
    {
        Surface scaled = qgTextureUtils::ScaleSurface(Uniform(s.side, s.side, 0xFFFFFFFFu), s.scale);
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->GetWidth(), s.scaled) << s.side << " x " << s.scale;
    }
    Surface surface = Uniform(8, 8, 0);
    // A scale of 1 gives back the same reference and no copy, so a change to the result would also
    // change the source.
    EXPECT_EQ(qgTextureUtils::ScaleSurface(surface, 1.0f), surface);
}

TEST(qgTextureUtils, ConvertingToDXTSizesToPowersOfTwoAndOtherFormatsKeepTheSize)
{
    Surface surface = Uniform(300, 300, 0xFF00FF00u);
    Surface dxt = qgTextureUtils::ConvertSurface(qgSurface::Format_DXT1, surface);
    ASSERT_TRUE(dxt);
    EXPECT_EQ(dxt->GetFormat(), uint32_t(qgSurface::Format_DXT1));
    EXPECT_EQ(dxt->GetWidth(), 512u);
    EXPECT_EQ(dxt->GetHeight(), 512u);
    Surface opaque = qgTextureUtils::ConvertSurface(qgSurface::Format_X8R8G8B8, surface);
    Surface argb = qgTextureUtils::ConvertSurface(qgSurface::Format_A8R8G8B8, opaque);
    ASSERT_TRUE(argb);
    EXPECT_EQ(argb->GetWidth(), 300u);
    // The last pixel of the picture, read after a round trip through the format without alpha. The
    // size is still 300 and the alpha comes back as 255.
    EXPECT_EQ(argb->GetPixel(299, 299), 0xFF00FF00u);
    // A surface already in the wanted format is returned as it is and not coded a second time.
    EXPECT_EQ(qgTextureUtils::ConvertSurface(qgSurface::Format_DXT1, dxt), dxt);

    // Blocks of one 5-6-5 colour each come back exactly, in every DXT format.
    Surface blocks = MakeSurface(8, 8, [](uint32_t x, uint32_t y) {
        return x < 4 ? (y < 4 ? 0xFFFF0000u : 0xFF00FF00u) : (y < 4 ? 0xFF0000FFu : 0xFFFFFFFFu);
    });
    for (uint32_t format :
         {uint32_t(qgSurface::Format_DXT1), uint32_t(qgSurface::Format_DXT3), uint32_t(qgSurface::Format_DXT5)})
    {
        // The four 4 x 4 quarters line up with the DXT blocks, and their channels are 0 or 255,
        // which five and six bits hold exactly. An 8 x 8 picture also needs no resizing, so
        // nothing is lost on the way.
        Surface coded = qgTextureUtils::ConvertSurface(format, blocks);
        ASSERT_TRUE(coded);
        Surface back = qgTextureUtils::ConvertSurface(qgSurface::Format_A8R8G8B8, coded);
        ASSERT_TRUE(back);
        EXPECT_EQ(Pixels(back->GetData(), back->GetData() + back->GetSize()),
                  Pixels(blocks->GetData(), blocks->GetData() + blocks->GetSize()))
            << format;
    }
}

TEST(qgTextureUtils, CopiesAreClippedToTheirSurfaces)
{
    Surface target = Uniform(8, 8, 0xFF000000u);
    Surface source = Uniform(4, 4, 0xFFFFFFFFu);
    // A destination hanging over the bottom-right corner: only its part inside is written.
    const pfRECT over{6, 6, 10, 10};
    // The rectangle gives edges and not a size, with right and bottom excluded: columns and rows 6
    // to 9, of which 6 and 7 are inside. Point filtering keeps the copied pixels pure white.
    EXPECT_TRUE(qgTextureUtils::CopySurface(*target, *source, qgTextureUtils::Filter_Point, nullptr, &over));
    EXPECT_EQ(target->GetPixel(6, 6), 0xFFFFFFFFu);
    EXPECT_EQ(target->GetPixel(7, 7), 0xFFFFFFFFu);
    EXPECT_EQ(target->GetPixel(5, 5), 0xFF000000u);
    // Wholly outside: nothing.
    const pfRECT outside{8, 0, 12, 4};
    // The left edge equals the target's width, so not a single column overlaps and the copy
    // reports failure.
    EXPECT_FALSE(qgTextureUtils::CopySurface(*target, *source, qgTextureUtils::Filter_Point, nullptr, &outside));
    EXPECT_EQ(target->GetSize(), 8u * 8u * 4u);
}

TEST(qgTextureUtils, CombineNormalMapBlurAndKeyFill)
{
    // Each pixel holds its own coordinates, and its alpha of 0x11 differs from the 255 of the
    // alpha surface. The checks can thus tell that the alpha was replaced and that each colour
    // stayed in its place.
    Surface colour = MakeSurface(64, 32, [](uint32_t x, uint32_t y) { return 0x11000000u | x << 16 | y; });
    Surface merged = qgTextureUtils::CombineColorAndAlpha(colour, qgTextureUtils::CreateColorSurface(0xFFFFFFFFu));
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->GetWidth(), 64u);
    EXPECT_EQ(merged->GetHeight(), 32u);
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 64; ++x)
        {
            ASSERT_EQ(merged->GetPixel(x, y) >> 24, 255u) << x << "," << y;
            ASSERT_EQ(merged->GetPixel(x, y) & 0xFFFFFF, (x << 16 | y)) << x << "," << y;
        }

    // A picture of even height has normals pointing straight out. With -1 to 1 stored as 0 to 255,
    // that is 128, 128, 255.
    Surface normals = qgTextureUtils::MakeNormalMap(Uniform(8, 8, 0xFF808080u), 4.0f);
    ASSERT_TRUE(normals);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            ASSERT_EQ(normals->GetPixel(x, y), 0xFF8080FFu) << x << "," << y;
    // A slope in x tilts the normal against it.
    Surface ramp = MakeSurface(8, 8, [](uint32_t x, uint32_t) { return 0xFF000000u | (x * 20) << 16; });
    // Taken away from the edges, where the red values to the left and right are 40 and 80. A red
    // below 128 stands for a negative x.
    EXPECT_LT((qgTextureUtils::MakeNormalMap(ramp, 4.0f)->GetPixel(3, 3) >> 16) & 0xFF, 128u);

    // A uniform picture must come through unchanged in all four channels, alpha included, so the
    // blur's weights have to add up to one.
    Surface blurred = qgTextureUtils::Blur(Uniform(5, 5, 0x80402010u));
    EXPECT_EQ(blurred->GetPixel(2, 2), 0x80402010u);

    // A key-coloured pixel between neighbours of alpha 0 and 255 (the others key-coloured) takes alpha 128.
    const uint32_t key = 0xFFFF00FFu;
    Surface keyed = MakeSurface(3, 3, [](uint32_t x, uint32_t y) {
        if (x == 0 && y == 1)
            return 0x00000000u;
        if (x == 2 && y == 1)
            return 0xFFFFFFFFu;
        return 0xFFFF00FFu;
    });
    // The pixel above the centre stays key-coloured although two of its diagonal neighbours are
    // not, so diagonals don't count. It isn't filled from the new centre either, since neighbours
    // are read from the source.
    Surface filled = qgTextureUtils::FillKeyColor(keyed, key, false);
    // Each channel is the mean of 0 and 255, rounded up from 127.5 to 128. Key-coloured neighbours
    // are left out of it. Passing true keeps the colour and makes the alpha 255.
    EXPECT_EQ(filled->GetPixel(1, 1), 0x80808080u);
    EXPECT_EQ(qgTextureUtils::FillKeyColor(keyed, key, true)->GetPixel(1, 1), 0xFF808080u);
    // A key-coloured pixel with no other neighbour stays.
    EXPECT_EQ(filled->GetPixel(1, 0), key);
    EXPECT_EQ(keyed->GetPixel(1, 1), key);
}

TEST(qgTextureUtils, PixelToolsOnOnePixel)
{
    struct Case
    {
        const char* name;
        Surface (*tool)(const Surface&);
        uint32_t in, out;
    };
    // Green 0x30 goes into all three colours and alpha becomes 255. Red 0x20 moves to alpha and
    // leaves 0 behind. Inverting takes every channel from 255, alpha too, so 0x10 gives 0xEF. For
    // the threshold of 100, 0x40 is 64 and the whole pixel turns to 0, alpha included.
    const Case cases[] = {
        {"grey from green", &qgTextureUtils::GreyFromGreen, 0x10203040u, 0xFF303030u},
        {"red to alpha", &qgTextureUtils::MoveRedToAlpha, 0x10203040u, 0x20003040u},
        {"invert", &qgTextureUtils::Invert, 0x10203040u, 0xEFDFCFBFu},
        {"threshold above", [](const Surface& s) { return qgTextureUtils::Threshold(s, 100); }, 0xFFFFFFFFu,
         0xFFFFFFFFu},
        {"threshold below", [](const Surface& s) { return qgTextureUtils::Threshold(s, 100); }, 0xFF404040u, 0u},
    };
    for (const Case& c : cases)
    {
        Surface source = Uniform(1, 1, c.in);
        Surface result = c.tool(source);
        ASSERT_TRUE(result) << c.name;
        // The tools give a new surface and leave their source alone, so a caller can go on using
        // the original.
        EXPECT_NE(result, source) << c.name;
        EXPECT_EQ(result->GetPixel(0, 0), c.out) << c.name;
        EXPECT_EQ(source->GetPixel(0, 0), c.in) << c.name;
    }
}

TEST(qgTextureUtils, ContentRectanglesAndCrops)
{
    const uint32_t key = 0xFF00FF00u;
    // Content touching every edge: the whole picture less one.
    Surface full = Uniform(6, 4, 0xFF123456u);
    qgRect rect = qgTextureUtils::FindContentRect(full, key);
    EXPECT_EQ(rect.m_X, 0u);
    EXPECT_EQ(rect.m_Y, 0u);
    // The width is the last column less the first, 5 - 0, and not a count of columns; the height
    // follows the same rule.
    EXPECT_EQ(rect.m_Width, 5u);
    EXPECT_EQ(rect.m_Height, 3u);

    // Content at (2..3, 1..2) in a key-coloured 6 x 5: one key row and column kept on each side.
    Surface framed = MakeSurface(
        6, 5, [](uint32_t x, uint32_t y) { return x >= 2 && x <= 3 && y >= 1 && y <= 2 ? 0xFF0000FFu : 0xFF00FF00u; });
    rect = qgTextureUtils::FindContentRect(framed, key);
    // The content is widened by one pixel on each side, to columns 1 to 4 and rows 0 to 3, which
    // gives 4 - 1 = 3 and 3 - 0 = 3.
    EXPECT_EQ(rect.m_X, 1u);
    EXPECT_EQ(rect.m_Y, 0u);
    EXPECT_EQ(rect.m_Width, 3u);
    EXPECT_EQ(rect.m_Height, 3u);
    Surface crop = qgTextureUtils::CropSurface(framed, rect);
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->GetWidth(), 3u);
    // The crop's last source column and row land on column and row 0: one key column left, one key row on top.
    EXPECT_EQ(crop->GetPixel(0, 1), key);
    EXPECT_EQ(crop->GetPixel(1, 0), key);
    // Columns 1 and 2 of the crop hold source columns 2 and 3, and its rows 1 and 2 hold source
    // rows 1 and 2, so all of the content is kept.
    EXPECT_EQ(crop->GetPixel(1, 1), 0xFF0000FFu);
    EXPECT_EQ(crop->GetPixel(2, 2), 0xFF0000FFu);

    // A picture wholly of the key colour has no content, and its crop no surface.
    Surface empty = Uniform(4, 4, key);
    rect = qgTextureUtils::FindContentRect(empty, key);
    // A size of zero is the sign for no content, and CropSurface answers it with a null surface
    // that callers have to check for.
    EXPECT_EQ(rect.m_Width, 0u);
    EXPECT_EQ(rect.m_Height, 0u);
    EXPECT_FALSE(qgTextureUtils::CropSurface(empty, rect));
}

TEST(qgSurface, KernelSamplesWrapAroundTheEdges)
{
    for (uint32_t width : {1u, 3u, 8u})
    {
        Surface surface = MakeSurface(width, 2, [](uint32_t x, uint32_t) { return 0xFF000000u | (x * 10) << 16; });
        // The surface is locked before the kernel reads it and unlocked once the sample has been
        // taken.
        ASSERT_TRUE(surface->Lock());
        // One kernel entry with weight 1, one column to the left of column 0. It wraps to the last
        // column: for width 8 that is red 70, returned as 70 / 255, and for width 1 it is the
        // pixel itself.
        const qgColorF sample = surface->SampleKernel(0, 0, {{-1, 0, 1.0f}});
        surface->Unlock();
        EXPECT_FLOAT_EQ(sample.m_Red, float((width - 1) * 10) / 255.0f) << width;
        EXPECT_FLOAT_EQ(sample.m_Alpha, 1.0f) << width;
    }
    EXPECT_FALSE(qgSurface::CreateShared(0, 4, qgSurface::Format_A8R8G8B8));
}

TEST(qgTextureUtils, ImageFilesLoadInTheirOwnFormat)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("qgTextureUtils"));
    struct Case
    {
        const char* name;
        std::vector<uint8_t> file;
        uint32_t format;
        Pixels expected; // two pixels as blue, green, red, alpha
    };
    // Palette entries are written low byte first, so 0x00A0B0C0 is blue 0xC0, and index 1 comes
    // first in the row. Five-bit and six-bit channels are shifted up with their low bits left at
    // zero, so a full 31 gives 248 and a full 63 gives 252, not 255.
    const Case cases[] = {
        {"8-bit paletted",
         OneRowBmp(8, {1, 0}, {0x00102030u, 0x00A0B0C0u}, {}, 2),
         qgSurface::Format_X8R8G8B8,
         {0xC0, 0xB0, 0xA0, 255, 0x30, 0x20, 0x10, 255}},
        {"16-bit 5-6-5",
         OneRowBmp(16, {0x00, 0xF8, 0xE0, 0x07}, {}, {0xF800, 0x07E0, 0x001F}, 2),
         qgSurface::Format_R5G6B5,
         {0, 0, 248, 255, 0, 252, 0, 255}},
        {"16-bit 5-5-5",
         OneRowBmp(16, {0x1F, 0x00, 0x00, 0x7C}, {}, {}, 2),
         qgSurface::Format_X1R5G5B5,
         {248, 0, 0, 255, 0, 0, 248, 255}},
        {"24-bit",
         OneRowBmp(24, {1, 2, 3, 4, 5, 6}, {}, {}, 2),
         qgSurface::Format_R8G8B8,
         {1, 2, 3, 255, 4, 5, 6, 255}},
    };
    for (const Case& c : cases)
    {
        const std::string path = (folder.Path() / "picture.bmp").string();
        ASSERT_TRUE(vhWriteBytes(path, c.file)) << c.name;
        Surface surface = qgTextureUtils::LoadSurfaceFromFile(path.c_str());
        ASSERT_TRUE(surface) << c.name;
        EXPECT_EQ(surface->GetFormat(), c.format) << c.name;
        Surface argb = qgTextureUtils::ConvertSurface(qgSurface::Format_A8R8G8B8, surface);
        // Two pixels of four bytes each. It has to be a fatal check, because the next line reads
        // eight bytes.
        ASSERT_EQ(argb->GetSize(), 8u) << c.name;
        EXPECT_EQ(Pixels(argb->GetData(), argb->GetData() + 8), c.expected) << c.name;
    }
    EXPECT_FALSE(qgTextureUtils::LoadSurfaceFromFile((folder.Path() / "none.bmp").string().c_str()));

    // Surfaces saved as BMP and DDS read back the same.
    Surface picture = MakeSurface(5, 3, [](uint32_t x, uint32_t y) { return 0xFF000000u | x << 20 | y << 4; });
    const std::string bmp = (folder.Path() / "saved.bmp").string();
    const std::string dds = (folder.Path() / "saved.dds").string();
    ASSERT_TRUE(qgTextureUtils::SaveSurfaceAsBmp(bmp.c_str(), picture, nullptr));
    ASSERT_TRUE(qgTextureUtils::SaveSurfaceAsDds(dds.c_str(), picture, nullptr));
    for (const std::string& path : {bmp, dds})
    {
        Surface back = qgTextureUtils::ConvertSurface(qgSurface::Format_A8R8G8B8,
                                                      qgTextureUtils::LoadSurfaceFromFile(path.c_str()));
        ASSERT_TRUE(back) << path;
        // The far corner, 0xFF400020, would differ if rows were swapped or a stride were wrong.
        // The alpha of 255 lets the picture pass through a file format without alpha.
        EXPECT_EQ(back->GetPixel(4, 2), picture->GetPixel(4, 2)) << path;
    }
    // Saving doesn't create the folders missing from the path; it returns false.
    EXPECT_FALSE(
        qgTextureUtils::SaveSurfaceAsBmp((folder.Path() / "no/such/folder.bmp").string().c_str(), picture, nullptr));
}
