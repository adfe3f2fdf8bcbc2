// Tests of loading a prototype's graphic into a sector graphic node: the builder's, the actor's and the
// failure paths, the level meshes and the building's post-load step.
#include "secGraphicVH.h"
#include "pfRenderSystem.h"
#include "proPrototype.h"
#include "proPrototypeController.h"
#include "qgEngineDx.h"
#include "qkReportError.h"
#include "qkStringTestReports.h"
#include "sgActor.h"
#include "sgGraphEngine.h"
#include "sgMesh.h"
#include "stCtrl.h"
#include "stTree.h"
#include "stTreeNode.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct BuildCall
{
    std::string m_File;
    sgGraphEngine* m_Engine = nullptr;
    int32_t m_LoadValue = 0;
};

// SetUp empties the log, so an asserted count covers the calls of one test. Tests that load in a
// loop clear it again for each case.
std::vector<BuildCall> s_BuildCalls;
bool s_BuilderSucceeds = true;

// Builds what a scene file of a house would hold: a body and its two detail levels.
bool BuildHouse(const qkString& file, sgNode* parent, sgGraphEngine* engine, int32_t loadValue,
                secGraphicVH::NodeFilter)
{
    // Logged ahead of the failure check, so a build that fails still leaves a record of the file
    // it was asked for.
    s_BuildCalls.push_back({file.c_str(), engine, loadValue});
    // Nothing hangs under parent yet, so a failed call hands it back as it came.
    if (!s_BuilderSucceeds)
        return false;
    // Only the names tell the three meshes apart, so the level calls must go by the _L2 and _L3 in
    // them. The tests index the sons in this order: 0 body, 1 roof, 2 window.
    for (const char* name : {"body", "roof_L2", "window_L3"})
    {
        sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
        mesh->SetName(name);
        mesh->SetFather(parent);
    }
    return true;
}

// A building node: kind 46, which counts its post-load steps.
class TestBuilding : public secGraphicVH
{
public:
    int32_t GetType() const override { return Type_SectorBuilding; }
    void PostLoad() override { ++m_PostLoads; }
    int m_PostLoads = 0;
};

class secGraphicVHTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_BuildCalls.clear();
        s_BuilderSucceeds = true;
        secGraphicVH::SetHierarchyBuilder(&BuildHouse);
        secGraphicVH::SetGraphEngine(&m_Engine);
    }
    void TearDown() override
    {
        // Both settings are static and m_Engine dies with the fixture, so leaving them set would
        // give the next test a dangling engine pointer.
        secGraphicVH::SetHierarchyBuilder(nullptr);
        secGraphicVH::SetGraphEngine(nullptr);
    }

    // Declared before m_Target and so destroyed after it: an actor loaded under the target keeps
    // this engine's address.
    sgGraphEngine m_Engine;
    proPrototype m_Prototype;
    secGraphicVH m_Target;
};

} // namespace

TEST_F(secGraphicVHTest, TheBuiltHierarchyMovesUnderTheTargetWithItsDetailMeshesOff)
{
    m_Prototype.m_MeshState[0] = "models\\house.max";
    ASSERT_TRUE(secGraphicVH::LoadGraphicObject(&m_Target, &m_Prototype, 7, 0));
    ASSERT_EQ(s_BuildCalls.size(), 1u);
    // The builder gets the .sg name made from the prototype's .max name, with the folder kept.
    EXPECT_EQ(s_BuildCalls[0].m_File, "models\\house.sg");
    EXPECT_EQ(s_BuildCalls[0].m_Engine, &m_Engine);
    EXPECT_EQ(s_BuildCalls[0].m_LoadValue, 7);

    ASSERT_EQ(m_Target.GetNbSons(), 3u);
    EXPECT_EQ(m_Target.GetSon(0)->GetName(), qkString("body"));
    EXPECT_FALSE(m_Target.GetSon(0)->IsHidden());
    EXPECT_TRUE(m_Target.GetSon(1)->IsHidden());
    EXPECT_TRUE(m_Target.GetSon(2)->IsHidden());
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(m_Target.GetSon(i)->GetFather(), &m_Target);

    // Each call switches its own level only: after this one window_L3 is still hidden, until the
    // L3 call shows it.
    secGraphicVH::ShowLevelMeshesL2(&m_Target, true);
    EXPECT_FALSE(m_Target.GetSon(1)->IsHidden());
    EXPECT_TRUE(m_Target.GetSon(2)->IsHidden());
    secGraphicVH::ShowLevelMeshesL3(&m_Target, true);
    EXPECT_FALSE(m_Target.GetSon(2)->IsHidden());
}

