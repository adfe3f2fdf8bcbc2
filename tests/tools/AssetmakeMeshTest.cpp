// Tests of the mesh sample data: every file of data/Mesh/Samples is what assetmake makes of the descriptions
// beside the tool, and a material description it cannot take is refused with its line.
#include "qkFile.h"
#include "shdStdmat.h"
#include "vhAssetmakeSamples.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Drives assetmake through the vhAssetmakeTest base, which supplies the temporary folder and the
// Run and RemakeSamples helpers. One test remakes the mesh samples, one reads a committed material
// back through shdStdmat without running the tool, and one feeds it short faulty descriptions.
class AssetmakeMeshes : public vhAssetmakeTest
{
protected:
    AssetmakeMeshes() : vhAssetmakeTest("AssetmakeMeshes") {}
};

} // namespace

TEST_F(AssetmakeMeshes, TheSampleMeshFilesAreWhatTheDescriptionsMake)
{
    uint32_t made = 0;
    RemakeSamples(vhAssetmakeSources("meshes"), fs::path(VH_DATA_DIR) / "Mesh" / "Samples", made);
    // The total catches a run that passes only because few descriptions, or none, were found to
    // compare.
    EXPECT_EQ(made, 49u);
}

TEST(AssetmakeMeshData, TheSampleMaterialsReadBackWithTheirColours)
{
    const std::string path = (fs::path(VH_DATA_DIR) / "Mesh" / "Samples" / "Shaders" / "red.stdmat").string();
    qkFile file(path.c_str(), "rb");
    ASSERT_TRUE(file.IsOpen());
    file.SetMode(qkSTREAM_MODE_READ);
    shdStdmat material;
    ASSERT_TRUE(material.Serialize(file));
    EXPECT_STREQ(material.m_Name.c_str(), "red");
    EXPECT_FLOAT_EQ(material.m_ColorB[0], 0.8f);
    EXPECT_FLOAT_EQ(material.m_ColorA[0], 0.4f);
    EXPECT_FLOAT_EQ(material.m_Gloss, 0.2f);
}

TEST_F(AssetmakeMeshes, AMaterialDescriptionItCannotTakeIsRefusedWithItsLine)
{
    const struct
    {
        const char* m_Text;
        const char* m_Said;
    } cases[] = {
        {"name red\ngloss high\n", ":2:"},
        {"diffuse 1 0 0\n", ":1:"},
        {"name\n", ":1:"},
        {"shininess 3\n", "unknown keyword"},
    };
    for (const auto& c : cases)
    {
        // The inner block closes the stream, so the text is on disk before the tool opens bad.txt.
        SCOPED_TRACE(c.m_Text);
        {
            std::ofstream description(m_Temp.Path() / "bad.txt");
            description << c.m_Text;
        }
        const vhRunResult run = Run({"material", "bad.txt", "bad.stdmat"});
        EXPECT_NE(run.m_Exit, 0);
        // Both outputs are searched. The number between the colons counts from 1: "gloss high" is
        // the second line, hence ":2:".
        EXPECT_NE((run.m_Output + run.m_Errors).find(c.m_Said), std::string::npos) << run.m_Errors;
    }
}
