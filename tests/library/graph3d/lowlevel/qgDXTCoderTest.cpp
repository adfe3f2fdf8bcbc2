// Tests of the engine's DXT block coder: exact colours, gradients, the three-colour form, DXT3 and DXT5
// alpha, and the coding error of whole pictures against libsquish's.
#include "qgDXTCoder.h"
#include "qgSurface.h"
#include "qgTextureUtils.h"

#include <gtest/gtest.h>

#include <squish.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Pixels = std::vector<uint8_t>; // blue, green, red, alpha per pixel

Pixels Block(uint32_t (*colourOf)(int index))
{
    Pixels pixels(64);
    for (int i = 0; i < 16; ++i)
    {
        const uint32_t argb = colourOf(i);
        pixels[i * 4 + 0] = uint8_t(argb);
        pixels[i * 4 + 1] = uint8_t(argb >> 8);
        pixels[i * 4 + 2] = uint8_t(argb >> 16);
        pixels[i * 4 + 3] = uint8_t(argb >> 24);
    }
    return pixels;
}

Pixels RoundTrip(const Pixels& pixels, uint8_t* blockOut = nullptr)
{
    uint8_t block[8];
    qgTextureUtils::EncodeDXT1Block(pixels.data(), block);
    if (blockOut != nullptr)
        std::memcpy(blockOut, block, 8);
    Pixels decoded(64);
    qgTextureUtils::DecodeDXT1Block(block, decoded.data());
    return decoded;
}

int LargestError(const Pixels& a, const Pixels& b)
{
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

uint16_t End(const uint8_t* block, int which)
{
    return uint16_t(block[2 * which] | (block[2 * which + 1] << 8));
}

} // namespace

TEST(qgDXT1Codec, ColoursExactIn565DecodeExactly)
{
    // Colours whose channels survive 5-6-5 unchanged: the block must give them back bit for bit.
    struct Case
    {
        const char* name;
        uint32_t (*colourOf)(int);
    };
    const Case cases[] = {
        {"black", [](int) { return 0xFF000000u; }},
        {"white", [](int) { return 0xFFFFFFFFu; }},
        {"red", [](int) { return 0xFFFF0000u; }},
        {"grey", [](int) { return 0xFF848284u; }},
        {"two ends", [](int i) { return i % 2 == 0 ? 0xFFFF0000u : 0xFF0000FFu; }},
        {"half and half", [](int i) { return i < 8 ? 0xFF00FF00u : 0xFF000000u; }},
    };
    for (const Case& c : cases)
    {
        const Pixels pixels = Block(c.colourOf);
        EXPECT_EQ(RoundTrip(pixels), pixels) << c.name;
    }
}

TEST(qgDXT1Codec, GradientsStayCloseAndOpaqueBlocksUseFourColours)
{
    const Pixels gradient = Block([](int i) { return 0xFF000000u | uint32_t(i * 16) << 16 | uint32_t(255 - i * 16); });
    uint8_t block[8];
    const Pixels decoded = RoundTrip(gradient, block);
    // Four colours along the line through sixteen: within a third of the step plus the 5-bit rounding.
    EXPECT_LE(LargestError(decoded, gradient), 48);
    EXPECT_GT(End(block, 0), End(block, 1));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(decoded[i * 4 + 3], 255) << i;

    // A diagonal of the colour cube: the main axis, not one channel, must carry the range.
    const Pixels diagonal = Block([](int i) {
        const uint32_t v = uint32_t(i * 17);
        return 0xFF000000u | v << 16 | v << 8 | v;
    });
    // Sixteen steps of 17 against four colours 85 apart: at most half a gap off, plus rounding.
    EXPECT_LE(LargestError(RoundTrip(diagonal), diagonal), 44);
}

TEST(qgDXT1Codec, TransparentPixelsUseTheThreeColourForm)
{
    const Pixels pixels = Block([](int i) { return i % 4 == 0 ? 0x00123456u : (i < 8 ? 0xFFFF0000u : 0xFF0000FFu); });
    uint8_t block[8];
    const Pixels decoded = RoundTrip(pixels, block);
    EXPECT_LE(End(block, 0), End(block, 1));
    for (int i = 0; i < 16; ++i)
    {
        if (i % 4 == 0)
            EXPECT_EQ(decoded[i * 4 + 3], 0) << i;
        else
        {
            EXPECT_EQ(decoded[i * 4 + 3], 255) << i;
            EXPECT_EQ(Pixels(decoded.begin() + i * 4, decoded.begin() + i * 4 + 4),
                      Pixels(pixels.begin() + i * 4, pixels.begin() + i * 4 + 4))
                << i;
        }
    }
    // A block with no opaque pixel is all transparent.
    const Pixels none = RoundTrip(Block([](int) { return 0x7FFFFFFFu; }));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(none[i * 4 + 3], 0) << i;
}

