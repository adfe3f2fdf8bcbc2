// Tests of the screenshots on the null device: one-frame captures of the back buffer and tiled pictures.
#include "qgScreenshooter.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfWindowSystem.h"
#include "qgCameraMdl.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgSurface.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

// Runs a null-device engine with a 16 x 12 back buffer and a temporary folder for the files. Tests
// paint the back buffer with Fill, let the engine or a shooter capture it, then load the file and
// compare through Rgb. Pattern serves on both sides, so the expected colour is computed by the
// function that painted it.
class qgScreenshotTest : public testing::Test
{
protected:
    // A fatal assertion here makes gtest skip the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("qgScreenshot"));
        setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        // The null machine and the window's size are set before InitDirect3D, since Begin3D then
        // makes the back buffer from them.
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        m_Engine->SetWindowRect(0, 0, 16, 12);
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        pfRenderSurface* back = m_Engine->GetDevice().GetBackBuffer(0, 0);
        ASSERT_NE(back, nullptr);
        // The tests take their loop bounds and expected sizes from this description, so it has to
        // be filled before a test or a derived SetUp reads m_Desc.
        back->GetDesc(m_Desc);
        // A small back buffer, the window's client area.
        ASSERT_EQ(m_Desc.Width, 16u);
        ASSERT_EQ(m_Desc.Height, 12u);
    }
    void TearDown() override
    {
        // The engine goes before the window system it was started on. The temporary folder is a
        // member, so it is destroyed after both.
        qgEngineDx::Destroy();
        pfWindowShutdown();
    }

    // Fills the back buffer with colourOf(x, y) (0xRRGGBB), as a rendered frame would leave it.
    template <class ColourOf> void Fill(ColourOf colourOf)
    {
        pfRenderSurface* back = m_Engine->GetDevice().GetBackBuffer(0, 0);
        pfD3DLOCKED_RECT locked;
        ASSERT_EQ(back->LockRect(locked, nullptr, 0), pfD3D_OK);
        for (uint32_t y = 0; y < m_Desc.Height; ++y)
            for (uint32_t x = 0; x < m_Desc.Width; ++x)
            {
                // The top byte is alpha, set to opaque; colourOf supplies the lower 24 bits.
                const uint32_t pixel = 0xFF000000u | colourOf(x, y);
                // Rows are stepped by the locked pitch, in bytes, because it may be larger than
                // width x 4. Pixel (3, 2) lies at 2 x Pitch + 12. The memcpy writes the four bytes
                // without assuming that the address is aligned for a uint32_t.
                std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(y) * uint32_t(locked.Pitch) + x * 4, &pixel,
                            4);
            }
        back->UnlockRect();
    }
    // Puts x in red, y in green and the tile in blue, so a pixel tells where it came from: (5, 3)
    // of tile 7 is 0x050307. Each value must stay below 256, or it would run into the next
    // channel.
    static uint32_t Pattern(uint32_t x, uint32_t y, uint32_t tile) { return (x << 16) | (y << 8) | tile; }
    // The image keeps its bytes as blue, green, red, so 07 03 05 reads back as 0x050307, the form
    // Pattern gives. Stepping by GetBytesPerPixel lets it read pictures of 24 and of 32 bits; a
    // fourth byte is ignored.
    static uint32_t Rgb(const qgImageClass& image, uint32_t x, uint32_t y)
    {
        const uint8_t* p = image.GetRow(y) + size_t(x) * image.GetBytesPerPixel();
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
    std::string PathOf(const char* name) const { return (m_Temp.Path() / name).string(); }

    vhTempFolder m_Temp;
    qgEngineDx* m_Engine = nullptr;
    pfD3DSURFACE_DESC m_Desc;
};

