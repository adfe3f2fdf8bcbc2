// Tests of mapmake: the sample height picture becomes a map that the terrain reads back; bad input is refused.
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgVBDx.h"
#include "qkFileZipDir.h"
#include "tcFoam.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"
#include "tcWaterModule.h"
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

// The map keeps the foam along its coast: loaded on an engine, the water has its strip without building it, and
// the sample data's terrain map (on which worlddemo --town lays the sample map's town) is the one the tool makes.
TEST_F(MapmakeTool, TheMapKeepsItsShoreFoamAndIsTheSampleMap)
{
    const std::string picture = std::string(VH_DATA_DIR) + "/maps/sample_height.png";
    const vhRunResult run = Run({"--frontiers", std::string(VH_DATA_DIR) + "/GameFrontiers.ini", picture, "made.vhs"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    std::ifstream made(m_Root / "made.vhs", std::ios::binary),
        sample(fs::path(VH_DATA_DIR) / "maps" / "sample_terrain.vhs", std::ios::binary);
    const std::string madeBytes((std::istreambuf_iterator<char>(made)), std::istreambuf_iterator<char>());
    const std::string sampleBytes((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(madeBytes == sampleBytes)
        << "data/maps/sample_terrain.vhs is made by: mapmake --frontiers data/GameFrontiers.ini "
           "data/maps/sample_height.png data/maps/sample_terrain.vhs";

    qgEngineDx* engine = qgEngineDx::Create();
    engine->UseNullMachine(pfDefaultNullMachine());
    ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    {
        tcTerrainController terrain;
        terrain.Ignite("");
        qkFileZipDir archive;
        ASSERT_TRUE(archive.OpenZip((m_Root / "made.vhs").c_str(), "r"));
        ASSERT_TRUE(terrain.m_bLoadSituation(archive));
        const tcFoam* foam = terrain.GetWaterModule()->GetFoam();
        ASSERT_NE(foam, nullptr);
        ASSERT_NE(foam->GetMesh(), nullptr) << "the situation holds the foam's mesh";
        EXPECT_GT(foam->GetMesh()->GetVertexCount(), 60u) << "a strip along the whole coast";
        EXPECT_TRUE(foam->GetPoints().empty()) << "read, not built";
        terrain.Shutdown();
    }
    engine->End3D();
    qgEngineDx::Destroy();
}

// A command line it cannot take exits 2; a picture, a frontiers file or an output it cannot use exits 1 and says
// which on the error output; nothing is written either way.
TEST_F(MapmakeTool, BadInputIsRefused)
{
    std::ofstream(m_Root / "not.png") << "not a picture";
    std::ofstream(m_Root / "file") << "a file, not a folder";
    const std::string picture = std::string(VH_DATA_DIR) + "/maps/sample_height.png";
    struct Case
    {
        std::vector<std::string> m_Args;
        int m_Exit;
        const char* m_Says;
    } cases[] = {
        {{}, 2, "usage"},
        {{"only.png"}, 2, "usage"},
        {{"--low", "9000", "--high", "10", "a.png", "b.vhs"}, 2, "usage"},
        {{"--cell-size", "nan", "a.png", "b.vhs"}, 2, "usage"},
        {{"missing.png", "b.vhs"}, 1, "missing.png"},
        {{"not.png", "b.vhs"}, 1, "not.png"},
        {{"--frontiers", "missing.ini", picture, "b.vhs"}, 1, "missing.ini"},
        {{picture, "file/b.vhs"}, 1, "file/b.vhs"},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_Args.empty() ? std::string() : k.m_Args.back());
        const vhRunResult run = Run(k.m_Args);
        EXPECT_EQ(run.m_Exit, k.m_Exit) << run.m_Output << run.m_Errors;
        EXPECT_NE(run.m_Errors.find(k.m_Says), std::string::npos) << run.m_Errors;
        EXPECT_FALSE(fs::exists(m_Root / "b.vhs"));
    }
}
