// Tests of the image utilities: side files of image information, colour text, file types, format names and
// surfaces made of a colour and an alpha source.
#include "qgUtils.h"
#include "dispDev.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgRenderTextureDx.h"
#include "qgSurface.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgTextureUtils.h"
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

// Writes each word low byte first, whatever the byte order of the machine: 256 becomes the bytes
// 0, 1, 0, 0.
std::vector<uint8_t> InfoFile(std::vector<uint32_t> words)
{
    std::vector<uint8_t> bytes;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(w >> (8 * i)));
    return bytes;
}

// Gives each test a temporary folder of its own. The folder is made in SetUp because ASSERT_TRUE
// returns from the function, which a constructor does not allow; if it fails, the test body is
// skipped.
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
    // The first has six words, 24 bytes where 28 are needed. The second is complete, but its width
    // is one above the limit.
    const std::vector<uint8_t> damaged[] = {InfoFile({256, 128, 1, 9, 21, 3}), InfoFile({16385, 4, 1, 1, 21, 3, 0})};
    for (const std::vector<uint8_t>& side : damaged)
    {
        ASSERT_TRUE(vhWriteBytes(image + ".info", side));
        qkStringTestReports warnings(qkERR_WARNING);
        qgImageInfo read;
        ASSERT_TRUE(qgUtils::GetImageInfo(image.c_str(), read));
        EXPECT_EQ(read.m_Width, 6u);
        EXPECT_EQ(read.m_Height, 3u);
        // Format and file type now describe the bitmap: the side files claim 21 as the format, and
        // 0 is the type GetImageFileType gives for .bmp.
        EXPECT_EQ(read.m_Format, uint32_t(qgSurface::Format_R8G8B8));
        EXPECT_EQ(read.m_ImageFileFormat, 0u);
        EXPECT_EQ(warnings.Messages().size(), 1u);
    }
}