TEST_F(qgScreenshotTest, TheWholeBackBufferIsSavedAs24BitsWhenTheFramePresents)
{
    Fill([](uint32_t x, uint32_t y) { return Pattern(x, y, 7); });
    const std::string file = PathOf("shot.bmp");
    // A new request replaces the pending one.
    m_Engine->RequestScreenshot(PathOf("replaced.bmp").c_str(), nullptr, 1);
    m_Engine->RequestScreenshot(file.c_str(), nullptr, 1);
    EXPECT_TRUE(m_Engine->IsScreenShotPending());
    m_Engine->BeginScene(false);
    m_Engine->EndScene();
    // Ending the scene must not write the file yet; the capture belongs to SwapBuffers.
    EXPECT_FALSE(std::filesystem::exists(file));
    m_Engine->SwapBuffers();
    EXPECT_FALSE(m_Engine->IsScreenShotPending());
    EXPECT_FALSE(std::filesystem::exists(PathOf("replaced.bmp")));

    qgImageClass image;
    ASSERT_TRUE(image.Load(file.c_str()));
    EXPECT_EQ(image.GetColorType(), uint32_t(qgImageClass::PixelFormat_24));
    ASSERT_EQ(image.GetWidth(), m_Desc.Width);
    ASSERT_EQ(image.GetHeight(), m_Desc.Height);
    for (uint32_t y = 0; y < m_Desc.Height; ++y)
        for (uint32_t x = 0; x < m_Desc.Width; ++x)
            ASSERT_EQ(Rgb(image, x, y), Pattern(x, y, 7)) << x << ", " << y;
}

// Right and bottom edges are exclusive, as in a Windows RECT: {1, 2, 4, 5} is 3 x 3 pixels. With w
// = 16 and h = 12, the second case {-3, 1, 21, 3} is cut to 16 x 2 at (0, 1), and the third, {14,
// 11, 56, 52}, to 2 x 1 at (14, 11).
TEST_F(qgScreenshotTest, RectanglesAreClippedToTheBackBuffer)
{
    Fill([](uint32_t x, uint32_t y) { return Pattern(x, y, 1); });
    const int32_t w = int32_t(m_Desc.Width), h = int32_t(m_Desc.Height);
    struct Case
    {
        pfRECT m_Rect;
        uint32_t m_Left, m_Top, m_Width, m_Height;
    };
    const Case cases[] = {
        {{1, 2, 4, 5}, 1, 2, 3, 3},
        {{-3, 1, w + 5, 3}, 0, 1, uint32_t(w), 2},
        {{w - 2, h - 1, w + 40, h + 40}, uint32_t(w - 2), uint32_t(h - 1), 2, 1},
    };
    // A mode other than 1 keeps the image in the engine instead of saving it.
    for (const Case& c : cases)
    {
        m_Engine->RequestScreenshot("kept.bmp", &c.m_Rect, 2);
        // Captures at once, without a scene or a SwapBuffers, so each request is served before the
        // next could replace it.
        m_Engine->CaptureScreenshot();
    }
    // Kept images pile up in the order of the requests, which lets image i be checked against case
    // i.
    ASSERT_EQ(m_Engine->GetCapturedImages().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        const qgImageClass& image = *m_Engine->GetCapturedImages()[i];
        EXPECT_EQ(image.GetColorType(), uint32_t(qgImageClass::PixelFormat_24));
        ASSERT_EQ(image.GetWidth(), c.m_Width) << i;
        ASSERT_EQ(image.GetHeight(), c.m_Height) << i;
        // The size alone would not show a wrong origin, so each pixel is compared with the back
        // buffer's pixel at the clipped corner plus (x, y).
        for (uint32_t y = 0; y < c.m_Height; ++y)
            for (uint32_t x = 0; x < c.m_Width; ++x)
                EXPECT_EQ(Rgb(image, x, y), Pattern(c.m_Left + x, c.m_Top + y, 1)) << i;
    }
    EXPECT_FALSE(std::filesystem::exists("kept.bmp"));

    // A rectangle wholly outside, or empty, is dropped.
    const pfRECT outside[] = {{w, 0, w + 4, 4}, {2, 2, 2, 6}, {-8, -8, -1, -1}};
    // The first rectangle starts at x = 16, just past the last column, the second has no width and
    // the third ends before the origin. Dropping one also clears the pending request; otherwise a
    // later frame would try it again.
    for (const pfRECT& rect : outside)
    {
        m_Engine->RequestScreenshot("dropped.bmp", &rect, 2);
        m_Engine->CaptureScreenshot();
        EXPECT_FALSE(m_Engine->IsScreenShotPending());
    }
    // The count is still that of the clipped cases, so no empty image was added.
    EXPECT_EQ(m_Engine->GetCapturedImages().size(), std::size(cases));
}

