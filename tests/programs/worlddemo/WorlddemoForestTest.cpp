// Tests of worlddemo's forest: 2,000 of the sample trees planted in the sector graph around the map's centre,
// headless on the null device without a report, and on the GL device in a window of the test's own Xvfb (or
// through EGL without one), where the near trees stand in
// full detail in the lower part of the view, the far ones as billboards above them, and they sway from one
// frame to another.
#include "vhProgramCopy.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfb.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A 24-bit BMP as 0xRRGGBB words, top row first; empty when the file is no such picture.
std::vector<uint32_t> ReadForestBmp(const fs::path& path, uint32_t& width, uint32_t& height)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto u32 = [&bytes](size_t at) {
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
               uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    };
    width = height = 0;
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || uint8_t(bytes[28]) != 24)
        return {};
    const uint32_t offset = u32(10), w = u32(18), h = u32(22);
    const size_t row = (size_t(w) * 3 + 3) & ~size_t(3);
    if (w == 0 || h == 0 || bytes.size() < offset + row * h)
        return {};
    std::vector<uint32_t> pixels(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
        {
            const size_t at = offset + size_t(h - 1 - y) * row + size_t(x) * 3;
            pixels[size_t(y) * w + x] =
                uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 1])) << 8 | uint8_t(bytes[at]);
        }
    width = w;
    height = h;
    return pixels;
}

// A leaf's or a billboard's colour: green above red and blue.
bool IsFoliage(uint32_t c)
{
    const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
    return g >= 24 && g > r + 8 && g > b + 8;
}

class WorlddemoForestTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("WorlddemoForestTest"));
        m_Root = m_Temp.Path();
        ASSERT_TRUE(vhCopyProgram(VH_WORLDDEMO, m_Root / "bin"));
        fs::copy(VH_DATA_DIR, m_Root / "DATA", fs::copy_options::recursive);
        for (const char* name : {"VH_RENDER", "VH_WINDOW", "DISPLAY", "ASAN_OPTIONS"})
        {
            const char* value = std::getenv(name);
            m_Kept.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
        setenv("VH_MESSAGEBOX", "headless", 1);
    }
    void TearDown() override
    {
        for (const Kept& k : m_Kept)
        {
            if (k.m_Set)
                setenv(k.m_Name.c_str(), k.m_Value.c_str(), 1);
            else
                unsetenv(k.m_Name.c_str());
        }
        m_Temp.Remove();
    }
    vhRunResult Run(std::vector<std::string> extra)
    {
        std::vector<std::string> args = {(m_Root / "bin" / "worlddemo").string(), "--view", "--forest"};
        args.insert(args.end(), extra.begin(), extra.end());
        return vhRunProgram(args, m_Root, m_Root);
    }

    struct Kept
    {
        std::string m_Name;
        bool m_Set;
        std::string m_Value;
    };
    vhTempFolder m_Temp;
    fs::path m_Root;
    std::vector<Kept> m_Kept;
};

TEST_F(WorlddemoForestTest, TheForestStandsInTheSectorGraphWithoutAReport)
{
    setenv("VH_RENDER", "null", 1);
    const vhRunResult run = Run({"--headless", "--frames", "4"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_NE(run.m_Output.find("worlddemo: planted the forest: 2000 trees of 2 models"), std::string::npos)
        << run.m_Output;
    EXPECT_EQ(run.m_Errors.find("[Error"), std::string::npos) << run.m_Errors;
}

TEST_F(WorlddemoForestTest, NearTreesInFullDetailFarOnesAsBillboardsSwayingOnTheGLDevice)
{
    setenv("VH_RENDER", "gl", 1);
    // In a window of the test's own Xvfb when it is installed, else through EGL without a display.
    vhXvfb server;
    const bool window = vhXvfb::IsInstalled();
    if (window)
    {
        const std::string display = server.Start();
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("VH_WINDOW");
    }
    else
        setenv("VH_WINDOW", "headless", 1);
    // The GL runs leave the leak check to the null device's runs (Mesa's drivers keep blocks of their own).
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
    std::vector<uint32_t> shots[2];
    uint32_t width = 0, height = 0;
    const char* const frames[2] = {"4", "12"};
    for (int i = 0; i < 2; ++i)
    {
        const std::string file = "forest" + std::to_string(i) + ".bmp";
        std::vector<std::string> args = {"--frames", "14", "--screenshot", frames[i], file};
        if (!window)
            args.push_back("--headless");
        const vhRunResult run = Run(args);
        if (run.m_Output.find("drawn on the null device") != std::string::npos)
            GTEST_SKIP() << "no OpenGL context can be made here:\n" << run.m_Errors;
        ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        EXPECT_EQ(run.m_Errors.find("[Error"), std::string::npos) << run.m_Errors;
        shots[i] = ReadForestBmp(m_Root / file, width, height);
        ASSERT_EQ(width, 1024u);
        ASSERT_EQ(height, 768u);
    }
    // Below the middle the near trees (full detail), above the message lines the far ones (billboards).
    auto foliage = [&](const std::vector<uint32_t>& shot, uint32_t top, uint32_t bottom) {
        uint32_t count = 0;
        for (uint32_t y = top; y < bottom; ++y)
            for (uint32_t x = 0; x < width; ++x)
                count += IsFoliage(shot[size_t(y) * width + x]) ? 1u : 0u;
        return count;
    };
    const uint32_t near = foliage(shots[0], height / 2, height);
    const uint32_t far = foliage(shots[0], 0, 90);
    EXPECT_GT(near, 5000u);
    EXPECT_GT(far, 4000u);
    // The trees sway with the frame clock: the two frames differ, and only a little.
    uint32_t changed = 0;
    for (size_t i = 0; i < shots[0].size(); ++i)
        changed += shots[0][i] != shots[1][i] ? 1u : 0u;
    EXPECT_GT(changed, 100u);
    EXPECT_LT(changed, uint32_t(shots[0].size() / 4));
}

} // namespace
