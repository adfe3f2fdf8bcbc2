// Tests of the DXT1 block codec, the surface steps, texture loads through real image files, dynamic
// textures and the DDS cache of the texture controller.
#include "qgTextureCtrl.h"
#include "qgEngineBank.h"
#include "qgEngineDx.h"
#include "qgSurface.h"
#include "qgTextureDx.h"
#include "qgTextureUtils.h"
#include "qkReportError.h"
#include "qkStringTestReports.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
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

qgTextureUtils::Surface MakeSurface(uint32_t width, uint32_t height, uint32_t (*colourOf)(uint32_t x, uint32_t y))
{
    qgTextureUtils::Surface surface = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgSurface);
    EXPECT_TRUE(surface->Create(width, height, qgSurface::Format_A8R8G8B8));
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t argb = colourOf(x, y);
            uint8_t* pixel = surface->GetData() + (size_t(y) * width + x) * 4;
            pixel[0] = uint8_t(argb), pixel[1] = uint8_t(argb >> 8), pixel[2] = uint8_t(argb >> 16);
            pixel[3] = uint8_t(argb >> 24);
        }
    return surface;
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

TEST(qgTextureUtils, SurfacesConvertToDXT1AndBackAtAnySize)
{
    // 6 x 5 is no multiple of the block: the edge blocks repeat the edge pixels and decoding crops them.
    // Each block holds one colour, which 5-6-5 keeps exactly.
    auto surface = MakeSurface(6, 5, [](uint32_t x, uint32_t y) {
        return x < 4 ? (y < 4 ? 0xFFFF0000u : 0xFF00FF00u) : (y < 4 ? 0xFF0000FFu : 0xFFFFFFFFu);
    });
    auto compressed = qgTextureUtils::ConvertSurface(surface, qgSurface::Format_DXT1);
    ASSERT_TRUE(compressed);
    EXPECT_EQ(compressed->GetFormat(), uint32_t(qgSurface::Format_DXT1));
    EXPECT_EQ(compressed->GetSize(), 2u * 2u * 8u);
    auto decoded = qgTextureUtils::ConvertSurface(compressed, qgSurface::Format_A8R8G8B8);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->GetWidth(), 6u);
    ASSERT_EQ(decoded->GetHeight(), 5u);
    EXPECT_EQ(Pixels(decoded->GetData(), decoded->GetData() + decoded->GetSize()),
              Pixels(surface->GetData(), surface->GetData() + surface->GetSize()));
    // Asking for the format a surface has gives the surface itself.
    EXPECT_EQ(qgTextureUtils::ConvertSurface(compressed, qgSurface::Format_DXT1), compressed);
    qkStringTestReports reports(qkERR_FAILED);
    EXPECT_FALSE(qgTextureUtils::ConvertSurface(surface, qgSurface::Format_R5G6B5));
    EXPECT_EQ(reports.Messages().size(), 1u);
}

TEST(qgTextureUtils, ScalingSizingAndHalving)
{
    auto surface = MakeSurface(3, 5, [](uint32_t x, uint32_t y) { return 0xFF000000u | (x * 80) << 16 | y * 50; });
    auto powered = qgTextureUtils::MakePowerOfTwo(surface);
    EXPECT_EQ(powered->GetWidth(), 4u);
    EXPECT_EQ(powered->GetHeight(), 8u);
    EXPECT_EQ(qgTextureUtils::MakePowerOfTwo(powered), powered);
    // Small sides still become 4, the least a DXT1 block covers.
    EXPECT_EQ(qgTextureUtils::MakePowerOfTwo(MakeSurface(1, 2, [](uint32_t, uint32_t) { return 0u; }))->GetWidth(), 4u);

    EXPECT_EQ(qgTextureUtils::ScaleSurface(surface, 1.0f), surface);
    auto half = qgTextureUtils::ScaleSurface(MakeSurface(16, 8, [](uint32_t, uint32_t) { return 0u; }), 0.5f);
    EXPECT_EQ(half->GetWidth(), 8u);
    EXPECT_EQ(half->GetHeight(), 4u);
    {
        qkStringTestReports reports(qkERR_WARNING);
        EXPECT_EQ(qgTextureUtils::ScaleSurface(surface, 0.0f), surface);
        EXPECT_EQ(reports.Messages().size(), 1u);
    }

    // Halving takes the mean of each 2 x 2 square, and of what is left at an odd edge.
    auto square = MakeSurface(
        3, 2, [](uint32_t x, uint32_t y) { return x == 2 ? 0xFF0000FFu : (y == 0 ? 0xFF000064u : 0xFF0000C8u); });
    auto halved = qgTextureUtils::HalveSurface(square);
    ASSERT_EQ(halved->GetWidth(), 1u);
    ASSERT_EQ(halved->GetHeight(), 1u);
    EXPECT_EQ(halved->GetData()[0], 150);
    EXPECT_EQ(halved->GetData()[3], 255);
}

