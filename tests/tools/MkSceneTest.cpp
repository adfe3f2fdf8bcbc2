// Tests of mkscene: a description written, built and read back node by node with its nodes' files; a skinned mesh
// read back with its skin model and posed through it; the committed sample models are what it writes from their
// descriptions; wrong descriptions and command lines are refused.
#include "mshSkinInstance.h"
#include "mshSkinMdl.h"
#include "mshTriMesh.h"
#include "qgCameraMdl.h"
#include "qgTriMeshdata.h"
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

TEST_F(MkSceneTest, ASkinnedMeshIsWrittenWithItsSkinAndPosedByItsBones)
{
    // A skeleton of three bones (names with blanks), a mesh on the last bone that is no bone, and the skinned
    // body placed 5 along X, so that its vertices lie in its own space.
    Write("walker.scene", "node root at 0 0 100\n"
                          "    node \"Bone A\" box 10 10 20\n"
                          "        node \"Bone B\" at 0 0 20 box 6 6 30\n"
                          "            mesh cap at 0 0 30 box 4 4 4\n"
                          "mesh body at 5 0 0 skin root material red\n");
    const vhRunResult run = Run({"walker.scene", "out"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Errors;
    const fs::path out = m_Folder.Path() / "out";

    siGraph graph;
    qkFile file;
    ASSERT_TRUE(file.Open((out / "walker.sg").string().c_str(), "rb"));
    file.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(graph.Serialize(file, true));
    file.Close();
    ASSERT_NE(graph.FindNode("Bone B"), nullptr);
    EXPECT_EQ(graph.FindNode("Bone B")->GetKind(), 1u);
    EXPECT_EQ(graph.FindNode("cap")->GetKind(), 5u);
    EXPECT_EQ(graph.FindNode("body")->GetKind(), 5u);

    // The tri-mesh names its own mesh data and its skin model; one sub-mesh over both blocks.
    mshTriMesh triMesh;
    ASSERT_TRUE(ReadSceneRecord(out / "body.mesh", triMesh));
    EXPECT_STREQ(triMesh.GetMeshDataFile().c_str(), "body.trdt");
    EXPECT_STREQ(triMesh.GetSkinFile().c_str(), "body.skin");
    ASSERT_EQ(triMesh.GetSubMeshCount(), 1u);
    EXPECT_EQ(triMesh.GetIndexRange(0), mshTriMesh::Range(0, 72));
    EXPECT_STREQ(triMesh.GetShaderName(0).c_str(), "red.stdmat");
    qgTriMeshdata mesh;
    ASSERT_TRUE(ReadSceneRecord(out / "body.trdt", mesh));
    ASSERT_EQ(mesh.m_Positions.size(), 48u);
    EXPECT_NEAR(triMesh.GetBoundingBox().m_Min.x, -10.0f, 1e-4f);
    EXPECT_NEAR(triMesh.GetBoundingBox().m_Max.z, 150.0f, 1e-4f);

    // The skin: the three bones in the skeleton's order at their places, the cap left out; one list a vertex.
    mshSkinMdl skin;
    ASSERT_TRUE(ReadSceneRecord(out / "body.skin", skin));
    EXPECT_EQ(skin.GetBindMatrix().GetTranslation(), P3f(5.0f, 0.0f, 0.0f));
    const qkVector<mshSkinBone>& bones = skin.GetBones();
    ASSERT_EQ(bones.size(), 3u);
    const char* const names[] = {"root", "Bone A", "Bone B"};
    const float heights[] = {100.0f, 100.0f, 120.0f};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_STREQ(bones[i].m_Name.c_str(), names[i]);
        EXPECT_EQ(bones[i].m_Matrix.GetTranslation(), P3f(0.0f, 0.0f, heights[i]));
    }
    ASSERT_EQ(skin.GetInfluences().size(), mesh.m_Positions.size());
    for (size_t v = 0; v < mesh.m_Positions.size(); ++v)
    {
        SCOPED_TRACE(v);
        const mshInfluenceList& list = skin.GetInfluences()[v];
        const uint32_t bone = v < 24 ? 1u : 2u;
        // The corners at the bone's own height are held half by the father bone.
        const bool joint = mesh.m_Positions[v].z == heights[bone];
        ASSERT_EQ(list.size(), joint ? 2u : 1u);
        EXPECT_EQ(list[0].m_Bone, bone);
        EXPECT_FLOAT_EQ(list[0].m_Weight, joint ? 0.5f : 1.0f);
        if (joint)
        {
            EXPECT_EQ(list[1].m_Bone, bone - 1);
            EXPECT_FLOAT_EQ(list[1].m_Weight, 0.5f);
        }
    }

    // Posed: the last bone moved 10 along X carries its top corners 10 and its joint corners 5; the bones left
    // in their places keep their corners where they are.
    mshSkinInstance instance;
    instance.Setup(skin);
    qkVector<qmMatrix> pose;
    for (const mshSkinBone& b : bones)
        pose.push_back(b.m_Matrix);
    pose[2].SetTranslation(P3f(10.0f, 0.0f, 120.0f));
    instance.SetBoneSource(&pose);
    instance.ComputeBoneMatrices(skin.GetBindMatrix());
    for (size_t v = 0; v < mesh.m_Positions.size(); ++v)
    {
        P3f posed(0.0f, 0.0f, 0.0f);
        for (const mshSkinInfluence& influence : skin.GetInfluences()[v])
            posed = posed +
                    qmTransformPoint(mesh.m_Positions[v], instance.GetPalette()[influence.m_Bone]) * influence.m_Weight;
        const float z = mesh.m_Positions[v].z;
        const float moved = v < 24 ? 0.0f : z == 120.0f ? 5.0f : 10.0f;
        EXPECT_NEAR(posed.x - mesh.m_Positions[v].x, moved, 1e-3f) << v;
        EXPECT_NEAR(posed.z, z, 1e-3f) << v;
    }
}

TEST_F(MkSceneTest, TheSampleModelsAreWhatItWritesFromTheirDescriptions)
{
    const fs::path samples = fs::path(VH_DATA_DIR) / "Mesh" / "Samples";
    // The citizens' family description writes every citizen the same: "Civ_.sg" is each "Civ_..." model.
    for (const char* model :
         {"villa", "lamp", "fountain", "city_hall", "mairie_obelisque", "Veh_Helico_TV_Sui", "Civ_"})
    {
        SCOPED_TRACE(model);
        fs::remove_all(m_Folder.Path() / "out");
        const vhRunResult run = Run({(samples / (std::string(model) + ".scene")).string(), "out"});
        ASSERT_EQ(run.m_Exit, 0) << run.m_Errors;
        for (const auto& entry : fs::directory_iterator(m_Folder.Path() / "out"))
        {
            const fs::path name = entry.path().filename() == "Civ_.sg" ? "Civ_Sui_MW01.sg" : entry.path().filename();
            EXPECT_EQ(SceneFileBytes(entry.path()), SceneFileBytes(samples / name)) << name;
        }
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
        {"node \"Bip01 L\n", "closing quote"},
        {"mesh a skin nowhere\n", "\"skin\" names the plain node at the root of its skeleton"},
        {"mesh r box 1 1 1\nmesh a skin r\n", "\"skin\" names the plain node"},
        {"node r box 1 1 1 hang 1 1 1\nmesh a skin r\n", "a bone's part is one"},
        {"node r hang 1 0 1\nmesh a skin r\n", "a bone's part is one"},
        {"node r\n    node s\nmesh a skin r\n", "has a part"},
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
