// Tests of the texture controller: texture loads through real image files, dynamic textures and the DDS
// cache, on the engine's null device.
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
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A level's bytes as the device holds them.
Bytes Level(const qgTextureDx& texture, uint32_t level)
{
    qgSurface surface;
    if (!texture.ReadLevel(level, surface))
        return Bytes();
    return Bytes(surface.GetData(), surface.GetData() + surface.GetSize());
}

} // namespace

class qgTextureCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qgEngineDx::Create();
        ASSERT_TRUE(m_Folder.Make("qgTextureCtrl"));
    }
    void TearDown() override
    {
        m_Ctrl.Clear();
        qgEngineDx::Destroy();
    }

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
        const Bytes bytes = Level(*texture, level);
        ASSERT_EQ(bytes.size(), level == 0 ? 16u : 8u);
        uint8_t pixels[64];
        qgTextureUtils::DecodeDXT1Block(bytes.data(), pixels);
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
        // A file that cannot be opened is a failed file operation.
        qkStringTestReports reports(qkERR_CORRUPT_DATA);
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
    EXPECT_EQ(Level(*first, 0), Bytes(data, data + sizeof(data)));
    EXPECT_EQ(second->GetMipCount(), 7u);
    EXPECT_EQ(Level(*second, 6).size(), 8u);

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
        EXPECT_EQ(Level(*cached, level), Level(*texture, level)) << level;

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
    qgTextureUtils::DecodeDXT1Block(Level(*second, 0).data(), pixels);
    EXPECT_EQ(pixels[1], 255); // green now
    EXPECT_EQ(pixels[2], 0);
}

TEST(qgEngineDx, KeepsOneTextureControllerAndOneMotionBank)
{
    qgEngineDx engine;
    qgTextureCtrl& ctrl = engine.GetTextureCtrl();
    EXPECT_EQ(&engine.GetTextureCtrl(), &ctrl);
    EXPECT_EQ(&engine.GetMotionBank(), &engine.GetEngineBank().GetMotionBank());
    EXPECT_EQ(&engine.GetMotionBank(), &engine.GetMotionBank());
}
