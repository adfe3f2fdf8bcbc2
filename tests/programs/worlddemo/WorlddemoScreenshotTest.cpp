// Tests of worlddemo's pictures on the GL device: the loading screen of frame 30, taken as a screenshot through
// EGL without a display and in a window of the test's own Xvfb, matches the picture made from the loading
// picture, the progress bar's colours and the console script's two message lines in the debug font's glyphs
// within 2 per channel.
#include "vhProgramCopy.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A 24-bit BMP read into 0xRRGGBB words, top row first; empty when the file is no such picture.
struct Picture
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    std::vector<uint32_t> m_Pixels;
};

Picture ReadBmp24(const fs::path& path)
{
    Picture picture;
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto u32 = [&bytes](size_t at) {
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
               uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    };
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || uint8_t(bytes[28]) != 24)
        return picture;
    const uint32_t offset = u32(10);
    const uint32_t width = u32(18);
    const uint32_t height = u32(22);
    const size_t row = (size_t(width) * 3 + 3) & ~size_t(3);
    if (width == 0 || height == 0 || bytes.size() < offset + row * height)
        return picture;
    picture.m_Width = width;
    picture.m_Height = height;
    picture.m_Pixels.resize(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const size_t at = offset + size_t(height - 1 - y) * row + size_t(x) * 3;
            picture.m_Pixels[size_t(y) * width + x] =
                uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 1])) << 8 | uint8_t(bytes[at]);
        }
    return picture;
}

// The glyphs of a font file: each character's rectangle in the picture of 16-bit pixels (4 bits of alpha on
// top, then red, green and blue).
struct FontFile
{
    struct Glyph
    {
        uint32_t m_Left = 0, m_Top = 0, m_Right = 0, m_Bottom = 0;
    };
    uint32_t m_Width = 0;
    std::vector<std::pair<uint16_t, Glyph>> m_Glyphs;
    std::vector<uint16_t> m_Pixels;

    const Glyph* Find(uint16_t code) const
    {
        for (const auto& [c, g] : m_Glyphs)
            if (c == code)
                return &g;
        return nullptr;
    }
};

FontFile ReadFont(const fs::path& path)
{
    FontFile font;
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto u16 = [&bytes](size_t at) { return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8; };
    auto u32 = [&u16](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (bytes.size() < 36 || u32(0) != 1)
        return font;
    const uint32_t width = u32(4), height = u32(8), count = u32(28);
    const size_t picture = 36 + 10 * size_t(count);
    if (bytes.size() < picture + 2 * size_t(width) * height || u32(32 + 2 * size_t(count)) != count)
        return font;
    font.m_Width = width;
    for (uint32_t i = 0; i < count; ++i)
    {
        const size_t at = 36 + 2 * size_t(count) + 8 * size_t(i);
        font.m_Glyphs.push_back({uint16_t(u16(32 + 2 * size_t(i))), {u16(at), u16(at + 2), u16(at + 4), u16(at + 6)}});
    }
    for (size_t i = 0; i < size_t(width) * height; ++i)
        font.m_Pixels.push_back(uint16_t(u16(picture + 2 * i)));
    return font;
}

// The texts of the PrintConsole lines of a script, in order.
std::vector<std::string> ConsoleLines(const fs::path& script)
{
    std::ifstream file(script);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    const std::regex call("PrintConsole\\(\"([^\"]*)\"\\)");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), call); m != std::sregex_iterator(); ++m)
        lines.push_back((*m)[1].str());
    return lines;
}