TEST(qgDXTCoder, DXT3KeepsAlphaInFourBitsAndDXT5InterpolatesIt)
{
    const Pixels pixels = Block([](int i) { return uint32_t(i * 17) << 24 | 0x00FF8000u; });
    struct Case
    {
        uint32_t format;
        int largestAlphaError;
    };
    const Case cases[] = {{qgSurface::Format_DXT3, 0}, {qgSurface::Format_DXT5, 18}};
    for (const Case& c : cases)
    {
        uint8_t block[16];
        qgDXTCoder::EncodeBlock(c.format, pixels.data(), block);
        Pixels decoded(64);
        qgDXTCoder::DecodeBlock(c.format, block, decoded.data());
        for (int i = 0; i < 16; ++i)
        {
            // Sixteen steps of 17 are exact in 4 bits; eight interpolated values are at most half a step off.
            EXPECT_LE(std::abs(int(decoded[i * 4 + 3]) - i * 17), c.largestAlphaError) << c.format << " " << i;
            // The colour stays whatever the alpha (no three-colour form outside DXT1).
            EXPECT_EQ(decoded[i * 4 + 2], 255) << i;
        }
    }
    // Alpha only 0 and 255 with values between: DXT5's six-step form holds both extremes exactly.
    const Pixels edges = Block([](int i) { return (i < 4 ? 0u : i < 8 ? 255u : uint32_t(100 + i)) << 24; });
    uint8_t block[16];
    qgDXTCoder::EncodeBlock(qgSurface::Format_DXT5, edges.data(), block);
    Pixels decoded(64);
    qgDXTCoder::DecodeBlock(qgSurface::Format_DXT5, block, decoded.data());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(decoded[i * 4 + 3], edges[i * 4 + 3]) << i;
}

namespace {

// The four pictures of the comparison, 64 x 64, bytes blue, green, red, alpha.
Pixels Picture(int kind)
{
    const uint32_t side = 64;
    Pixels pixels(side * side * 4);
    uint32_t state = 12345;
    auto noise = [&state]() {
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7FFF) % 31 - 15;
    };
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x)
        {
            uint8_t* p = pixels.data() + (y * side + x) * 4;
            int r = 0, g = 0, b = 0, a = 255;
            switch (kind)
            {
            case 0: // a photograph: smooth shapes, edges and grain
                r = int(128 + 100 * std::sin(x * 0.15) * std::cos(y * 0.1)) + noise();
                g = int((x * 3 + y * 2) % 256) / 2 + 60 + noise();
                b = ((x - 32) * (x - 32) + (y - 20) * (y - 20) < 300 ? 220 : 40) + noise();
                break;
            case 1: // flat areas of a few colours
                r = x < 32 ? 200 : 30;
                g = y < 32 ? 90 : 180;
                b = (x / 16 + y / 16) % 2 == 0 ? 60 : 250;
                break;
            case 2: // gradients
                r = int(x * 4);
                g = int(y * 4);
                b = int(255 - (x + y) * 2);
                break;
            default: // alpha edges over a texture
                r = int(x * 4);
                g = 128;
                b = int(y * 4);
                a = (x + y) % 24 < 12 ? 255 : ((x * y) % 5 == 0 ? 0 : 96);
                break;
            }
            p[0] = uint8_t(std::clamp(b, 0, 255));
            p[1] = uint8_t(std::clamp(g, 0, 255));
            p[2] = uint8_t(std::clamp(r, 0, 255));
            p[3] = uint8_t(a);
        }
    return pixels;
}

// The peak signal-to-noise ratio in dB of the decoded picture over red, green, blue (and alpha when asked).
double Psnr(const Pixels& a, const Pixels& b, bool alpha)
{
    double sum = 0;
    size_t count = 0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (i % 4 == 3 && !alpha)
            continue;
        const double d = double(a[i]) - double(b[i]);
        sum += d * d;
        ++count;
    }
    const double mse = sum / double(count);
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

} // namespace