// The size from the header agrees with GetImageInfo's for every kind of file it takes: a picture read from its
// header alone, a DDS file, a side file (which wins), a file whose header does not read (false, as
// GetImageInfo), a missing one.
TEST_F(qgUtilsTest, TheSizeFromTheHeaderIsTheSizeTheInformationGives)
{
    // One picture of 37 x 5 is saved under several names. The unequal, odd sides would reveal a
    // swap of width and height or a rounding.
    qgImageClass png;
    ASSERT_TRUE(png.SetSize(37, 5, qgImageClass::PixelFormat_32Alpha));
    ASSERT_TRUE(png.Save(Path("p.png").c_str()));
    ASSERT_TRUE(png.Save(Path("t.tga").c_str()));
    ASSERT_TRUE(vhWriteBytes(Path("b.bmp"), vhMakeBmp24(6, 3, [](uint32_t, uint32_t) { return 0x123456u; })));
    qgTextureUtils::Surface dxt = qgSurface::CreateShared(64, 32, qgSurface::Format_DXT5);
    ASSERT_TRUE(dxt && qgTextureUtils::SaveSurfaceAsDds(Path("d.dds").c_str(), dxt, nullptr));
    ASSERT_TRUE(png.Save(Path("s.png").c_str()));
    // The picture beside this side file is 37 x 5, so the 256 x 128 expected below can come from
    // the side file alone.
    ASSERT_TRUE(vhWriteBytes(Path("s.png.info"), InfoFile({256, 128, 1, 9, 0x31545844u, 3, 4})));
    // Starts like a PNG signature but ends after seven bytes, before any size could be read.
    ASSERT_TRUE(vhWriteBytes(Path("broken.png"), {0x89, 'P', 'N', 'G', 1, 2, 3}));
    const struct
    {
        const char* m_Name;
        bool m_Known;
        uint32_t m_Width, m_Height;
    } cases[] = {
        {"p.png", true, 37, 5},    {"t.tga", true, 37, 5},      {"b.bmp", true, 6, 3},     {"d.dds", true, 64, 32},
        {"s.png", true, 256, 128}, {"broken.png", false, 0, 0}, {"none.png", false, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        qkStringTestReports reports(qkERR_FAILED);
        uint32_t width = 0, height = 0;
        EXPECT_EQ(qgUtils::GetImageSize(Path(c.m_Name).c_str(), width, height), c.m_Known);
        qgImageInfo info;
        EXPECT_EQ(qgUtils::GetImageInfo(Path(c.m_Name).c_str(), info), c.m_Known);
        // With no size known there is nothing to compare; the two false results are all that is
        // asked of such a file.
        if (!c.m_Known)
            continue;
        EXPECT_EQ(width, c.m_Width);
        EXPECT_EQ(height, c.m_Height);
        // The two functions are also held against each other, since callers may use the cheaper
        // one in place of GetImageInfo.
        EXPECT_EQ(width, info.m_Width);
        EXPECT_EQ(height, info.m_Height);
    }
}

TEST(qgUtils, ColourTextFileTypesAndFormatNames)
{
    uint32_t colour = 0;
    // Components are limited to 0 to 1 and then cut, not rounded: 1.5 gives 255, and 0.5 * 255 =
    // 127.5 gives 127, or 0x7F. Alpha is the last argument but the top byte of the result.
    qgUtils::ColorFromFloats(colour, 1.5f, 0.5f, 0.0f, 1.0f);
    EXPECT_EQ(colour, 0xFFFF7F00u);
    qkString text;
    qgUtils::ColorToText(colour, text);
    EXPECT_STREQ(text.c_str(), "@ 255 127 0 255");
    // A NaN component comes out as 255. NaN fails every ordered comparison, so rearranging the
    // comparisons of a clamp could turn this into 0.
    qgUtils::ColorFToText(0.0f, 0.0f, 1.0f, NAN, text);
    EXPECT_STREQ(text.c_str(), "@ 0 0 255 255");
    uint32_t read = 0;
    // The text lists red, green, blue, alpha, while the packed value has alpha on top: 128 is the
    // green byte, 0x80.
    qgUtils::ColorFromText("@ 255 128 0 255", read);
    EXPECT_EQ(read, 0xFFFF8000u);

    struct Type
    {
        const char* name;
        uint32_t type;
    };
    // The extension alone decides, in either case of letters and with a folder in front. An
    // unknown extension and a name without one share the value 0x7FFFFFFF.
    const Type types[] = {{"a.bmp", 0}, {"a.JPG", 1},          {"x/y.tga", 2},      {"a.png", 3},
                          {"a.dds", 4}, {"a.ppm", 5},          {"a.dib", 6},        {"a.hdr", 7},
                          {"a.pfm", 8}, {"a.gif", 0x7FFFFFFF}, {"none", 0x7FFFFFFF}};
    for (const Type& t : types)
        EXPECT_EQ(qgUtils::GetImageFileType(t.name), t.type) << t.name;

    EXPECT_STREQ(qgUtils::GetFormatName(20), "D3DFMT_R8G8B8");
    EXPECT_STREQ(qgUtils::GetFormatName(80), "D3DFMT_D16");
    // This format is a four-character code, not a small number, so the lookup cannot be a plain
    // array indexed by format.
    EXPECT_STREQ(qgUtils::GetFormatName(0x35545844u), "D3DFMT_DXT5");
    EXPECT_STREQ(qgUtils::GetFormatName(101), "D3DFMT_INDEX16");
    // A number the function does not know gives this text, so the result can be printed as it is.
    EXPECT_STREQ(qgUtils::GetFormatName(32), "Unknown format");
}

TEST_F(qgUtilsTest, AConstantColourTakesTheAlphaOfTheAlphaPicturesRed)
{
    const std::string alpha = Path("alpha.bmp");
    // The pixel function returns red in bits 16 to 23, so red runs 0, 60, 120, 180 from left to
    // right, with green and blue at 0.
    ASSERT_TRUE(vhWriteBytes(alpha, vhMakeBmp24(4, 2, [](uint32_t x, uint32_t) { return (x * 60) << 16; })));
    qgUtils::Surface surface = qgUtils::CreateSurfaceFromColorAndAlpha("@ 255 0 0 255", alpha.c_str(), 4, 2);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->GetFormat(), uint32_t(qgSurface::Format_A8R8G8B8));
    // The picture's red replaces the 255 that the colour text gives as alpha. At x = 2 it is 120,
    // or 0x78, and the pixel is 0x78FF0000.
    for (uint32_t x = 0; x < 4; ++x)
        EXPECT_EQ(surface->GetPixel(x, 1), (x * 60) << 24 | 0xFF0000u) << x;
    // Neither source: opaque white; a missing file: no surface.
    EXPECT_EQ(qgUtils::CreateSurfaceFromColorAndAlpha("", "", 4, 4)->GetPixel(3, 3), 0xFFFFFFFFu);
    // Colour text as the alpha source supplies its fourth number, 77 or 0x4D, whereas a picture
    // supplies its red.
    EXPECT_EQ(qgUtils::CreateSurfaceFromColorAndAlpha("", "@ 0 0 0 77", 4, 4)->GetPixel(0, 0), 0x4DFFFFFFu);
    EXPECT_FALSE(qgUtils::CreateSurfaceFromColorAndAlpha(Path("missing.bmp").c_str(), "", 4, 4));
}

