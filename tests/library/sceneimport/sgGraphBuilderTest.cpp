// Tests of the graph builder: nodes per kind, the filter, level skips and level sets, force fields, targets,
// unfit names, a builder used twice, and missing or damaged scene files.
#include "sgGraphBuilder.h"

#include "mshMesh.h"
#include "pfRenderSystem.h"
#include "qgCameraMdl.h"
#include "qgEngineDx.h"
#include "qkFile.h"
#include "qkString.h"
#include "sgCamera.h"
#include "sgLod.h"
#include "sgLodInstance.h"
#include "sgMesh.h"
#include "sgNode.h"
#include "sgPCloud.h"
#include "sgWind.h"
#include "shdBank.h"
#include "shdLoader.h"
#include "shdShader.h"
#include "siReportCatch.h"
#include "siTestScene.h"
#include "sysPCloud.h"
#include "sysWindForce.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Writes a record through its Serialize into a real file.
template <class T> bool WriteRecord(const std::string& path, T& record)
{
    // The record goes through a real file because the builder opens its data by path. The file is
    // closed before the answer is returned, also when writing failed, so that the builder finds it
    // complete.
    qkFile file;
    if (!file.Open(path.c_str(), "wb"))
        return false;
    file.SetMode(qkSTREAM_MODE_WRITE);
    const bool written = record.Serialize(file);
    file.Close();
    return written;
}

// The names are plain pointers and need to live just until the call returns, so callers may pass
// the c_str() of temporaries made in the same expression.
bool WriteLod(const std::string& path, const std::vector<std::pair<const char*, float>>& levels)
{
    sgLodInstance lod;
    for (const auto& level : levels)
        lod.AddLevel(level.first, level.second);
    qkFile file;
    if (!file.Open(path.c_str(), "wb"))
        return false;
    file.SetMode(qkSTREAM_MODE_WRITE);
    const bool written = lod.Write(file);
    file.Close();
    return written;
}

// The names of the sons of a node, in order.
std::vector<std::string> SonNames(const sgNode* node)
{
    std::vector<std::string> names;
    // A null node gives an empty list, so a missing node shows up as a failed comparison rather
    // than a crash.
    for (uint32_t i = 0; node != nullptr && i < node->GetNbSons(); ++i)
        names.push_back(node->GetSon(i)->GetName().c_str());
    return names;
}

// A file name whose first letter is refused by the filter.
bool RefuseX(const qkString& name, int32_t)
{
    // The length is tested first, and a node without a name is let through.
    return name.GetLength() == 0 || name.c_str()[0] != 'X';
}

class sgGraphBuilderFiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.Make("sgGraphBuilder")); }
    // Returns a temporary: its c_str() may be used within the same full expression but not kept.
    std::string Path(const char* name) const { return (m_Folder.Path() / name).string(); }
    // A three-level house: "<name>" of levels "<name>_L1" .. "<name>_L3", each a mesh.
    void WriteHouse(const char* scene, const char* name)
    {
        // The level file must bear the name of the level-of-detail node and lie beside the scene,
        // since that is where the builder looks for it.
        const std::string base(name);
        ASSERT_TRUE(WriteLod(
            Path((base + ".lod").c_str()),
            {{(base + "_L1").c_str(), 100.0f}, {(base + "_L2").c_str(), 400.0f}, {(base + "_L3").c_str(), 2000.0f}}));
        // The kinds used in these tests: 21 is a level-of-detail node, 5 a mesh, 24 a dummy, 7 a
        // target, 10 a camera, 13 a particle cloud and 15 a wind. The meshes have no data files
        // here; their nodes are built all the same.
        ASSERT_TRUE(siWriteScene(
            Path(scene), {siMakeNode(21, name,
                                     {siMakeNode(5, (base + "_L1").c_str()), siMakeNode(5, (base + "_L2").c_str()),
                                      siMakeNode(5, (base + "_L3").c_str())}),
                          siMakeNode(24, "dum_door")}));
    }
    vhTempFolder m_Folder;
    sgNode m_Father;
};

} // namespace

