// Tests of the built editor's two special editors on the sample data, headless, driven by the control and mouse
// test settings: the carpet pattern editor adds an element to a motif and saves the motif file, which keeps a
// ".bak"; the customization editor adds a category and saves the catalogue; both end while they run.
#include "vhProgramCopy.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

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
                                 "VH_EDITOR_MOUSE", "DISPLAY", "WAYLAND_DISPLAY"})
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
    setenv("VH_EDITOR_CONTROL", "10,166,1031,3;14,166,1037;15,166,1045,4;16,166,1123,30;20,166,1091", 1);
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

} // namespace
