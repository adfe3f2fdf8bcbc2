// The building simulation data's tests: defaults, the design-file reader and writer, the receptor's surface and
// the 112-byte cache record.
#include "simBuilding.h"
#include "qkINI.h"
#include "qkIniEditable.h"
#include "simEmitterTestSupport.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Checks simBuilding and simBuildingReceptor along the paths their values take: design-file text
// through LoadIni, cache bytes through Serialize, and back to a design file through WriteIni. The
// base fixture starts the property manager and supplies the Written and Read helpers that turn an
// object into bytes and back. The receptor adds a surface, which the design file carries and the
// record does not.
class simBuildingTest : public simEmitterTest
{
};

} // namespace

TEST_F(simBuildingTest, ConstructionAndTheDesignFileGiveTheirOwnDefaults)
{
    simBuilding built;
    EXPECT_EQ(built.m_WaterLevelDegradation1, 50.0f);
    EXPECT_EQ(built.m_WaterLevelDegradation2, 100.0f);
    EXPECT_EQ(built.m_WaterLevelRuine, 200.0f);
    EXPECT_EQ(built.m_WatchDirection, 0.0f);

    // The water level and watch keys are missing here, so LoadIni puts its own defaults over the
    // constructed ones: m_WaterLevelRuine goes from 200 to 300.
    qkINI ini;
    ini.Parse("[SIM]\nType=receptor\n[INVASION]\nMoveCost=300\n", false);
    simBuilding read;
    ASSERT_TRUE(read.LoadIni(ini));
    EXPECT_EQ(read.m_WaterLevelDegradation1, 100.0f);
    EXPECT_EQ(read.m_WaterLevelDegradation2, 200.0f);
    EXPECT_EQ(read.m_WaterLevelRuine, 300.0f);
    EXPECT_EQ(read.m_WatchDirection, 1.57f);
    EXPECT_EQ(read.m_WatchAngle, 1.57f);
    // The move cost keeps the low 8 bits: 300 - 256 = 44.
    EXPECT_EQ(read.m_MoveCost, 44);
    EXPECT_EQ(read.m_Type, 0);

    const std::vector<std::string> names = Names(built.GetIterator());
    ASSERT_EQ(names.size(), 18u);
    EXPECT_EQ(names[0], "Type");
    EXPECT_EQ(names[15], "WatchPosition");
    EXPECT_STREQ(built.FindVariable("WatchPosition")->GetTypeName(), "P3f");
    simBuildingReceptor receptor;
    EXPECT_NE(receptor.FindVariable("Surface"), nullptr);
    EXPECT_EQ(built.FindVariable("Surface"), nullptr);
}

TEST_F(simBuildingTest, TheRecordHoldsEveryFieldButTheSurface)
{
    qkINI ini;
    ini.Parse("[SIM]\nWaterLevelRuine=7\nFloodResistance=2\nWatcher=1\nWatchPositionY=3\nSurface=55\n"
              "[INVASION]\nAttackRangeMin=4\nMoveCost=9\n",
              false);
    simBuildingReceptor receptor;
    ASSERT_TRUE(receptor.LoadIni(ini));
    EXPECT_EQ(receptor.m_Surface, 55.0f);
    // Type=receptor left m_Type at 0 in the test above, so the value to find again in byte 4 is
    // set by hand.
    receptor.m_Type = 3;
    const std::vector<uint8_t> bytes = Written(receptor);
    ASSERT_EQ(bytes.size(), 112u);
    EXPECT_EQ(bytes[4], 3);
    // A plain simBuilding reads the receptor's record, and writing it again must give the same 112
    // bytes, so a value lost in reading shows.
    simBuilding back;
    ASSERT_TRUE(Read(back, bytes));
    EXPECT_EQ(Written(back), bytes);
    EXPECT_EQ(back.m_Type, 3);
    EXPECT_EQ(back.m_WaterLevelRuine, 7.0f);
    EXPECT_EQ(back.m_FloodResistance, 2.0f);
    EXPECT_TRUE(back.m_Watcher);
    EXPECT_EQ(back.m_WatchPosition[1], 3.0f);
    EXPECT_EQ(back.m_AttackRangeMin, 4.0f);
    EXPECT_EQ(back.m_MoveCost, 9);
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        simBuilding cutBack;
        EXPECT_FALSE(Read(cutBack, std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut))) << cut;
    }
}

TEST_F(simBuildingTest, WritingUnchangedKeysChangesNoLine)
{
    // The process id keeps test runs going on at the same time from sharing one file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("simBuildingTest." + std::to_string(getpid()) + ".ini");
    {
        simBuildingReceptor receptor;
        qkIniEditable first;
        std::ofstream(file) << "[SIM]\nType=receptor\n";
        ASSERT_TRUE(first.Load(file.string().c_str(), true, false));
        qkINI ini;
        ini.Parse("[SIM]\nSurface=20\n", false);
        receptor.LoadIni(ini);
        receptor.WriteIni(first);
        EXPECT_GT(first.GetPendingAdditions(), 0u);
        ASSERT_TRUE(first.Save(false));
    }
    qkIniEditable again;
    ASSERT_TRUE(again.Load(file.string().c_str(), true, false));
    simBuildingReceptor reread;
    ASSERT_TRUE(reread.LoadIni(again));
    EXPECT_EQ(reread.m_Surface, 20.0f);
    EXPECT_EQ(reread.m_WaterLevelRuine, 300.0f);
    // These values came from this same file, so the writer must find each key present and equal. A
    // number whose text did not survive the round trip would count as a pending change.
    reread.WriteIni(again);
    EXPECT_EQ(again.GetPendingAdditions(), 0u);
    EXPECT_EQ(again.GetPendingChanges(), 0u);
    std::filesystem::remove(file);
}