namespace {

// Runs the engine on a null machine, so drawing can be checked through its draw list and counters.
// The engine is made and destroyed through static calls, so each test begins with a new one.
class qgUtilsEngineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        // The machine has to be set before InitDirect3D. As a member of the fixture, m_Machine
        // also lives past TearDown, where the engine is destroyed.
        m_Engine->UseNullMachine(m_Machine);
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
    }
    void TearDown() override { qgEngineDx::Destroy(); }
    // Returns copies in drawing order, so the result stays valid when the draw list is cleared
    // later.
    std::vector<qgDrawRecord> TexturedRects() const
    {
        std::vector<qgDrawRecord> rects;
        for (const qgDrawRecord& record : m_Engine->GetDrawList())
            if (record.m_Kind == qgDrawRecord::Kind_TexturedQuad)
                rects.push_back(record);
        return rects;
    }

    pfNullMachine m_Machine = pfDefaultNullMachine();
    qgEngineDx* m_Engine = nullptr;
};

} // namespace

TEST_F(qgUtilsEngineTest, ARenderTargetTexturesFirstLevelBecomesTheDevicesTarget)
{
    qgRenderTextureDx target("target");
    ASSERT_TRUE(target.Create(64, 32, 10, 0));
    qgUtils::SetRenderTargetFromTexture(0, target);
    pfRenderSurface* surface = nullptr;
    m_Engine->GetDevice().GetRenderTarget(0, surface);
    EXPECT_EQ(surface, target.GetD3DTexture()->GetSurfaceLevel(0));

    // A texture without a device texture changes nothing.
    qgTextureDx empty("empty");
    // Create was never called on this texture, so it has no surface to set, and the target set
    // before must remain.
    qgUtils::SetRenderTargetFromTexture(0, empty);
    m_Engine->GetDevice().GetRenderTarget(0, surface);
    EXPECT_EQ(surface, target.GetD3DTexture()->GetSurfaceLevel(0));
}

