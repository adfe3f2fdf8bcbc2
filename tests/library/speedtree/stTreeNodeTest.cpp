// Tests of the tree node: the passes and cull results that queue its tree, its world position at each draw, the
// model two nodes share, the trees asked for again after the controller released them, and the registration.
#include "stTreeNode.h"
#include "qgRenderContext.h"
#include "qmFrustum.h"
#include "sgActionCtrl.h"
#include "sgPriorityList.h"
#include "stTreeEngineFixture.h"
#include "stTreeInstanceData.h"

namespace {

// Builds tree nodes on the fixture's controller, draws each with a context in which only the pass
// kind is set, and reads the effect back from the controller's visible list and its count of
// cached models. A node hands its world position to its tree when it draws, so a test that moves
// one sets the local matrix, updates the world matrix and only then draws. List entries add up
// over successive draws, so a test that counts several cases clears the lists between them.
class stTreeNodeTest : public stTreeEngineFixture
{
protected:
    // With the default seed, two calls ask for the same file, size and seed, which is what lets
    // the sharing tests expect one cached model. The node is made visible here because an
    // invisible one queues nothing.
    std::unique_ptr<stTreeNode> MakeNode(int32_t seed = 11)
    {
        auto node = std::make_unique<stTreeNode>(m_Ctrl.get(), Oak(), 12.0f, seed);
        node->SetVisible(true);
        node->UpdateWorldMatrix();
        return node;
    }
    static qkString Oak() { return (std::string(VH_DATA_DIR) + "/Trees/oak.spt").c_str(); }
    size_t Queued() const { return m_Ctrl->GetVisibleList(0).size(); }
    void DrawIn(stTreeNode& node, uint32_t pass)
    {
        qgRenderContext context;
        context.m_PassKind = pass;
        node.Draw(context);
    }
};

TEST_F(stTreeNodeTest, OnlyAVisibleNodeInTheMainOrShadowPassQueuesItsTree)
{
    auto node = MakeNode();
    EXPECT_EQ(node->GetType(), 23);
    EXPECT_TRUE(node->IsType(4) && node->IsType(1) && !node->IsType(5));
    EXPECT_STREQ(node->GetClassName(), "sgSpeedTree");
    EXPECT_TRUE(node->IsDrawable());
    EXPECT_GT(node->GetBoundingSphere().m_Radius, 0.0f);
    EXPECT_GT(node->GetBoxMax().z, node->GetBoxMin().z);
    struct Case
    {
        uint32_t m_Pass;
        bool m_Visible;
        bool m_Queued;
    };
    // Passes 1 and 8 queue a visible node's tree and 2, 4 and 16 do not; the last two rows repeat
    // the queuing passes with the node hidden.
    const Case cases[] = {{1, true, true},   {8, true, true},   {2, true, false}, {4, true, false},
                          {16, true, false}, {1, false, false}, {8, false, false}};
    for (const Case& c : cases)
    {
        // Without this, entries left by the row before would count in this one.
        m_Ctrl->ClearVisibleLists();
        node->SetVisible(c.m_Visible);
        DrawIn(*node, c.m_Pass);
        EXPECT_EQ(Queued(), c.m_Queued ? 1u : 0u) << "pass " << c.m_Pass << " visible " << c.m_Visible;
    }
}

TEST_F(stTreeNodeTest, AMovedNodeDrawsMoved)
{
    auto node = MakeNode();
    DrawIn(*node, 1);
    EXPECT_EQ(node->GetTree()->GetPosition()[0], 0.0f);
    qmMatrix moved(true);
    moved.SetTranslation(P3f(30.0f, -4.0f, 2.0f));
    node->SetLocalMatrix(moved);
    node->UpdateWorldMatrix();
    DrawIn(*node, 1);
    EXPECT_EQ(node->GetTree()->GetPosition()[0], 30.0f);
    EXPECT_EQ(node->GetTree()->GetPosition()[1], -4.0f);
    EXPECT_EQ(node->GetTree()->GetPosition()[2], 2.0f);
}

TEST_F(stTreeNodeTest, TwoNodesShareAModelAndItsScaleFlag)
{
    auto first = MakeNode();
    auto second = MakeNode();
    EXPECT_EQ(m_Ctrl->GetCachedModelCount(), 1u);
    EXPECT_NE(first->GetTree(), second->GetTree());
    EXPECT_EQ(first->GetTree()->GetRenderData(), second->GetTree()->GetRenderData());
    // The flag lives in the render data both trees point to, so the last SetScaled on either node
    // holds for both.
    first->SetScaled(false);
    EXPECT_FALSE(second->GetTree()->GetRenderData()->m_FollowsGlobalScale);
    second->SetScaled(true);
    EXPECT_TRUE(first->GetTree()->GetRenderData()->m_FollowsGlobalScale);
}

TEST_F(stTreeNodeTest, AfterTheTreesAreReleasedTheNodesDrawAgain)
{
    auto first = MakeNode();
    auto second = MakeNode();
    // Set before the release, so the flag has to come back from the node itself and not from the
    // old render data.
    first->SetScaled(false);
    m_Ctrl->ReleaseTrees();
    DrawIn(*first, 1);
    // The second node never set a flag, so its draw must leave the one the first node brought
    // back.
    DrawIn(*second, 8);
    EXPECT_EQ(m_Ctrl->GetCachedModelCount(), 1u);
    EXPECT_EQ(Queued(), 2u);
    EXPECT_FALSE(second->GetTree()->GetRenderData()->m_FollowsGlobalScale) << "the first node kept its flag";
}

TEST_F(stTreeNodeTest, TheCullingKeepsItsResultAndTheActionSetCullsTreesSo)
{
    auto node = MakeNode();
    // A new volume's planes are the ground plane: what lies above it is outside.
    const qmFrustum volume;
    sgActionCulling culling(64);
    sgPriorityList list;
    qmMatrix below(true);
    below.SetTranslation(P3f(0.0f, 0.0f, -100.0f));
    node->SetLocalMatrix(below);
    node->UpdateWorldMatrix();
    EXPECT_TRUE(stTreeNode::SpeedTreeCullCallback(node.get(), volume, culling, list));
    EXPECT_TRUE(node->IsVisible());
    qmMatrix above(true);
    above.SetTranslation(P3f(0.0f, 0.0f, 1000.0f));
    node->SetLocalMatrix(above);
    node->UpdateWorldMatrix();
    EXPECT_FALSE(stTreeNode::SpeedTreeCullCallback(node.get(), volume, culling, list));
    EXPECT_FALSE(node->IsVisible());
    // The callback's answer stays on the node as its visibility, so even a queuing pass adds
    // nothing now.
    DrawIn(*node, 1);
    EXPECT_EQ(Queued(), 0u);

    sgActionCtrl actions(64);
    stCtrl::RegisterNodeType(actions);
    EXPECT_EQ(actions.GetCulling().GetTypeCallback(23), &stTreeNode::SpeedTreeCullCallback);
}

} // namespace
