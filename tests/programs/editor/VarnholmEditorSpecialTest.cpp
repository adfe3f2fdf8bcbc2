// Tests of the built editor's two special editors on the sample data, headless, driven by the control and mouse
// test settings: the carpet pattern editor adds an element to a motif and saves the motif file, which keeps a
// ".bak"; the customization editor adds a category and saves the catalogue; both end while they run. On a virtual
// display (and headless through EGL) their views are compared with stored pictures.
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
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class VarnholmEditorSpecial : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("VarnholmEditorSpecialTest"));
        m_Root = m_Temp.Path();
        ASSERT_TRUE(vhCopyProgram(VH_VARNHOLM_EDITOR, m_Root / "bin"));
        fs::copy(VH_DATA_DIR, m_Root / "DATA", fs::copy_options::recursive);
        for (const char* name : {"VH_WINDOW", "VH_DESKTOP", "VH_MESSAGEBOX", "VH_QUIT_AFTER", "VH_EDITOR_CONTROL",
                                 "VH_EDITOR_MOUSE", "VH_EDITOR_SEED", "VH_SCREENSHOT", "VH_RENDER", "ASAN_OPTIONS",
                                 "DISPLAY", "WAYLAND_DISPLAY", "NO_AT_BRIDGE", "GSETTINGS_BACKEND"})
        {
            const char* value = std::getenv(name);
            m_Kept.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
        setenv("VH_WINDOW", "headless", 1);
        setenv("VH_DESKTOP", "headless", 1);
        setenv("VH_MESSAGEBOX", "headless", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("VH_EDITOR_MOUSE");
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
    // The pixels of which a channel differs by more than 2 from the expected picture's.
    static size_t Differing(const std::vector<uint32_t>& shot, const std::vector<uint32_t>& expected)
    {
        size_t differing = 0;
        for (size_t i = 0; i < shot.size() && i < expected.size(); ++i)
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(int((shot[i] >> shift) & 0xFF) - int((expected[i] >> shift) & 0xFF)) > 2)
                {
                    ++differing;
                    break;
                }
        return differing;
    }
    // The sample house loaded in the customization editor, the two "voit" slots filled from the first category's
    // first list (Apply All of "CAR") and tried once with the stream seeded, the preview's frame 30 taken; the
    // editor's end and its output.
    vhRunResult PreviewOfTheSampleHouse(const fs::path& picture) const
    {
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
        setenv("VH_QUIT_AFTER", "40", 1);
        setenv("VH_EDITOR_SEED", "7", 1);
        setenv("VH_EDITOR_CONTROL",
               "10,152,1064,house01;12,152,1061,0;12,152,1049,0;12,152,1050,0;13,152,1060;14,152,1052", 1);
        setenv("VH_SCREENSHOT", ("30," + picture.string()).c_str(), 1);
        return vhRunProgram({"/usr/bin/timeout", "600", (m_Root / "bin" / "VarnholmEditor").string(), "-situation",
                             "../DATA/maps/sample.vhs", "-ingame"},
                            m_Root, m_Root);
    }
    // The preview's picture against the stored one; the two cars stand before the house's lower corners, where
    // the house alone leaves the grey background.
    static void ExpectTheStoredPreview(const fs::path& picture, const std::string& output)
    {
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> shot = vhReadBmp24(picture.string(), width, height);
        ASSERT_EQ(width, 1024u) << output;
        ASSERT_EQ(height, 768u);
        const uint32_t background = 0xC0C0C0u;
        for (const uint32_t x : {215u, 810u})
            EXPECT_NE(shot[size_t(340 * width + x)] & 0xFFFFFFu, background) << "no car at x " << x;
        EXPECT_EQ(shot[size_t(340 * width + 100)] & 0xFFFFFFu, background);
        uint32_t expectedWidth = 0, expectedHeight = 0;
        const std::vector<uint32_t> expected = vhReadBmp24(
            (fs::path(VH_FIXTURES_DIR) / "editor" / "customize_preview.bmp").string(), expectedWidth, expectedHeight);
        ASSERT_EQ(expected.size(), shot.size());
        EXPECT_EQ(Differing(shot, expected), 0u);
    }
    std::string Read(const fs::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

TEST_F(VarnholmEditorSpecial, TheCarpetPatternEditorAddsAnElementAndSavesTheMotifFile)
{
    const fs::path motifs = m_Root / "DATA" / "system" / "CarpetMotifs.xml";
    const std::string before = Read(motifs);
    ASSERT_NE(before.find("<plaza"), std::string::npos);
    // The carpets sorted: benchsquare, carpark, parkinglot, plaza, promenade. The editor takes the idle step from
    // the tenth pass; its own steps count on. The new element is chosen in the list, turned, and the view clicked
    // before the file is saved.
    setenv("VH_QUIT_AFTER", "30", 1);
    setenv("VH_EDITOR_CONTROL", "10,166,1031,3;14,166,1037;15,166,1045,4;16,166,1123,30;20,166,1091;22,166,1036", 1);
    setenv("VH_EDITOR_MOUSE", "18,down,512,600;18,up,512,600", 1);
    const vhRunResult run = Editor();
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_EQ(run.m_Errors.find("no control"), std::string::npos) << run.m_Errors;
    EXPECT_EQ(Read(m_Root / "DATA" / "system" / "CarpetMotifs.xml.bak"), before);
    const std::string after = Read(motifs);
    const size_t plaza = after.find("<plaza");
    ASSERT_NE(plaza, std::string::npos) << after;
    const size_t added = after.find("<Element4", plaza);
    ASSERT_NE(added, std::string::npos) << after;
    EXPECT_LT(added, after.find("</plaza>"));
    EXPECT_NE(after.find("Orientation=\"30\"", added), std::string::npos) << after;
    // The sample map loaded, the tree controller holds the forest set's composite and Test Motif runs.
    EXPECT_EQ(run.m_Errors.find("SpeedTree controller not ready."), std::string::npos) << run.m_Errors;
}

TEST_F(VarnholmEditorSpecial, TheCustomizationEditorAddsACategoryAndSavesTheCatalogue)
{
    const fs::path catalogue = m_Root / "DATA" / "customGraphicsCategory.cat";
    ASSERT_EQ(Read(catalogue).find("LANTERNS"), std::string::npos);
    setenv("VH_QUIT_AFTER", "30", 1);
    setenv("VH_EDITOR_CONTROL", "10,152,1074,lanterns;12,152,1076;14,152,1067", 1);
    const vhRunResult run = Editor();
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_EQ(run.m_Errors.find("no control"), std::string::npos) << run.m_Errors;
    EXPECT_NE(Read(catalogue).find("LANTERNS"), std::string::npos);
}

// With the sample map loaded the tree controller is ready: the sample house chosen in the unit list is loaded with
// its ten slots, and Save Unit writes its template alone into the unit template file.
TEST_F(VarnholmEditorSpecial, TheCustomizationEditorLoadsTheSampleHouseAndSavesItsTemplate)
{
    const fs::path templates = m_Root / "DATA" / "unitTemplate.cg";
    ASSERT_EQ(Read(templates).find("house01"), std::string::npos);
    // The unit tree's house01, under "houses".
    setenv("VH_QUIT_AFTER", "30", 1);
    setenv("VH_EDITOR_CONTROL", "10,152,1064,house01;12,152,1023", 1);
    const vhRunResult run = Editor();
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_EQ(run.m_Errors.find("no control"), std::string::npos) << run.m_Errors;
    EXPECT_EQ(run.m_Errors.find("SpeedTree controller not ready."), std::string::npos) << run.m_Errors;
    const std::string written = Read(templates);
    EXPECT_NE(written.find("house01"), std::string::npos) << written.size();
}

// On a virtual display the carpet pattern editor draws the sample motif "plaza" with its texture, spheres, links
// and reference squares: the render view's picture is within 2 per channel of the stored one.
TEST_F(VarnholmEditorSpecial, OnXvfbTheCarpetViewOfAMotifLooksAsExpected)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    vhXvfb server;
    const std::string display = server.Start("1280x1024x24");
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("VH_WINDOW");
    unsetenv("VH_DESKTOP");
    unsetenv("VH_RENDER");
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
    setenv("VH_QUIT_AFTER", "40", 1);
    setenv("VH_EDITOR_CONTROL", "10,166,1031,3;10,166,1180", 1);
    const fs::path picture = m_Root / "carpet_view.bmp";
    setenv("VH_SCREENSHOT", ("30," + picture.string()).c_str(), 1);
    const vhRunResult run = vhRunProgram({"/usr/bin/timeout", "600", (m_Root / "bin" / "VarnholmEditor").string(),
                                          "-situation", "../DATA/maps/sample.vhs", "-ingame"},
                                         m_Root, m_Root);
    server.Stop();
    ASSERT_NE(run.m_Exit, 124) << "the editor did not end by itself:\n" << run.m_Output << run.m_Errors;
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    if (!Has(run.m_Output, "(gl device)"))
        GTEST_SKIP() << "no OpenGL context can be made here";
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> shot = vhReadBmp24(picture.string(), width, height);
    ASSERT_EQ(width, 1024u) << run.m_Output;
    ASSERT_EQ(height, 768u);
    uint32_t expectedWidth = 0, expectedHeight = 0;
    const std::vector<uint32_t> expected =
        vhReadBmp24((fs::path(VH_FIXTURES_DIR) / "editor" / "carpet_view.bmp").string(), expectedWidth, expectedHeight);
    ASSERT_EQ(expected.size(), shot.size());
    EXPECT_EQ(Differing(shot, expected), 0u);
}

// The customization preview in a suite of its own (two runs of the built editor), drawn on a virtual display and
// headless through EGL.
class VarnholmEditorPreview : public VarnholmEditorSpecial
{
};

TEST_F(VarnholmEditorPreview, OnXvfbTheSampleHouseShowsTheCarsOfItsFilledSlots)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    vhXvfb server;
    const std::string display = server.Start("1280x1024x24");
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("VH_WINDOW");
    unsetenv("VH_DESKTOP");
    unsetenv("VH_RENDER");
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    const fs::path picture = m_Root / "customize_preview.bmp";
    const vhRunResult run = PreviewOfTheSampleHouse(picture);
    server.Stop();
    ASSERT_NE(run.m_Exit, 124) << "the editor did not end by itself:\n" << run.m_Output << run.m_Errors;
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_EQ(run.m_Errors.find("no control"), std::string::npos) << run.m_Errors;
    // The culture vans' level meshes, named bare, are found through the virtual file table.
    EXPECT_EQ(run.m_Errors.find("failed to open file <Veh_"), std::string::npos) << run.m_Errors;
    if (!Has(run.m_Output, "(gl device)"))
        GTEST_SKIP() << "no OpenGL context can be made here";
    ExpectTheStoredPreview(picture, run.m_Output);
}

// Without a display the editor's GL device draws through EGL into the same picture.
TEST_F(VarnholmEditorPreview, HeadlessThroughEglThePreviewIsTheSamePicture)
{
    setenv("VH_RENDER", "gl", 1);
    const fs::path picture = m_Root / "customize_preview.bmp";
    const vhRunResult run = PreviewOfTheSampleHouse(picture);
    ASSERT_NE(run.m_Exit, 124) << "the editor did not end by itself:\n" << run.m_Output << run.m_Errors;
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    if (!Has(run.m_Output, "(gl device)"))
        GTEST_SKIP() << "no OpenGL context can be made here";
    ExpectTheStoredPreview(picture, run.m_Output);
}

} // namespace
