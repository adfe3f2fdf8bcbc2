// Tests of worlddemo's day phases and impostor pictures: the chosen phase (dawn, day, twilight, night) lights the
// sample map's roads and forest as the committed pictures show them, in a window of the test's own Xvfb; the
// impostor ring's shooting writes its 32 TGA pictures, on the null device and on the GL device, where the sky
// and the fog of each phase are its own; a bad phase or an unwritable base fails the run; the frames are timed
// with and without the weather module.
#include "vhBmpFile.h"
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
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const s_Directions[8] = {"nord", "nordest", "est", "sudest", "sud", "sudouest", "ouest", "nordouest"};

// An uncompressed or run-length TGA of 24 bits as 0xRRGGBB words, top row first; empty when it is no such file.
std::vector<uint32_t> ReadTga24(const fs::path& path, uint32_t& width, uint32_t& height)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    width = height = 0;
    if (bytes.size() < 18)
        return {};
    const uint8_t type = uint8_t(bytes[2]);
    const uint32_t w = uint8_t(bytes[12]) | uint32_t(uint8_t(bytes[13])) << 8;
    const uint32_t h = uint8_t(bytes[14]) | uint32_t(uint8_t(bytes[15])) << 8;
    const bool topFirst = (uint8_t(bytes[17]) & 0x20) != 0;
    if ((type != 2 && type != 10) || uint8_t(bytes[16]) != 24 || w == 0 || h == 0)
        return {};
    std::vector<uint32_t> read;
    size_t at = 18 + uint8_t(bytes[0]);
    auto pixel = [&](size_t i) {
        return uint32_t(uint8_t(bytes[i + 2])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i]);
    };
    while (read.size() < size_t(w) * h && at < bytes.size())
    {
        if (type == 2)
        {
            if (at + 3 > bytes.size())
                return {};
            read.push_back(pixel(at));
            at += 3;
            continue;
        }
        const uint8_t head = uint8_t(bytes[at++]);
        const uint32_t count = (head & 0x7F) + 1u;
        for (uint32_t i = 0; i < count; ++i)
        {
            const size_t from = head & 0x80 ? at : at + 3 * size_t(i);
            if (from + 3 > bytes.size())
                return {};
            read.push_back(pixel(from));
        }
        at += head & 0x80 ? 3 : 3 * size_t(count);
    }
    if (read.size() != size_t(w) * h)
        return {};
    std::vector<uint32_t> pixels(read.size());
    for (uint32_t y = 0; y < h; ++y)
        std::copy_n(read.begin() + std::ptrdiff_t(size_t(topFirst ? y : h - 1 - y) * w), w,
                    pixels.begin() + std::ptrdiff_t(size_t(y) * w));
    width = w;
    height = h;
    return pixels;
}

// The mean of each channel over a rectangle of the picture.
struct Mean
{
    double m_Channel[3] = {0.0, 0.0, 0.0};
    double Brightness() const { return m_Channel[0] + m_Channel[1] + m_Channel[2]; }
};

Mean MeanOf(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1)
{
    Mean mean;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c)
                mean.m_Channel[c] += double((pixels[size_t(y) * width + x] >> (16 - 8 * c)) & 0xFF);
    const double count = double(x1 - x0) * double(y1 - y0);
    for (double& channel : mean.m_Channel)
        channel /= count;
    return mean;
}

// The picture cut into blocks of 16 x 16 pixels, each its mean colour: what the phase pictures are compared by,
// so that the trees' sway between runs in a window does not count.
std::vector<uint32_t> Blocks(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height)
{
    std::vector<uint32_t> blocks;
    for (uint32_t by = 0; by + 16 <= height; by += 16)
        for (uint32_t bx = 0; bx + 16 <= width; bx += 16)
        {
            const Mean mean = MeanOf(pixels, width, bx, by, bx + 16, by + 16);
            blocks.push_back(uint32_t(mean.m_Channel[0] + 0.5) << 16 | uint32_t(mean.m_Channel[1] + 0.5) << 8 |
                             uint32_t(mean.m_Channel[2] + 0.5));
        }
    return blocks;
}

int LargestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, size_t& where)
{
    int largest = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
        {
            const int d = std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF));
            if (d > largest)
            {
                largest = d;
                where = i;
            }
        }
    return largest;
}

class WorlddemoDayPhaseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("WorlddemoDayPhaseTest"));
        m_Root = m_Temp.Path();
        ASSERT_TRUE(vhCopyProgram(VH_WORLDDEMO, m_Root / "bin"));
        fs::copy(VH_DATA_DIR, m_Root / "DATA", fs::copy_options::recursive);
        for (const char* name : {"VH_RENDER", "VH_WINDOW", "DISPLAY", "WAYLAND_DISPLAY", "ASAN_OPTIONS"})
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
        std::vector<std::string> args = {(m_Root / "bin" / "worlddemo").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return vhRunProgram(args, m_Root, m_Root);
    }
    // The GL device in a window of the test's own Xvfb; false (the test skips) without Xvfb.
    bool StartWindow()
    {
        if (!vhXvfb::IsInstalled())
            return false;
        const std::string display = m_Server.Start();
        if (display.empty())
            return false;
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("VH_WINDOW");
        setenv("VH_RENDER", "gl", 1);
        // The GL runs leave the leak check to the null device's runs (Mesa's drivers keep blocks of their own).
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
        return true;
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
    vhXvfb m_Server;
};

TEST_F(WorlddemoDayPhaseTest, APhaseOutsideZeroToThreeFailsTheRun)
{
    setenv("VH_RENDER", "null", 1);
    for (const char* phase : {"4", "-1", "day", "1x"})
    {
        SCOPED_TRACE(phase);
        const vhRunResult run = Run({"--headless", "--frames", "1", "--day-phase", phase});
        EXPECT_NE(run.m_Exit, 0);
        EXPECT_NE(run.m_Errors.find("the day phase is 0, 1, 2 or 3"), std::string::npos) << run.m_Errors;
    }
}

// The frame is timed with and without the weather module; without it the world has no weather to choose a
// phase of, and the run says so.
TEST_F(WorlddemoDayPhaseTest, TheFramesAreTimedWithAndWithoutTheWeather)
{
    setenv("VH_RENDER", "null", 1);
    for (const bool weather : {true, false})
    {
        SCOPED_TRACE(weather ? "with the weather" : "without the weather");
        std::vector<std::string> args = {"--headless", "--frames", "6", "--view", "--time-frames", "2"};
        if (!weather)
            args.push_back("--without-weather");
        const vhRunResult run = Run(args);
        ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        EXPECT_NE(run.m_Output.find("worlddemo: the frames from 2 on took "), std::string::npos) << run.m_Output;
    }
    const vhRunResult chosen = Run({"--headless", "--frames", "2", "--without-weather", "--day-phase", "3"});
    EXPECT_NE(chosen.m_Exit, 0);
    EXPECT_NE(chosen.m_Errors.find("there is no weather module to choose the day phase"), std::string::npos)
        << chosen.m_Errors;
}

