// Tests of worlddemo's minimap and save picture on the GL device, headless through EGL and in a window of the
// test's own Xvfb: in the game state the minimap shows the sample map's picture and the camera's ground area with
// its outline, and the situation saved after the frames holds the view's snapshot "game_snap.bmp" of 320 x 240,
// the right way up.
#include "WorlddemoFixture.h"
#include "qkStreamBin.h"
#include "vhXvfb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A picture of 0xRRGGBB words, the top row first.
struct Bitmap
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    std::vector<uint32_t> m_Pixels;
    uint32_t At(uint32_t x, uint32_t y) const { return m_Pixels[size_t(y) * m_Width + x]; }
};

// A BMP of 24 or 32 bits a pixel, stored bottom row first; empty when the bytes are no such picture.
Bitmap ReadBmp(const std::string& bytes)
{
    Bitmap picture;
    auto u32 = [&bytes](size_t at) {
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
               uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    };
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
        return picture;
    const uint32_t bits = uint8_t(bytes[28]);
    const uint32_t offset = u32(10), width = u32(18), height = u32(22);
    if ((bits != 24 && bits != 32) || width == 0 || height == 0 || width > 8192 || height > 8192)
        return picture;
    const size_t step = bits / 8;
    const size_t row = (size_t(width) * step + 3) & ~size_t(3);
    if (bytes.size() < offset + row * height)
        return picture;
    picture.m_Width = width;
    picture.m_Height = height;
    picture.m_Pixels.resize(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const size_t at = offset + size_t(height - 1 - y) * row + size_t(x) * step;
            picture.m_Pixels[size_t(y) * width + x] =
                uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 1])) << 8 | uint8_t(bytes[at]);
        }
    return picture;
}

int Red(uint32_t c)
{
    return int((c >> 16) & 0xFF);
}
int Green(uint32_t c)
{
    return int((c >> 8) & 0xFF);
}
int Blue(uint32_t c)
{
    return int(c & 0xFF);
}

// The mean brightness of a square of a picture.
double Brightness(const Bitmap& picture, uint32_t x0, uint32_t y0, uint32_t side)
{
    double sum = 0.0;
    for (uint32_t y = y0; y < y0 + side; ++y)
        for (uint32_t x = x0; x < x0 + side; ++x)
        {
            const uint32_t c = picture.At(x, y);
            sum += Red(c) + Green(c) + Blue(c);
        }
    return sum / (3.0 * side * side);
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    double ma = 0.0, mb = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        ma += a[i] / double(a.size());
        mb += b[i] / double(b.size());
    }
    double cov = 0.0, va = 0.0, vb = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        cov += (a[i] - ma) * (b[i] - mb);
        va += (a[i] - ma) * (a[i] - ma);
        vb += (b[i] - mb) * (b[i] - mb);
    }
    return va > 0.0 && vb > 0.0 ? cov / std::sqrt(va * vb) : 0.0;
}

class WorlddemoMinimapPictureTest : public WorlddemoTest
{
protected:
    // The sample town in the game state over 30 frames of 40 ms of the chrono, the picture of frame 28 taken and
    // the situation saved after the frames; false when no GL context can be made here. The minimap asks the
    // terrain for its pictures once its interval has passed since the map was read: the data's copy shortens
    // it from 5 seconds to 400 ms, so that few frames show them.
    bool Run(bool window)
    {
        const std::filesystem::path global = m_Root / "DATA" / "DefaultGlobal.INI";
        std::string settings = Read(m_Root, "DATA/DefaultGlobal.INI");
        const std::string interval = "UPDATE_TIME_IF_CHANGE=5000";
        const size_t at = settings.find(interval);
        EXPECT_NE(at, std::string::npos) << "the sample settings' minimap interval";
        if (at != std::string::npos)
            settings.replace(at, interval.size(), "UPDATE_TIME_IF_CHANGE=400");
        std::ofstream(global, std::ios::binary) << settings;
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
        setenv("VH_MESSAGEBOX", "headless", 1);
        std::vector<std::string> args = {(m_Root / "bin" / "worlddemo").string(),
                                         "--frames",
                                         "30",
                                         "--game-state",
                                         "13",
                                         "--view",
                                         "--map",
                                         "DATA/maps/sample.vhs",
                                         "--frame-clock",
                                         "--screenshot",
                                         "28",
                                         "shot.bmp",
                                         "--save",
                                         "city.vhs"};
        if (!window)
            args.push_back("--headless");
        const vhRunResult run = vhRunProgram(args, m_Root, m_Root);
        if (Has(run, "drawn on the null device"))
            return false;
        EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        return true;
    }