// Adds a camera with the back buffer's aspect and a shooter whose clock stands still, so the name
// of the saved file is known beforehand.
class qgScreenshooterTest : public qgScreenshotTest
{
protected:
    void SetUp() override
    {
        // Comes first because the aspect below is worked out from m_Desc.
        qgScreenshotTest::SetUp();
        m_Camera.m_Fov = 1.2f;
        m_Camera.m_Aspect = float(m_Desc.Width) / float(m_Desc.Height);
        m_Camera.m_Near = 1.0f;
        m_Camera.m_Far = 500.0f;
        // 21 June 2006, 14:05:09 local time.
        std::tm start{};
        // std::tm counts years from 1900 and months from 0, so 106 and 5 are June 2006.
        start.tm_year = 106;
        start.tm_mon = 5;
        start.tm_mday = 21;
        start.tm_hour = 14;
        start.tm_min = 5;
        start.tm_sec = 9;
        // A negative value leaves it to mktime to find whether daylight saving applies. The time
        // is built as local time, so the name reads 14.05.09 in whatever zone the test runs.
        start.tm_isdst = -1;
        const std::time_t when = std::mktime(&start);
        m_Shooter.SetClock([when] { return when; });
    }
    qgCameraMdl m_Camera;
    qgScreenshooter m_Shooter;
};

TEST_F(qgScreenshooterTest, OneTileIsOneScreenWithTheFullProjection)
{
    const std::string folder = m_Temp.Path().string();
    ASSERT_TRUE(m_Shooter.Start(folder.c_str(), "Varnholm", 1));
    EXPECT_TRUE(m_Shooter.IsActive());
    const qmMatrix tile = m_Shooter.SetTileProjection(m_Camera, true);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(tile.At(i / 4, i % 4), m_Shooter.GetFullProjection().At(i / 4, i % 4), 1e-6f) << i;
    // The full projection is the camera's own.
    qmMatrix camera;
    camera.PerspectiveFovRH(m_Camera.m_Fov, m_Camera.m_Aspect, m_Camera.m_Near, m_Camera.m_Far);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(tile.At(i / 4, i % 4), camera.At(i / 4, i % 4), 1e-5f) << i;
    // With true as the second argument, the tile's projection is also put into the engine, not
    // just returned.
    EXPECT_EQ(m_Engine->GetProjectionMatrix().At(0, 0), tile.At(0, 0));

    // CaptureTile reads what is in the back buffer, so the frame has to be there first. This tile
    // is also the last one: the call saves the file, ends the shot and lets the picture go.
    Fill([](uint32_t x, uint32_t y) { return Pattern(x, y, 3); });
    m_Shooter.CaptureTile();
    EXPECT_FALSE(m_Shooter.IsActive());
    EXPECT_EQ(m_Shooter.GetPicture(), nullptr);
    qgImageClass image;
    ASSERT_TRUE(image.Load((m_Temp.Path() / "Varnholm - 2006.06.21 14.05.09.bmp").string().c_str()));
    ASSERT_EQ(image.GetWidth(), m_Desc.Width);
    ASSERT_EQ(image.GetHeight(), m_Desc.Height);
    for (uint32_t y = 0; y < m_Desc.Height; ++y)
        for (uint32_t x = 0; x < m_Desc.Width; ++x)
            ASSERT_EQ(Rgb(image, x, y) & 0xFFFFFF, Pattern(x, y, 3));
}

