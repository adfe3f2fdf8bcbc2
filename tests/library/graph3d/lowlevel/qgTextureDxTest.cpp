// Tests of the texture object on the engine's null device: the level description read once, the level of
// detail, region textures, saves, locks and the DDS files it reads and writes.
#include "qgTextureDx.h"
#include "pfRenderDevice.h"
#include "qgDDSFile.h"
#include "qgEngineDx.h"
#include "qgSurface.h"
#include "qgTextureUtils.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkStringTestReports.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A device texture that counts the calls made to it.
class CountingTexture : public pfRenderTexture
{
public:
    // Gives every level index the same description, since the index is ignored. The method is
    // const, yet it must count its calls, which is why m_DescCalls is mutable.
    void GetLevelDesc(uint32_t, pfD3DSURFACE_DESC& desc) const override
    {
        ++m_DescCalls;
        desc.Width = 256;
        desc.Height = 128;
        desc.Format = pfD3DFMT_A8R8G8B8;
    }
    uint32_t GetLevelCount() const override { return 1; }
    // Hands out the address of the single member m_Pixel with a pitch of 4, although the
    // description claims 256 x 128. A test may therefore look at the pointer but must not write
    // more than four bytes through it.
    pfHRESULT LockRect(uint32_t, pfD3DLOCKED_RECT& locked, const pfRECT*, uint32_t) override
    {
        ++m_Locks;
        locked.Pitch = 4;
        locked.pBits = &m_Pixel;
        return pfD3D_OK;
    }
    pfHRESULT UnlockRect(uint32_t) override
    {
        ++m_Unlocks;
        return pfD3D_OK;
    }
    // Counts the call and then forwards it to the base class, so that the device's own GetLOD
    // still gives the level that was set.
    uint32_t SetLOD(uint32_t level) override
    {
        ++m_LODCalls;
        return pfRenderTexture::SetLOD(level);
    }

    mutable int m_DescCalls = 0;
    int m_Locks = 0;
    int m_Unlocks = 0;
    int m_LODCalls = 0;
    uint32_t m_Pixel = 0;
};

class qgTextureDxTest : public testing::Test
{
protected:
    // The engine is made before a test body creates its textures. If the folder can't be made, the
    // fatal assertion here keeps the test body from running, while TearDown still destroys the
    // engine.
    void SetUp() override
    {
        qgEngineDx::Create();
        ASSERT_TRUE(m_Folder.Make("qgTextureDx"));
    }
    void TearDown() override { qgEngineDx::Destroy(); }

    // Writes an image of one colour, so a test can predict a pixel even after scaling. A failed
    // write is recorded but doesn't stop the caller, because a function that returns a value can't
    // use the ASSERT macros.
    std::string WriteBmp(const char* name, uint32_t width, uint32_t height, uint32_t rgb)
    {
        const std::string path = (m_Folder.Path() / name).string();
        EXPECT_TRUE(vhWriteBytes(path, vhMakeBmp24(width, height, [rgb](uint32_t, uint32_t) { return rgb; })));
        return path;
    }

    // A level's pixel as 0xAARRGGBB, whatever the level's format.
    static uint32_t PixelAt(const qgTextureDx& texture, uint32_t level, uint32_t x, uint32_t y)
    {
        qgTextureUtils::Surface surface = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgSurface);
        EXPECT_TRUE(texture.ReadLevel(level, *surface));
        surface = qgTextureUtils::ConvertSurface(qgSurface::Format_A8R8G8B8, surface);
        // The fallback is a colour that no test here expects, so a failed conversion shows up as a
        // mismatch instead of a null access.
        return surface ? surface->GetPixel(x, y) : 0xDEADBEEFu;
    }

    vhTempFolder m_Folder;
};

} // namespace