TEST_F(secGraphicVHTest, TheVariantChoosesOneOfTheThreeModels)
{
    m_Prototype.m_MeshState[0] = "a.max";
    m_Prototype.m_MeshState[1] = "b.max";
    // A name without an extension gets .sg as well, so c becomes c.sg.
    m_Prototype.m_MeshState[2] = "c";
    // The expected files follow the variant modulo 3, taken as an unsigned number: 4 leaves 1 and
    // gives b, while 0xFFFFFFFF is 3 * 1431655765, leaves 0 and gives a. As a signed -1 it would
    // leave -1, which is no valid index.
    const struct
    {
        uint32_t variant;
        const char* file;
    } cases[] = {{0, "a.sg"}, {1, "b.sg"}, {2, "c.sg"}, {4, "b.sg"}, {0xFFFFFFFFu, "a.sg"}};
    for (const auto& c : cases)
    {
        s_BuildCalls.clear();
        // A new target for each case, so no sons from the variant before are in it.
        secGraphicVH target;
        EXPECT_TRUE(secGraphicVH::LoadGraphicObject(&target, &m_Prototype, 0, c.variant)) << c.variant;
        ASSERT_EQ(s_BuildCalls.size(), 1u) << c.variant;
        EXPECT_EQ(s_BuildCalls[0].m_File, c.file) << c.variant;
    }
}

TEST_F(secGraphicVHTest, NothingToLoadOrAFailedBuildGivesFalseAndLeavesTheTarget)
{
    // No model name: nothing is tried and nothing reported.
    {
        qkStringTestReports reports(qkERR_FAILED);
        EXPECT_FALSE(secGraphicVH::LoadGraphicObject(&m_Target, &m_Prototype, 0, 1));
        EXPECT_TRUE(reports.Messages().empty());
        EXPECT_TRUE(s_BuildCalls.empty());
    }
    struct Case
    {
        const char* name;
        const char* firstModel;
        uint32_t variant;
        bool builderSucceeds;
        bool builderInstalled;
        const char* message;
    };
    const Case cases[] = {
        {"the builder fails", "broken.max", 0, false, true, "Unable to load <broken.sg>."},
        {"no builder", "broken.max", 0, true, false, "Unable to load <broken.sg>."},
        // Without a prototype controller there are no trees to build from. The first model's extension makes
        // every model of the prototype a tree.
        {"a tree", "forest\\oak.spt", 0, true, true, "Unable to load <forest\\oak.spt>."},
        {"a tree's second model", "forest\\oak.spt", 1, true, true, "Unable to load <forest\\pine.spt>."},
    };
    // Set for all the rows, though only the last one asks for it. Its .max is replaced by .spt
    // there because the first model is a tree, which is why the message names pine.spt.
    m_Prototype.m_MeshState[1] = "forest\\pine.max";
    for (const Case& c : cases)
    {
        m_Prototype.m_MeshState[0] = c.firstModel;
        s_BuilderSucceeds = c.builderSucceeds;
        // Installed anew for each row, since the row before may have taken the builder out.
        secGraphicVH::SetHierarchyBuilder(c.builderInstalled ? &BuildHouse : nullptr);
        qkStringTestReports reports(qkERR_FAILED);
        EXPECT_FALSE(secGraphicVH::LoadGraphicObject(&m_Target, &m_Prototype, 0, c.variant)) << c.name;
        ASSERT_EQ(reports.Messages().size(), 1u) << c.name;
        EXPECT_EQ(reports.Messages()[0], c.message) << c.name;
        // The rows share m_Target, so the count also shows that no earlier failure left a son
        // behind.
        EXPECT_EQ(m_Target.GetNbSons(), 0u) << c.name;
    }
    EXPECT_FALSE(secGraphicVH::LoadGraphicObject(nullptr, &m_Prototype, 0, 0));
    EXPECT_FALSE(secGraphicVH::LoadGraphicObject(&m_Target, nullptr, 0, 0));
}

// The loader as the customizable graphics reach it makes its own sector graphic node, or none.
// A tree object becomes a tree node of the prototype controller's trees, with the prototype's size and seed.
TEST_F(secGraphicVHTest, ATreeBecomesATreeNode)
{
    // The trees' buffers are made by an engine on the null device.
    qgEngineDx* engine = qgEngineDx::Create();
    // Chosen before InitDirect3D, so the start below already runs on the null device.
    engine->UseNullMachine(pfDefaultNullMachine());
    ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    // A failing ASSERT leaves the test function at once, so the engine is ended by a destructor
    // instead of by calls at the bottom. As end is declared before prototypes, it runs after the
    // prototype controller is gone, while that controller still had a running engine to release
    // its trees under.
    struct EngineEnd
    {
        qgEngineDx* m_Engine;
        ~EngineEnd()
        {
            m_Engine->End3D();
            qgEngineDx::Destroy();
        }
    } end{engine};
    proPrototypeController prototypes;
    // The loader is not handed this controller. That it exists and has its tree controller is what
    // makes an .spt model load here, where the tree rows of the failure test get false.
    prototypes.CreateTreeController();
    ASSERT_NE(prototypes.GetTreeController(), nullptr);
    const std::string oak = std::string(VH_DATA_DIR) + "/Trees/oak.spt";
    m_Prototype.m_MeshState[0] = oak.c_str();
    m_Prototype.m_SpeedTreeHeight = 14.0f;
    m_Prototype.m_SpeedTreeSeed = 77;
    ASSERT_TRUE(secGraphicVH::LoadGraphicObject(&m_Target, &m_Prototype, 0, 0));
    ASSERT_EQ(m_Target.GetNbSons(), 1u);
    ASSERT_EQ(m_Target.GetSon(0)->GetType(), sgNode::Type_SpeedTree);
    // static_cast checks nothing at run time, so the type is asserted first with ASSERT and not
    // with EXPECT.
    const auto* node = static_cast<const stTreeNode*>(m_Target.GetSon(0));
    ASSERT_NE(node->GetTree(), nullptr);
    ASSERT_EQ(prototypes.GetTreeController()->GetCachedModelCount(), 1u);
    EXPECT_EQ(prototypes.GetTreeController()->GetCachedModel(0)->GetSeed(), 77);
    EXPECT_EQ(prototypes.GetTreeController()->GetCachedModel(0)->GetSize(), 14.0f);
    EXPECT_TRUE(node->GetShadowCast()) << "trees cast shadows";
    EXPECT_FALSE(prototypes.GetTreeController()->IsIgnoringSeed()) << "not a default tree";
    EXPECT_TRUE(s_BuildCalls.empty()) << "a tree is not built by the hierarchy builder";
}