// Over a picture, one part of a colour (0xRRGGBB) in alpha / 255.
uint32_t Blend(uint32_t under, uint32_t over, uint32_t alpha)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const uint32_t u = (under >> shift) & 0xFF, o = (over >> shift) & 0xFF;
        out |= ((o * alpha + u * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

// A text drawn as the font draws it: from (x, y) each glyph's rectangle one pixel to a pixel, its ink in the
// colour by the glyph's alpha (each 4-bit step 17 of 255), the next glyph where the last one ends.
void DrawText(Picture& picture, const FontFile& font, int32_t x, int32_t y, uint32_t colour, const std::string& text)
{
    for (const char c : text)
    {
        const FontFile::Glyph* glyph = font.Find(uint8_t(c));
        if (glyph == nullptr)
            continue;
        for (uint32_t row = glyph->m_Top; row < glyph->m_Bottom; ++row)
            for (uint32_t col = glyph->m_Left; col < glyph->m_Right; ++col)
            {
                const uint32_t alpha = (font.m_Pixels[size_t(row) * font.m_Width + col] >> 12) * 17;
                uint32_t& p = picture.m_Pixels[size_t(y + int32_t(row - glyph->m_Top)) * picture.m_Width +
                                               size_t(x + int32_t(col - glyph->m_Left))];
                p = Blend(p, colour, alpha);
            }
        x += int32_t(glyph->m_Right - glyph->m_Left);
    }
}

// The loading screen as the frame draws it: the picture from the top left, then the bar 50 pixels above the
// bottom, centred: its 200-pixel track in yellow at half opacity, and the bright part of 2 pixels a percent.
Picture ExpectedLoadingScreen(const Picture& loading, int percent)
{
    Picture expected = loading;
    const int32_t x0 = int32_t(loading.m_Width) / 2 - 100;
    const int32_t y0 = int32_t(loading.m_Height) - 50;
    for (int32_t y = y0; y < y0 + 8; ++y)
        for (int32_t x = x0; x < x0 + 200; ++x)
        {
            uint32_t& p = expected.m_Pixels[size_t(y) * expected.m_Width + size_t(x)];
            p = Blend(p, 0xFFFF00u, 128);
            if (x < x0 + 2 * percent)
                p = 0xFFFF80u;
        }
    return expected;
}

// The number of pixels farther than 2 from the expected in any channel, and the first of them.
uint32_t CountDifferences(const Picture& a, const Picture& b, std::string& first)
{
    uint32_t count = 0;
    for (size_t i = 0; i < a.m_Pixels.size(); ++i)
    {
        bool differs = false;
        for (int shift = 0; shift < 24; shift += 8)
        {
            const int d = int((a.m_Pixels[i] >> shift) & 0xFF) - int((b.m_Pixels[i] >> shift) & 0xFF);
            differs |= d > 2 || d < -2;
        }
        if (differs && count++ == 0)
            first = "at " + std::to_string(i % a.m_Width) + "," + std::to_string(i / a.m_Width);
    }
    return count;
}

class WorlddemoScreenshotTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("WorlddemoScreenshotTest"));
        m_Root = m_Temp.Path();
        ASSERT_TRUE(vhCopyProgram(VH_WORLDDEMO, m_Root / "bin"));
        fs::copy(VH_DATA_DIR, m_Root / "DATA", fs::copy_options::recursive);
        for (const char* name :
             {"VH_RENDER", "VH_WINDOW", "DISPLAY", "WAYLAND_DISPLAY", "LSAN_OPTIONS", "ASAN_OPTIONS"})
        {
            const char* value = std::getenv(name);
            m_Kept.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
        setenv("VH_MESSAGEBOX", "headless", 1);
        setenv("VH_RENDER", "gl", 1);
    }
    void TearDown() override
    {
        for (const Kept& k : m_Kept)
        {
            if (k.m_Set)
                setenv(k.m_Name, k.m_Value.c_str(), 1);
            else
                unsetenv(k.m_Name);
        }
        m_Temp.Remove();
    }

    // Runs 40 frames with the screenshot of frame 30 and checks it against the expected picture.
    void RunAndCompare(const std::vector<std::string>& extra)
    {
        std::vector<std::string> args = {
            (m_Root / "bin" / "worlddemo").string(), "--frames", "40", "--screenshot", "30", "shot.bmp"};
        args.insert(args.end(), extra.begin(), extra.end());
        // The GL runs leave the leak check to the engine's runs on the null device (worlddemo's other tests):
        // SDL's video on X opens the desktop bus, whose library keeps a block it never frees, Mesa's drivers keep
        // blocks of their own without frame pointers to name them by, and llvmpipe's threads may still be
        // stopping when the check stops the world, which on a loaded machine can fail the run by itself.
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
        const vhRunResult run = vhRunProgram(args, m_Root, m_Root);
        if (run.m_Output.find("drawn on the null device") != std::string::npos)
            GTEST_SKIP() << "no OpenGL context can be made here:\n" << run.m_Errors;
        ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        EXPECT_NE(run.m_Output.find("drawn on the gl device"), std::string::npos) << run.m_Output;
        const Picture shot = ReadBmp24(m_Root / "shot.bmp");
        const Picture loading = ReadBmp24(m_Root / "DATA" / "CID.bmp");
        ASSERT_EQ(loading.m_Width, 1024u);
        ASSERT_EQ(shot.m_Width, loading.m_Width);
        ASSERT_EQ(shot.m_Height, loading.m_Height);
        // The start-up's last progress step is 95 percent.
        Picture expected = ExpectedLoadingScreen(loading, 95);
        // Over it the message lines of the console script, put up in the first frame and shown for 45 frames
        // of the fixed frame time: slot i at (25, 100 + 18 i), the newest white, the others green.
        const FontFile font = ReadFont(m_Root / "DATA" / "Fonte" / "debug.fnt");
        ASSERT_FALSE(font.m_Glyphs.empty());
        const std::vector<std::string> lines =
            ConsoleLines(m_Root / "DATA" / "General" / "Script" / "Standard" / "Standard.scp");
        ASSERT_EQ(lines.size(), 2u);
        for (size_t i = 0; i < lines.size(); ++i)
            DrawText(expected, font, 25, 100 + 18 * int32_t(i), i + 1 == lines.size() ? 0xFFFFFFu : 0x00FF00u,
                     lines[i]);
        std::string firstInk;
        EXPECT_GT(CountDifferences(expected, ExpectedLoadingScreen(loading, 95), firstInk), 400u)
            << "the lines' glyphs leave the loading screen as it was";
        std::string first;
        EXPECT_EQ(CountDifferences(shot, expected, first), 0u) << first;
    }

    struct Kept
    {
        const char* m_Name;
        bool m_Set;
        std::string m_Value;
    };
    vhTempFolder m_Temp;
    fs::path m_Root;
    std::vector<Kept> m_Kept;
};