// On the null device the 32 pictures are written, each 24 bits of the asked size; a base in a folder that does
// not exist stops at the first picture and fails the run.
TEST_F(WorlddemoDayPhaseTest, TheImpostorRingsPicturesOnTheNullDevice)
{
    setenv("VH_RENDER", "null", 1);
    fs::create_directories(m_Root / "shots");
    const vhRunResult run =
        Run({"--headless", "--frames", "2", "--view", "--shoot-impostors", "shots/ring", "64", "32"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_NE(run.m_Output.find("worlddemo: shot the impostor pictures shots/ring_*.tga"), std::string::npos)
        << run.m_Output;
    EXPECT_EQ(run.m_Errors.find("[Error"), std::string::npos) << run.m_Errors;
    for (int phase = 0; phase < 4; ++phase)
        for (const char* direction : s_Directions)
        {
            const fs::path file =
                m_Root / "shots" / ("ring_" + std::string(direction) + "_" + std::to_string(phase) + ".tga");
            uint32_t width = 0, height = 0;
            EXPECT_FALSE(ReadTga24(file, width, height).empty()) << file;
            EXPECT_EQ(width, 64u) << file;
            EXPECT_EQ(height, 32u) << file;
        }
    EXPECT_EQ(std::distance(fs::directory_iterator(m_Root / "shots"), fs::directory_iterator()), 32);

    const vhRunResult failed =
        Run({"--headless", "--frames", "2", "--view", "--shoot-impostors", "missing/ring", "64", "32"});
    EXPECT_NE(failed.m_Exit, 0);
    EXPECT_NE(failed.m_Errors.find("worlddemo: the impostor pictures missing/ring_*.tga were not shot"),
              std::string::npos)
        << failed.m_Errors;
    EXPECT_FALSE(fs::exists(m_Root / "missing"));
}

// The GL runs, each its own entry of the test list: a world started four times over under Xvfb takes its time on a
// loaded machine.
class WorlddemoDayPhasePictureTest : public WorlddemoDayPhaseTest
{
};

// The sample map's roads and forest at the four phases, seen from above: each picture matches its committed
// picture block by block, the day is the brightest and the night the darkest and bluest.
TEST_F(WorlddemoDayPhasePictureTest, TheFourPhasesOfTheForestInAWindowOnXvfb)
{
    if (!StartWindow())
        GTEST_SKIP() << "Xvfb is not installed or did not start (tools/install-deps installs the package xvfb)";
    const bool record = std::getenv("VH_RECORD_DAY_PHASES") != nullptr;
    Mean means[4];
    for (int phase = 0; phase < 4; ++phase)
    {
        SCOPED_TRACE(phase);
        const std::string shot = "phase" + std::to_string(phase) + ".bmp";
        const vhRunResult run =
            Run({"--frames", "8", "--map", "DATA/maps/sample_terrain.vhs", "--game-state", "13", "--view", "--roads",
                 "--forest", "--day-phase", std::to_string(phase), "--screenshot", "6", shot});
        if (run.m_Output.find("drawn on the null device") != std::string::npos)
            GTEST_SKIP() << "no OpenGL context can be made here:\n" << run.m_Errors;
        ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        EXPECT_NE(run.m_Output.find("worlddemo: the chosen day phase is " + std::to_string(phase)), std::string::npos);
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> pixels = vhReadBmp24((m_Root / shot).string(), width, height);
        ASSERT_EQ(width, 1024u);
        ASSERT_EQ(height, 768u);
        // The ground and the forest below the interface's upper bar and beside its left panels.
        means[phase] = MeanOf(pixels, width, 400, 450, 1024, 740);
        const std::vector<uint32_t> blocks = Blocks(pixels, width, height);
        const std::string expectedPath =
            std::string(VH_FIXTURES_DIR) + "/environment/worlddemo_phase" + std::to_string(phase) + ".bmp";
        if (record)
        {
            ASSERT_TRUE(vhWriteBytes(
                expectedPath, vhMakeBmp24(64, 48, [&](uint32_t x, uint32_t y) { return blocks[size_t(y) * 64 + x]; })));
            continue;
        }
        uint32_t w = 0, h = 0;
        const std::vector<uint32_t> expected = vhReadBmp24(expectedPath, w, h);
        ASSERT_EQ(w, 64u) << expectedPath;
        ASSERT_EQ(h, 48u) << expectedPath;
        size_t where = 0;
        EXPECT_LE(LargestDifference(blocks, expected, where), 12)
            << "block (" << where % 64 << ", " << where / 64 << ") of " << expectedPath;
    }
    EXPECT_GT(means[1].Brightness(), means[0].Brightness() + 30.0) << "the day is brighter than the dawn";
    EXPECT_GT(means[1].Brightness(), means[2].Brightness() + 30.0) << "the day is brighter than the twilight";
    for (int phase = 0; phase < 3; ++phase)
        EXPECT_GT(means[phase].Brightness(), means[3].Brightness() + 30.0) << "phase " << phase << " over the night";
    EXPECT_GT(means[3].m_Channel[2], means[3].m_Channel[0]) << "the night is bluer than it is red";
}

// The ring's pictures on the GL device: the upper rows (the sky, and the trees and houses near the map's centre
// before it, in the phase's light and fog) are the phase's own, the night's the darkest.
TEST_F(WorlddemoDayPhasePictureTest, TheImpostorRingsPicturesOfEachPhaseInAWindowOnXvfb)
{
    if (!StartWindow())
        GTEST_SKIP() << "Xvfb is not installed or did not start (tools/install-deps installs the package xvfb)";
    fs::create_directories(m_Root / "shots");
    const vhRunResult run = Run({"--frames", "4", "--map", "DATA/maps/sample_terrain.vhs", "--game-state", "13",
                                 "--view", "--shoot-impostors", "shots/ring", "128", "64"});
    if (run.m_Output.find("drawn on the null device") != std::string::npos)
        GTEST_SKIP() << "no OpenGL context can be made here:\n" << run.m_Errors;
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_EQ(run.m_Errors.find("[Error"), std::string::npos) << run.m_Errors;
    Mean sky[4];
    for (int phase = 0; phase < 4; ++phase)
    {
        std::vector<uint32_t> first;
        for (const char* direction : s_Directions)
        {
            const fs::path file =
                m_Root / "shots" / ("ring_" + std::string(direction) + "_" + std::to_string(phase) + ".tga");
            uint32_t width = 0, height = 0;
            const std::vector<uint32_t> pixels = ReadTga24(file, width, height);
            ASSERT_EQ(width, 128u) << file;
            ASSERT_EQ(height, 64u) << file;
            const Mean top = MeanOf(pixels, width, 0, 0, width, 8);
            for (int c = 0; c < 3; ++c)
                sky[phase].m_Channel[c] += top.m_Channel[c] / 8.0;
        }
    }
    for (int phase = 0; phase < 3; ++phase)
        EXPECT_GT(sky[phase].Brightness(), sky[3].Brightness() + 30.0) << "phase " << phase << " over the night";
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
        {
            double difference = 0.0;
            for (int c = 0; c < 3; ++c)
                difference += std::abs(sky[a].m_Channel[c] - sky[b].m_Channel[c]);
            EXPECT_GT(difference, 12.0) << "phases " << a << " and " << b << " show their own sky";
        }
}

// The sun's shadows of the forest: the same view by day with the graphics options' shadows on and off. The runs
// say which; more of the pixels that changed much got darker than lighter, none of the trees changes its light,
// and the ground under the trees, in their shadows, keeps less than 0.55 of the light it has with the shadows off
// (the clouds' shade alone leaves 1 - Cloud_Alpha, 0.7 in the sample weather). The picture with the shadows
// matches its committed picture block by block (VH_RECORD_DAY_PHASES=1 writes it again).
class WorlddemoShadowPictureTest : public WorlddemoDayPhaseTest
{
};

TEST_F(WorlddemoShadowPictureTest, TheForestCastsTheSunsShadowsInAWindowOnXvfb)
{
    if (!StartWindow())
        GTEST_SKIP() << "Xvfb is not installed or did not start (tools/install-deps installs the package xvfb)";
    std::vector<uint32_t> pictures[2];
    for (int on = 0; on < 2; ++on)
    {
        SCOPED_TRACE(on);
        const std::string shot = on == 1 ? "shadows_on.bmp" : "shadows_off.bmp";
        const vhRunResult run =
            Run({"--frames", "8", "--map", "DATA/maps/sample_terrain.vhs", "--game-state", "13", "--view", "--roads",
                 "--forest", "--day-phase", "1", "--shadows", on == 1 ? "on" : "off", "--screenshot", "6", shot});
        if (run.m_Output.find("drawn on the null device") != std::string::npos)
            GTEST_SKIP() << "no OpenGL context can be made here:\n" << run.m_Errors;
        ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        EXPECT_NE(
            run.m_Output.find(on == 1 ? "worlddemo: the sun's shadows are on" : "worlddemo: the sun's shadows are off"),
            std::string::npos)
            << run.m_Output;
        uint32_t width = 0, height = 0;
        pictures[on] = vhReadBmp24((m_Root / shot).string(), width, height);
        ASSERT_EQ(width, 1024u);
        ASSERT_EQ(height, 768u);
        if (on == 0)
            continue;
        const std::vector<uint32_t> blocks = Blocks(pictures[on], width, height);
        const std::string expectedPath = std::string(VH_FIXTURES_DIR) + "/environment/worlddemo_shadows.bmp";
        if (std::getenv("VH_RECORD_DAY_PHASES") != nullptr)
        {
            ASSERT_TRUE(vhWriteBytes(
                expectedPath, vhMakeBmp24(64, 48, [&](uint32_t x, uint32_t y) { return blocks[size_t(y) * 64 + x]; })));
            continue;
        }
        uint32_t w = 0, h = 0;
        const std::vector<uint32_t> expected = vhReadBmp24(expectedPath, w, h);
        ASSERT_EQ(w, 64u) << expectedPath;
        ASSERT_EQ(h, 48u) << expectedPath;
        size_t where = 0;
        EXPECT_LE(LargestDifference(blocks, expected, where), 12)
            << "block (" << where % 64 << ", " << where / 64 << ") of " << expectedPath;
    }
    // The ground and the forest below the interface's upper bar and beside its left panels: the pixels in the
    // trees' shadows, by their light with the shadows on against off.
    size_t shadowed = 0, ground = 0;
    for (uint32_t y = 450; y < 740; ++y)
        for (uint32_t x = 400; x < 1024; ++x)
        {
            const size_t i = size_t(y) * 1024 + x;
            int sum[2] = {0, 0};
            for (int on = 0; on < 2; ++on)
                for (int shift = 0; shift < 24; shift += 8)
                    sum[on] += int((pictures[on][i] >> shift) & 0xFF);
            if (sum[0] < 150)
                continue;
            ++ground;
            shadowed += double(sum[1]) < 0.55 * double(sum[0]);
        }
    EXPECT_GT(shadowed, ground / 50) << "the ground under the trees lies in their shadows (" << shadowed << " of "
                                     << ground << " pixels)";
    size_t darker = 0, lighter = 0;
    for (size_t i = 0; i < pictures[0].size() && i < pictures[1].size(); ++i)
    {
        int sum[2] = {0, 0};
        for (int on = 0; on < 2; ++on)
            for (int shift = 0; shift < 24; shift += 8)
                sum[on] += int((pictures[on][i] >> shift) & 0xFF);
        if (sum[1] + 45 < sum[0])
            ++darker;
        else if (sum[0] + 45 < sum[1])
            ++lighter;
    }
    EXPECT_GT(darker, 100u) << "the shadows darken the ground under the forest";
    EXPECT_GT(darker, lighter) << "more pixels got darker than lighter";
    EXPECT_LT(lighter, 100u) << "the trees take the same sun with the shadows on and off";
}

TEST_F(WorlddemoDayPhaseTest, ShadowsOtherThanOnOrOffFailTheRun)
{
    setenv("VH_RENDER", "null", 1);
    for (const char* value : {"yes", "1", ""})
    {
        SCOPED_TRACE(value);
        const vhRunResult run = Run({"--headless", "--frames", "1", "--shadows", value});
        EXPECT_NE(run.m_Exit, 0);
        EXPECT_NE(run.m_Errors.find("unknown or incomplete option --shadows"), std::string::npos) << run.m_Errors;
    }
}

// The view from the ground at the map's centre by day, through the postal-card camera: the impostor ring's hills
// stand on the horizon where, without the ring, the sky shows. The picture with the ring matches its committed
// picture block by block (VH_RECORD_DAY_PHASES=1 writes it again).
class WorlddemoImpostorPictureTest : public WorlddemoDayPhaseTest
{
};

TEST_F(WorlddemoImpostorPictureTest, TheRingsHillsStandOnTheHorizonOfTheGroundCameraInAWindowOnXvfb)
{
    if (!StartWindow())
        GTEST_SKIP() << "Xvfb is not installed or did not start (tools/install-deps installs the package xvfb)";
    Mean band[2];
    for (int ring = 0; ring < 2; ++ring)
    {
        SCOPED_TRACE(ring);
        const std::string shot = "ground" + std::to_string(ring) + ".bmp";
        std::vector<std::string> arguments = {"--frames",
                                              "8",
                                              "--map",
                                              "DATA/maps/sample_terrain.vhs",
                                              "--game-state",
                                              "13",
                                              "--view",
                                              "--camera",
                                              "ground",
                                              "--day-phase",
                                              "1",
                                              "--screenshot",
                                              "6",
                                              shot};
        if (ring == 1)
            arguments.insert(arguments.end(), {"--impostor-ring", "hills"});
        const vhRunResult run = Run(arguments);
        if (run.m_Output.find("drawn on the null device") != std::string::npos)
            GTEST_SKIP() << "no OpenGL context can be made here:\n" << run.m_Errors;
        ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        EXPECT_EQ(run.m_Output.find("worlddemo: the impostor ring hills stands around the map") != std::string::npos,
                  ring == 1)
            << run.m_Output;
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> pixels = vhReadBmp24((m_Root / shot).string(), width, height);
        ASSERT_EQ(width, 1024u);
        ASSERT_EQ(height, 768u);
        // Above the horizon, right of the message lines: the sky, or the ring's hills before it.
        band[ring] = MeanOf(pixels, width, 250, 200, 1024, 340);
        if (ring == 0)
            continue;
        const std::vector<uint32_t> blocks = Blocks(pixels, width, height);
        const std::string expectedPath = std::string(VH_FIXTURES_DIR) + "/environment/worlddemo_impostors.bmp";
        if (std::getenv("VH_RECORD_DAY_PHASES") != nullptr)
        {
            ASSERT_TRUE(vhWriteBytes(
                expectedPath, vhMakeBmp24(64, 48, [&](uint32_t x, uint32_t y) { return blocks[size_t(y) * 64 + x]; })));
            continue;
        }
        uint32_t w = 0, h = 0;
        const std::vector<uint32_t> expected = vhReadBmp24(expectedPath, w, h);
        ASSERT_EQ(w, 64u) << expectedPath;
        ASSERT_EQ(h, 48u) << expectedPath;
        size_t where = 0;
        EXPECT_LE(LargestDifference(blocks, expected, where), 12)
            << "block (" << where % 64 << ", " << where / 64 << ") of " << expectedPath;
    }
    EXPECT_GT(band[0].m_Channel[2], band[0].m_Channel[0] + 40.0) << "without the ring the sky is blue";
    EXPECT_LT(band[1].Brightness() + 150.0, band[0].Brightness()) << "the ring's hills are darker than the sky";
}

// The camera option knows the ground only, and the ring needs its base name.
TEST_F(WorlddemoDayPhaseTest, ACameraOtherThanGroundOrARingWithoutNameFailsTheRun)
{
    setenv("VH_RENDER", "null", 1);
    const struct
    {
        std::vector<std::string> m_Arguments;
        const char* m_Option;
    } cases[] = {
        {{"--camera", "sky"}, "--camera"}, {{"--camera"}, "--camera"}, {{"--impostor-ring"}, "--impostor-ring"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Option);
        std::vector<std::string> arguments = {"--headless", "--frames", "1"};
        arguments.insert(arguments.end(), c.m_Arguments.begin(), c.m_Arguments.end());
        const vhRunResult run = Run(arguments);
        EXPECT_NE(run.m_Exit, 0);
        EXPECT_NE(run.m_Errors.find(std::string("unknown or incomplete option ") + c.m_Option), std::string::npos)
            << run.m_Errors;
    }
}

} // namespace
