// Tests of mapmake: the sample height picture becomes a map that the terrain reads back; bad input is refused.
#include "qkFileZipDir.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class MapmakeTool : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("MapmakeTool"));
        m_Root = m_Temp.Path();
        setenv("VH_MESSAGEBOX", "headless", 1);
    }
    vhRunResult Run(std::vector<std::string> args)
    {
        args.insert(args.begin(), VH_MAPMAKE);
        return vhRunProgram(args, m_Root, m_Root);
    }
    vhTempFolder m_Temp;
    fs::path m_Root;
};

} // namespace

TEST_F(MapmakeTool, TheSamplePictureBecomesAMapTheTerrainReads)
{
    const std::string picture = std::string(VH_DATA_DIR) + "/maps/sample_height.png";
    const vhRunResult run = Run({"--frontiers", std::string(VH_DATA_DIR) + "/GameFrontiers.ini", picture, "made.vhs"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_NE(run.m_Output.find("192 x 192 samples"), std::string::npos) << run.m_Output;

    tcTerrainController terrain;
    terrain.Ignite("");
    qkFileZipDir archive;
    ASSERT_TRUE(archive.OpenZip((m_Root / "made.vhs").c_str(), "r"));
    ASSERT_TRUE(terrain.m_bLoadSituation(archive));
    EXPECT_EQ(terrain.GetDimensions().m_CellsX, 192u);
    const tcHeightField* field = terrain.GetHeightField();
    // The sea along the west edge lies below the water, the hills east of the valley above the plain.
    EXPECT_LT(field->GetHeights().At(2, 96), 3750);
    EXPECT_GT(field->GetHeights().At(140, 50), 5000);
    EXPECT_GT(field->GetLandRatio(), 0.8f);
    EXPECT_LT(field->GetLandRatio(), 0.95f);
    terrain.Shutdown();
}

TEST_F(MapmakeTool, BadInputIsRefused)
{
    std::ofstream(m_Root / "not.png") << "not a picture";
    struct Case
    {
        std::vector<std::string> m_Args;
        int m_Exit;
    } cases[] = {
        {{}, 2},
        {{"only.png"}, 2},
        {{"--low", "9000", "--high", "10", "a.png", "b.vhs"}, 2},
        {{"--cell-size", "nan", "a.png", "b.vhs"}, 2},
        {{"missing.png", "b.vhs"}, 1},
        {{"not.png", "b.vhs"}, 1},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_Args.size());
        const vhRunResult run = Run(k.m_Args);
        EXPECT_EQ(run.m_Exit, k.m_Exit) << run.m_Output << run.m_Errors;
        EXPECT_FALSE(fs::exists(m_Root / "b.vhs"));
    }
}