TEST_F(WorlddemoScreenshotTest, TheLoadingScreenHeadlessThroughEGL)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    RunAndCompare({"--headless"});
}

TEST_F(WorlddemoScreenshotTest, TheLoadingScreenInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    vhXvfb server;
    const std::string display = server.Start();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("VH_WINDOW");
    RunAndCompare({});
}

} // namespace

namespace {

// The 3-D view of the sample map on the GL device in a window of the test's own Xvfb: the camera looks at the
// map's centre, where the laid roads cross, over the grass of the ground.
class WorlddemoViewPictureTest : public WorlddemoScreenshotTest
{
};

bool IsGreen(uint32_t c)
{
    const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
    return g > r + 20 && g > b + 20;
}

bool IsRoadGrey(uint32_t c)
{
    const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
    return std::abs(r - g) <= 16 && std::abs(g - b) <= 16 && g < 230;
}

TEST_F(WorlddemoViewPictureTest, TheSampleMapsGroundAndRoadsInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    vhXvfb server;
    const std::string display = server.Start();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("VH_WINDOW");
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
    const vhRunResult run = vhRunProgram({(m_Root / "bin" / "worlddemo").string(), "--frames", "8", "--map",
                                          "DATA/maps/sample_terrain.vhs", "--game-state", "13", "--view", "--roads",
                                          "--hide", "MEDIAREPORT_BACK", "--screenshot", "6", "shot.bmp"},
                                         m_Root, m_Root);
    if (run.m_Output.find("drawn on the null device") != std::string::npos)
        GTEST_SKIP() << "no OpenGL context can be made here:\n" << run.m_Errors;
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    const Picture shot = ReadBmp24(m_Root / "shot.bmp");
    ASSERT_EQ(shot.m_Width, 1024u);
    ASSERT_EQ(shot.m_Height, 768u);
    auto at = [&](uint32_t x, uint32_t y) { return shot.m_Pixels[size_t(y) * shot.m_Width + x]; };
    // The ground fills the corners and the edges below the message lines.
    for (const auto& [x, y] : {std::pair{10u, 700u}, std::pair{1010u, 700u}, std::pair{1010u, 200u},
                               std::pair{512u, 740u}, std::pair{900u, 100u}})
        EXPECT_TRUE(IsGreen(at(x, y))) << x << "," << y << " " << std::hex << at(x, y);
    // The avenue from west to east crosses the view below its middle, the road from south to north runs down
    // the middle: grey bands across the green along the row and the column through the centre.
    uint32_t row = 0, column = 0;
    for (uint32_t x = 200; x < 800; ++x)
        row += IsRoadGrey(at(x, 384));
    for (uint32_t y = 300; y < 560; ++y)
        column += IsRoadGrey(at(512, y));
    EXPECT_GT(row, 400u);
    EXPECT_GT(column, 200u);
    // Beside the roads, the ground.
    EXPECT_TRUE(IsGreen(at(300, 500))) << std::hex << at(300, 500);
    EXPECT_TRUE(IsGreen(at(700, 500))) << std::hex << at(700, 500);
}

} // namespace

