// Tests of the city frame benchmark's small city (S) drawn through the sector graph: five frames along its camera
// path give the same draws and triangles on the null and the GL devices (also the whole city, with its carpets and
// billboards), a frame after the warm-up allocates nothing through the memory manager, and the first and last
// frames on the GL device match their expected pictures, headless through EGL and again in a window on the test's
// own Xvfb.
#include "pfWindowSystem.h"
#include "renderCityScene.h"
#include "vhKeptHooks.h"
#include "vhKeptSetting.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_Width = 256, s_Height = 192;
// The frames drawn: the street camera's first, the game camera's two, the overview's two, the path's last.
constexpr uint32_t s_Frames[5] = {0, 250, 350, 450, 599};

struct FrameCounts
{
    uint32_t m_Draws = 0, m_Triangles = 0;
    uint64_t m_Allocations = 0;
};

// The S city on the device named, five frames of its path: each frame's counts, and the pictures of the first
// and last frames when asked for (GL only). The whole city adds the carpets, drawn with the sample carpet effect,
// and the billboards.
bool DrawFrames(const char* device, std::vector<FrameCounts>& counts, std::vector<std::vector<uint32_t>>* pictures,
                bool whole = false)
{
    const rcCity::Scene scene = rcCity::MakeScene(rcCity::kSizes[0], whole);
    qgEngineDx* engine = rcCity::StartEngine(device, s_Width, s_Height, vhXvfbRerun::IsChild());
    if (engine == nullptr)
        return false;
    {
        rcCity::Viewer viewer(scene, whole ? std::string(vhTestPath("VH_DATA_DIR")) + "/Shader/Carpet_2.fx" : "");
        EXPECT_EQ(viewer.GetInserted(), uint32_t(scene.m_Objects.size()));
        EXPECT_EQ(viewer.GetCarpetDraw() != nullptr, whole);
        pfRenderDevice& dev = engine->GetDevice();
        for (uint32_t frame : s_Frames)
        {
            const pfDeviceCounters before = dev.GetCounters();
            const uint64_t allocations = rcCity::CountAllocations();
            viewer.Frame(scene.m_Path[frame], nullptr);
            FrameCounts c;
            c.m_Allocations = rcCity::CountAllocations() - allocations;
            c.m_Draws = dev.GetCounters().m_DrawCalls - before.m_DrawCalls;
            c.m_Triangles = dev.GetCounters().m_Primitives - before.m_Primitives;
            counts.push_back(c);
            if (pictures != nullptr && (frame == s_Frames[0] || frame == s_Frames[4]))
            {
                std::vector<uint32_t> pixels;
                uint32_t w = 0, h = 0;
                EXPECT_TRUE(engine->ReadBackBuffer(pixels, w, h));
                EXPECT_EQ(w, s_Width);
                EXPECT_EQ(h, s_Height);
                pictures->push_back(pixels);
            }
        }
    }
    qgEngineDx::Destroy();
    pfWindowShutdown();
    return true;
}

// A 24-bit bottom-up BMP as rows top first of 0xRRGGBB; empty when the file is not one of the size.
std::vector<uint32_t> ReadCityBmp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto at32 = [&bytes](size_t o) {
        return uint32_t(bytes[o]) | uint32_t(bytes[o + 1]) << 8 | uint32_t(bytes[o + 2]) << 16 |
               uint32_t(bytes[o + 3]) << 24;
    };
    const uint32_t stride = ((s_Width * 24 + 31) / 32) * 4;
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || at32(18) != s_Width || at32(22) != s_Height ||
        bytes.size() < at32(10) + size_t(stride) * s_Height)
        return {};
    std::vector<uint32_t> pixels(size_t(s_Width) * s_Height);
    for (uint32_t y = 0; y < s_Height; ++y)
        for (uint32_t x = 0; x < s_Width; ++x)
        {
            const size_t o = at32(10) + size_t(s_Height - 1 - y) * stride + size_t(x) * 3;
            pixels[size_t(y) * s_Width + x] =
                uint32_t(bytes[o]) | uint32_t(bytes[o + 1]) << 8 | uint32_t(bytes[o + 2]) << 16;
        }
    return pixels;
}

class KeptRender
{
public:
    KeptRender() : m_Render("VH_RENDER"), m_Window("VH_WINDOW") {}

private:
    vhKeptSetting m_Render, m_Window;
};

} // namespace