TEST_F(sgGraphBuilderFiles, EachKindBuildsItsNodeWithNameMatrixAndSons)
{
    // 77 stands for a kind the builder has no node for. The son and the changed matrix are there
    // to show that neither is dropped with the kind.
    siNode* unknown = siMakeNode(77, "Odd", {siMakeNode(7, "Aim")});
    qmMatrix matrix;
    matrix.SetIdentity();
    matrix[13] = 42.0f;
    unknown->SetLocalMatrix(matrix);
    ASSERT_TRUE(siWriteScene(Path("kinds.sg"), {unknown, siMakeNode(24, "dum_door"), siMakeNode(1, "Plain")}));
    sgGraphBuilder builder;
    ASSERT_TRUE(builder.BuildHierarchy(Path("kinds.sg").c_str(), &m_Father, nullptr));
    // The scene's top nodes become direct sons of the given father, in file order.
    ASSERT_EQ(SonNames(&m_Father), (std::vector<std::string>{"Odd", "dum_door", "Plain"}));
    const sgNode* odd = m_Father.GetSon(0);
    // A kind outside the table is a plain node that keeps its name, matrix and sons.
    EXPECT_EQ(odd->GetType(), sgNode::Type_Node);
    EXPECT_FLOAT_EQ(odd->GetLocalMatrix()[13], 42.0f);
    ASSERT_EQ(odd->GetNbSons(), 1u);
    EXPECT_EQ(odd->GetSon(0)->GetType(), sgNode::Type_Target);
    EXPECT_EQ(m_Father.GetSon(1)->GetType(), sgNode::Type_Dummy);
    EXPECT_EQ(m_Father.GetSon(2)->GetType(), sgNode::Type_Node);
}

TEST_F(sgGraphBuilderFiles, ARefusedNodeTakesItsSubtreeAlong)
{
    ASSERT_TRUE(siWriteScene(
        Path("filter.sg"),
        {siMakeNode(1, "Xcluded", {siMakeNode(24, "Below")}),
         siMakeNode(1, "Kept", {siMakeNode(24, "Xsub", {siMakeNode(24, "Deep")}), siMakeNode(24, "Stays")})}));
    sgBuildOptions options;
    options.m_Filter = &RefuseX;
    sgGraphBuilder builder;
    ASSERT_TRUE(builder.BuildHierarchy(Path("filter.sg").c_str(), &m_Father, nullptr, &options));
    ASSERT_EQ(SonNames(&m_Father), (std::vector<std::string>{"Kept"}));
    // Refusal works at any depth: "Xsub" goes with its son "Deep", while its sibling "Stays" is
    // built.
    EXPECT_EQ(SonNames(m_Father.GetSon(0)), (std::vector<std::string>{"Stays"}));
    EXPECT_EQ(m_Father.FindNode("Deep"), nullptr);
    EXPECT_EQ(m_Father.FindNode("Below"), nullptr);
}

