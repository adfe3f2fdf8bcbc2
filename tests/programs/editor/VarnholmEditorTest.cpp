// Tests of the built editor: help, a missing data folder, and the sample map headless and on Xvfb until the quit
// setting.
#include "vhBmpFile.h"
#include "vhKeptSetting.h"
#include "vhProgramCopy.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class VarnholmEditorProcess : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("VarnholmEditorTest"));
        m_Root = m_Temp.Path();
        ASSERT_TRUE(vhCopyProgram(VH_VARNHOLM_EDITOR, m_Root / "bin"));
        for (const char* name : {"VH_WINDOW", "VH_DESKTOP", "VH_MESSAGEBOX", "VH_QUIT_AFTER", "VH_SCREENSHOT",
                                 "VH_RENDER", "DISPLAY", "WAYLAND_DISPLAY", "ASAN_OPTIONS", "VH_EDITOR_COMMAND",
                                 "VH_FILEDIALOG", "VH_EDITOR_CONTROL", "VH_REGISTRY_FILE"})
        {
            const char* value = std::getenv(name);
            m_Kept.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
        setenv("VH_WINDOW", "headless", 1);
        setenv("VH_DESKTOP", "headless", 1);
        setenv("VH_MESSAGEBOX", "headless", 1);
        unsetenv("VH_QUIT_AFTER");
        unsetenv("VH_SCREENSHOT");
        unsetenv("VH_EDITOR_COMMAND");
        unsetenv("VH_FILEDIALOG");
        unsetenv("VH_EDITOR_CAPTURE");
        unsetenv("VH_EDITOR_CONTROL");
        // The editor's profile (the data builder's check boxes among it) is the test's own.
        setenv("VH_REGISTRY_FILE", (m_Root / "registry.ini").string().c_str(), 1);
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
    vhRunResult Editor(std::vector<std::string> args) const
    {
        args.insert(args.begin(), (m_Root / "bin" / "VarnholmEditor").string());
        return vhRunProgram(args, m_Root, m_Root);
    }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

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

TEST_F(VarnholmEditorProcess, HelpAlonePrintsTheUsage)
{
    const vhRunResult run = Editor({"--help"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Errors;
    EXPECT_TRUE(Has(run.m_Output, "usage: VarnholmEditor")) << run.m_Output;
}

TEST_F(VarnholmEditorProcess, AFailedStartIsToldAndEndsNonZero)
{
    const vhRunResult run = Editor({});
    EXPECT_EQ(run.m_Exit, 1) << run.m_Output << run.m_Errors;
    EXPECT_TRUE(Has(run.m_Errors, "the data folder ../DATA beside the program folder is missing")) << run.m_Errors;
}

TEST_F(VarnholmEditorProcess, TheSampleMapRunsHeadlessUntilTheQuitSetting)
{
    fs::copy(VH_DATA_DIR, m_Root / "DATA", fs::copy_options::recursive);
    setenv("VH_QUIT_AFTER", "120", 1);
    const vhRunResult run = Editor({"-situation", "../DATA/maps/sample.vhs", "-ingame", "builddds"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_TRUE(Has(run.m_Output, "[fvEditorFrameWnd] situation ../DATA/maps/sample.vhs loaded")) << run.m_Output;
    EXPECT_TRUE(Has(run.m_Output, "VarnholmEditor: the world ended after 120 frames, the city after ")) << run.m_Output;
    EXPECT_FALSE(Has(run.m_Output, "the city after 0 steps")) << run.m_Output;
    EXPECT_FALSE(Has(run.m_Output, "error while decoding command line")) << run.m_Output;
    // Headless nobody starts the data builder's build: its dialog ends as cancelled and the editor goes on.
    EXPECT_FALSE(Has(run.m_Output + run.m_Errors, "the data builder is not part of this editor yet")) << run.m_Output;
    EXPECT_FALSE(Has(run.m_Output + run.m_Errors, "Done !")) << run.m_Output;
    EXPECT_FALSE(Has(run.m_Output + run.m_Errors, "cannot open zip")) << run.m_Output;
}

// "builddds" with the data builder's Medium and Low qualities, its sky boxes and its lens flares and foam
// checked and Start pressed (the control setting's pass 0): the build runs to its end, "Done !" is told, the
// program ends with 0 before any world frame, and the two qualities' caches hold what the jobs loaded.
TEST_F(VarnholmEditorProcess, BuildDdsWithStartPressedFillsTheCheckedQualitiesCachesAndEnds)
{
    fs::copy(VH_DATA_DIR, m_Root / "DATA", fs::copy_options::recursive);
    setenv("VH_EDITOR_CONTROL", "0,174,1040;0,174,1041;0,174,1108;0,174,1109;0,174,1", 1);
    // Should the build not end the program, the editor stops after a few frames.
    setenv("VH_QUIT_AFTER", "20", 1);
    const vhRunResult run = Editor({"-situation", "../DATA/maps/sample.vhs", "-BuildDDS"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_TRUE(Has(run.m_Output + run.m_Errors, "Done !")) << run.m_Output << run.m_Errors;
    EXPECT_TRUE(Has(run.m_Output, "the world ended after 0 frames")) << run.m_Output;
    EXPECT_FALSE(Has(run.m_Output + run.m_Errors, "VH_EDITOR_CONTROL: no control")) << run.m_Output;
    for (const char* folder : {"TextureCacheMedium", "TextureCacheLow"})
    {
        const fs::path pak = m_Root / "bin" / folder / "Cache.pak";
        ASSERT_TRUE(fs::exists(pak)) << folder;
        EXPECT_GT(fs::file_size(pak), 1000u) << folder;
    }
}

// "demo_unused" on a copy of the sample data holding one building of the demo's removal list (a copy of the sample
// house under the name Hotel0_2): the batch names that building's own model file, quoted, inside the data folder,
// and not the house's model or textures the house shares; then the editor starts and runs its frames.
TEST_F(VarnholmEditorProcess, DemoUnusedWritesTheBatchAndTheEditorStarts)
{
    fs::copy(VH_DATA_DIR, m_Root / "DATA", fs::copy_options::recursive);
    std::ifstream in(m_Root / "DATA" / "DESIGN" / "houses" / "house01.xml", std::ios::binary);
    std::string design((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t at = design.find("house01"); at != std::string::npos; at = design.find("house01", at))
        design.replace(at, 7, "Hotel0_2");
    std::ofstream(m_Root / "DATA" / "DESIGN" / "houses" / "Hotel0_2.xml", std::ios::binary) << design;
    fs::copy_file(m_Root / "DATA" / "Mesh" / "Samples" / "house01.sg",
                  m_Root / "DATA" / "Mesh" / "Samples" / "Hotel0_2.sg");
    setenv("VH_QUIT_AFTER", "5", 1);
    const vhRunResult run = Editor({"-situation", "../DATA/maps/sample.vhs", "demo_unused"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_TRUE(Has(run.m_Output, "the world ended after 5 frames")) << run.m_Output;
    EXPECT_FALSE(Has(run.m_Output + run.m_Errors, "batch pass is not part")) << run.m_Output << run.m_Errors;
    std::ifstream batch(m_Root / "DATA" / "_DEMO_DelUnused.bat", std::ios::binary);
    ASSERT_TRUE(batch.is_open()) << run.m_Output << run.m_Errors;
    std::vector<std::string> lines;
    for (std::string line; std::getline(batch, line);)
        lines.push_back(line);
    ASSERT_FALSE(lines.empty()) << run.m_Output << run.m_Errors;
    bool names = false;
    for (const std::string& line : lines)
    {
        SCOPED_TRACE(line);
        EXPECT_EQ(line.rfind("del \"", 0), 0u);
        EXPECT_EQ(line.back(), '"');
        EXPECT_FALSE(Has(line, "house01"));
        names = names || Has(line, "Hotel0_2.sg");
    }
    EXPECT_TRUE(names);
}

// Save Map (its command given by the test setting, the save dialog answered by VH_FILEDIALOG) writes a situation
// into SAVE that the game then opens and runs.
TEST_F(VarnholmEditorProcess, SaveMapWritesASituationTheGameLoads)
{
    fs::copy(VH_DATA_DIR, m_Root / "DATA", fs::copy_options::recursive);
    ASSERT_TRUE(vhCopyProgram(VH_VARNHOLM, m_Root / "bin"));
    const fs::path saved = m_Root / "bin" / "SAVE" / "edited.vhs";
    setenv("VH_QUIT_AFTER", "40", 1);
    setenv("VH_EDITOR_COMMAND", "30,32791", 1);
    setenv("VH_FILEDIALOG", saved.string().c_str(), 1);
    const vhRunResult edit = Editor({"-situation", "../DATA/maps/sample.vhs", "-ingame"});
    ASSERT_EQ(edit.m_Exit, 0) << edit.m_Output << edit.m_Errors;
    EXPECT_TRUE(Has(edit.m_Output + edit.m_Errors, "File Save As Dialog")) << edit.m_Errors;
    ASSERT_TRUE(fs::is_regular_file(saved)) << edit.m_Output << edit.m_Errors;
    EXPECT_GT(fs::file_size(saved), 1000u);
    unsetenv("VH_EDITOR_COMMAND");
    unsetenv("VH_FILEDIALOG");
    setenv("VH_QUIT_AFTER", "20", 1);
    const vhRunResult play = vhRunProgram(
        {(m_Root / "bin" / "Varnholm").string(), "-situation", "SAVE/edited.vhs", "-ingame"}, m_Root, m_Root);
    ASSERT_EQ(play.m_Exit, 0) << play.m_Output << play.m_Errors;
    EXPECT_TRUE(Has(play.m_Output, "situation SAVE/edited.vhs loaded")) << play.m_Output;
    EXPECT_FALSE(Has(play.m_Output + play.m_Errors, "cannot open zip")) << play.m_Output;
}

// The script editor's command (given twice by the test setting) shows its window at the place users.ini keeps
// and then hides it again, writing its place back there (the height kept to whole text lines of 16 pixels, as
// a person's resize is): the file's other lines stay as they were.
TEST_F(VarnholmEditorProcess, TheScriptEditorCommandShowsAndHidesItsWindowAtItsKeptPlace)
{
    fs::copy(VH_DATA_DIR, m_Root / "DATA", fs::copy_options::recursive);
    const fs::path users = m_Root / "bin" / "users.ini";
    std::ofstream(users, std::ios::binary)
        << "[OTHER]\nName = kept\n[SCRIPT_EDITOR]\nLeft = 100\nTop = 48\nRight = 900\nBottom = 690\n";
    setenv("VH_QUIT_AFTER", "40", 1);
    setenv("VH_EDITOR_COMMAND", "20,32774;30,32774", 1);
    const vhRunResult run = Editor({"-situation", "../DATA/maps/sample.vhs", "-ingame"});
    unsetenv("VH_EDITOR_COMMAND");
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    std::ifstream file(users, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The controllers window keeps its own place in the same file at the end (a section after these).
    const std::string kept = "[OTHER]\nName = kept\n[SCRIPT_EDITOR]\nLeft = 100\nTop = 48\nRight = 900\nBOTTOM = 688\n";
    EXPECT_EQ(text.substr(0, kept.size()), kept);
    EXPECT_FALSE(fs::exists(m_Root / "bin" / "users.ini.bak"));
    EXPECT_TRUE(Has(run.m_Output, "the base scripts compiled")) << run.m_Output;
}

// On a display the main frame, its menus with the editor's command identifiers, its status bar and the toolbox are
// wx windows and the render view a window on the same server: the editor opens the sample map and ends by itself,
// with no assert of wx's (on a display wx would wait on its assert dialog; the timeout tells that apart).
TEST_F(VarnholmEditorProcess, TheSampleMapRunsOnXvfbUntilTheQuitSetting)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    fs::copy(VH_DATA_DIR, m_Root / "DATA", fs::copy_options::recursive);
    const vhKeptSetting keptBridge("NO_AT_BRIDGE"), keptSettings("GSETTINGS_BACKEND"), keptDriver("SDL_VIDEODRIVER");
    vhXvfb server;
    const std::string display = server.Start();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("VH_WINDOW");
    unsetenv("VH_DESKTOP");
    unsetenv("VH_RENDER");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // No accessibility bus or settings daemon runs beside the virtual server.
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    // X's, GTK's and Mesa's libraries keep blocks of their own for the life of the process.
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
    setenv("VH_QUIT_AFTER", "60", 1);
    const vhRunResult run = vhRunProgram({"/usr/bin/timeout", "600", (m_Root / "bin" / "VarnholmEditor").string(),
                                          "-situation", "../DATA/maps/sample.vhs", "-ingame"},
                                         m_Root, m_Root);
    server.Stop();
    ASSERT_NE(run.m_Exit, 124) << "the editor did not end by itself:\n" << run.m_Output << run.m_Errors;
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_TRUE(Has(run.m_Output, "[fvEditorFrameWnd] situation ../DATA/maps/sample.vhs loaded")) << run.m_Output;
    EXPECT_TRUE(Has(run.m_Output, "VarnholmEditor: the world ended after 60 frames")) << run.m_Output;
    EXPECT_FALSE(Has(run.m_Output + run.m_Errors, "assert \"")) << run.m_Errors;
    EXPECT_FALSE(Has(run.m_Output + run.m_Errors, "wx could not start")) << run.m_Errors;
}

// The editor's 1024 x 768 picture of pass 200 of the sample map in game, through EGL, against the game's at the
// same camera: each 8 x 8 block's mean within 2 per channel.
class VarnholmEditorPicture : public VarnholmEditorProcess
{
protected:
    std::vector<uint32_t> Shot(const char* program, const char* file)
    {
        setenv("VH_QUIT_AFTER", "201", 1);
        setenv("VH_SCREENSHOT", ("200," + (m_Root / file).string()).c_str(), 1);
        std::vector<std::string> args = {(m_Root / "bin" / program).string(), "-situation", "../DATA/maps/sample.vhs",
                                         "-ingame"};
        const vhRunResult run = vhRunProgram(args, m_Root, m_Root);
        if (Has(run.m_Output, "(null device)"))
            m_NoGL = true;
        EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> pixels = vhReadBmp24((m_Root / file).string(), width, height);
        EXPECT_EQ(width, 1024u);
        EXPECT_EQ(height, 768u);
        return pixels;
    }
    // The game's construction column (its root buttons at (10, 85), five of them), which the world editor's
    // main panel does not make: the 8 x 8 blocks it covers are the game's interface alone.
    static bool InConstructionColumn(uint32_t bx, uint32_t by) { return bx < 12 && by >= 10 && by < 37; }
    static uint32_t Mean(const std::vector<uint32_t>& pixels, uint32_t bx, uint32_t by, int shift)
    {
        uint32_t sum = 0;
        for (uint32_t y = by * 8; y < by * 8 + 8; ++y)
            for (uint32_t x = bx * 8; x < bx * 8 + 8; ++x)
                sum += (pixels[size_t(y) * 1024 + x] >> shift) & 0xFF;
        return (sum + 32) / 64;
    }
    bool m_NoGL = false;
};

TEST_F(VarnholmEditorPicture, TheSampleMapLooksAsInTheGame)
{
    fs::copy(VH_DATA_DIR, m_Root / "DATA", fs::copy_options::recursive);
    ASSERT_TRUE(vhCopyProgram(VH_VARNHOLM, m_Root / "bin"));
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("VH_RENDER");
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
    const std::vector<uint32_t> editor = Shot("VarnholmEditor", "editor.bmp");
    const std::vector<uint32_t> game = Shot("Varnholm", "game.bmp");
    if (m_NoGL)
        GTEST_SKIP() << "no OpenGL context can be made here";
    ASSERT_EQ(editor.size(), size_t(1024) * 768);
    ASSERT_EQ(game.size(), editor.size());
    uint32_t differing = 0;
    for (uint32_t by = 0; by < 96; ++by)
        for (uint32_t bx = 0; bx < 128; ++bx)
            for (int shift = 0; shift < 24 && !InConstructionColumn(bx, by); shift += 8)
                if (std::abs(int(Mean(editor, bx, by, shift)) - int(Mean(game, bx, by, shift))) > 2)
                {
                    ++differing;
                    break;
                }
    EXPECT_EQ(differing, 0u);
}

// On a display the render view is the desktop's GL canvas: the editor shows its main frame maximised, the
// toolbox's fourteen palettes, and the render view at (0, 48), 1024 x 768; the picture the screen shows there at
// pass 200 (read back from the screen) and the engine's own are within 2 per channel of the game's, drawn
// through EGL at the same camera. Save Map then writes, on the same display, a situation the game runs.
class VarnholmEditorXvfb : public VarnholmEditorPicture
{
protected:
    void SetUp() override
    {
        VarnholmEditorPicture::SetUp();
        if (!vhXvfb::IsInstalled())
            GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
        fs::copy(VH_DATA_DIR, m_Root / "DATA", fs::copy_options::recursive);
        ASSERT_TRUE(vhCopyProgram(VH_VARNHOLM, m_Root / "bin"));
        m_Display = m_Server.Start("1280x1024x24");
        ASSERT_FALSE(m_Display.empty()) << "Xvfb did not start";
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);
        unsetenv("VH_RENDER");
        unsetenv("WAYLAND_DISPLAY");
    }
    void TearDown() override
    {
        m_Server.Stop();
        VarnholmEditorPicture::TearDown();
    }
    // The editor on the display, under a timeout (a dialog waiting for a person would never end).
    vhRunResult EditorOnDisplay(std::vector<std::string> args)
    {
        setenv("DISPLAY", m_Display.c_str(), 1);
        unsetenv("VH_WINDOW");
        unsetenv("VH_DESKTOP");
        args.insert(args.begin(), {"/usr/bin/timeout", "600", (m_Root / "bin" / "VarnholmEditor").string()});
        const vhRunResult run = vhRunProgram(args, m_Root, m_Root);
        setenv("VH_WINDOW", "headless", 1);
        setenv("VH_DESKTOP", "headless", 1);
        unsetenv("DISPLAY");
        return run;
    }
    std::vector<uint32_t> Read(const char* file)
    {
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> pixels = vhReadBmp24((m_Root / file).string(), width, height);
        EXPECT_EQ(width, 1024u) << file;
        EXPECT_EQ(height, 768u) << file;
        return pixels;
    }
    uint32_t DifferingBlocks(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        if (a.size() != size_t(1024) * 768 || b.size() != a.size())
            return ~0u;
        uint32_t differing = 0;
        for (uint32_t by = 0; by < 96; ++by)
            for (uint32_t bx = 0; bx < 128; ++bx)
                for (int shift = 0; shift < 24 && !InConstructionColumn(bx, by); shift += 8)
                    if (std::abs(int(Mean(a, bx, by, shift)) - int(Mean(b, bx, by, shift))) > 2)
                    {
                        ++differing;
                        break;
                    }
        return differing;
    }
    vhXvfb m_Server;
    std::string m_Display;
    const vhKeptSetting m_KeptBridge{"NO_AT_BRIDGE"}, m_KeptSettings{"GSETTINGS_BACKEND"};
};

TEST_F(VarnholmEditorXvfb, TheRenderViewShowsTheSampleMapAsTheGameDoes)
{
    unsetenv("DISPLAY");
    const std::vector<uint32_t> game = Shot("Varnholm", "game.bmp");
    if (m_NoGL)
        GTEST_SKIP() << "no OpenGL context can be made here";
    setenv("VH_QUIT_AFTER", "201", 1);
    setenv("VH_SCREENSHOT", ("200," + (m_Root / "editor.bmp").string()).c_str(), 1);
    setenv("VH_EDITOR_CAPTURE", ("200," + (m_Root / "screen.bmp").string()).c_str(), 1);
    const vhRunResult run = EditorOnDisplay({"-situation", "../DATA/maps/sample.vhs", "-ingame"});
    ASSERT_NE(run.m_Exit, 124) << "the editor did not end by itself:\n" << run.m_Output << run.m_Errors;
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_TRUE(Has(run.m_Output, "(gl device)")) << run.m_Output;
    EXPECT_TRUE(
        Has(run.m_Output, "[VarnholmEditor] the render view at (0, 48), 1024 x 768, on the desktop's GL canvas"))
        << run.m_Output;
    EXPECT_TRUE(Has(run.m_Output, "[VarnholmEditor] the main frame maximised at (0, 0), 1280 x 1024")) << run.m_Output;
    EXPECT_TRUE(Has(run.m_Output, "[VarnholmEditor] the toolbox's 14 palettes, from Camera Palette to Sound Palette"))
        << run.m_Output;
    EXPECT_TRUE(Has(run.m_Output, "the render view's screen, 1024 x 768, captured")) << run.m_Output;
    EXPECT_FALSE(Has(run.m_Output + run.m_Errors, "assert \"")) << run.m_Errors;
    EXPECT_EQ(DifferingBlocks(Read("editor.bmp"), game), 0u);
    EXPECT_EQ(DifferingBlocks(Read("screen.bmp"), game), 0u);
}

TEST_F(VarnholmEditorXvfb, SaveMapOnTheDisplayWritesASituationTheGameLoads)
{
    const fs::path saved = m_Root / "bin" / "SAVE" / "onscreen.vhs";
    setenv("VH_QUIT_AFTER", "40", 1);
    setenv("VH_EDITOR_COMMAND", "30,32791", 1);
    setenv("VH_FILEDIALOG", saved.string().c_str(), 1);
    const vhRunResult edit = EditorOnDisplay({"-situation", "../DATA/maps/sample.vhs", "-ingame"});
    ASSERT_NE(edit.m_Exit, 124) << "the editor did not end by itself:\n" << edit.m_Output << edit.m_Errors;
    ASSERT_EQ(edit.m_Exit, 0) << edit.m_Output << edit.m_Errors;
    ASSERT_TRUE(fs::is_regular_file(saved)) << edit.m_Output << edit.m_Errors;
    unsetenv("VH_EDITOR_COMMAND");
    unsetenv("VH_FILEDIALOG");
    setenv("VH_QUIT_AFTER", "20", 1);
    const vhRunResult play = vhRunProgram(
        {(m_Root / "bin" / "Varnholm").string(), "-situation", "SAVE/onscreen.vhs", "-ingame"}, m_Root, m_Root);
    ASSERT_EQ(play.m_Exit, 0) << play.m_Output << play.m_Errors;
    EXPECT_TRUE(Has(play.m_Output, "situation SAVE/onscreen.vhs loaded")) << play.m_Output;
}

} // namespace
