// Tests of the trees' composite and silhouette textures: levels taken from their places in the source, the title
// as the only key, the DDS cache entries, and the sources that give no texture.
#include "stCompositeTextureLoader.h"
#include "qgEngineDx.h"
#include "qgSurface.h"
#include "qgTextureCacheSet.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgTextureUtils.h"
#include "qkBoost.h"
#include "qkReportError.h"
#include "qkStringTestReports.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The colour of composite level l in its source: the levels differ in red.
uint32_t LevelColour(uint32_t level)
{
    // Level 0 is 0x204080 and level 6 is 0xE04080. Level 7 gives 0x20 * 8 = 0x100, which carries
    // out of the red byte and leaves red 0, still unlike levels 0 to 6. Level 8 would repeat the
    // red of level 0, so the colours tell at most eight levels apart.
    return (0x20u * (level + 1)) << 16 | 0x4080u;
}

class stCompositeTextureLoaderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The engine comes first because Ctrl() reaches the texture controller through it. A
        // failed ASSERT here makes gtest skip the test body but still run TearDown.
        qgEngineDx::Create();
        ASSERT_TRUE(m_Folder.Make("stCompositeTextureLoader"));
        std::filesystem::create_directories(m_Folder.Path() / "cache");
        // The cache lies in the test's own folder, so the entries looked up later are not mixed
        // with those of the program's normal cache.
        Ctrl().SetCacheFolder((m_Folder.Path() / "cache").string().append("/").c_str());
    }
    // Textures held in a test's local variables are released before this runs, while the engine
    // still exists.
    void TearDown() override { qgEngineDx::Destroy(); }
    qgTextureCtrl& Ctrl() { return qgEngineDx::Get()->GetTextureCtrl(); }
    std::string Path(const char* name) const { return (m_Folder.Path() / name).string(); }

    // A composite source of its levels side by side, each filled with its colour, the rest black.
    std::string WriteComposite(const char* name, uint32_t width, uint32_t height)
    {
        const std::string path = Path(name);
        // Level l takes (width / 2) >> l columns and height >> l rows from the top. For 1024 x
        // 256, level 0 covers columns 0 to 511, level 1 covers 512 to 767 with 128 rows, and level
        // 7 covers 1016 to 1019 with 2 rows.
        EXPECT_TRUE(vhWriteBytes(path, vhMakeBmp24(width, height, [=](uint32_t x, uint32_t y) {
                                     uint32_t left = 0;
                                     for (uint32_t l = 0; l < 12; ++l)
                                     {
                                         // The minimum of 1 keeps a column for a level whose width
                                         // has shifted down to 0.
                                         const uint32_t w = std::max(1u, (width / 2) >> l);
                                         const uint32_t h = std::max(1u, height >> l);
                                         if (x >= left && x < left + w)
                                             return y < h ? LevelColour(l) : 0u;
                                         left += w;
                                     }
                                     return 0u;
                                 })));
        return path;
    }

    vhTempFolder m_Folder;
};

TEST_F(stCompositeTextureLoaderTest, ACompositeKeepsTheLevelsOfItsSource)
{
    const std::string path = WriteComposite("Composite_city_tree.bmp", 1024, 256);
    stCompositeTextureLoader::Texture texture = stCompositeTextureLoader::LoadComposite(path.c_str());
    ASSERT_TRUE(texture && texture->IsCreated());
    EXPECT_EQ(texture->GetWidth(), 512u);
    EXPECT_EQ(texture->GetHeight(), 256u);
    // The heights 256, 128, 64, 32, 16, 8, 4 and 2 make the eight levels; the last is 4 x 2.
    ASSERT_EQ(texture->GetLevelCount(), 8u) << "256 down to 2 texels high; no 1 x 1 level";
    EXPECT_EQ(texture->GetFormat(), uint32_t(pfD3DFMT_DXT5));
    for (uint32_t l = 0; l < 8; ++l)
    {
        SCOPED_TRACE(l);
        qgSurface level;
        ASSERT_TRUE(texture->ReadLevel(l, level));
        EXPECT_EQ(level.GetWidth(), 512u >> l);
        qgSurface plain;
        ASSERT_TRUE(plain.Create(level.GetWidth(), level.GetHeight(), pfD3DFMT_A8R8G8B8));
        // DXT5 stores blocks of 4 x 4 texels, so the level is converted to plain 32-bit colour
        // before a single texel is read.
        ASSERT_TRUE(qgTextureUtils::CopySurface(plain, level, qgTextureUtils::Filter_None, nullptr, nullptr));
        const uint32_t texel = plain.GetPixel(0, 0);
        const uint32_t expected = LevelColour(l);
        // The block format keeps 5 bits of red and 6 of green in its end colours, so the tolerance
        // of 8 allows for that rounding.
        EXPECT_NEAR(double((texel >> 16) & 0xFF), double((expected >> 16) & 0xFF), 8.0);
        EXPECT_NEAR(double((texel >> 8) & 0xFF), double((expected >> 8) & 0xFF), 8.0);
    }
    EXPECT_EQ(Ctrl().Find("Composite_city_tree"), texture);
    EXPECT_TRUE(Ctrl().GetCacheSet().Has("Composite_city_tree.dds"));
    // The title alone is the key: a second request reads nothing, even from another folder.
    std::filesystem::remove(path);
    // The folder and the extension both differ and the source is gone, so only the title can lead
    // to the same texture.
    EXPECT_EQ(stCompositeTextureLoader::LoadComposite(Path("elsewhere/Composite_city_tree.tga").c_str()), texture);
}