namespace {

// The sample map's view before and after a camera action, run as the wheel's binding would run it. The
// pictures were checked by eye: the opening view shows the crossing roads small in the middle of the grass,
// the lower quarter all ground; a quick zoom in brings the camera down over the crossing, whose roads and
// pavements fill most of that quarter; a quick zoom out takes the Game set's next type up, looking down more
// steeply: the road from south to north runs down the lower quarter as a band of about 150 pixels.
class WorlddemoZoomPictureTest : public WorlddemoScreenshotTest
{
protected:
    // The ground's share of the lower rows and of the middle column after the action (none: the opening view).
    struct Counts
    {
        uint32_t m_LowRows = 0;
        uint32_t m_Column = 0;
    };
    Counts Run(const char* action)
    {
        std::vector<std::string> args = {(m_Root / "bin" / "worlddemo").string(),
                                         "--frames",
                                         "62",
                                         "--map",
                                         "DATA/maps/sample_terrain.vhs",
                                         "--game-state",
                                         "13",
                                         "--view",
                                         "--roads",
                                         "--hide",
                                         "MEDIAREPORT_BACK",
                                         "--screenshot",
                                         "60",
                                         "shot.bmp"};
        if (action != nullptr)
            args.insert(args.end(), {"--camera-action", "2", action});
        const vhRunResult run = vhRunProgram(args, m_Root, m_Root);
        if (run.m_Output.find("drawn on the null device") != std::string::npos)
        {
            m_NoDevice = true;
            return {};
        }
        EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        if (action != nullptr)
        {
            EXPECT_NE(run.m_Output.find(std::string("the camera action ") + action + " ran"), std::string::npos)
                << run.m_Output;
        }
        const Picture shot = ReadBmp24(m_Root / "shot.bmp");
        Counts counts;
        if (shot.m_Width != 1024u || shot.m_Height != 768u)
        {
            ADD_FAILURE() << "the picture is " << shot.m_Width << "x" << shot.m_Height;
            return counts;
        }
        auto at = [&](uint32_t x, uint32_t y) { return shot.m_Pixels[size_t(y) * shot.m_Width + x]; };
        for (uint32_t y = 650; y <= 740; y += 30)
            for (uint32_t x = 0; x < shot.m_Width; ++x)
                counts.m_LowRows += !IsGreen(at(x, y));
        counts.m_LowRows /= 4;
        for (uint32_t y = 0; y < shot.m_Height; ++y)
            counts.m_Column += !IsGreen(at(512, y));
        return counts;
    }
    bool m_NoDevice = false;
};

TEST_F(WorlddemoZoomPictureTest, AQuickZoomInAndOutMoveTheViewInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    vhXvfb server;
    const std::string display = server.Start();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("VH_WINDOW");
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
    const Counts opening = Run(nullptr);
    if (m_NoDevice)
        GTEST_SKIP() << "no OpenGL context can be made here";
    const Counts in = Run("CameraZoomInQuick");
    const Counts out = Run("CameraZoomOutQuick");
    // Lower rows: the opening's are ground only, the zoomed-in crossing fills most of them, the zoomed-out
    // road crosses them as one band.
    EXPECT_LT(opening.m_LowRows, 20u);
    EXPECT_GT(in.m_LowRows, 600u);
    EXPECT_GT(out.m_LowRows, 60u);
    EXPECT_LT(out.m_LowRows, 400u);
    // Down the middle column the road reaches further the nearer the camera stands over the crossing.
    EXPECT_LT(opening.m_Column, out.m_Column);
    EXPECT_LT(out.m_Column, in.m_Column);
}

TEST_F(WorlddemoZoomPictureTest, AnUnknownCameraActionFailsTheRun)
{
    const vhRunResult run = vhRunProgram(
        {(m_Root / "bin" / "worlddemo").string(), "--headless", "--frames", "3", "--camera-action", "1", "CameraJump"},
        m_Root, m_Root);
    EXPECT_NE(run.m_Exit, 0);
    EXPECT_NE(run.m_Errors.find("there is no camera action CameraJump"), std::string::npos) << run.m_Errors;
}

} // namespace