TEST_F(qgUtilsEngineTest, WarmUpDrawsEveryTextureNotAboveTheSizeAtFallingDepths)
{
    qgTextureCtrl& ctrl = m_Engine->GetTextureCtrl();
    // Textures already registered would be drawn by the warm-up too; the count checked below
    // proves that just these four are left.
    ctrl.Clear();
    std::vector<qgTextureCtrl::Texture> textures(4);
    const uint32_t sides[4] = {8, 16, 64, 16};
    for (uint32_t i = 0; i < 4; ++i)
        ctrl.CreateTexture(textures[i], ("warm" + std::to_string(i)).c_str(), sides[i], sides[i], 10, 1, false);
    ASSERT_EQ(ctrl.GetCount(), 4u);
    m_Engine->ClearDrawList();
    // auto makes a copy here, so this is a snapshot that the warm-up cannot change.
    const auto before = m_Engine->GetCounters();
    qgUtils::WarmUpTextures(16, true);
    const std::vector<qgDrawRecord> rects = TexturedRects();
    // The 64 x 64 texture is left out; the others are drawn on (0, 0, 100, 100), in white, 1/4 apart.
    ASSERT_EQ(rects.size(), 3u);
    for (uint32_t i = 0; i < rects.size(); ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_EQ(rects[i].m_Points.size(), 4u);
        // The corners lie half a pixel up and left of (0, 0) and (100, 100), the usual Direct3D 9
        // shift that lines texels up with pixels.
        EXPECT_EQ(rects[i].m_Points[0].x, -0.5f);
        EXPECT_EQ(rects[i].m_Points[0].y, -0.5f);
        EXPECT_EQ(rects[i].m_Points[2].x, 99.5f);
        EXPECT_EQ(rects[i].m_Points[2].y, 99.5f);
        EXPECT_EQ(rects[i].m_Colour, 0xFFFFFFFFu);
        // The step is 1 divided by all four textures, but the skipped one uses up no step: the
        // three depths are 1, 0.75 and 0.5.
        EXPECT_FLOAT_EQ(rects[i].m_Depth, 1.0f - 0.25f * float(i));
        // For a textured quad, m_Font carries the texture, so the cast holds only for records that
        // TexturedRects has picked by kind.
        const qgTextureDx* drawn = static_cast<const qgTextureDx*>(rects[i].m_Font);
        ASSERT_NE(drawn, nullptr);
        EXPECT_NE(drawn, textures[2].get());
    }
    EXPECT_FALSE(m_Engine->GetDispDev().IsInScene());
    EXPECT_EQ(m_Engine->GetCounters().m_Presents, before.m_Presents + 2);
    EXPECT_EQ(m_Engine->GetCounters().m_ColourClears, before.m_ColourClears + 2);

    // Without managing the scene an open scene stays open, and nothing is presented.
    m_Engine->GetDispDev().BeginScene();
    m_Engine->ClearDrawList();
    const auto open = m_Engine->GetCounters();
    // The limit is inclusive: at 64 the largest texture is drawn as well, which makes four.
    qgUtils::WarmUpTextures(64, false);
    EXPECT_EQ(TexturedRects().size(), 4u);
    EXPECT_TRUE(m_Engine->GetDispDev().IsInScene());
    EXPECT_EQ(m_Engine->GetCounters().m_Presents, open.m_Presents);
    // The test opened this scene itself, so it also has to end it before TearDown destroys the
    // engine.
    m_Engine->GetDispDev().EndScene();
}

TEST_F(qgUtilsEngineTest, WarmUpBeginsTheSceneAgainAfterEveryFiftiethTexture)
{
    qgTextureCtrl& ctrl = m_Engine->GetTextureCtrl();
    ctrl.Clear();
    // With 120 textures the limit of fifty is passed twice, and the last group is left incomplete.
    std::vector<qgTextureCtrl::Texture> textures(120);
    for (uint32_t i = 0; i < textures.size(); ++i)
        ctrl.CreateTexture(textures[i], ("many" + std::to_string(i)).c_str(), 4, 4, 10, 1, false);
    m_Engine->ClearDrawList();
    const uint32_t scenes = m_Engine->GetDevice().GetCounters().m_Scenes;
    qgUtils::WarmUpTextures(4, true);
    // One scene begun by the warm-up, begun again after the 50th and the 100th texture.
    EXPECT_EQ(m_Engine->GetDevice().GetCounters().m_Scenes, scenes + 3);
    const std::vector<qgDrawRecord> rects = TexturedRects();
    ASSERT_EQ(rects.size(), 120u);
    // The last depth is about 0.0083, still above 0. A tolerance is needed because 1/120 has no
    // exact float value.
    EXPECT_NEAR(rects.back().m_Depth, 1.0f - 119.0f / 120.0f, 1e-5f);
    EXPECT_FALSE(m_Engine->GetDispDev().IsInScene());
}
