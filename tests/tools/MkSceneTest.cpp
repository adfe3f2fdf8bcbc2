// Tests of mkscene: a description written, built and read back node by node with its nodes' files; the committed
// sample models are what it writes from their descriptions; wrong descriptions and command lines are refused.
#include "qgCameraMdl.h"
#include "qkFile.h"
#include "sgLodInstance.h"
#include "siGraph.h"
#include "siNode.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string SceneFileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <class T> bool ReadSceneRecord(const fs::path& path, T& record)
{
    qkFile file;
    if (!file.Open(path.string().c_str(), "rb"))
        return false;
    file.SetMode(qkSTREAM_MODE_READ);
    return record.Serialize(file);
}

class MkSceneTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.Make("mkscene")); }
    vhRunResult Run(std::vector<std::string> args)
    {
        args.insert(args.begin(), VH_MKSCENE);
        return vhRunProgram(args, m_Folder.Path(), m_Folder.Path());
    }
    fs::path Write(const char* name, const char* text)
    {
        const fs::path path = m_Folder.Path() / name;
        std::ofstream(path) << text;
        return path;
    }
    vhTempFolder m_Folder;
};

} // namespace

TEST_F(MkSceneTest, ADescriptionBuildsItsTreeAndItsNodesFiles)
{
    Write("glow.billboard", "version 101\nblend 1\nsize 100\ntexture Glow.bmp\n");
    Write("house.scene", "# A house.\n"
                         "lod house\n"
                         "    mesh house_L1 box 1000 800 600 top BuildingRoof distance 5000\n"
                         "    mesh house_L2 box 1000 800 600 distance 20000\n"
                         "dummy dum_door at 0 -400 0 turn 90\n"
                         "node group at 10 20 30\n"
                         "    billboard house_glow at 0 0 650 data glow.billboard\n"
                         "    target house_aim\n"
                         "camera house_cam fov 45 eye 0 -3000 1000 look 0 0 300 aim house_aim\n");
    const vhRunResult run = Run({"house.scene", "out"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Errors;
    const fs::path out = m_Folder.Path() / "out";

    siGraph graph;
    qkFile file;
    ASSERT_TRUE(file.Open((out / "house.sg").string().c_str(), "rb"));
    file.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(graph.Serialize(file, true));
    file.Close();
    // Node by node: kind, name, place and sons, in the description's order.
    struct Expected
    {
        const char* m_Path;
        uint32_t m_Kind;
        float m_X, m_Y, m_Z;
        uint32_t m_Sons;
    };
    const Expected expected[] = {
        {"house", 21, 0, 0, 0, 2},          {"house/house_L1", 5, 0, 0, 0, 0}, {"house/house_L2", 5, 0, 0, 0, 0},
        {"dum_door", 24, 0, -400, 0, 0},    {"group", 1, 10, 20, 30, 2},       {"group/house_glow", 18, 0, 0, 650, 0},
        {"group/house_aim", 7, 0, 0, 0, 0}, {"house_cam", 10, 0, 0, 0, 0},
    };
    const siNode* root = graph.GetRoot();
    ASSERT_EQ(root->GetNbSons(), 4u);
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(e.m_Path);
        const std::string path = e.m_Path;
        const siNode* node = graph.FindNode(path.substr(path.rfind('/') + 1).c_str());
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetKind(), e.m_Kind);
        EXPECT_FLOAT_EQ(node->GetLocalMatrix()[12], e.m_X);
        EXPECT_FLOAT_EQ(node->GetLocalMatrix()[13], e.m_Y);
        EXPECT_FLOAT_EQ(node->GetLocalMatrix()[14], e.m_Z);
        EXPECT_EQ(node->GetNbSons(), e.m_Sons);
    }
    // The door is turned a quarter about Z: its X axis is the world's Y.
    const qmMatrix& door = graph.FindNode("dum_door")->GetLocalMatrix();
    EXPECT_NEAR(door[0], 0.0f, 1e-6f);
    EXPECT_NEAR(door[1], 1.0f, 1e-6f);
    EXPECT_EQ(graph.FindNode("house_L1")->GetFlag(), 1u);

    // The level-of-detail file lists the sons with their distances; the camera aims at its target.
    sgLodInstance lod;
    qkFile lodFile;
    ASSERT_TRUE(lodFile.Open((out / "house.lod").string().c_str(), "rb"));
    lodFile.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(lod.Read(lodFile));
    ASSERT_EQ(lod.GetNbLevels(), 2u);
    EXPECT_STREQ(lod.GetNames()[0].c_str(), "house_L1");
    EXPECT_FLOAT_EQ(lod.GetDistances()[1], 20000.0f);
    qgCameraMdl camera;
    ASSERT_TRUE(ReadSceneRecord(out / "house_cam.cam", camera));
    EXPECT_STREQ(camera.m_Name.c_str(), "house_aim");
    EXPECT_NEAR(camera.GetFovDegrees(), 45.0f, 1e-3f);
    // The meshes over the one box's mesh data, and the billboard's settings by assetmake.
    for (const char* name : {"house_L1.mesh", "house_L2.mesh", "box_1000x800x600.trdt", "house_glow.bb"})
        EXPECT_TRUE(fs::exists(out / name)) << name;
}