namespace {

// The overlay's SAMPLER screen (one widget of every kind) over the sample map's world, drawn from the texture
// pages that the first start makes and from the ones the next start loads: the two pictures agree within 1 a
// channel everywhere and the sampler covers the screen's top left. A start without pages (headless only, to
// keep the runs few) writes no page file and draws the sampler too, and agrees within 1 everywhere with a start
// that draws the pages from their 32-bit files (the compressed pages are coded in blocks that mix neighbouring
// pictures).
class WorlddemoSamplerPictureTest : public WorlddemoScreenshotTest
{
protected:
    Picture Shot(const std::vector<std::string>& extra, const char* name)
    {
        std::vector<std::string> args = {(m_Root / "bin" / "worlddemo").string(),
                                         "--frames",
                                         "8",
                                         "--map",
                                         "DATA/maps/sample_terrain.vhs",
                                         "--game-state",
                                         "13",
                                         "--view",
                                         "--screenshot",
                                         "6",
                                         name};
        args.insert(args.end(), extra.begin(), extra.end());
        const vhRunResult run = vhRunProgram(args, m_Root, m_Root);
        if (run.m_Output.find("drawn on the null device") != std::string::npos)
        {
            m_NoDevice = true;
            return {};
        }
        EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        return ReadBmp24(m_Root / name);
    }
    // The pixels farther than 1 apart in any channel, and the first of them.
    static uint32_t Differences(const Picture& a, const Picture& b, std::string& first)
    {
        uint32_t count = 0;
        for (size_t i = 0; i < a.m_Pixels.size() && i < b.m_Pixels.size(); ++i)
            for (int shift = 0; shift < 24; shift += 8)
            {
                const int d = int((a.m_Pixels[i] >> shift) & 0xFF) - int((b.m_Pixels[i] >> shift) & 0xFF);
                if (d > 1 || d < -1)
                {
                    if (count++ == 0)
                        first = "at " + std::to_string(i % a.m_Width) + "," + std::to_string(i / a.m_Width);
                    break;
                }
            }
        return count;
    }
    // The sampler's widgets over the top left of the screen: pixels there that are not the grass.
    static uint32_t SamplerPixels(const Picture& picture)
    {
        uint32_t count = 0;
        for (uint32_t y = 0; y < 250 && y < picture.m_Height; ++y)
            for (uint32_t x = 0; x < 420 && x < picture.m_Width; ++x)
                count += IsGreen(picture.m_Pixels[size_t(y) * picture.m_Width + x]) ? 0 : 1;
        return count;
    }
    // Without pages (when asked), then the start that makes the pages and the one that loads them.
    void RunAndCompare(const std::vector<std::string>& extra, bool withoutPages)
    {
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
        const fs::path pages = m_Root / "DATA" / "overlay" / "OverlayTexturePage.dat";
        std::vector<std::string> show = extra;
        show.insert(show.end(), {"--show", "SAMPLER"});
        if (withoutPages)
        {
            std::vector<std::string> unpaged = show;
            unpaged.push_back("--no-pages");
            m_FromImages = Shot(unpaged, "images.bmp");
            if (m_NoDevice)
                GTEST_SKIP() << "no OpenGL context can be made here";
            EXPECT_FALSE(fs::exists(pages)) << "a start without pages wrote the page file";
            EXPECT_GT(SamplerPixels(m_FromImages), 20000u);
        }
        const Picture made = Shot(show, "made.bmp");
        if (m_NoDevice)
            GTEST_SKIP() << "no OpenGL context can be made here";
        EXPECT_TRUE(fs::exists(pages));
        const auto madeTime = fs::last_write_time(pages);
        const Picture loaded = Shot(show, "loaded.bmp");
        EXPECT_EQ(fs::last_write_time(pages), madeTime) << "the second start made the pages again";
        for (const Picture* picture : {&made, &loaded})
        {
            ASSERT_EQ(picture->m_Width, 1024u);
            ASSERT_EQ(picture->m_Height, 768u);
        }
        std::string first;
        EXPECT_EQ(Differences(made, loaded, first), 0u) << first;
        // The sampler's widgets cover a good part of the screen's top left.
        EXPECT_GT(SamplerPixels(loaded), 20000u);
        if (withoutPages)
        {
            std::vector<std::string> trueColour = show;
            trueColour.push_back("--true-colour-pages");
            const Picture paged = Shot(trueColour, "paged32.bmp");
            EXPECT_EQ(fs::last_write_time(pages), madeTime) << "the 32-bit start made the pages again";
            ASSERT_EQ(paged.m_Width, m_FromImages.m_Width);
            ASSERT_EQ(paged.m_Height, m_FromImages.m_Height);
            std::string where;
            EXPECT_EQ(Differences(m_FromImages, paged, where), 0u)
                << "the pictures without pages and from the 32-bit pages differ first " << where;
        }
    }
    Picture m_FromImages;
    bool m_NoDevice = false;
};

TEST_F(WorlddemoSamplerPictureTest, TheSamplerFromMadeAndFromLoadedPagesHeadlessThroughEGL)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    RunAndCompare({"--headless"}, true);
}

