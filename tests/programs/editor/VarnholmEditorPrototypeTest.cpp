// The built editor's prototype editor on a copy of the sample data, headless, driven by the control test setting:
// a sample prototype duplicated under a new name, every prototype saved, and a tree's model opened in the mesh
// viewer (which the editor then closes with its scene).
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

class VarnholmEditorPrototypes : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("VarnholmEditorPrototypeTest"));
        m_Root = m_Temp.Path();
        ASSERT_TRUE(vhCopyProgram(VH_VARNHOLM_EDITOR, m_Root / "bin"));
        fs::copy(VH_DATA_DIR, m_Root / "DATA", fs::copy_options::recursive);
        for (const char* name : {"VH_WINDOW", "VH_DESKTOP", "VH_MESSAGEBOX", "VH_QUIT_AFTER", "VH_EDITOR_CONTROL",
                                 "DISPLAY", "WAYLAND_DISPLAY"})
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
    std::string Read(const std::string& name) const
    {
        std::ifstream in(m_Root / "DATA" / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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

TEST_F(VarnholmEditorPrototypes, ASamplePrototypeIsDuplicatedAndEveryPrototypeSaved)
{
    const std::string villa = Read("DESIGN/Building/Receptor/villa.xml");
    ASSERT_TRUE(Has(villa, "<PrototypeNameKey>villa</PrototypeNameKey>"));
    setenv("VH_QUIT_AFTER", "24", 1);
    setenv("VH_EDITOR_CONTROL", "10,136,1014,villa;12,136,1137,villa_copy;14,136,1090;16,136,1022;18,136,1014,birch!",
           1);
    const vhRunResult run =
        vhRunProgram({(m_Root / "bin" / "VarnholmEditor").string(), "-situation", "../DATA/maps/sample.vhs", "-ingame"},
                     m_Root, m_Root);
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_FALSE(Has(run.m_Output + run.m_Errors, "VH_EDITOR_CONTROL: no control")) << run.m_Output << run.m_Errors;
    EXPECT_FALSE(Has(run.m_Output + run.m_Errors, "write-protected")) << run.m_Output << run.m_Errors;
    const std::string copy = Read("DESIGN/Building/Receptor/villa_copy.xml");
    EXPECT_TRUE(Has(copy, "<PrototypeNameKey>villa_copy</PrototypeNameKey>")) << copy.substr(0, 400);
    EXPECT_TRUE(Has(copy, "<MeshState0>villa_copy.sg</MeshState0>")) << copy.substr(0, 800);
    EXPECT_TRUE(Has(copy, "<EntityClassName>entBuilding</EntityClassName>"));
    // Every design was written again by "Save All": the source keeps its own name and model.
    const std::string saved = Read("DESIGN/Building/Receptor/villa.xml");
    EXPECT_TRUE(Has(saved, "<PrototypeNameKey>villa</PrototypeNameKey>"));
    EXPECT_TRUE(Has(saved, "<MeshState0>villa.sg</MeshState0>"));
    // The INI designs (and the XML beside them, which the design folder's load leaves out) are left as they are
    // without "Destroy ini".
    for (const char* name : {"DESIGN/Mobilier/mob_bench.ini", "DESIGN/Mobilier/mob_bench.xml"})
    {
        std::ifstream in(std::string(VH_DATA_DIR) + "/" + name, std::ios::binary);
        EXPECT_EQ(Read(name), std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()))
            << name;
    }
}

} // namespace