TEST_F(stCompositeTextureLoaderTest, TheSampleCompositeGivesEightLevels)
{
    const std::string path = std::string(VH_DATA_DIR) + "/Trees/Composite_city_tree.tga";
    stCompositeTextureLoader::Texture texture = stCompositeTextureLoader::LoadComposite(path.c_str());
    ASSERT_TRUE(texture && texture->IsCreated());
    EXPECT_EQ(texture->GetWidth(), 512u);
    EXPECT_EQ(texture->GetHeight(), 256u);
    EXPECT_EQ(texture->GetLevelCount(), 8u);
}

TEST_F(stCompositeTextureLoaderTest, ACompositeThatCannotHoldItsLevelsGivesNoTexture)
{
    struct Case
    {
        const char* m_Name;
        uint32_t m_Width, m_Height;
    };
    // The flat source is already below the 2 texels of the smallest level. The narrow one has 4
    // columns, but six levels from 64 down to 2 high would need 2 + 1 + 1 + 1 + 1 + 1 = 7 by the
    // layout of WriteComposite.
    const Case cases[] = {{"flat.bmp", 64, 1}, {"narrow.bmp", 4, 64}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        const std::string path = WriteComposite(c.m_Name, c.m_Width, c.m_Height);
        // The collector lives for one case, so the count of 1 below belongs to this source alone.
        qkStringTestReports reports(qkERR_FAILED);
        stCompositeTextureLoader::Texture texture = stCompositeTextureLoader::LoadComposite(path.c_str());
        // A null pointer and a texture that was not created both count as no texture.
        EXPECT_TRUE(!texture || !texture->IsCreated());
        ASSERT_EQ(reports.Messages().size(), 1u);
        EXPECT_NE(reports.Messages()[0].find("cannot hold its levels"), std::string::npos);
    }
}

TEST_F(stCompositeTextureLoaderTest, ASilhouetteIsTheTreeOpaqueAndTheRestTransparent)
{
    // A dark tree in the middle of a light background.
    const std::string path = Path("oak.bmp");
    // The dark shape spans columns 16 to 47 and rows 8 to 55, with the block of columns 16 to 31
    // and rows 8 to 31 cut out.
    ASSERT_TRUE(vhWriteBytes(path, vhMakeBmp24(64, 64, [](uint32_t x, uint32_t y) {
                                 return x >= 16 && x < 48 && y >= 8 && y < 56 && !(x < 32 && y < 32) ? 0x102010u
                                                                                                     : 0xF0F0F0u;
                             })));
    const int32_t size[2] = {128, 128};
    stCompositeTextureLoader::Texture texture = stCompositeTextureLoader::LoadSilhouette(path.c_str(), size);
    ASSERT_TRUE(texture && texture->IsCreated());
    EXPECT_EQ(texture->GetWidth(), 128u);
    // DXT1 has one bit of alpha, so the texels below can be compared with exactly 0xFF or 0.
    EXPECT_EQ(texture->GetFormat(), uint32_t(pfD3DFMT_DXT1));
    EXPECT_TRUE(Ctrl().GetCacheSet().Has("oak_128x128.dds"));
    qgSurface level, plain;
    ASSERT_TRUE(texture->ReadLevel(0, level));
    ASSERT_TRUE(plain.Create(128, 128, pfD3DFMT_A8R8G8B8));
    ASSERT_TRUE(qgTextureUtils::CopySurface(plain, level, qgTextureUtils::Filter_None, nullptr, nullptr));
    // Cropped to the tree: its lower half fills the bottom, its missing top-left quarter is transparent.
    EXPECT_EQ(plain.GetPixel(64, 120) >> 24, 0xFFu);
    // The 32 x 48 box is stretched to 128 x 128, so (100, 10) comes from about column 41, row 11,
    // inside the tree, while (10, 10) comes from about column 18, row 11, inside the cut-out
    // block.
    EXPECT_EQ(plain.GetPixel(100, 10) >> 24, 0xFFu);
    EXPECT_EQ(plain.GetPixel(10, 10) >> 24, 0u);
    // A second size for the same title shares the first texture.
    const int32_t other[2] = {32, 32};
    // The size is part of the cache file's name but not of the key for loaded textures, so asking
    // for 32 x 32 still returns the 128 x 128 one.
    EXPECT_EQ(stCompositeTextureLoader::LoadSilhouette(path.c_str(), other), texture);
}

TEST_F(stCompositeTextureLoaderTest, AOneColourSilhouetteIsTransparent)
{
    const std::string path = Path("empty_SelfMap.bmp");
    // With one colour everywhere no texel stands out from the background, so there is no tree to
    // crop to. The requested size must be kept all the same.
    ASSERT_TRUE(vhWriteBytes(path, vhMakeBmp24(16, 16, [](uint32_t, uint32_t) { return 0xFFFFFFu; })));
    const int32_t size[2] = {64, 32};
    stCompositeTextureLoader::Texture texture = stCompositeTextureLoader::LoadSilhouette(path.c_str(), size);
    ASSERT_TRUE(texture && texture->IsCreated());
    EXPECT_EQ(texture->GetWidth(), 64u);
    EXPECT_EQ(texture->GetHeight(), 32u);
    qgSurface level, plain;
    ASSERT_TRUE(texture->ReadLevel(0, level));
    ASSERT_TRUE(plain.Create(64, 32, pfD3DFMT_A8R8G8B8));
    ASSERT_TRUE(qgTextureUtils::CopySurface(plain, level, qgTextureUtils::Filter_None, nullptr, nullptr));
    // Steps of 7 and 9 are not multiples of 4, so the samples fall on different places within the
    // 4 x 4 blocks.
    for (uint32_t y = 0; y < 32; y += 7)
        for (uint32_t x = 0; x < 64; x += 9)
            EXPECT_EQ(plain.GetPixel(x, y) >> 24, 0u);
}

} // namespace