TEST_F(MkSceneTest, TheSampleModelsAreWhatItWritesFromTheirDescriptions)
{
    const fs::path samples = fs::path(VH_DATA_DIR) / "Mesh" / "Samples";
    for (const char* model : {"villa", "lamp", "fountain", "city_hall", "mairie_obelisque"})
    {
        SCOPED_TRACE(model);
        const vhRunResult run = Run({(samples / (std::string(model) + ".scene")).string(), "out"});
        ASSERT_EQ(run.m_Exit, 0) << run.m_Errors;
        for (const auto& entry : fs::directory_iterator(m_Folder.Path() / "out"))
            EXPECT_EQ(SceneFileBytes(entry.path()), SceneFileBytes(samples / entry.path().filename()))
                << entry.path().filename();
    }
    // A design without a description: the rule's box of its footprint.
    const vhRunResult rule = Run({"--rule", "clinic", "3000", "2000", "1800", "rule"});
    ASSERT_EQ(rule.m_Exit, 0) << rule.m_Errors;
    for (const char* name : {"clinic.sg", "clinic.lod", "clinic_L1.mesh", "clinic_L3.mesh", "box_3000x2000x1800.trdt"})
        EXPECT_EQ(SceneFileBytes(m_Folder.Path() / "rule" / name), SceneFileBytes(samples / name)) << name;
}

TEST_F(MkSceneTest, AWrongDescriptionOrCommandLineIsRefused)
{
    struct Case
    {
        const char* m_Text;
        const char* m_Error;
    };
    const Case cases[] = {
        {"mesh a box 1 1\n", "\"box\" takes 3 values"},
        {"house a\n", "unknown kind \"house\""},
        {"mesh a box 1 1 1 colour red\n", "unknown key \"colour\""},
        {"dummy\n", "a node needs a name"},
        {"lod a\n    mesh a_L1 box 1 1 1\n", "takes \"distance D\""},
        {"light a\n", "takes \"data FILE\""},
        {"mesh a\n", "takes \"box WIDTH DEPTH HEIGHT\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        Write("bad.scene", c.m_Text);
        const vhRunResult run = Run({"bad.scene", "out"});
        EXPECT_EQ(run.m_Exit, 1);
        EXPECT_NE(run.m_Errors.find(c.m_Error), std::string::npos) << run.m_Errors;
    }
    EXPECT_EQ(Run({"--rule", "x", "0", "1", "1", "out"}).m_Exit, 2);
    EXPECT_EQ(Run({"only-one"}).m_Exit, 2);
    EXPECT_EQ(Run({"--help"}).m_Exit, 0);
}
