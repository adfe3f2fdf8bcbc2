// Tests of the built editor's palettes on the sample map, headless, driven by the control test setting: the
// impostor palette's shot writes its 32 pictures of 512 x 256 and says so; a bad control setting is told; a
// camera ride played to its middle frame looks as the camera placed there directly.
#include "cCameraRide.h"
#include "qkVector.h"
#include "vhBmpFile.h"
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
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class VarnholmEditorPalettes : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("VarnholmEditorPaletteTest"));
        m_Root = m_Temp.Path();
        ASSERT_TRUE(vhCopyProgram(VH_VARNHOLM_EDITOR, m_Root / "bin"));
        fs::copy(VH_DATA_DIR, m_Root / "DATA", fs::copy_options::recursive);
        for (const char* name :
             {"VH_WINDOW", "VH_DESKTOP", "VH_MESSAGEBOX", "VH_QUIT_AFTER", "VH_EDITOR_CONTROL", "VH_EDITOR_FRAME_MS",
              "VH_SCREENSHOT", "ASAN_OPTIONS", "DISPLAY", "WAYLAND_DISPLAY", "NO_AT_BRIDGE", "GSETTINGS_BACKEND"})
        {
            const char* value = std::getenv(name);
            m_Kept.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
        setenv("VH_WINDOW", "headless", 1);
        setenv("VH_DESKTOP", "headless", 1);
        setenv("VH_MESSAGEBOX", "headless", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
    void TearDown() override
    {
        for (const Kept& kept : m_Kept)
        {
            if (kept.m_Set)
                setenv(kept.m_Name, kept.m_Value.c_str(), 1);
            else
                unsetenv(kept.m_Name);
        }
        m_Temp.Remove();
    }
    vhRunResult Editor() const
    {
        return vhRunProgram(
            {(m_Root / "bin" / "VarnholmEditor").string(), "-situation", "../DATA/maps/sample.vhs", "-ingame"}, m_Root,
            m_Root);
    }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    // Three runs on a clock of 40 ms a frame (on that display, or headless for none): the ride's middle, the
    // camera placed there, the ride's start.
    void CheckARideAtItsMiddle(const std::string& display);
    // The shooter's name typed and "Shoot !" clicked, on that display or headless.
    void CheckTheShot(const std::string& display);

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

// The shooter's name typed and "Shoot !" clicked: baie_nord_0.tga to baie_nordouest_3.tga, 24-bit pictures of
// 512 x 256 (the sizes the palette starts with) in the impostors' folder, and the box that says they are there.
void VarnholmEditorPalettes::CheckTheShot(const std::string& display)
{
    setenv("VH_QUIT_AFTER", "40", 1);
    // The script palette is shown and its first project chosen before the impostor palette.
    setenv("VH_EDITOR_CONTROL", "15,170,7065,0;20,171,1124,baie;25,171,1172", 1);
    if (!display.empty())
    {
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("VH_WINDOW");
        unsetenv("VH_DESKTOP");
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
    }
    const vhRunResult run = Editor();
    setenv("VH_WINDOW", "headless", 1);
    setenv("VH_DESKTOP", "headless", 1);
    unsetenv("DISPLAY");
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_TRUE(Has(run.m_Output + run.m_Errors, "../DATA/environment/impostors/baie*.tga exported.")) << run.m_Output;
    const fs::path folder = m_Root / "DATA" / "environment" / "impostors";
    static const char* const directions[8] = {"nord", "nordest",  "est",   "sudest",
                                              "sud",  "sudouest", "ouest", "nordouest"};
    for (int phase = 0; phase < 4; ++phase)
        for (const char* direction : directions)
        {
            const fs::path file = folder / ("baie_" + std::string(direction) + "_" + std::to_string(phase) + ".tga");
            SCOPED_TRACE(file.filename().string());
            std::ifstream in(file, std::ios::binary);
            ASSERT_TRUE(in.good());
            unsigned char header[18] = {};
            in.read(reinterpret_cast<char*>(header), sizeof(header));
            EXPECT_EQ(header[12] | (header[13] << 8), 512);
            EXPECT_EQ(header[14] | (header[15] << 8), 256);
            EXPECT_EQ(header[16], 24);
        }
}

TEST_F(VarnholmEditorPalettes, TheImpostorPalettesShotWritesItsThirtyTwoPictures)
{
    CheckTheShot("");
}

TEST_F(VarnholmEditorPalettes, OnXvfbTheImpostorPalettesShotWritesItsThirtyTwoPictures)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    vhXvfb server;
    const std::string display = server.Start("1280x1024x24");
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    CheckTheShot(display);
    server.Stop();
}

TEST_F(VarnholmEditorPalettes, AControlSettingOfAnotherFormIsToldAndNothingActs)
{
    setenv("VH_QUIT_AFTER", "20", 1);
    setenv("VH_EDITOR_CONTROL", "10,171,1172;oops", 1);
    const vhRunResult run = Editor();
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_TRUE(Has(run.m_Output + run.m_Errors, "VH_EDITOR_CONTROL is not pass,template,control[,text]"))
        << run.m_Output << run.m_Errors;
    EXPECT_FALSE(Has(run.m_Output + run.m_Errors, "Shoot")) << run.m_Output;
}

// Two rides in the ride file beside the program's folder: "Across", from one eye to another in two seconds, and
// "Placed", the eye halfway between them for a long while. On a clock of 40 ms a world frame, "Across" played from
// frame 11 is at its middle when frame 37 is drawn: its picture is within 2 per channel (8 x 8 blocks' means) of
// the picture of "Placed", and not of the picture at the ride's start.
void VarnholmEditorPalettes::CheckARideAtItsMiddle(const std::string& display)
{
    const P3f target(768.0f, 768.0f, 0.0f);
    const auto key = [&](const char* name, int64_t time, float x) {
        cCameraRideKey made;
        made.m_Name = qkString(name);
        made.m_Position = P3f(x, 600.0f, 420.0f);
        made.m_Target = target;
        made.m_Time = time;
        return made;
    };
    qkVector<cCameraRide> rides;
    rides.push_back(cCameraRide());
    rides.push_back(cCameraRide());
    rides[0].m_Name = qkString("Across");
    rides[0].m_Keys.push_back(key("Cam0", 0, 500.0f));
    rides[0].m_Keys.push_back(key("Cam1", 2000, 900.0f));
    rides[0].m_KeyCounter = 2;
    rides[1].m_Name = qkString("Placed");
    rides[1].m_Keys.push_back(key("Cam0", 0, 700.0f));
    rides[1].m_Keys.push_back(key("Cam1", 100000, 700.0f));
    rides[1].m_KeyCounter = 2;
    ASSERT_TRUE(cSaveRideFile((m_Root / "SaveRide" / "MyRide.dat").string().c_str(), 2, rides));
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
    setenv("VH_EDITOR_FRAME_MS", "40", 1);
    setenv("VH_QUIT_AFTER", "40", 1);
    bool noGL = false;
    const auto shot = [&](int ride, int frame, const char* file) {
        setenv("VH_EDITOR_CONTROL", ("10,131,1201," + std::to_string(ride) + ";11,131,1198").c_str(), 1);
        setenv("VH_SCREENSHOT", (std::to_string(frame) + "," + (m_Root / file).string()).c_str(), 1);
        if (!display.empty())
        {
            setenv("DISPLAY", display.c_str(), 1);
            unsetenv("VH_WINDOW");
            unsetenv("VH_DESKTOP");
        }
        const vhRunResult run = Editor();
        setenv("VH_WINDOW", "headless", 1);
        setenv("VH_DESKTOP", "headless", 1);
        unsetenv("DISPLAY");
        EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        noGL = noGL || Has(run.m_Output, "(null device)");
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> pixels = vhReadBmp24((m_Root / file).string(), width, height);
        EXPECT_EQ(width, 1024u);
        EXPECT_EQ(height, 768u);
        return pixels;
    };
    const std::vector<uint32_t> middle = shot(0, 37, "middle.bmp");
    const std::vector<uint32_t> placed = shot(1, 37, "placed.bmp");
    const std::vector<uint32_t> start = shot(0, 13, "start.bmp");
    if (noGL)
        GTEST_SKIP() << "no OpenGL context can be made here";
    ASSERT_EQ(middle.size(), size_t(1024) * 768);
    ASSERT_EQ(placed.size(), middle.size());
    ASSERT_EQ(start.size(), middle.size());
    const auto mean = [](const std::vector<uint32_t>& pixels, uint32_t bx, uint32_t by, int shift) {
        uint32_t sum = 0;
        for (uint32_t y = by * 8; y < by * 8 + 8; ++y)
            for (uint32_t x = bx * 8; x < bx * 8 + 8; ++x)
                sum += (pixels[size_t(y) * 1024 + x] >> shift) & 0xFF;
        return int((sum + 32) / 64);
    };
    const auto differing = [&](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        uint32_t blocks = 0;
        for (uint32_t by = 0; by < 96; ++by)
            for (uint32_t bx = 0; bx < 128; ++bx)
                for (int shift = 0; shift < 24; shift += 8)
                    if (std::abs(mean(a, bx, by, shift) - mean(b, bx, by, shift)) > 2)
                    {
                        ++blocks;
                        break;
                    }
        return blocks;
    };
    EXPECT_EQ(differing(middle, placed), 0u);
    EXPECT_GT(differing(middle, start), 1000u);
}

TEST_F(VarnholmEditorPalettes, ARidePlayedToItsMiddleLooksAsTheCameraPlacedThere)
{
    CheckARideAtItsMiddle("");
}

// The same on a display: the render view is the desktop's GL canvas and the palettes are wx windows.
TEST_F(VarnholmEditorPalettes, OnXvfbARidePlayedToItsMiddleLooksAsTheCameraPlacedThere)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    vhXvfb server;
    const std::string display = server.Start("1280x1024x24");
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    CheckARideAtItsMiddle(display);
    server.Stop();
}

} // namespace