// The in-game layer over the world in the game state (its bars, buttons, minimap and console over the sample
// map's ground), drawn from the pictures' own images and from the 32-bit pages: the two agree within 1 a channel
// everywhere.
TEST_F(WorlddemoSamplerPictureTest, TheInGameLayerWithAndWithoutPagesAgreesHeadlessThroughEGL)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
    const Picture images = Shot({"--headless", "--no-pages"}, "ingame_images.bmp");
    if (m_NoDevice)
        GTEST_SKIP() << "no OpenGL context can be made here";
    const Picture paged = Shot({"--headless", "--true-colour-pages"}, "ingame_paged.bmp");
    for (const Picture* picture : {&images, &paged})
    {
        ASSERT_EQ(picture->m_Width, 1024u);
        ASSERT_EQ(picture->m_Height, 768u);
        // The layer's upper bar and buttons over the top of the screen, the ground below them.
        uint32_t layer = 0;
        for (uint32_t y = 0; y < 40; ++y)
            for (uint32_t x = 0; x < 1024; ++x)
                layer += IsGreen(picture->m_Pixels[size_t(y) * 1024 + x]) ? 0 : 1;
        EXPECT_GT(layer, 5000u);
        // A point of the ground clear of the panels (the media report lies at the bottom middle).
        EXPECT_TRUE(IsGreen(picture->m_Pixels[size_t(400) * 1024 + 850]))
            << std::hex << picture->m_Pixels[size_t(400) * 1024 + 850];
    }
    std::string where;
    EXPECT_EQ(Differences(images, paged, where), 0u)
        << "the in-game layer without pages and from the 32-bit pages differs first " << where;
}

TEST_F(WorlddemoSamplerPictureTest, TheSamplerFromMadeAndFromLoadedPagesInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    vhXvfb server;
    const std::string display = server.Start();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("VH_WINDOW");
    RunAndCompare({}, false);
}

} // namespace

