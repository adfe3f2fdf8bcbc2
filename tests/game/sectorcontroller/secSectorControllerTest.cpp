// Tests of the sector controller: its modules in their fixed order, the situation steps, the quad-tree rebuild
// event, the leaf register and the hooks it fills.
#include "secSectorController.h"

#include "proSectorHooks.h"
#include "qkFileZipDir.h"
#include "qkStreamBin.h"
#include "qmGeometry2D.h"
#include "qmOverlayDraw.h"
#include "scaCarpetDesc.h"
#include "scaCarpetManager.h"
#include "scaMotifCarpetManager.h"
#include "secFireParticleController.h"
#include "secGraphModule.h"
#include "secGraphQuadTree.h"
#include "secGraphicVH.h"
#include "secLifeController.h"
#include "sgGraphEngine.h"
#include "simTerritoryHooks.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "wdSectorHooks.h"
#include "wdSituation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A doodad quad as the prototypes hang it under the graph's root.
class DoodadQuad : public sgNode
{
public:
    int32_t GetType() const override { return Type_DoodadQuad; }
    bool IsType(int32_t type) const override { return type == Type_DoodadQuad || sgNode::IsType(type); }
};

class secSectorControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("secSectorController"));
        m_Controller.Ignite("");
    }
    void TearDown() override { m_Controller.Shutdown(); }

    std::string PathOf(const char* name) const { return (m_Folder.Path() / name).string(); }
    secGraphModule& Graph() { return *GetSecGraphModule(); }

    vhKeptHooks m_KeptHooks;
    vhTempFolder m_Folder;
    secSectorController m_Controller;
};

} // namespace

TEST_F(secSectorControllerTest, TheFiveModulesStandInTheirOrderInTheArrayAndTheModuleList)
{
    const char* names[] = {"scaCarpetManager", "secGraphModule", "scaMotifCarpetManager", "secFireParticleController",
                           "secLifeController"};
    std::vector<std::string> listed;
    for (wdModuleBase* module : m_Controller.GetModules())
        listed.push_back(module->GetName());
    ASSERT_EQ(listed.size(), 5u);
    for (uint32_t i = 0; i < secSectorController::MODULE_COUNT; ++i)
    {
        ASSERT_NE(m_Controller.GetModule(i), nullptr) << i;
        EXPECT_STREQ(m_Controller.GetModule(i)->GetName(), names[i]) << i;
        // The module list that the situation steps walk has the array's order: the carpets draw before the
        // sector graph every frame.
        EXPECT_EQ(listed[i], names[i]) << i;
    }
    EXPECT_EQ(GetSecGraphModule(), m_Controller.GetModule(secSectorController::MODULE_GRAPH));
    EXPECT_EQ(GetScaCarpetManager(), m_Controller.GetModule(secSectorController::MODULE_CARPETS));
    EXPECT_EQ(GetScaMotifCarpetManager(), m_Controller.GetModule(secSectorController::MODULE_MOTIFS));
    EXPECT_EQ(GetSecFireParticleController(), m_Controller.GetModule(secSectorController::MODULE_FIRE));
    EXPECT_EQ(secSectorController::Get(), &m_Controller);
}

TEST_F(secSectorControllerTest, ShutdownFreesTheModulesAndEmptiesTheHooks)
{
    EXPECT_TRUE(wdGetSectorHooks().m_RenderSectorReflection);
    EXPECT_TRUE(proGetSectorHooks().m_LoadGraphicObject);
    EXPECT_TRUE(proGetSectorHooks().m_CreateFadeAlphaGroup);
    EXPECT_EQ(proGetSectorHooks().m_GetGraphRoot(), Graph().GetGraph());
    EXPECT_TRUE(proGetSectorHooks().m_InsertInQuadTree);
    EXPECT_TRUE(qmGetOverlayDrawHooks().m_IsSphereInFrustum);
    m_Controller.Shutdown();
    for (uint32_t i = 0; i < secSectorController::MODULE_COUNT; ++i)
        EXPECT_EQ(m_Controller.GetModule(i), nullptr) << i;
    EXPECT_TRUE(m_Controller.GetModules().empty());
    EXPECT_FALSE(wdGetSectorHooks().m_RenderSectorReflection);
    EXPECT_FALSE(proGetSectorHooks().m_LoadGraphicObject);
    EXPECT_FALSE(proGetSectorHooks().m_GetGraphRoot);
    EXPECT_FALSE(proGetSectorHooks().m_InsertInQuadTree);
    EXPECT_FALSE(qmGetOverlayDrawHooks().m_IsSphereInFrustum);
    // A second shutdown (the world's) finds nothing left to do.
    m_Controller.Shutdown();
}

