// Tests of worlddemo's --town: the sample map's town is the one it lays on the sample terrain map.
#include "WorlddemoFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kTownCommand = "worlddemo --frames 0 --map data/maps/sample_terrain.vhs --town --save "
                                 "data/maps/sample.vhs (run from the source folder)";

class WorlddemoTown : public WorlddemoTest
{
};

} // namespace

// The town laid on the terrain map and saved before any frame is the sample map, byte for byte: its roads, its
// buildings placed through the placement command, all of them on a road, and nobody living there yet.
TEST_F(WorlddemoTown, TheSampleMapIsTheTownThatTownLaysOnTheTerrainMap)
{
    const vhRunResult run =
        Worlddemo({"--frames", "0", "--map", "DATA/maps/sample_terrain.vhs", "--town", "--save", "town.vhs"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_TRUE(Has(run, "worlddemo: laid the town: 4 road segments, 22 buildings, 22 of them on a road\n"))
        << run.m_Output;
    EXPECT_TRUE(Has(run, "worlddemo: the town at the end: 0 citizens,")) << run.m_Output;
    const std::string made = Read("town.vhs");
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(made == Read("DATA/maps/sample.vhs")) << "data/maps/sample.vhs is made by: " << kTownCommand;
}

// A town on a map without the designs it names is refused: the run says how many buildings it could not place
// and exits 1, and nothing is saved.
TEST_F(WorlddemoTown, ATownWhoseDesignsAreMissingFailsTheRunAndSavesNothing)
{
    std::filesystem::remove(m_Root / "DATA" / "DESIGN" / "Building" / "Zone" / "house0.xml");
    std::filesystem::remove(m_Root / "DATA" / "DESIGN" / "Building" / "Municipal" / "clinic.xml");
    const vhRunResult run =
        Worlddemo({"--frames", "0", "--map", "DATA/maps/sample_terrain.vhs", "--town", "--save", "town.vhs"});
    EXPECT_EQ(run.m_Exit, 1) << run.m_Output << run.m_Errors;
    EXPECT_NE(run.m_Errors.find("worlddemo: 4 of the town's buildings could not be placed\n"), std::string::npos)
        << run.m_Errors;
    EXPECT_FALSE(Exists("town.vhs"));
}