TEST_F(qgScreenshooterTest, ATileProjectionBringsItsTileToTheWholeScreen)
{
    // With three tiles a side, tile 5 is the right one of the middle row; a point seen through the full
    // projection at (x, y) is seen through the tile's at (3 x - 2, 3 y), at the same depth.
    ASSERT_TRUE(m_Shooter.Start(m_Temp.Path().string().c_str(), "Varnholm", 3));
    // One fill serves all five captures; they just move the tile index on, and their colours are
    // not looked at.
    Fill([](uint32_t, uint32_t) { return 0u; });
    for (int i = 0; i < 5; ++i)
        m_Shooter.CaptureTile();
    ASSERT_EQ(m_Shooter.GetTileIndex(), 5u);
    const qmMatrix tile = m_Shooter.SetTileProjection(m_Camera, false);
    // Start is not given a camera, so the full projection is read after SetTileProjection has
    // received one.
    const qmMatrix& full = m_Shooter.GetFullProjection();
    const P4f point(0.3f, -0.2f, -10.0f, 1.0f);
    const P4f a = qmTransformVector4(point, full);
    const P4f b = qmTransformVector4(point, tile);
    const float x = a.x / a.w;
    const float y = a.y / a.w;
    // Column 2 of three covers x from 1/3 to 1 of the full view, and 3 x - 2 spreads that over -1
    // to 1. The middle row covers -1/3 to 1/3, so y needs no shift.
    EXPECT_NEAR(b.x / b.w, 3.0f * x - 2.0f, 1e-5f);
    EXPECT_NEAR(b.y / b.w, 3.0f * y, 1e-5f);
    EXPECT_NEAR(b.z / b.w, a.z / a.w, 1e-6f);
}

TEST_F(qgScreenshooterTest, TwoTilesASideAreTakenRowByRowIntoTheirPlaces)
{
    const std::string folder = m_Temp.Path().string();
    ASSERT_TRUE(m_Shooter.Start(folder.c_str(), "Varnholm", 2));
    EXPECT_TRUE(std::string(m_Shooter.GetFileName().c_str()).ends_with("Varnholm - 2006.06.21 14.05.09.bmp"))
        << m_Shooter.GetFileName().c_str();
    // The picture for the whole shot, 32 x 24 here, exists from Start on; each capture fills its
    // part.
    ASSERT_NE(m_Shooter.GetPicture(), nullptr);
    EXPECT_EQ(m_Shooter.GetPicture()->GetWidth(), 2 * m_Desc.Width);
    EXPECT_EQ(m_Shooter.GetPicture()->GetHeight(), 2 * m_Desc.Height);
    const P4f point(0.3f, -0.2f, -10.0f, 1.0f);
    // Tiles top-left, top-right, bottom-left, bottom-right: each tile projection stretches its quarter of the
    // full view to the whole screen.
    const float columnOffset[] = {1.0f, -1.0f, 1.0f, -1.0f};
    // Clip space has y upwards, so the top row covers y from 0 to 1 and needs 2 y - 1, while the
    // bottom row needs 2 y + 1.
    const float rowOffset[] = {-1.0f, -1.0f, 1.0f, 1.0f};
    const float uOffset[] = {0.5f, 0.0f, 0.5f, 0.0f};
    const float vOffset[] = {0.0f, 0.0f, 0.5f, 0.5f};
    for (uint32_t tile = 0; tile < 4; ++tile)
    {
        ASSERT_TRUE(m_Shooter.IsActive());
        EXPECT_EQ(m_Shooter.GetTileIndex(), tile);
        // The flag alternates between tiles, since the returned matrix must be right with either
        // value.
        const qmMatrix projection = m_Shooter.SetTileProjection(m_Camera, tile % 2 == 0);
        const P4f a = qmTransformVector4(point, m_Shooter.GetFullProjection());
        const P4f b = qmTransformVector4(point, projection);
        EXPECT_NEAR(b.x / b.w, 2.0f * a.x / a.w + columnOffset[tile], 1e-5f) << tile;
        EXPECT_NEAR(b.y / b.w, 2.0f * a.y / a.w + rowOffset[tile], 1e-5f) << tile;
        EXPECT_NEAR(b.z / b.w, a.z / a.w, 1e-6f) << tile;
        qmMatrix texture;
        m_Shooter.GetTileTextureMatrix(texture);
        // The middle (0.5, 0.5) is halved to 0.25 and then moved by the tile's offset: tile 0
        // gives (0.75, 0.25), tile 3 gives (0.25, 0.75).
        const P4f uv = qmTransformVector4(P4f(0.5f, 0.5f, 0.0f, 1.0f), texture);
        EXPECT_NEAR(uv.x, 0.25f + uOffset[tile], 1e-6f) << tile;
        EXPECT_NEAR(uv.y, 0.25f + vOffset[tile], 1e-6f) << tile;
        // Blue is tile + 1, so that even the first pixel of tile 0 differs from plain black.
        Fill([tile](uint32_t x, uint32_t y) { return Pattern(x, y, tile + 1); });
        m_Shooter.CaptureTile();
    }
    EXPECT_FALSE(m_Shooter.IsActive());

    qgImageClass image;
    ASSERT_TRUE(image.Load((m_Temp.Path() / "Varnholm - 2006.06.21 14.05.09.bmp").string().c_str()));
    ASSERT_EQ(image.GetWidth(), 2 * m_Desc.Width);
    ASSERT_EQ(image.GetHeight(), 2 * m_Desc.Height);
    for (uint32_t y = 0; y < image.GetHeight(); ++y)
        for (uint32_t x = 0; x < image.GetWidth(); ++x)
        {
            // Finds the tile from the place in the picture: pixel (20, 13) gives 1 x 2 + 1 = 3,
            // the bottom right one, whose own pixel is (4, 1).
            const uint32_t tile = (y / m_Desc.Height) * 2 + x / m_Desc.Width;
            ASSERT_EQ(Rgb(image, x, y) & 0xFFFFFF, Pattern(x % m_Desc.Width, y % m_Desc.Height, tile + 1))
                << x << ", " << y;
        }
}