namespace {

// A bottom-up BMP of one row of pixels at the depth, with its palette or colour masks.
std::vector<uint8_t> OneRowBmp(uint32_t bitsPerPixel, const std::vector<uint8_t>& row,
                               const std::vector<uint32_t>& palette, const std::vector<uint32_t>& masks, uint32_t width)
{
    std::vector<uint8_t> out = {'B', 'M'};
    auto put = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    const uint32_t stride = (uint32_t(row.size()) + 3) / 4 * 4;
    const uint32_t headerBytes = 14 + 40 + uint32_t(masks.size() + palette.size()) * 4;
    put(headerBytes + stride, 4);
    put(0, 4);
    put(headerBytes, 4);
    put(40, 4);
    put(width, 4);
    put(1, 4);
    put(1, 2);
    put(bitsPerPixel, 2);
    put(masks.empty() ? 0 : 3, 4);
    put(stride, 4);
    put(2835, 4);
    put(2835, 4);
    put(uint32_t(palette.size()), 4);
    put(0, 4);
    for (uint32_t mask : masks)
        put(mask, 4);
    for (uint32_t colour : palette)
        put(colour, 4);
    out.insert(out.end(), row.begin(), row.end());
    out.resize(headerBytes + stride, 0);
    return out;
}

} // namespace

TEST(qgTextureUtils, ImagesOfEveryDepthBecomeBlueGreenRedAlphaSurfaces)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("qgTextureUtils"));
    struct Case
    {
        const char* name;
        std::vector<uint8_t> file;
        Pixels expected; // two pixels
    };
    const Case cases[] = {
        {"8-bit paletted",
         OneRowBmp(8, {1, 0}, {0x00102030u, 0x00A0B0C0u}, {}, 2),
         {0xC0, 0xB0, 0xA0, 255, 0x30, 0x20, 0x10, 255}},
        {"16-bit 5-6-5",
         OneRowBmp(16, {0x00, 0xF8, 0xE0, 0x07}, {}, {0xF800, 0x07E0, 0x001F}, 2),
         {0, 0, 255, 255, 0, 255, 0, 255}},
        {"16-bit 5-5-5", OneRowBmp(16, {0x1F, 0x00, 0x00, 0x7C}, {}, {}, 2), {255, 0, 0, 255, 0, 0, 255, 255}},
        {"24-bit", OneRowBmp(24, {1, 2, 3, 4, 5, 6}, {}, {}, 2), {1, 2, 3, 255, 4, 5, 6, 255}},
    };
    for (const Case& c : cases)
    {
        const std::string path = (folder.Path() / "picture.bmp").string();
        ASSERT_TRUE(vhWriteBytes(path, c.file)) << c.name;
        qgTextureUtils::Surface surface = qgTextureUtils::LoadSurface(path.c_str());
        ASSERT_TRUE(surface) << c.name;
        EXPECT_EQ(surface->GetFormat(), uint32_t(qgSurface::Format_A8R8G8B8)) << c.name;
        ASSERT_EQ(surface->GetSize(), 8u) << c.name;
        EXPECT_EQ(Pixels(surface->GetData(), surface->GetData() + 8), c.expected) << c.name;
    }
    qkStringTestReports reports(qkERR_FAILED);
    EXPECT_FALSE(qgTextureUtils::LoadSurface((folder.Path() / "none.bmp").string().c_str()));
    EXPECT_EQ(reports.Messages().size(), 1u);
}

class qgTextureCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.Make("qgTextureCtrl")); }

    std::string WriteBmp(const char* name, uint32_t width, uint32_t height, uint32_t rgb)
    {
        const std::string path = (m_Folder.Path() / name).string();
        EXPECT_TRUE(vhWriteBytes(path, vhMakeBmp24(width, height, [rgb](uint32_t, uint32_t) { return rgb; })));
        return path;
    }

    vhTempFolder m_Folder;
    qgTextureCtrl m_Ctrl;
};

TEST_F(qgTextureCtrlTest, LoadTextureMakesAPowerOfTwoDXT1TextureWithItsMipChainOnce)
{
    const std::string path = WriteBmp("red.bmp", 6, 3, 0xFF0000);
    qgTextureCtrl::Texture texture;
    m_Ctrl.LoadTexture(texture, path.c_str(), 0);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetFormat(), uint32_t(qgSurface::Format_DXT1));
    EXPECT_EQ(texture->GetWidth(), 8u);
    EXPECT_EQ(texture->GetHeight(), 4u);
    EXPECT_EQ(texture->GetMipCount(), 4u); // 8 x 4, 4 x 2, 2 x 1, 1 x 1
    for (uint32_t level = 0; level < texture->GetMipCount(); ++level)
    {
        ASSERT_EQ(texture->GetLevelSize(level), level == 0 ? 16u : 8u);
        uint8_t pixels[64];
        qgTextureUtils::DecodeDXT1Block(texture->GetLevelData(level), pixels);
        EXPECT_EQ(pixels[0], 0) << level;
        EXPECT_EQ(pixels[1], 0) << level;
        EXPECT_EQ(pixels[2], 255) << level;
    }
    qkString key(path.c_str());
    key.Append("_DXT1");
    EXPECT_EQ(m_Ctrl.Find(key), texture);

    // Asked again, with another level count too, the stored texture comes back.
    qgTextureCtrl::Texture again;
    m_Ctrl.LoadTexture(again, path.c_str(), 1);
    EXPECT_EQ(again, texture);
    EXPECT_EQ(m_Ctrl.GetCount(), 1u);

    qgTextureCtrl::Texture limited;
    m_Ctrl.LoadTexture(limited, WriteBmp("green.bmp", 16, 16, 0x00FF00).c_str(), 2);
    ASSERT_TRUE(limited);
    EXPECT_EQ(limited->GetMipCount(), 2u);
}

TEST_F(qgTextureCtrlTest, TheSizeScaleAppliesToLaterLoads)
{
    m_Ctrl.SetSizeScale(0.5f);
    qgTextureCtrl::Texture texture;
    m_Ctrl.LoadTexture(texture, WriteBmp("big.bmp", 32, 16, 0x0000FF).c_str(), 1);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), 16u);
    EXPECT_EQ(texture->GetHeight(), 8u);
}

TEST_F(qgTextureCtrlTest, AnUnreadableFileGivesTheDefaultTextureAndIsTriedAgainLater)
{
    const std::string path = (m_Folder.Path() / "late.bmp").string();
    qgTextureCtrl::Texture texture;
    {
        qkStringTestReports reports(qkERR_FAILED);
        m_Ctrl.LoadTexture(texture, path.c_str(), 0);
        ASSERT_EQ(reports.Messages().size(), 1u);
        EXPECT_NE(reports.Messages()[0].find("late.bmp"), std::string::npos);
    }
    EXPECT_EQ(texture, m_Ctrl.GetDefaultTexture());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), 4u);
    EXPECT_EQ(m_Ctrl.GetCount(), 0u);

    // A damaged file is refused the same way.
    {
        std::ofstream(m_Folder.Path() / "broken.bmp", std::ios::binary) << "BM not really";
        qkStringTestReports reports(qkERR_FAILED);
        qgTextureCtrl::Texture broken;
        m_Ctrl.LoadTexture(broken, (m_Folder.Path() / "broken.bmp").string().c_str(), 0);
        EXPECT_EQ(broken, m_Ctrl.GetDefaultTexture());
        EXPECT_FALSE(reports.Messages().empty());
    }

    WriteBmp("late.bmp", 4, 4, 0xFFFFFF);
    m_Ctrl.LoadTexture(texture, path.c_str(), 0);
    ASSERT_TRUE(texture);
    EXPECT_NE(texture, m_Ctrl.GetDefaultTexture());
}