TEST_F(secSectorControllerTest, ASaveWritesTheMotifAndCarpetBlocksAndSucceeds)
{
    {
        qkFileZipDir archive(PathOf("city.vhs").c_str(), "wb");
        EXPECT_TRUE(m_Controller.m_bSaveSituation(archive));
    }
    qkFileZipDir archive(PathOf("city.vhs").c_str(), "rb");
    const std::vector<std::pair<const char*, bool>> blocks = {{"scaMotifCarpetManager", true},
                                                              {"secGraphModule", false},
                                                              {"secFireParticleController", false},
                                                              {"secLifeController", false},
                                                              {"scaCarpetManager", true}};
    for (const auto& [name, present] : blocks)
    {
        qkString block;
        wdGetSituationBlockName(block, name);
        EXPECT_EQ(archive.LocateFile(block.c_str()), present) << name;
    }
    // The motif block holds only its version word.
    qkString block;
    wdGetSituationBlockName(block, "scaMotifCarpetManager");
    qkStreamBin stream;
    ASSERT_TRUE(archive.OpenEntry(block.c_str(), stream));
    EXPECT_EQ(stream.GetLength(), 4u);
    // The carpet block of an empty map after the framework's version word: the manager's version 3, two zero
    // totals, no seed, no carpet of either kind, then the drawer's version.
    wdGetSituationBlockName(block, "scaCarpetManager");
    qkStreamBin carpets;
    ASSERT_TRUE(archive.OpenEntry(block.c_str(), carpets));
    ASSERT_GE(carpets.GetLength(), 32u);
    uint32_t words[8] = {};
    std::memcpy(words, carpets.GetBuffer(), sizeof(words));
    EXPECT_EQ(words[1], 3u);
    for (int i = 2; i < 7; ++i)
        EXPECT_EQ(words[i], 0u) << i;
    EXPECT_EQ(words[7], 1u);
}

TEST_F(secSectorControllerTest, ALoadResetsTheGraphAndDropsTheDoodadQuads)
{
    sgNode* graph = Graph().GetGraph();
    DoodadQuad* doodad = qkNEW(sgNode::s_MemCategory, DoodadQuad);
    doodad->SetFather(graph);
    sgNode* kept = qkNEW(sgNode::s_MemCategory, sgNode, "kept");
    kept->SetFather(graph);
    const uint32_t counter = secGraphQuadTree::GetNameCounter();
    {
        qkFileZipDir archive(PathOf("city.vhs").c_str(), "wb");
        ASSERT_TRUE(m_Controller.m_bSaveSituation(archive));
    }
    qkFileZipDir archive(PathOf("city.vhs").c_str(), "rb");
    EXPECT_TRUE(m_Controller.m_bLoadSituation(archive));
    // The tree was built anew (new nodes were made) and the doodad quad is gone; other sons of the root stay.
    EXPECT_GT(secGraphQuadTree::GetNameCounter(), counter);
    EXPECT_NE(Graph().GetQuadRoot(), nullptr);
    bool doodadLeft = false;
    bool keptLeft = false;
    uint32_t quadRoots = 0;
    for (uint32_t i = 0; i < graph->GetNbSons(); ++i)
    {
        const sgNode* son = graph->GetSon(i);
        doodadLeft |= son->GetType() == sgNode::Type_DoodadQuad;
        keptLeft |= son == kept;
        quadRoots += son->GetType() == sgNode::Type_SectorQuadTree;
    }
    EXPECT_FALSE(doodadLeft);
    EXPECT_TRUE(keptLeft);
    EXPECT_EQ(quadRoots, 1u);
    EXPECT_TRUE(m_Controller.m_bLinkSituation());
}

TEST_F(secSectorControllerTest, TheRebuildEventRebuildsTheTreeAndKeepsItsObjects)
{
    secGraphicVH* object = qkNEW(sgNode::s_MemCategory, secGraphicVH);
    object->SetLocalPosition(1000.0f, 1000.0f, 0.0f);
    object->SetBoundingSphere(0.0f, 0.0f, 0.0f, 10.0f);
    ASSERT_TRUE(Graph().InsertInQuadTree(object));
    const uint32_t counter = secGraphQuadTree::GetNameCounter();

    // Any other code changes nothing.
    m_Controller.OnFrameMessage(0x20002, 0, 0);
    EXPECT_EQ(secGraphQuadTree::GetNameCounter(), counter);

    m_Controller.OnFrameMessage(0x20001, 0, 0);
    EXPECT_EQ(secGraphQuadTree::GetNameCounter(), counter + 341);
    const secGraphQuadTree* root = Graph().GetQuadRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetObjectCount(), 1);
    EXPECT_FALSE(root->IsHidden());
    // The object hangs in a leaf of the new tree.
    ASSERT_NE(object->GetFather(), nullptr);
    EXPECT_EQ(object->GetFather()->GetType(), sgNode::Type_SectorQuadTree);
    EXPECT_TRUE(static_cast<const secGraphQuadTree*>(object->GetFather())->IsLeaf());
    EXPECT_TRUE(root->IsInSubtree(object));
}