// A picture large enough to be coded by several threads gives the blocks coded one by one in order, partial
// blocks at the edges included; so does a small one.
TEST(qgDXTCoder, ALevelCodedByThreadsHasTheBlocksCodedOneByOne)
{
    const struct
    {
        uint32_t m_Format, m_Width, m_Height;
    } cases[] = {
        {qgSurface::Format_DXT5, 1030, 522}, {qgSurface::Format_DXT1, 1024, 1027}, {qgSurface::Format_DXT3, 9, 6}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Width);
        Pixels pixels(size_t(c.m_Width) * c.m_Height * 4);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint8_t((i * 2654435761u) >> 13);
        const size_t blockBytes = c.m_Format == qgSurface::Format_DXT1 ? 8 : 16;
        const uint32_t across = (c.m_Width + 3) / 4, down = (c.m_Height + 3) / 4;
        std::vector<uint8_t> level(size_t(across) * down * blockBytes);
        qgDXTCoder::EncodeLevel(c.m_Format, c.m_Width, c.m_Height, pixels.data(), size_t(c.m_Width) * 4, level.data());
        std::vector<uint8_t> one(level.size());
        uint8_t block[64];
        for (uint32_t by = 0; by < down; ++by)
            for (uint32_t bx = 0; bx < across; ++bx)
            {
                for (uint32_t i = 0; i < 16; ++i)
                {
                    const uint32_t x = std::min(bx * 4 + i % 4, c.m_Width - 1);
                    const uint32_t y = std::min(by * 4 + i / 4, c.m_Height - 1);
                    std::memcpy(block + i * 4, pixels.data() + (size_t(y) * c.m_Width + x) * 4, 4);
                }
                qgDXTCoder::EncodeBlock(c.m_Format, block, one.data() + (size_t(by) * across + bx) * blockBytes);
            }
        EXPECT_TRUE(level == one);
    }
}

TEST(qgDXTCoder, CodesPicturesWithinOneDecibelOfLibsquish)
{
    const uint32_t side = 64;
    const char* const names[] = {"photo", "flat", "gradient", "alpha edges"};
    struct Format
    {
        uint32_t engine;
        int squish;
    };
    const Format formats[] = {{qgSurface::Format_DXT1, squish::kDxt1},
                              {qgSurface::Format_DXT3, squish::kDxt3},
                              {qgSurface::Format_DXT5, squish::kDxt5}};
    for (int kind = 0; kind < 4; ++kind)
    {
        Pixels picture = Picture(kind);
        // DXT1 has one bit of alpha: its comparison is made on the opaque pictures only.
        for (const Format& f : formats)
        {
            if (f.engine == qgSurface::Format_DXT1 && kind == 3)
                continue;
            const bool alpha = f.engine != qgSurface::Format_DXT1;
            std::vector<uint8_t> ours(size_t(qgSurface::GetLevelBytes(f.engine, side, side)));
            qgDXTCoder::EncodeLevel(f.engine, side, side, picture.data(), side * 4, ours.data());
            Pixels decoded(picture.size());
            qgDXTCoder::DecodeLevel(f.engine, side, side, ours.data(), decoded.data(), side * 4);

            // libsquish takes red, green, blue, alpha; its blocks decode with the same decoder.
            Pixels rgba(picture.size());
            for (size_t i = 0; i < picture.size(); i += 4)
            {
                rgba[i] = picture[i + 2];
                rgba[i + 1] = picture[i + 1];
                rgba[i + 2] = picture[i];
                rgba[i + 3] = picture[i + 3];
            }
            std::vector<uint8_t> theirs(size_t(squish::GetStorageRequirements(int(side), int(side), f.squish)));
            squish::CompressImage(rgba.data(), int(side), int(side), theirs.data(), f.squish);
            Pixels reference(picture.size());
            qgDXTCoder::DecodeLevel(f.engine, side, side, theirs.data(), reference.data(), side * 4);

            const double ourPsnr = Psnr(picture, decoded, alpha);
            const double theirPsnr = Psnr(picture, reference, alpha);
            EXPECT_GE(ourPsnr, theirPsnr - 1.0)
                << names[kind] << " format " << f.engine << ": " << ourPsnr << " dB against " << theirPsnr << " dB";
        }
    }
}