TEST_F(qgTextureDxTest, TheDescriptionIsReadOnceAndAnUnchangedLevelOfDetailMakesNoCall)
{
    // Declared ahead of the textures attached to it, so it is destroyed after them. The locked
    // texture below still calls UnlockRect on it from its destructor.
    CountingTexture device;
    qgTextureDx texture("counted");
    texture.AttachDeviceTexture(&device, nullptr);
    EXPECT_EQ(texture.GetWidth(), 256u);
    EXPECT_EQ(device.m_DescCalls, 1);
    EXPECT_EQ(texture.GetHeight(), 128u);
    EXPECT_EQ(texture.GetColorType(), 10u);
    // Still one call after height and colour type were asked for, so these came from the
    // description already held.
    EXPECT_EQ(device.m_DescCalls, 1);

    // Level 0 is already in force on a new texture, so this must not reach the device. Of the two
    // calls with 2 that follow, only the first changes anything, which leaves the count at 1.
    texture.SetLOD(0);
    EXPECT_EQ(device.m_LODCalls, 0);
    texture.SetLOD(2);
    texture.SetLOD(2);
    EXPECT_EQ(device.m_LODCalls, 1);
    EXPECT_EQ(texture.GetLOD(), 2u);
    EXPECT_EQ(device.GetLOD(), 2u);

    // A texture whose level is still locked unlocks it when it goes.
    {
        qgTextureDx locked("locked");
        locked.AttachDeviceTexture(&device, nullptr);
        void* bits = nullptr;
        int32_t pitch = 0;
        pfD3DSURFACE_DESC desc;
        ASSERT_TRUE(locked.LockSurface(0, bits, pitch, desc));
        EXPECT_EQ(bits, &device.m_Pixel);
        EXPECT_EQ(desc.Width, 256u);
        // Checked inside the block so that the single unlock counted after it can only come from
        // the destructor.
        EXPECT_EQ(device.m_Unlocks, 0);
    }
    EXPECT_EQ(device.m_Unlocks, 1);

    // Without a texture: zeros, no levels, no save.
    qgTextureDx none("none");
    EXPECT_EQ(none.GetWidth(), 0u);
    EXPECT_EQ(none.GetLevelCount(), 0u);
    none.SetLOD(3);
    EXPECT_EQ(none.GetLOD(), 0u);
    EXPECT_FALSE(none.SaveToFile((m_Folder.Path() / "none.dds").string().c_str()));
    qkStreamBin stream;
    // Unlike the save to a file, the save to a stream reports success without a texture and writes
    // nothing. A caller has to look at the length to tell the difference.
    EXPECT_TRUE(none.SaveToStream(stream));
    EXPECT_EQ(stream.GetLength(), 0u);
}

TEST_F(qgTextureDxTest, ARegionWithoutAlphaTakesItsImagesSizeFromTheSecondLevelOn)
{
    // The image is smaller than its 128 x 128 region and has another shape, so the later checks
    // can tell which of the two sizes a level used.
    const std::string image = WriteBmp("tile.bmp", 64, 32, 0x336699);
    std::vector<qgTextureRegion> regions(1);
    regions[0].m_ColorName = image.c_str();
    regions[0].m_Width = 128;
    regions[0].m_Height = 128;
    qgTextureDx texture("regions");
    ASSERT_TRUE(texture.CreateFromRegions(256, 256, 10, regions, 3));
    ASSERT_EQ(texture.GetLevelCount(), 3u);
    // Level 0: the region's own 128 x 128, opaque.
    EXPECT_EQ(PixelAt(texture, 0, 127, 127), 0xFF336699u);
    // The first pixel diagonally past the region, where the texture stays transparent black.
    EXPECT_EQ(PixelAt(texture, 0, 128, 128), 0u);
    // Level 1: the image's 64 x 32 scaled to the level, 32 x 16.
    EXPECT_EQ(PixelAt(texture, 1, 31, 15), 0xFF336699u);
    // Had level 1 kept the region's size, it would cover 128 / 2 = 64 pixels each way and this
    // pixel would be coloured.
    EXPECT_EQ(PixelAt(texture, 1, 32, 0), 0u);
    EXPECT_EQ(PixelAt(texture, 1, 0, 16), 0u);
    // CreateFromRegions writes the image's size back into the caller's region, so a region list
    // passed in does not keep the sizes it was given.
    EXPECT_EQ(regions[0].m_Width, 64u);
    EXPECT_EQ(regions[0].m_Height, 32u);

    // The same file as colour and alpha, in another letter case, is copied as it is: no alpha merge.
    std::vector<qgTextureRegion> same(1);
    same[0].m_ColorName = image.c_str();
    std::string upper = image;
    // Replaces only the last eight characters, the length of "tile.bmp", and leaves the folder
    // part of the path as it was.
    upper.replace(upper.size() - 8, 8, "TILE.BMP");
    same[0].m_AlphaName = upper.c_str();
    same[0].m_Width = 8;
    same[0].m_Height = 8;
    qgTextureDx copied("same");
    ASSERT_TRUE(copied.CreateFromRegions(8, 8, 10, same, 1));
    EXPECT_EQ(PixelAt(copied, 0, 3, 3), 0xFF336699u);
    // With a single level the region keeps its 8 x 8, because the image's size is taken over only
    // from the second level on.
    EXPECT_EQ(same[0].m_Width, 8u);
}

