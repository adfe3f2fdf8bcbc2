// Tests that the game loads a custom-graphics file merged with a building pack's record as the importer merges it.
#include "CustomizeGraphicsSuperClass.h"
#include "CustomizeRepro.h"
#include "CustomizeTemplateFile.h"
#include "proTestSupport.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "qkString.h"
#include "qkVString.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Parses the bundled templates and one pack record through CustomizeTemplateFile, inserts the
// record among the templates and writes the whole set into the test's own folder. The category
// file is put beside it, and only then does a fresh CustomizeGraphicsSuperClass load from that
// folder, so what the writer produced is judged by the game's reader. The load must raise no
// report.
std::string ReadAll(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as stored; text mode on Windows would translate line ends. A
    // file that cannot be opened gives an empty string here, so a wrong path shows only at a later
    // assertion.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class CustomizeMergedFile : public proFolderTest
{
};

TEST_F(CustomizeMergedFile, TheGameLoadsTheBundledFileMergedWithTheSamplePacksRecord)
{
    const std::string bundled = ReadAll(std::filesystem::path(VH_DATA_DIR) / "customGraphicsTemplate.cg");
    const std::string record =
        ReadAll(std::filesystem::path(VH_FIXTURES_DIR) / "packs" / "samplepack" / "SampleMill.rec");
    qkStreamBin file;
    ASSERT_TRUE(file.CreateCopy(bundled.data(), uint32_t(bundled.size())));
    CustomizeTemplateFile::Templates templates(100);
    ASSERT_TRUE(CustomizeTemplateFile::Read(file, templates));
    // Taken before the insert, so the final check needs no fixed number: one name more proves that
    // the record was added and replaced no bundled template.
    const uint32_t bundledCount = templates.GetCount();
    qkStreamBin pack;
    ASSERT_TRUE(pack.CreateCopy(record.data(), uint32_t(record.size())));
    qkString name;
    CustomizeRepro* added = qkNEW(qkMEM_CAT_DEFAULT, CustomizeRepro);
    ASSERT_TRUE(CustomizeTemplateFile::ReadNamed(pack, name, *added));
    ASSERT_TRUE(templates.Insert(name, added));
    qkStreamBin merged;
    CustomizeTemplateFile::Write(merged, templates, true);
    Write("data/customGraphicsTemplate.cg",
          std::string(reinterpret_cast<const char*>(merged.GetBuffer()), merged.GetLength()));

    Write("data/customGraphicsCategory.cat",
          ReadAll(std::filesystem::path(VH_DATA_DIR) / "customGraphicsCategory.cat"));

    // The game's own start reads the merged file from the disk: every bundled template and the pack's.
    CustomizeGraphicsSuperClass graphics;
    graphics.Load();
    EXPECT_EQ(m_Reports.Count(), 0u);
    qkVString names;
    graphics.ListGraphicNames(names);
    EXPECT_EQ(names.size(), bundledCount + 1);
    const CustomizeRepro* mill = graphics.FindGraphic(qkString("SampleMill"));
    ASSERT_NE(mill, nullptr);
    // The sample record fills only the first of its two slots. The empty one must survive writing
    // and loading as a null element, not be dropped.
    ASSERT_EQ(mill->GetSlotCount(), 2u);
    EXPECT_NE(mill->GetElement(0), nullptr);
    EXPECT_EQ(mill->GetElement(1), nullptr);
}

} // namespace