// The level sets and skip switches: which meshes are built and which levels the node shows.
TEST_F(sgGraphBuilderFiles, LevelSkipsLeaveTheirMeshesUnbuilt)
{
    WriteHouse("house.sg", "House");
    struct Case
    {
        const char* m_What;
        int m_Skip;
        std::vector<std::string> m_Choices;
        const char* m_Shown;
    };
    // A skipped level has no choice at all, and the first choice that was built is the one shown:
    // with level 0 skipped that is "House_L2".
    const Case cases[] = {
        {"nothing skipped", -1, {"House_L1", "House_L2", "House_L3"}, "House_L1"},
        {"level 0 skipped", 0, {"House_L2", "House_L3"}, "House_L2"},
        {"level 1 skipped", 1, {"House_L1", "House_L3"}, "House_L1"},
        // The last level is in no set: its switch changes nothing.
        {"level 2 skipped", 2, {"House_L1", "House_L2", "House_L3"}, "House_L1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        sgNode father;
        sgBuildOptions options;
        if (c.m_Skip >= 0)
            options.m_SkipLevel[c.m_Skip] = true;
        sgGraphBuilder builder;
        ASSERT_TRUE(builder.BuildHierarchy(Path("house.sg").c_str(), &father, nullptr, &options));
        // The sets are filled from the level file whether or not a level is skipped: "House_L1" is
        // in set 0 even in the case that leaves it unbuilt. The last level belongs to none, so
        // that something is left to show.
        EXPECT_TRUE(builder.IsInLevelSet(0, "House_L1"));
        EXPECT_TRUE(builder.IsInLevelSet(1, "House_L2"));
        EXPECT_FALSE(builder.IsInLevelSet(2, "House_L3"));
        ASSERT_EQ(SonNames(&father), (std::vector<std::string>{"House", "dum_door"}));
        ASSERT_EQ(father.GetSon(0)->GetType(), sgNode::Type_Lod);
        const sgLod* lod = static_cast<const sgLod*>(father.GetSon(0));
        std::vector<std::string> choices;
        for (uint32_t i = 0; i < lod->GetNbChoices(); ++i)
            choices.push_back(lod->GetChoice(i)->GetName().c_str());
        EXPECT_EQ(choices, c.m_Choices);
        // As a switch, the node has just its shown choice as a son; the others are reached through
        // GetChoice.
        EXPECT_EQ(SonNames(lod), (std::vector<std::string>{c.m_Shown}));
    }
}

TEST_F(sgGraphBuilderFiles, AOneLevelLodRegistersNothing)
{
    ASSERT_TRUE(WriteLod(Path("Kiosk.lod"), {{"Kiosk_L1", 100.0f}}));
    ASSERT_TRUE(siWriteScene(Path("kiosk.sg"), {siMakeNode(21, "Kiosk", {siMakeNode(5, "Kiosk_L1")})}));
    sgBuildOptions options;
    // The single level is also the last one, so it enters no set and this switch cannot remove it.
    // Otherwise the node would be left with nothing to show.
    options.m_SkipLevel[0] = true;
    sgGraphBuilder builder;
    ASSERT_TRUE(builder.BuildHierarchy(Path("kiosk.sg").c_str(), &m_Father, nullptr, &options));
    EXPECT_FALSE(builder.IsInLevelSet(0, "Kiosk_L1"));
    const sgLod* lod = static_cast<const sgLod*>(m_Father.GetSon(0));
    ASSERT_EQ(lod->GetNbChoices(), 1u);
    EXPECT_EQ(SonNames(lod), (std::vector<std::string>{"Kiosk_L1"}));
}

TEST_F(sgGraphBuilderFiles, AReusedBuilderKeepsBothModelsWhole)
{
    // Two models in folders of their own, each with a level-of-detail node "Lod" of levels of its own.
    for (const char* model : {"A", "B"})
    {
        // Both models use the node name "Lod" but different level names, so level data kept from
        // the first build under that name would leave the second without its meshes.
        const std::string folder = Path(model), base(model);
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        ASSERT_TRUE(
            WriteLod(folder + "/Lod.lod", {{(base + "_L1").c_str(), 100.0f}, {(base + "_L2").c_str(), 400.0f}}));
        ASSERT_TRUE(siWriteScene(
            folder + "/model.sg",
            {siMakeNode(21, "Lod", {siMakeNode(5, (base + "_L1").c_str()), siMakeNode(5, (base + "_L2").c_str())})}));
    }
    sgNode first, second;
    sgGraphBuilder builder;
    ASSERT_TRUE(builder.BuildHierarchy((Path("A") + "/model.sg").c_str(), &first, nullptr));
    ASSERT_TRUE(builder.BuildHierarchy((Path("B") + "/model.sg").c_str(), &second, nullptr));
    const char* shown[] = {"A_L1", "B_L1"};
    int i = 0;
    for (const sgNode* father : {&first, &second})
    {
        SCOPED_TRACE(shown[i]);
        ASSERT_EQ(father->GetNbSons(), 1u);
        const sgLod* lod = static_cast<const sgLod*>(father->GetSon(0));
        ASSERT_EQ(lod->GetType(), sgNode::Type_Lod);
        // Two choices in both models: the second build neither takes nodes from the first nor
        // loses its own.
        EXPECT_EQ(lod->GetNbChoices(), 2u);
        // The index moves on here, in the loop's last statement, so the trace and the expected
        // name above belong to the same model.
        EXPECT_EQ(SonNames(lod), (std::vector<std::string>{shown[i++]}));
    }
}

TEST_F(sgGraphBuilderFiles, AMissingForceFieldGivesOneTraceLinePerName)
{
    sysPCloud cloud;
    // Of the three names just "Breeze" has a node in the scene. The two others must each be
    // reported, not just the first that fails.
    cloud.m_ForceFieldNames.push_back(qkString("Breeze"));
    cloud.m_ForceFieldNames.push_back(qkString("Gone"));
    cloud.m_ForceFieldNames.push_back(qkString("AlsoGone"));
    ASSERT_TRUE(WriteRecord(Path("Spray.pcloud"), cloud));
    sysWindForce wind;
    ASSERT_TRUE(WriteRecord(Path("Breeze.wind"), wind));
    // The wind comes after the cloud that names it, so the link can be made no earlier than when
    // the later nodes exist.
    ASSERT_TRUE(siWriteScene(Path("fountain.sg"), {siMakeNode(13, "Spray"), siMakeNode(15, "Breeze")}));
    siReportCatch reports;
    sgGraphBuilder builder;
    ASSERT_TRUE(builder.BuildHierarchy(Path("fountain.sg").c_str(), &m_Father, nullptr));
    ASSERT_EQ(m_Father.GetNbSons(), 2u);
    const sgPCloud* spray = static_cast<const sgPCloud*>(m_Father.GetSon(0));
    // A name that is not found leaves no empty entry in the list, so the one link made is at index
    // 0.
    ASSERT_EQ(spray->GetForceFields().size(), 1u);
    EXPECT_EQ(spray->GetForceFields()[0], m_Father.GetSon(1));
    EXPECT_EQ(reports.Count("failed to link"), 2u);
    EXPECT_EQ(reports.Count("Force field <Gone> not found"), 1u);
    EXPECT_EQ(reports.Count("Force field <AlsoGone> not found"), 1u);
}

TEST_F(sgGraphBuilderFiles, CamerasFindTheirTargetsBelowTheFather)
{
    struct Case
    {
        const char* m_Camera;
        const char* m_Target;
        bool m_Found;
    };
    // A target that exists, one that does not, and no target name at all; the last two both leave
    // the camera without a target.
    const Case cases[] = {{"Aimed", "Spot", true}, {"Lost", "Nowhere", false}, {"Free", "", false}};
    for (const Case& c : cases)
    {
        qgCameraMdl model;
        // The camera record's name field holds the name of the target, not that of the camera.
        model.m_Name = c.m_Target;
        ASSERT_TRUE(WriteRecord(Path((std::string(c.m_Camera) + ".cam").c_str()), model));
    }
    // The target stands last, so every camera is read before the node it may aim at.
    ASSERT_TRUE(siWriteScene(Path("cameras.sg"), {siMakeNode(10, "Aimed"), siMakeNode(10, "Lost"),
                                                  siMakeNode(10, "Free"), siMakeNode(7, "Spot")}));
    sgGraphBuilder builder;
    ASSERT_TRUE(builder.BuildHierarchy(Path("cameras.sg").c_str(), &m_Father, nullptr));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Camera);
        const sgCamera* camera = static_cast<const sgCamera*>(m_Father.FindNode(c.m_Camera));
        ASSERT_NE(camera, nullptr);
        ASSERT_EQ(camera->GetType(), sgNode::Type_Camera);
        EXPECT_EQ(camera->GetTarget() != nullptr, c.m_Found);
        if (c.m_Found)
        {
            EXPECT_EQ(camera->GetTarget(), m_Father.FindNode("Spot"));
        }
    }
}