TEST_F(qgTextureCtrlTest, DynamicTexturesGetNumberedNamesAndTheirData)
{
    qgTextureCtrl::SetDynamicCounterForTests(0);
    const uint8_t data[4 * 2 * 4] = {1, 2, 3, 4, 5, 6, 7, 8};
    qgTextureCtrl::Texture first, second;
    m_Ctrl.CreateDynamicTexture(first, 4, 2, qgSurface::Format_A8R8G8B8, 1, data);
    m_Ctrl.CreateDynamicTexture(second, 64, 32, qgSurface::Format_DXT1, 0, nullptr);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_STREQ(first->GetName().c_str(), "***Dynamic_[0]");
    EXPECT_STREQ(second->GetName().c_str(), "***Dynamic_[1]");
    EXPECT_EQ(m_Ctrl.Find("***Dynamic_[0]"), first);
    EXPECT_EQ(m_Ctrl.Find("***Dynamic_[1]"), second);
    EXPECT_EQ(std::memcmp(first->GetLevelData(0), data, sizeof(data)), 0);
    EXPECT_EQ(second->GetMipCount(), 7u);
    EXPECT_EQ(second->GetLevelSize(6), 8u);

    qkStringTestReports reports(qkERR_FAILED);
    qgTextureCtrl::Texture refused;
    m_Ctrl.CreateDynamicTexture(refused, 0, 4, qgSurface::Format_A8R8G8B8, 1, nullptr);
    EXPECT_FALSE(refused);
    m_Ctrl.CreateDynamicTexture(refused, 4, 4, 12345, 1, nullptr);
    EXPECT_FALSE(refused);
    EXPECT_EQ(reports.Messages().size(), 2u);
    EXPECT_EQ(m_Ctrl.GetCount(), 2u);
}

TEST_F(qgTextureCtrlTest, TheCacheKeepsTheCompressedFormForTheNextRun)
{
    const std::string image = WriteBmp("walls.bmp", 8, 8, 0x0000FF);
    const std::string cache = (m_Folder.Path() / "cache").string();
    m_Ctrl.SetCacheFolder(cache.c_str());
    m_Ctrl.EnableCache(true);
    qgTextureCtrl::Texture texture;
    {
        qkStringTestReports traces(qkERR_TRACE);
        m_Ctrl.LoadTexture(texture, image.c_str(), 0);
        ASSERT_EQ(traces.Messages().size(), 1u);
        EXPECT_EQ(traces.Messages()[0], "Generate DDS " + image);
    }
    const qkString cacheName = m_Ctrl.GetCacheName(image.c_str());
    // The image's folders become part of the name, so the file stays inside the cache folder.
    std::string diskName = cacheName.c_str();
    for (char& c : diskName)
        if (c == '\\')
            c = '/';
    EXPECT_EQ(std::filesystem::path(diskName).parent_path(), std::filesystem::path(cache));
    ASSERT_TRUE(std::filesystem::exists(diskName));

    // The next run reads the cache, even with the image gone.
    std::filesystem::remove(image);
    qgTextureCtrl nextRun;
    nextRun.SetCacheFolder(cache.c_str());
    nextRun.EnableCache(true);
    qgTextureCtrl::Texture cached;
    nextRun.LoadTexture(cached, image.c_str(), 0);
    ASSERT_TRUE(cached);
    ASSERT_EQ(cached->GetMipCount(), texture->GetMipCount());
    for (uint32_t level = 0; level < cached->GetMipCount(); ++level)
        EXPECT_EQ(std::memcmp(cached->GetLevelData(level), texture->GetLevelData(level), texture->GetLevelSize(level)),
                  0);

    // A damaged cache file is reported and the image is loaded instead.
    std::filesystem::resize_file(diskName, 130);
    WriteBmp("walls.bmp", 8, 8, 0x00FF00);
    qgTextureCtrl third;
    third.SetCacheFolder(cache.c_str());
    third.EnableCache(true);
    qkStringTestReports reports(qkERR_FAILED);
    qgTextureCtrl::Texture reloaded;
    third.LoadTexture(reloaded, image.c_str(), 0);
    ASSERT_TRUE(reloaded);
    EXPECT_NE(reloaded, third.GetDefaultTexture());
    ASSERT_EQ(reports.Messages().size(), 1u);
    EXPECT_NE(reports.Messages()[0].find("truncated"), std::string::npos);
}

