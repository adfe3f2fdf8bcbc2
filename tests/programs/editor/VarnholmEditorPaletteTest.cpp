// Tests of the built editor's palettes on the sample map, headless, driven by the control test setting: the
// impostor palette's shot writes its 32 pictures of 512 x 256 and says so; a bad control setting is told.
#include "vhProgramCopy.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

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
        for (const char* name : {"VH_WINDOW", "VH_DESKTOP", "VH_MESSAGEBOX", "VH_QUIT_AFTER", "VH_EDITOR_CONTROL"})
        {
            const char* value = std::getenv(name);
            m_Kept.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
        setenv("VH_WINDOW", "headless", 1);
        setenv("VH_DESKTOP", "headless", 1);
        setenv("VH_MESSAGEBOX", "headless", 1);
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
TEST_F(VarnholmEditorPalettes, TheImpostorPalettesShotWritesItsThirtyTwoPictures)
{
    setenv("VH_QUIT_AFTER", "40", 1);
    setenv("VH_EDITOR_CONTROL", "20,171,1124,baie;25,171,1172", 1);
    const vhRunResult run = Editor();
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

} // namespace
