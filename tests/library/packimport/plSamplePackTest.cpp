// Tests of the sample building pack: imported into a copy of the game's data, twice, its building offered.
#include "plImportOp.h"
#include "plImporter.h"
#include "plPackTestSupport.h"
#include "qkINI.h"
#include "qkVString.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Builds a pack from the sample fixture files, imports it twice into a copy of the game's data and
// compares files before and after. The fixture lays out the data folder, gives it to the importer
// and writes the pack; the test body then drives the importer, which puts its questions to the
// host beside it. Plain files are compared byte by byte, while the custom-graphics file is read
// back template by template, so a difference can be traced to one name. The second import depends
// on the state that the first one left on disk.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> ReadCg(const std::filesystem::path& path)
{
    return plReadTemplateBytes(path);
}

// The data folder holds the game's own custom-graphics file, cultures, construction tree, widget sections and
// large buildings: the lists the pack extends.
class plSamplePackTest : public plPackFolderTest
{
protected:
    // The base set-up comes first because it creates the data folder with its Config subfolder and
    // makes the pack folder the working folder. The copies below need both target subfolders to
    // exist, since copy_file creates no folders and throws on failure.
    void SetUp() override
    {
        plPackFolderTest::SetUp();
        const std::filesystem::path data(VH_DATA_DIR);
        std::filesystem::create_directories(m_Data / "system");
        std::filesystem::create_directories(m_Data / "interface");
        for (const char* name : {"customGraphicsTemplate.cg", "system/cultures.ini", "interface/tree_root.ini",
                                 "interface/ConstructionPanel.ini", "Config/_LargeBuildings.ini"})
            std::filesystem::copy_file(data / name, m_Data / name);
        m_Importer.SetDataFolder(m_Data.c_str());

        plPackEntries entries;
        // Each file goes in under its bare name. The directory iterator promises no order, so no
        // check may depend on the order of the entries.
        const std::filesystem::path pack = std::filesystem::path(VH_FIXTURES_DIR) / "packs" / "samplepack";
        for (const auto& entry : std::filesystem::directory_iterator(pack))
            entries.push_back({entry.path().filename().string(), ReadAll(entry.path())});
        WritePack("samplepack.pkb", entries);
    }

    // Declared before the importer, which is constructed with a reference to it: members are built
    // in this order and destroyed in reverse.
    plTestHost m_Host;
    plImporter m_Importer{m_Host};
};

TEST_F(plSamplePackTest, TheBundledCustomGraphicsFileReadsWhole)
{
    EXPECT_FALSE(ReadCg(std::filesystem::path(VH_DATA_DIR) / "customGraphicsTemplate.cg").empty());
}

TEST_F(plSamplePackTest, TheSamplePackInstallsItsBuildingAndASecondImportAsksThenReplaces)
{
    // Read before the import, which changes this file in place; it is the baseline for the merge.
    const std::map<std::string, std::string> bundled = ReadCg(m_Data / "customGraphicsTemplate.cg");
    ASSERT_EQ(m_Importer.Import(Wide("samplepack.pkb")), plResult_Success);
    EXPECT_TRUE(m_Host.m_Shown.empty());
    EXPECT_EQ(ReadAll(m_Data / "design" / "building" / "sample" / "SampleMill.xml"),
              ReadAll(std::filesystem::path(VH_FIXTURES_DIR) / "packs" / "samplepack" / "SampleMill.xml"));
    EXPECT_TRUE(std::filesystem::exists(m_Data / "interface" / "icons" / "SampleMill.bmp"));
    EXPECT_TRUE(std::filesystem::exists(m_Data / "textures" / "buildings" / "samplemill" / "SampleMill.txt"));

    const std::map<std::string, std::string> merged = ReadCg(m_Data / "customGraphicsTemplate.cg");
    // One more template, together with every bundled record unchanged below, means that the import
    // added a single template and altered none.
    EXPECT_EQ(merged.size(), bundled.size() + 1);
    ASSERT_EQ(merged.count("samplemill"), 1u);
    for (const auto& [name, record] : bundled)
        EXPECT_EQ(merged.at(name), record) << name;

    qkINI tree;
    ASSERT_TRUE(tree.Load((m_Data / "interface" / "tree_root.ini").c_str(), true, false));
    // GetValue moves to the entry and GetCurrentValue then reads it, so the order of the two calls
    // matters.
    ASSERT_TRUE(tree.GetValue("Houses", "prototype5", nullptr));
    EXPECT_STREQ(tree.GetCurrentValue().c_str(), "SampleMill");
    qkINI cultures;
    ASSERT_TRUE(cultures.Load((m_Data / "system" / "cultures.ini").c_str(), true, false));
    qkVString words;
    cultures.GetStringList("SUITS", "SampleBuildings", words);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_STREQ(words[0].c_str(), "SampleMill");
    EXPECT_NE(ReadAll(m_Data / "Config" / "_LargeBuildings.ini").find("samplemill"), std::string::npos);
    EXPECT_NE(ReadAll(m_Data / "interface" / "ConstructionPanel.ini").find("[SampleMillIcon]"), std::string::npos);

    // The second import asks once per copy operation; OK installs every file again and extends no list
    // twice.
    std::ofstream(m_Data / "interface" / "icons" / "SampleMill.bmp") << "changed";
    // Taken after the first import, when both lists already hold the pack's entries; equality
    // later shows that nothing was added again.
    const std::string tree1 = ReadAll(m_Data / "interface" / "tree_root.ini");
    const std::string widgets1 = ReadAll(m_Data / "interface" / "ConstructionPanel.ini");
    ASSERT_EQ(m_Importer.Import(Wide("samplepack.pkb")), plResult_Success);
    // The list was still empty after the first import, so all five questions belong to the second.
    // The host has no prepared answers and therefore replies OK to each.
    EXPECT_EQ(m_Host.m_Shown, (std::vector<int32_t>(5, plResult_FileAlreadyExists)));
    // The icon was overwritten with other text above, so matching the fixture again proves that it
    // was really installed a second time.
    EXPECT_EQ(ReadAll(m_Data / "interface" / "icons" / "SampleMill.bmp"),
              ReadAll(std::filesystem::path(VH_FIXTURES_DIR) / "packs" / "samplepack" / "SampleMill.bmp"));
    EXPECT_EQ(ReadAll(m_Data / "interface" / "tree_root.ini"), tree1);
    EXPECT_EQ(ReadAll(m_Data / "interface" / "ConstructionPanel.ini"), widgets1);
    EXPECT_EQ(ReadCg(m_Data / "customGraphicsTemplate.cg"), merged);
}

} // namespace