TEST_F(qgTextureDxTest, SavesPastTheChainFailAndDDSFilesOfEveryFormatReadBack)
{
    qgTextureDx texture("saved");
    // A level count of 0 asks for the full chain: 16 x 8, 8 x 4, 4 x 2, 2 x 1 and 1 x 1, five
    // levels with indices 0 to 4.
    ASSERT_TRUE(texture.Create(16, 8, 10, 0, false));
    ASSERT_EQ(texture.GetLevelCount(), 5u);
    const std::string bmp = (m_Folder.Path() / "level.bmp").string();
    EXPECT_TRUE(texture.SaveLevelAsBmp(bmp.c_str(), nullptr, 4));
    EXPECT_FALSE(texture.SaveLevelAsBmp(bmp.c_str(), nullptr, 5));
    EXPECT_FALSE(texture.SaveLevelAsDds(bmp.c_str(), nullptr, 5));

    // Each format the engine writes goes to a DDS file and back bit for bit, every level.
    for (uint32_t type : {10u, 11u, 23u, 25u, 27u})
    {
        qgTextureDx made("made");
        qgTextureUtils::Surface picture = qgSurface::CreateShared(16, 8, qgSurface::Format_A8R8G8B8);
        // The byte value wraps at 256. As 7 is odd, all 256 values occur before the pattern
        // repeats, so colour and alpha both vary across the picture.
        for (size_t i = 0; i < picture->GetSize(); ++i)
            picture->GetData()[i] = uint8_t(i * 7);
        // Create runs here only to learn which surface format the colour type stands for. The same
        // texture is then made again from the converted picture.
        qgTextureUtils::Surface converted =
            qgTextureUtils::ConvertSurface(made.Create(16, 8, type, 0, false) ? made.GetFormat() : 0, picture);
        ASSERT_TRUE(converted) << type;
        ASSERT_TRUE(made.CreateFromSurface(*converted, 0)) << type;
        const std::string path = (m_Folder.Path() / "made.dds").string();
        ASSERT_TRUE(made.SaveToFile(path.c_str())) << type;
        qgTextureDx read("read");
        ASSERT_TRUE(read.CreateFromFile(path.c_str(), 0)) << type;
        ASSERT_EQ(read.GetLevelCount(), made.GetLevelCount()) << type;
        EXPECT_EQ(read.GetFormat(), made.GetFormat()) << type;
        // Compares with the levels of the texture that was saved and not with the picture, since a
        // lossy format has already changed the pixels before the save.
        for (uint32_t level = 0; level < read.GetLevelCount(); ++level)
        {
            qgSurface a, b;
            ASSERT_TRUE(read.ReadLevel(level, a));
            ASSERT_TRUE(made.ReadLevel(level, b));
            EXPECT_EQ(Bytes(a.GetData(), a.GetData() + a.GetSize()), Bytes(b.GetData(), b.GetData() + b.GetSize()))
                << type << " level " << level;
        }
    }
}