    // The minimap (WID_MINIMAP: 200 x 200 at 8, 396) shows the map's picture: the water along the sample map's
    // west edge in the terrain's water colour; the camera, which looks north over the map's centre, covers a
    // band up to the map's north edge in the camera's blue, outlined in white inside the widget.
    void CheckMinimap(const Bitmap& shot)
    {
        ASSERT_EQ(shot.m_Width, 1024u);
        ASSERT_EQ(shot.m_Height, 768u);
        uint32_t water = 0;
        for (uint32_t y = 397; y < 595; ++y)
            for (uint32_t x = 9; x < 207; ++x)
            {
                const uint32_t c = shot.At(x, y);
                water += std::abs(Red(c) - 120) <= 4 && std::abs(Green(c) - 138) <= 4 && std::abs(Blue(c) - 190) <= 4;
            }
        EXPECT_GT(water, 1000u) << "the map's water";
        // The north part of the widget, which the view's panels leave uncovered.
        uint32_t camera = 0, outline = 0;
        for (uint32_t y = 399; y < 455; ++y)
            for (uint32_t x = 11; x < 195; ++x)
            {
                const uint32_t c = shot.At(x, y);
                camera += Blue(c) > Red(c) + 40 && Blue(c) > Green(c) + 40 && Red(c) < 110;
                outline += Red(c) > 240 && Green(c) > 240 && Blue(c) > 240;
            }
        EXPECT_GT(camera, 2000u) << "the camera's ground area";
        EXPECT_GT(outline, 20u) << "its outline";
    }

    // The save picture: the view without the overlay, 320 x 240, the far ground's bright stripes along its top
    // and the grass at its bottom; its light and shade follow the screenshot's view (right of the panels and
    // below the top bars) and not the same picture turned upside down.
    void CheckSnapshot(const Bitmap& shot)
    {
        EXPECT_EQ(Entries("city.vhs").count("game_snap.bmp"), 1u);
        qkFileZipDir archive;
        ASSERT_TRUE(archive.OpenZip((m_Root / "city.vhs").c_str(), "rb"));
        archive.BuildEntryTable();
        qkStreamBin stream;
        ASSERT_TRUE(archive.OpenEntry("game_snap.bmp", stream));
        const Bitmap snap = ReadBmp(std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength()));
        ASSERT_EQ(snap.m_Width, 320u);
        ASSERT_EQ(snap.m_Height, 240u);
        auto bright = [&snap](uint32_t y0, uint32_t y1) {
            uint32_t count = 0;
            for (uint32_t y = y0; y < y1; ++y)
                for (uint32_t x = 0; x < 320; ++x)
                {
                    const uint32_t c = snap.At(x, y);
                    count += Red(c) > 200 && Green(c) > 200 && Blue(c) > 200;
                }
            return count;
        };
        EXPECT_GT(bright(0, 40), 300u);
        EXPECT_LT(bright(200, 240), 10u);
        std::vector<double> upright, turned, view;
        for (uint32_t y = 20; y < 230; y += 5)
            for (uint32_t x = 140; x < 315; x += 5)
            {
                upright.push_back(Brightness(snap, x, y, 5));
                turned.push_back(Brightness(snap, x, 235 - y, 5));
                view.push_back(Brightness(shot, uint32_t(x * 3.2), uint32_t(y * 3.2), 16));
            }
        const double right = Correlation(upright, view), wrong = Correlation(turned, view);
        EXPECT_GT(right, 0.5);
        EXPECT_GT(right, wrong + 0.3) << wrong;
    }

    void RunAndCheck(bool window)
    {
        if (!Run(window))
            GTEST_SKIP() << "no OpenGL context can be made here";
        const Bitmap shot = ReadBmp(Read("shot.bmp"));
        CheckMinimap(shot);
        if (shot.m_Width == 1024u && shot.m_Height == 768u)
            CheckSnapshot(shot);
    }
};

TEST_F(WorlddemoMinimapPictureTest, TheMinimapAndTheSavePictureHeadlessThroughEGL)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    RunAndCheck(false);
}

TEST_F(WorlddemoMinimapPictureTest, TheMinimapAndTheSavePictureInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    vhXvfb server;
    const std::string display = server.Start();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("VH_WINDOW");
    RunAndCheck(true);
}

} // namespace