TEST_F(sgGraphBuilderFiles, UnfitNamesLoadNothingAndAreWarnedOncePerFile)
{
    // A file beside the folder that a name could reach.
    ASSERT_TRUE(WriteLod(Path("x.lod"), {{"x_L1", 1.0f}, {"x_L2", 2.0f}}));
    ASSERT_TRUE(std::filesystem::create_directory(Path("model")));
    ASSERT_TRUE(
        siWriteScene(Path("model/unfit.sg"), {siMakeNode(21, "..\\x"), siMakeNode(21, "../x"), siMakeNode(10, "C:cam"),
                                              siMakeNode(5, "tab\tname"), siMakeNode(5, "Fine.v2")}));
    struct Case
    {
        const char* m_Name;
        const char* m_Path;
    };
    // An empty path marks a name that may not become a file name: one with a separator of either
    // kind, a drive colon or a control character. A dot alone is allowed, but what follows it
    // gives way to the extension of the kind, so "Fine.v2" becomes "Fine.mesh".
    const Case paths[] = {{"..\\x", ""}, {"../x", ""}, {"C:cam", ""}, {"tab\tname", ""}, {"Fine.v2", "/Fine.mesh"}};
    for (const Case& c : paths)
    {
        SCOPED_TRACE(c.m_Name);
        qkString path;
        siNode node;
        node.SetKind(5);
        node.SetName(c.m_Name);
        sgGraphBuilder::DataFilePath("pack/model.sg", node, path);
        // The folder comes from the scene's own path: "pack/model.sg" and "Fine.v2" give
        // "pack/Fine.mesh".
        EXPECT_EQ(std::string(path.c_str()), *c.m_Path ? std::string("pack") + c.m_Path : std::string());
    }
    siReportCatch reports;
    // A new builder in each round, so the memory of what was already warned about cannot live in
    // the builder.
    for (int round = 0; round < 2; ++round)
    {
        sgNode father;
        sgGraphBuilder builder;
        ASSERT_TRUE(builder.BuildHierarchy(Path("model/unfit.sg").c_str(), &father, nullptr));
        ASSERT_EQ(father.GetNbSons(), 5u);
        // An unfit name costs the node its kind but not its place: it is built as a plain node,
        // and the order of the sons is kept.
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(father.GetSon(i)->GetType(), sgNode::Type_Node) << i;
        EXPECT_EQ(father.GetSon(4)->GetType(), sgNode::Type_Mesh);
    }
    // One warning for four unfit names built twice: it is given per scene file, not per name or
    // per build.
    EXPECT_EQ(reports.Count("no plain file name"), 1u);
    // Nothing tried to open the file outside the folder.
    EXPECT_EQ(reports.Count("x.lod"), 0u);
}