TEST_F(secGraphicVHTest, TheLoadedGroupHoldsTheModelOrIsNotMade)
{
    m_Prototype.m_MeshState[0] = "house.max";
    sgNode* group = secGraphicVH::LoadGraphicGroup(m_Prototype, 3, 0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetType(), sgNode::Type_SectorGraphic);
    EXPECT_EQ(group->GetNbSons(), 3u);
    ASSERT_EQ(s_BuildCalls.size(), 1u);
    EXPECT_EQ(s_BuildCalls[0].m_LoadValue, 3);
    // A loaded group belongs to the caller. The failing load below returns null, so there is
    // nothing to delete after it.
    qkDELETE(group);
    s_BuilderSucceeds = false;
    qkStringTestReports reports(qkERR_FAILED);
    EXPECT_EQ(secGraphicVH::LoadGraphicGroup(m_Prototype, 0, 0), nullptr);
    EXPECT_EQ(reports.Messages().size(), 1u);
}

TEST_F(secGraphicVHTest, AnActorPrototypeBecomesAnActorNode)
{
    m_Prototype.m_MeshState[0] = "people\\walker.max";
    // This flag alone selects the actor path; the model name is an ordinary .max as for a mesh.
    m_Prototype.m_IsSgActor = true;
    ASSERT_TRUE(secGraphicVH::LoadGraphicObject(&m_Target, &m_Prototype, 0, 0));
    // The actor path does not call the hierarchy builder: the new node is only given the .sg name
    // and the engine.
    EXPECT_TRUE(s_BuildCalls.empty());
    ASSERT_EQ(m_Target.GetNbSons(), 1u);
    ASSERT_EQ(m_Target.GetSon(0)->GetType(), sgNode::Type_Actor);
    const sgActor* actor = static_cast<const sgActor*>(m_Target.GetSon(0));
    EXPECT_EQ(actor->GetModelGraphFile(), qkString("people\\walker.sg"));
    EXPECT_EQ(actor->GetGraphEngine(), &m_Engine);
}

TEST_F(secGraphicVHTest, ABuildingRunsItsPostLoadStep)
{
    m_Prototype.m_MeshState[0] = "hall.max";
    TestBuilding building;
    ASSERT_TRUE(secGraphicVH::LoadGraphicObject(&building, &m_Prototype, 0, 0));
    // Exactly one, so a load that ran the step twice would fail here too.
    EXPECT_EQ(building.m_PostLoads, 1);
    // A plain sector graphic has none to run (its base step does nothing).
    EXPECT_TRUE(secGraphicVH::LoadGraphicObject(&m_Target, &m_Prototype, 0, 0));
}

TEST(secGraphicVH, KindsAndThePredicate)
{
    secGraphicVH node;
    EXPECT_EQ(node.GetType(), 45);
    EXPECT_STREQ(node.GetClassName(), "secGraphicVH");
    // IsType accepts more than the node's own kind: 4 and 1 pass as well, although GetType gives
    // 45 alone.
    for (int32_t kind : {45, 4, 1})
        EXPECT_TRUE(node.IsType(kind)) << kind;
    EXPECT_FALSE(node.IsType(5));
    EXPECT_FALSE(node.IsHiddenByPredicate());
    // The predicate is asked at each query and not once when it is set: the same node turns hidden
    // after SetName without the predicate being set again.
    node.SetVisibilityPredicate([](const secGraphicVH& n) { return n.GetName() == qkString("hidden"); });
    EXPECT_FALSE(node.IsHiddenByPredicate());
    node.SetName("hidden");
    EXPECT_TRUE(node.IsHiddenByPredicate());
}
