// Tests that the game reads the custom-graphics file that the building-pack importer writes after a merge.
#include "CustomizeGraphicsSuperClass.h"
#include "CustomizeRepro.h"
#include "plCustomizeRecord.h"
#include "qkStreamBin.h"
#include "qkString.h"
#include "qkVString.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(CustomizeMergedFile, TheGameReadsTheBundledFileMergedWithTheSamplePacksRecord)
{
    const std::string bundled = ReadAll(std::filesystem::path(VH_DATA_DIR) / "customGraphicsTemplate.cg");
    const std::string record =
        ReadAll(std::filesystem::path(VH_FIXTURES_DIR) / "packs" / "samplepack" / "SampleMill.rec");
    plCustomizeRecords records;
    std::string error;
    ASSERT_TRUE(
        plCustomizeCodec::ReadFile(reinterpret_cast<const uint8_t*>(bundled.data()), bundled.size(), records, error))
        << error;
    const size_t bundledCount = records.size();
    std::string name;
    plCustomizeRecord added;
    ASSERT_TRUE(plCustomizeCodec::ReadPackRecord(reinterpret_cast<const uint8_t*>(record.data()), record.size(), name,
                                                 added, error))
        << error;
    records[name] = added;
    const std::vector<uint8_t> merged = plCustomizeCodec::WriteFile(records);

    qkStreamBin stream;
    ASSERT_TRUE(stream.CreateCopy(merged.data(), uint32_t(merged.size())));
    stream.SetMode(qkSTREAM_MODE_READ);
    CustomizeGraphicsSuperClass graphics;
    ASSERT_TRUE(graphics.ReadTemplates(stream));
    qkVString names;
    graphics.ListGraphicNames(names);
    EXPECT_EQ(names.size(), bundledCount + 1);
    const CustomizeRepro* mill = graphics.FindGraphic(qkString("SampleMill"));
    ASSERT_NE(mill, nullptr);
    ASSERT_EQ(mill->GetSlotCount(), 2u);
    EXPECT_NE(mill->GetElement(0), nullptr);
    EXPECT_EQ(mill->GetElement(1), nullptr);

    // What the game writes back from it, the importer reads to the same records.
    qkStreamBin written;
    graphics.WriteTemplates(written);
    plCustomizeRecords again;
    ASSERT_TRUE(plCustomizeCodec::ReadFile(written.GetBuffer(), written.GetLength(), again, error)) << error;
    EXPECT_EQ(again, records);
}

} // namespace