TEST_F(sgGraphBuilderFiles, AMissingOrCutSceneAnswersFalseReportedOnce)
{
    std::vector<uint8_t> cut = siSceneBytes({siMakeNode(24, "A"), siMakeNode(24, "B")});
    // Takes bytes off the end of the second node. Its name lies before the cut, which is why "B"
    // is still expected below.
    cut.resize(cut.size() - 30);
    ASSERT_TRUE(siWriteBytes(Path("cut.sg"), cut));
    siReportCatch reports;
    for (int round = 0; round < 2; ++round)
    {
        sgNode missing, partial;
        sgGraphBuilder builder;
        // A scene that cannot be opened adds nothing to the father, whereas a cut one answers
        // false and still leaves nodes there. A caller that wants all or nothing must clear the
        // father itself.
        EXPECT_FALSE(builder.BuildHierarchy(Path("gone.sg").c_str(), &missing, nullptr));
        EXPECT_EQ(missing.GetNbSons(), 0u);
        // What was read before the cut is built.
        EXPECT_FALSE(builder.BuildHierarchy(Path("cut.sg").c_str(), &partial, nullptr));
        EXPECT_EQ(SonNames(&partial), (std::vector<std::string>{"A", "B"}));
    }
    // Four failed builds but one report for each file, although every round uses a new builder.
    EXPECT_EQ(reports.Count("failed to open file"), 1u);
    EXPECT_EQ(reports.Count("stopped short"), 1u);
}