TEST(secRenderCity, TheSmallCityGivesTheSameDrawsAndTrianglesOnBothDevices)
{
    KeptRender kept;
    vhKeptHooks hooks;
    std::vector<FrameCounts> null, gl;
    ASSERT_TRUE(DrawFrames("null", null, nullptr));
    if (!DrawFrames("gl", gl, nullptr))
        GTEST_SKIP() << "no OpenGL context can be made here";
    ASSERT_EQ(null.size(), 5u);
    ASSERT_EQ(gl.size(), 5u);
    for (size_t i = 0; i < null.size(); ++i)
    {
        EXPECT_GT(null[i].m_Draws, 0u) << "frame " << s_Frames[i];
        EXPECT_EQ(gl[i].m_Draws, null[i].m_Draws) << "frame " << s_Frames[i];
        EXPECT_EQ(gl[i].m_Triangles, null[i].m_Triangles) << "frame " << s_Frames[i];
    }
    // The street camera sees a part of the city, the overview more of it.
    EXPECT_GT(null[4].m_Draws, null[0].m_Draws);
}

TEST(secRenderCity, TheWholeSmallCityGivesTheSameDrawsAndTrianglesOnBothDevices)
{
    KeptRender kept;
    vhKeptHooks hooks;
    std::vector<FrameCounts> null, gl, plain;
    ASSERT_TRUE(DrawFrames("null", plain, nullptr));
    ASSERT_TRUE(DrawFrames("null", null, nullptr, true));
    if (!DrawFrames("gl", gl, nullptr, true))
        GTEST_SKIP() << "no OpenGL context can be made here";
    ASSERT_EQ(null.size(), 5u);
    ASSERT_EQ(gl.size(), 5u);
    for (size_t i = 0; i < null.size(); ++i)
    {
        // The carpets and the billboard batches add draws and triangles to every frame of the path.
        EXPECT_GT(null[i].m_Draws, plain[i].m_Draws) << "frame " << s_Frames[i];
        EXPECT_GT(null[i].m_Triangles, plain[i].m_Triangles) << "frame " << s_Frames[i];
        EXPECT_EQ(gl[i].m_Draws, null[i].m_Draws) << "frame " << s_Frames[i];
        EXPECT_EQ(gl[i].m_Triangles, null[i].m_Triangles) << "frame " << s_Frames[i];
    }
}

TEST(secRenderCity, AFrameAfterTheWarmUpAllocatesNothing)
{
    KeptRender kept;
    vhKeptHooks hooks;
    // The buildings and furniture alone, then the whole city with its carpets and billboards, whose batches see
    // more billboards in each later frame of the path than in the first.
    for (const bool whole : {false, true})
    {
        std::vector<FrameCounts> counts;
        ASSERT_TRUE(DrawFrames("null", counts, nullptr, whole));
        // The meshes' buffers were made with the city; after the first frame every frame reuses what the first
        // made (the graph's lists at their largest for this path, the billboard batches at the city's count).
        for (size_t i = 1; i < counts.size(); ++i)
            EXPECT_EQ(counts[i].m_Allocations, 0u) << "frame " << s_Frames[i] << (whole ? " of the whole city" : "");
    }
}

TEST(secRenderCityGL, TheFirstAndLastFramesMatchTheirPictures)
{
    KeptRender kept;
    vhKeptHooks hooks;
    std::vector<FrameCounts> counts;
    std::vector<std::vector<uint32_t>> pictures;
    if (!DrawFrames("gl", counts, &pictures))
    {
        if (vhXvfbRerun::IsChild())
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        GTEST_SKIP() << "no OpenGL context can be made here";
    }
    ASSERT_EQ(pictures.size(), 2u);
    const char* const names[2] = {"city_s_first.bmp", "city_s_last.bmp"};
    for (size_t p = 0; p < 2; ++p)
    {
        const std::string path = std::string(vhTestPath("VH_FIXTURES_DIR")) + "/rendercity/" + names[p];
        const std::vector<uint32_t> expected = ReadCityBmp(path);
        ASSERT_EQ(expected.size(), pictures[p].size()) << path;
        uint32_t wrong = 0, drawn = 0;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            const uint32_t got = pictures[p][i] & 0xFFFFFFu, want = expected[i];
            drawn += want != 0xB09880u;
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 2)
                {
                    ++wrong;
                    break;
                }
        }
        // The city covers much of each picture, and every pixel is its expected one within 2 per channel.
        EXPECT_GT(drawn, s_Width * s_Height / 8) << names[p];
        EXPECT_EQ(wrong, 0u) << names[p];
    }
}

TEST(secRenderCityXvfb, TheSamePicturesPassInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture case only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("secRenderCityGL.*", 1));
}