TEST_F(qgTextureCtrlTest, ACacheFileOlderThanItsImageIsMadeAgain)
{
    const std::string image = WriteBmp("roof.bmp", 4, 4, 0x0000FF);
    const std::string cache = (m_Folder.Path() / "cache").string();
    m_Ctrl.SetCacheFolder(cache.c_str());
    m_Ctrl.EnableCache(true);
    qgTextureCtrl::Texture first;
    m_Ctrl.LoadTexture(first, image.c_str(), 1);
    std::string diskName = m_Ctrl.GetCacheName(image.c_str()).c_str();
    for (char& c : diskName)
        if (c == '\\')
            c = '/';
    ASSERT_TRUE(std::filesystem::exists(diskName));

    // The picture changes after the cache was written: an hour later by its file time.
    WriteBmp("roof.bmp", 4, 4, 0x00FF00);
    std::filesystem::last_write_time(image, std::filesystem::last_write_time(diskName) + std::chrono::hours(1));
    qgTextureCtrl nextRun;
    nextRun.SetCacheFolder(cache.c_str());
    nextRun.EnableCache(true);
    qkStringTestReports traces(qkERR_TRACE);
    qgTextureCtrl::Texture second;
    nextRun.LoadTexture(second, image.c_str(), 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(traces.Messages().size(), 1u);
    uint8_t pixels[64];
    qgTextureUtils::DecodeDXT1Block(second->GetLevelData(0), pixels);
    EXPECT_EQ(pixels[1], 255); // green now
    EXPECT_EQ(pixels[2], 0);
}

TEST(qgTextureDx, DamagedDDSFilesAreRefused)
{
    qgTextureDx good("good");
    ASSERT_TRUE(good.Create(8, 4, qgSurface::Format_DXT1, 0, nullptr));
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("qgTextureDx"));
    const std::string path = (folder.Path() / "good.dds").string();
    ASSERT_TRUE(good.SaveDDS(path.c_str()));
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 4u + 124u + 16u + 8u + 8u + 8u);

    struct Case
    {
        const char* name;
        size_t offset; // where a byte is changed, or the length the file is cut to
        uint8_t value;
        bool cut;
    };
    const Case cases[] = {
        {"empty", 0, 0, true},
        {"header cut", 100, 0, true},
        {"last level cut", bytes.size() - 1, 0, true},
        {"mark", 0, 'X', false},
        {"header size", 4, 100, false},
        {"format", 4 + 80, 'X', false},
        {"zero width", 4 + 12, 0, false},
        {"too many levels", 4 + 24, 9, false},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> damaged = bytes;
        if (c.cut)
            damaged.resize(c.offset);
        else
            damaged[c.offset] = c.value;
        qgTextureDx texture("damaged");
        qkStringTestReports reports(qkERR_FAILED);
        EXPECT_FALSE(texture.ReadDDS(damaged.data(), damaged.size(), c.name)) << c.name;
        EXPECT_FALSE(texture.IsCreated()) << c.name;
        EXPECT_EQ(reports.Messages().size(), 1u) << c.name;
    }
    qgTextureDx texture("good");
    EXPECT_TRUE(texture.ReadDDS(bytes.data(), bytes.size(), "good"));
    EXPECT_EQ(texture.GetMipCount(), 4u);
    // Only DXT1 textures have a DDS form here.
    qgTextureDx plain("plain");
    ASSERT_TRUE(plain.Create(4, 4, qgSurface::Format_A8R8G8B8, 1, nullptr));
    EXPECT_FALSE(plain.SaveDDS(path.c_str()));
}

TEST(qgEngineDx, KeepsOneTextureControllerAndOneMotionBank)
{
    qgEngineDx engine;
    qgTextureCtrl& ctrl = engine.GetTextureCtrl();
    EXPECT_EQ(&engine.GetTextureCtrl(), &ctrl);
    EXPECT_EQ(&engine.GetMotionBank(), &engine.GetEngineBank().GetMotionBank());
    EXPECT_EQ(&engine.GetMotionBank(), &engine.GetMotionBank());
}