namespace {

// A shader of nothing, so that a mesh loads on the null device without the game's shader set.
class PlainShader : public shdShader
{
public:
    // One pass is announced and RenderPass accepts it, so a mesh can use this shader without any
    // real effect behind it.
    uint32_t Begin(qgRenderContext*) override { return 1; }
    bool RenderPass(uint32_t) const override { return true; }
};

class PlainLoader : public shdLoader
{
public:
    PlainLoader() : shdLoader(nullptr) {}
    // Gives a new plain shader whatever name is asked for, so no shader file is needed.
    void Load(Ref& result, const qkString&, uint32_t, const shdContext*) override { result.reset(new PlainShader); }
    bool Accepts(const qkString&) override { return false; }
};

} // namespace

// The morph sample's grid, loaded through the mesh bank on the null device, names its target "wave_dome".
TEST_F(sgGraphBuilderFiles, AMorphTargetIsHiddenOnlyBelowTheFather)
{
    // The device has to be running and the loader registered before the scene is built, since the
    // build loads the mesh and its shaders.
    qgEngineDx* engine = qgEngineDx::Create();
    engine->UseNullMachine(pfDefaultNullMachine());
    ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    shdBank::GetEngineBank()->AddLoader(boost::shared_ptr<shdLoader>(new PlainLoader));
    const std::filesystem::path samples = std::filesystem::path(VH_DATA_DIR) / "Mesh" / "Samples";
    // Copied under the extension the builder asks for: the node "wave" of kind 5 leads to
    // "wave.mesh". The files it refers to go beside it under their own names.
    std::filesystem::copy_file(samples / "wave.tmsh", Path("wave.mesh"));
    for (const char* file : {"wave.trdt", "wave.mrph", "wave_dome.trdt"})
        std::filesystem::copy_file(samples / file, Path(file));
    std::filesystem::create_directory(Path("Shaders"));
    std::filesystem::copy_file(samples / "Shaders" / "blue.stdmat", Path("Shaders/blue.stdmat"));
    ASSERT_TRUE(siWriteScene(Path("wave.sg"), {siMakeNode(5, "wave")}));
    {
        // Another model's graphic of the target's name, beside the father under one root.
        sgNode root;
        sgNode* father = qkNEW(sgNode::s_MemCategory, sgNode);
        father->SetFather(&root);
        sgNode* other = qkNEW(sgNode::s_MemCategory, sgNode);
        other->SetFather(&root);
        sgMesh* stranger = qkNEW(sgNode::s_MemCategory, sgMesh);
        stranger->SetName("wave_dome");
        stranger->SetFather(other);
        // Made by hand before the build, so the target is searched for among the father's existing
        // nodes and not just among those the build adds.
        sgMesh* own = qkNEW(sgNode::s_MemCategory, sgMesh);
        own->SetName("wave_dome");
        own->SetFather(father);
        sgGraphBuilder builder;
        ASSERT_TRUE(builder.BuildHierarchy(Path("wave.sg").c_str(), father, nullptr));
        const sgMesh* wave = static_cast<const sgMesh*>(father->FindNode("wave"));
        ASSERT_NE(wave, nullptr);
        // Without a loaded morph there would be no target to hide, and the check on the stranger
        // would pass for the wrong reason.
        ASSERT_TRUE(wave->GetMesh() && wave->GetMesh()->HasMorph());
        EXPECT_TRUE(own->IsHidden());
        // It has the same name and the same root, but is not below the father given to the
        // builder. A search from the root would risk hiding another model's mesh.
        EXPECT_FALSE(stranger->IsHidden());
    }
    // The block above has ended, so the nodes and the mesh they hold are released before the
    // device is shut down.
    engine->End3D();
    qgEngineDx::Destroy();
}