TEST_F(qgTextureDxTest, ImageFilesMakeTexturesOfTheirOwnSizeAndRegionsLoadClipped)
{
    qgTextureDx texture("file");
    ASSERT_TRUE(texture.CreateFromFile(WriteBmp("green.bmp", 12, 6, 0x00FF00).c_str(), 0));
    EXPECT_EQ(texture.GetWidth(), 12u);
    EXPECT_EQ(texture.GetHeight(), 6u);
    // Sides are halved and rounded down, but not below 1: 12 x 6, 6 x 3, 3 x 1, 1 x 1.
    EXPECT_EQ(texture.GetLevelCount(), 4u);
    EXPECT_EQ(PixelAt(texture, 3, 0, 0) & 0xFFFFFF, 0x00FF00u);

    // A destination hanging over the level's edge is cut at it.
    ASSERT_TRUE(texture.LoadRegionFromFile(WriteBmp("red.bmp", 4, 4, 0xFF0000).c_str(), qgRect{0, 0, 4, 4},
                                           qgRect{10, 4, 4, 4}));
    // The destination covers columns 10 to 13 and rows 4 to 7, of which a 12 x 6 level has columns
    // 10 to 11 and rows 4 to 5. This is the last pixel inside, and the next check is just left of
    // the region.
    EXPECT_EQ(PixelAt(texture, 0, 11, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(PixelAt(texture, 0, 9, 5) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(qgTextureDxTest, DamagedDDSFilesAreRefused)
{
    qgTextureDx good("good");
    ASSERT_TRUE(good.Create(8, 4, 23, 0, false));
    const std::string path = (m_Folder.Path() / "good.dds").string();
    ASSERT_TRUE(good.SaveToFile(path.c_str()));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The mark, the header and four levels: 8 x 4 is two blocks of 8 bytes, and 4 x 2, 2 x 1 and 1
    // x 1 take one whole block each, 168 bytes in all.
    ASSERT_EQ(bytes.size(), 4u + 124u + 16u + 8u + 8u + 8u);

    struct Case
    {
        const char* name;
        size_t offset; // where a byte is changed, or the length the file is cut to
        uint8_t value;
        bool cut;
    };
    // Offsets count from the start of the file, so header fields lie 4 bytes further on, behind
    // the mark. Fields are little-endian and one changed low byte is enough: the width goes from 8
    // to 0, and the level count from 4 to 9, more than an 8 x 4 texture can have.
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
        // Made anew for each case, so the count checked below covers the reports of this one load.
        qkStringTestReports reports(qkERR_FAILED);
        qkStreamBin stream;
        // The empty case leaves the stream as constructed, because an empty vector may have no
        // data pointer to copy from.
        if (!damaged.empty())
        {
            ASSERT_TRUE(stream.CreateCopy(damaged.data(), uint32_t(damaged.size())));
        }
        EXPECT_FALSE(texture.CreateFromStream(stream, 0)) << c.name;
        EXPECT_FALSE(texture.IsCreated()) << c.name;
        EXPECT_EQ(reports.Messages().size(), 1u) << c.name;
    }
    // The unchanged bytes must load the same way, which shows that the refusals above come from
    // the damage and not from reading through a stream.
    qgTextureDx texture("good");
    qkStreamBin stream;
    ASSERT_TRUE(stream.CreateCopy(bytes.data(), uint32_t(bytes.size())));
    EXPECT_TRUE(texture.CreateFromStream(stream, 0));
    EXPECT_EQ(texture.GetMipCount(), 4u);
}