TEST_F(qgScreenshooterTest, APictureThatCannotBeWrittenIsDroppedAndReported)
{
    const std::string folder = (m_Temp.Path() / "missing").string();
    // Start succeeds although the folder does not exist; the failure shows when the last tile is
    // saved.
    ASSERT_TRUE(m_Shooter.Start(folder.c_str(), "Varnholm", 1));
    m_Shooter.CaptureTile();
    EXPECT_FALSE(m_Shooter.IsActive());
    EXPECT_EQ(m_Shooter.GetPicture(), nullptr);
    // The failed picture has already been dropped, so a second Save has nothing to write. The
    // folder was not created either.
    EXPECT_FALSE(m_Shooter.Save());
    EXPECT_TRUE(std::filesystem::is_empty(m_Temp.Path()));
}

// Two limits hold together: 16384 pixels a side and 256 MiB at 4 bytes a pixel. At 64 x 48, scale
// 147 takes 265,531,392 of the 268,435,456 bytes, while 148 would need 269,156,352 and is lowered.
// The result is at least 1, even where a single screen is wider than the limit.
TEST(qgScreenshooterScaleTest, AScaleWhosePicturePassesTheLimitsIsLoweredToTheLargestThatFits)
{
    struct Case
    {
        uint32_t m_Asked, m_Width, m_Height, m_Expected;
    };
    const Case cases[] = {
        {6, 1024, 768, 6},  // 113 MB
        {0, 64, 48, 1},     // no scale is one screen
        {20, 1024, 768, 9}, // 256 MiB holds 85 screens of 1024 x 768
        {6, 4096, 4096, 2}, // 8192 x 8192 is exactly 256 MiB
        {30, 600, 10, 27},  // 16384 pixels a side
        {3, 20000, 10, 1},  // one screen is never refused here
        {147, 64, 48, 147}, // 9408 x 7056 just fits
        {148, 64, 48, 147},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qgScreenshooter::FitTilesPerSide(c.m_Asked, c.m_Width, c.m_Height), c.m_Expected)
            << c.m_Asked << " " << c.m_Width << " x " << c.m_Height;
}

} // namespace
