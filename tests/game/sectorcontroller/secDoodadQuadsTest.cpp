// Tests of the doodad quads in the sector graph: the grid laid over the terrain controller's map hangs in the
// graph module's quad tree, is shown and hidden there, and goes with the graph's reset.
#include "proDoodadModule.h"
#include "proDoodadQuad.h"
#include "secGraphModule.h"
#include "secGraphQuadTree.h"
#include "secSectorController.h"
#include "tcTerrainController.h"
#include "vhKeptHooks.h"
#include "wdControllerBase.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The quads found in the subtree of the node.
void CollectQuads(const sgNode* node, std::vector<const sgNode*>& out)
{
    if (node->GetType() == sgNode::Type_DoodadQuad)
        out.push_back(node);
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        CollectQuads(node->GetSon(i), out);
}

// A world of the default terrain, the sectors and the doodad module, started in the world's order.
class secDoodadQuads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Sectors.Ignite("");
        m_Doodads.Ignite("");
    }
    void TearDown() override
    {
        m_Doodads.Shutdown();
        m_Sectors.Shutdown();
    }

    sgNode* Graph() const { return GetSecGraphModule()->GetGraph(); }
    std::vector<const sgNode*> QuadsInGraph() const
    {
        std::vector<const sgNode*> quads;
        CollectQuads(Graph(), quads);
        return quads;
    }
    uint32_t QuadsInGrid() const
    {
        uint32_t count = 0;
        for (uint32_t c = 0; c < m_Doodads.GetColumns(); ++c)
            for (uint32_t r = 0; r < m_Doodads.GetRows(); ++r)
                count += m_Doodads.GetQuad(c, r) != nullptr;
        return count;
    }

    vhKeptHooks m_KeptHooks;
    tcTerrainController m_Terrain;
    secSectorController m_Sectors;
    wdControllerBase m_Prototypes;
    proDoodadModule m_Doodads{&m_Prototypes};
};

} // namespace

TEST_F(secDoodadQuads, TheDefaultTerrainGivesTwelveByTwelveQuadsInTheGraphsQuadTree)
{
    ASSERT_EQ(m_Doodads.GetColumns(), 12u);
    ASSERT_EQ(m_Doodads.GetRows(), 12u);
    const tcMapDimensions& map = m_Terrain.GetDimensions();
    EXPECT_FLOAT_EQ(m_Doodads.GetCellWidth(), 2.0f * float(map.m_PatchSize) * map.m_CellSize);
    EXPECT_EQ(QuadsInGraph().size(), 144u);
    for (uint32_t c = 0; c < 12; ++c)
        for (uint32_t r = 0; r < 12; ++r)
        {
            const proDoodadQuad* quad = m_Doodads.GetQuad(c, r);
            ASSERT_NE(quad, nullptr);
            EXPECT_TRUE(quad->IsType(sgNode::Type_DoodadQuad));
            EXPECT_TRUE(quad->IsType(sgNode::Type_Graphic));
            EXPECT_TRUE(quad->IsType(sgNode::Type_Node));
            EXPECT_FALSE(quad->IsType(sgNode::Type_SectorQuadTree));
            EXPECT_STREQ(quad->GetClassName(), "proDoodadQuad");
            // Each quad fits the tree over the map: it hangs in a square of it, not beside it.
            ASSERT_NE(quad->GetFather(), nullptr);
            EXPECT_EQ(quad->GetFather()->GetType(), sgNode::Type_SectorQuadTree) << c << " " << r;
            EXPECT_TRUE(GetSecGraphModule()->GetQuadRoot()->IsInSubtree(quad));
        }
}

TEST_F(secDoodadQuads, TheQuadsAreShownAndHiddenInTheGraph)
{
    m_Doodads.ShowAll(false);
    for (const sgNode* quad : QuadsInGraph())
        EXPECT_TRUE(quad->IsHidden());
    m_Doodads.ShowAll(true);
    for (const sgNode* quad : QuadsInGraph())
        EXPECT_FALSE(quad->IsHidden());
    // A rebuild applies the program-wide switch.
    proDoodadModule::s_ShowDoodads = 0;
    m_Doodads.OnMessage(proDoodadModule::MSG_REBUILD_GRID, 0, 0);
    proDoodadModule::s_ShowDoodads = 1;
    for (const sgNode* quad : QuadsInGraph())
        EXPECT_TRUE(quad->IsHidden());
}

TEST_F(secDoodadQuads, ARebuildReplacesTheQuadsInTheGraphRatherThanAddingToThem)
{
    m_Doodads.OnMessage(proDoodadModule::MSG_REBUILD_GRID, 0, 0);
    m_Doodads.OnMessage(proDoodadModule::MSG_REBUILD_GRID, 0, 0);
    EXPECT_EQ(QuadsInGraph().size(), 144u);
    EXPECT_EQ(QuadsInGrid(), 144u);
    // The old quads were counted off the squares they hung in.
    EXPECT_EQ(GetSecGraphModule()->GetQuadRoot()->GetObjectCount(), 144);
}

TEST_F(secDoodadQuads, AQuadTheGraphDeletesLeavesTheGridAndTheGridsResetLaysNewOnes)
{
    // The graph's reset moves the quads of its tree into the new tree and deletes a quad hanging beside it.
    proDoodadQuad* beside = m_Doodads.GetQuad(0, 0);
    beside->SetFather(Graph());
    GetSecGraphModule()->Reset();
    EXPECT_EQ(QuadsInGraph().size(), 143u);
    EXPECT_EQ(QuadsInGrid(), 143u);
    EXPECT_EQ(m_Doodads.GetQuad(0, 0), nullptr);
    EXPECT_EQ(m_Doodads.QuadAt(100.0f, 100.0f), nullptr);
    EXPECT_NE(m_Doodads.GetQuad(1, 0), nullptr);
    EXPECT_TRUE(GetSecGraphModule()->GetQuadRoot()->IsInSubtree(m_Doodads.GetQuad(1, 0)));
    // The world resets the prototypes after the sectors: the grid is laid anew, the old quads deleted.
    m_Doodads.Reset();
    EXPECT_EQ(QuadsInGraph().size(), 144u);
    EXPECT_EQ(QuadsInGrid(), 144u);
}

TEST_F(secDoodadQuads, WithoutTheSectorsTheGridKeepsItsOwnQuads)
{
    m_Sectors.Shutdown();
    EXPECT_EQ(QuadsInGrid(), 0u);
    m_Doodads.BuildGrid();
    EXPECT_EQ(QuadsInGrid(), 144u);
    EXPECT_EQ(m_Doodads.GetQuad(0, 0)->GetFather(), nullptr);
    // Started again, the sectors are not shut down twice by the fixture.
    m_Sectors.Ignite("");
}