TEST_F(secSectorControllerTest, TwoLeavesUnderOneIdKeepTheFirst)
{
    m_Controller.ClearQuadLeaves();
    sgNode first;
    sgNode second;
    EXPECT_TRUE(m_Controller.RegisterQuadLeaf(7, &first));
    EXPECT_FALSE(m_Controller.RegisterQuadLeaf(7, &second));
    EXPECT_EQ(m_Controller.FindQuadLeaf(7), &first);
    EXPECT_TRUE(m_Controller.RegisterQuadLeaf(0, &second));
    EXPECT_EQ(m_Controller.GetQuadLeafCount(), 2u);
    // Clearing forgets the leaves and leaves them alive (the register does not own them).
    m_Controller.ClearQuadLeaves();
    EXPECT_EQ(m_Controller.GetQuadLeafCount(), 0u);
    EXPECT_EQ(m_Controller.FindQuadLeaf(7), nullptr);
}

TEST_F(secSectorControllerTest, TheGroundHeightWithoutTerrainIsZero)
{
    float height = -1.0f;
    EXPECT_TRUE(m_Controller.GetGroundHeight(100.0f, 200.0f, height));
    EXPECT_EQ(height, 0.0f);
}

TEST(utClassRegisterByID, AnOwningRegisterFreesItsObjectsAndARejectingOneTheRefused)
{
    utClassRegisterByID<sgNode> owning(100, true, true);
    EXPECT_TRUE(owning.Register(1, qkNEW(sgNode::s_MemCategory, sgNode)));
    // Refused and freed: the leak check of the test run would report it otherwise.
    EXPECT_FALSE(owning.Register(1, qkNEW(sgNode::s_MemCategory, sgNode)));
    EXPECT_FALSE(owning.Register(2, nullptr));
    owning.Clear();
    EXPECT_EQ(owning.GetCount(), 0u);
}

TEST_F(secSectorControllerTest, TheCarpetEntriesOfThePrototypesAndTheTerritoryAreFilled)
{
    // Carpet-type words of the design files: numbers stand for themselves, names are carpet types.
    const struct
    {
        const char* m_Word;
        int32_t m_Code;
    } words[] = {{"Bobo_2", 3}, {"suit 3", 17}, {"7", 7}, {"-1", -1}, {"Grass", -2}, {"7a", -2}};
    for (const auto& w : words)
        EXPECT_EQ(proGetSectorHooks().m_CarpetCodeOf(qkString(w.m_Word)), w.m_Code) << w.m_Word;
    ASSERT_TRUE(proGetSectorHooks().m_ReadCarpetParameters);

    // A district polygon meets a carpet only where their outlines overlap, not where their boxes do.
    scaCarpetDesc desc;
    desc.m_Polygon = {P2f(0, 0), P2f(0, 1000), P2f(1000, 0)};
    GetScaCarpetManager()->AddSurfaceCarpet(desc);
    const qkVector<P2f> inside = {P2f(100, 100), P2f(100, 300), P2f(300, 300), P2f(300, 100)};
    const qkVector<P2f> corner = {P2f(800, 800), P2f(800, 1000), P2f(1000, 1000), P2f(1000, 800)};
    const qkVector<P2f> around = {P2f(-10, -10), P2f(-10, 2000), P2f(2000, 2000), P2f(2000, -10)};
    const qmRect2f bounds{-100.0f, -100.0f, 3000.0f, 3000.0f};
    EXPECT_TRUE(simGetTerritoryHooks().m_IsCarpetOverlapping(bounds, inside));
    EXPECT_FALSE(simGetTerritoryHooks().m_IsCarpetOverlapping(bounds, corner));
    EXPECT_TRUE(simGetTerritoryHooks().m_IsCarpetOverlapping(bounds, around));
    m_Controller.Shutdown();
    EXPECT_FALSE(simGetTerritoryHooks().m_IsCarpetOverlapping);
    EXPECT_FALSE(proGetSectorHooks().m_CarpetCodeOf);
    m_Controller.Ignite("");
}