namespace {

// ROCK_LAKE's pausing welcome on the GL device: the level opens on its start box; once its Start button is
// clicked, the scenario's welcome shows in the pausing message's panel (BOX_USERMESSAGE_PAUSE, 262,200 500 x 300)
// over the view. The picture in a window of the test's own Xvfb is the picture drawn headless through EGL, within
// 2 per channel; below its text list the panel is one flat colour where, before the click, the view showed, and
// its border has the overlay's colour.
class WorlddemoPauseMessagePictureTest : public WorlddemoScreenshotTest
{
protected:
    // The picture of that frame (start clicked at frame 3); empty when no GL context can be made.
    Picture Shoot(const char* frame, bool window, bool clickStart = true)
    {
        std::ofstream(m_Root / "ui.txt") << (clickStart ? "3 click BOX_START_GAME_START_BUTTON\n" : "");
        std::vector<std::string> args = {
            (m_Root / "bin" / "worlddemo").string(),
            "--frames",
            "10",
            "--game-state",
            "13",
            "--view",
            "--map",
            "DATA/Levels/_TEM_ROCK_LAKE_00540045004D005F0052006F0063006B005F004C0061006B0065.vhs",
            "--ui",
            "ui.txt",
            "--screenshot",
            frame,
            "shot.bmp"};
        if (!window)
            args.push_back("--headless");
        const vhRunResult run = vhRunProgram(args, m_Root, m_Root);
        if (run.m_Output.find("drawn on the null device") != std::string::npos)
        {
            m_NoDevice = true;
            return {};
        }
        EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        if (clickStart)
        {
            EXPECT_NE(run.m_Output.find("worlddemo: ui frame 3: click BOX_START_GAME_START_BUTTON ok"),
                      std::string::npos)
                << run.m_Output;
        }
        Picture shot = ReadBmp24(m_Root / "shot.bmp");
        fs::remove(m_Root / "shot.bmp");
        return shot;
    }
    bool m_NoDevice = false;
};

TEST_F(WorlddemoPauseMessagePictureTest, TheWelcomesPanelInAWindowOnXvfbIsTheHeadlessPicture)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const Picture headless = Shoot("8", false);
    if (m_NoDevice)
        GTEST_SKIP() << "no OpenGL context can be made here";
    vhXvfb server;
    const std::string display = server.Start();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("VH_WINDOW");
    const Picture before = Shoot("2", true);
    const Picture shot = Shoot("8", true);
    for (const Picture* picture : {&headless, &before, &shot})
    {
        ASSERT_EQ(picture->m_Width, 1024u);
        ASSERT_EQ(picture->m_Height, 768u);
    }
    std::string first;
    EXPECT_EQ(CountDifferences(shot, headless, first), 0u) << first;
    auto at = [](const Picture& p, uint32_t x, uint32_t y) { return p.m_Pixels[size_t(y) * p.m_Width + x]; };
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8)
                return false;
        return true;
    };
    // Below the text list the panel's inside is one colour, where the view showed before the click; its lower
    // border is the overlay's border colour 99 94 98.
    const uint32_t panel = at(shot, 512, 480);
    uint32_t flat = 0, changed = 0, total = 0;
    for (uint32_t y = 474; y < 487; ++y)
        for (uint32_t x = 284; x < 740; ++x)
        {
            ++total;
            flat += near(at(shot, x, y), panel);
            changed += !near(at(before, x, y), at(shot, x, y));
        }
    EXPECT_GT(flat, total * 99 / 100) << std::hex << panel;
    EXPECT_GT(changed, total / 2);
    uint32_t border = 0;
    for (uint32_t x = 300; x < 720; ++x)
        border += CountDifferences(Picture{1, 1, {at(shot, x, 500)}}, Picture{1, 1, {0x635E62u}}, first) == 0;
    EXPECT_EQ(border, 420u);
}

// Headless on EGL: the welcome's lines are drawn in the overlay's font, and the half-black veil behind the
// message halves the view: the view of the same frame with the start box left open, the clouds standing where
// the frame clock puts them.
TEST_F(WorlddemoPauseMessagePictureTest, TheWelcomesTextDrawsOverTheHalfBlackVeil)
{
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
    const Picture before = Shoot("8", false, false);
    if (m_NoDevice)
        GTEST_SKIP() << "no OpenGL context can be made here";
    const Picture shot = Shoot("8", false);
    for (const Picture* picture : {&before, &shot})
    {
        ASSERT_EQ(picture->m_Width, 1024u);
        ASSERT_EQ(picture->m_Height, 768u);
    }
    auto at = [](const Picture& p, uint32_t x, uint32_t y) { return p.m_Pixels[size_t(y) * p.m_Width + x]; };
    auto channel = [](uint32_t colour, int shift) { return int((colour >> shift) & 0xFF); };
    auto distance = [&channel](uint32_t a, uint32_t b) {
        int most = 0;
        for (int shift = 0; shift < 24; shift += 8)
            most = std::max(most, std::abs(channel(a, shift) - channel(b, shift)));
        return most;
    };
    // The welcome's first two lines, each pixel against the panel's inside below the list in its column.
    uint32_t ink = 0;
    for (uint32_t y = 216; y < 248; ++y)
        for (uint32_t x = 290; x < 560; ++x)
            ink += distance(at(shot, x, y), at(shot, x, 470)) > 60;
    EXPECT_GT(ink, 100u);
    // Right of the panel and below the minimap only the view lies under the veil: every channel is about halved.
    uint32_t halved = 0, total = 0, bright = 0;
    for (uint32_t y = 560; y < 700; ++y)
        for (uint32_t x = 800; x < 1000; ++x)
        {
            bool half = true;
            for (int shift = 0; shift < 24; shift += 8)
            {
                // The veil's alpha is a little under one half: a bright channel keeps a few more levels.
                const int under = channel(at(before, x, y), shift);
                half = half && std::abs(channel(at(shot, x, y), shift) - under / 2) <= 3 + under / 32;
            }
            halved += half;
            bright += channel(at(before, x, y), 8) > 160;
            ++total;
        }
    EXPECT_GT(bright, total / 10);
    EXPECT_EQ(halved, total);
}

} // namespace
