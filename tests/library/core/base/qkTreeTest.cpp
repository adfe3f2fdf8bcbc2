// Tests of the generic tree: identifiers, parent and children links, clearing and the end of the counter.
#include "qkTree.h"
#include "qkMem.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"
#include "qkTreeNode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A node that records its destruction, to check that the tree deletes what it owns, in which order.
class RecordingNode : public qkTreeNode
{
public:
    RecordingNode(std::vector<int>* deleted, int mark) : m_Deleted(deleted), m_Mark(mark) {}
    ~RecordingNode() override { m_Deleted->push_back(m_Mark); }

private:
    std::vector<int>* m_Deleted;
    int m_Mark;
};

// A second base in front of the node moves the node's address away from the allocated block's.
struct Payload
{
    virtual ~Payload() = default;
    char m_Bytes[24] = {};
};
class OffsetNode : public Payload, public qkTreeNode
{
};

} // namespace

TEST(qkTree, IdentifiersCombineTheTagWithTheRunningCounterAndLinkParentAndChild)
{
    qkTree tree;
    const int32_t first = tree.AddNew(nullptr);
    EXPECT_EQ(first, 1);
    qkTreeNode* parent = tree.GetNode(first);
    ASSERT_NE(parent, nullptr);
    EXPECT_TRUE(parent->IsTreeNode());
    EXPECT_EQ(parent->GetParent(), nullptr);

    qkTreeNode* child = qkNEW(qkMEM_CAT_TREE, qkTreeNode);
    EXPECT_EQ(tree.AddNode(parent, child, 3), 196610);
    EXPECT_EQ(tree.GetNode(0x30002), child);
    EXPECT_EQ(child->GetParent(), parent);
    ASSERT_EQ(parent->GetChildren().size(), 1u);
    EXPECT_EQ(parent->GetChildren().front(), child);
}

TEST(qkTree, ANullNodeFailsWithoutAdvancingTheCounter)
{
    qkTree tree;
    EXPECT_EQ(tree.AddNode(nullptr, nullptr, 7), -1);
    EXPECT_EQ(tree.GetCounter(), 0u);
    EXPECT_EQ(tree.AddNew(nullptr), 1);
    EXPECT_EQ(tree.AddNode(nullptr, nullptr, 0), -1);
    EXPECT_EQ(tree.AddNew(nullptr), 2);
}

TEST(qkTree, ChildrenAreListedInTheOrderTheyWereAdded)
{
    qkTree tree;
    qkTreeNode* root = tree.GetNode(tree.AddNew(nullptr));
    std::vector<qkTreeNode*> added;
    for (int i = 0; i < 5; ++i)
        added.push_back(tree.GetNode(tree.AddNew(root)));
    EXPECT_EQ(std::vector<qkTreeNode*>(root->GetChildren().begin(), root->GetChildren().end()), added);
}

TEST(qkTree, UnknownIdentifiersGiveNull)
{
    qkTree tree;
    EXPECT_EQ(tree.GetNode(1), nullptr);
    tree.AddNew(nullptr);
    EXPECT_EQ(tree.GetNode(2), nullptr);
    EXPECT_EQ(tree.GetNode(-1), nullptr);
}

TEST(qkTree, ClearDeletesEveryNodeFromTheHighestIdentifierAndRestartsTheCounter)
{
    std::vector<int> deleted;
    const uint64_t before = qkMem::Get()->GetCategoryBytes(qkMEM_CAT_TREE);
    {
        qkTree tree;
        qkTreeNode* root = qkNEW(qkMEM_CAT_TREE, RecordingNode, &deleted, 1);
        ASSERT_EQ(tree.AddNode(nullptr, root, 2), 2 * 65536 + 1);
        ASSERT_EQ(tree.AddNode(root, qkNEW(qkMEM_CAT_TREE, RecordingNode, &deleted, 2), 0), 2);
        ASSERT_EQ(tree.AddNode(root, qkNEW(qkMEM_CAT_TREE, RecordingNode, &deleted, 3), 1), 65536 + 3);
        tree.Clear();
        EXPECT_EQ(deleted, (std::vector<int>{1, 3, 2}));
        EXPECT_EQ(tree.GetCount(), 0u);
        EXPECT_EQ(tree.GetNode(2), nullptr);
        EXPECT_EQ(tree.AddNode(nullptr, qkNEW(qkMEM_CAT_TREE, RecordingNode, &deleted, 4), 5), 5 * 65536 + 1);
    }
    // The destructor deleted the node added after the clear, and nothing of the tree is left.
    EXPECT_EQ(deleted, (std::vector<int>{1, 3, 2, 4}));
    EXPECT_EQ(qkMem::Get()->GetCategoryBytes(qkMEM_CAT_TREE), before);
}

TEST(qkTree, NodesWhoseBaseIsNotAtTheStartOfTheObjectAreFreedByTheirBlock)
{
    qkMemReportCatcher catcher({qkERR_MEMORY});
    const uint64_t before = qkMem::Get()->GetCategoryBytes(qkMEM_CAT_TREE);
    {
        qkTree tree;
        OffsetNode* node = qkNEW(qkMEM_CAT_TREE, OffsetNode);
        ASSERT_NE(static_cast<void*>(static_cast<qkTreeNode*>(node)), static_cast<void*>(node));
        EXPECT_EQ(tree.AddNode(nullptr, node, 0), 1);
    }
    EXPECT_EQ(catcher.Count(), 0u);
    EXPECT_EQ(qkMem::Get()->GetCategoryBytes(qkMEM_CAT_TREE), before);
}

TEST(qkTree, AUsedUpCounterRefusesNewNodesInsteadOfReusingAnIdentifier)
{
    // The report is a logged warning, not the blocking "Failed" dialog.
    qkMemReportCatcher catcher({qkERR_WARNING});
    qkTree tree;
    for (uint32_t i = 1; i < qkTree::MaxCounter; ++i)
        ASSERT_EQ(tree.AddNew(nullptr), static_cast<int32_t>(i));

    // Tag 0xFFFF with counter 0xFFFF would be 0xFFFFFFFF, the failure value itself.
    qkTreeNode* node = qkNEW(qkMEM_CAT_TREE, qkTreeNode);
    EXPECT_EQ(tree.AddNode(nullptr, node, 0xFFFF), -1);
    EXPECT_EQ(catcher.Count(), 1u);
    EXPECT_EQ(tree.AddNode(nullptr, node, 0xFFFE), static_cast<int32_t>(0xFFFEFFFFu));
    EXPECT_EQ(tree.GetNode(static_cast<int32_t>(0xFFFEFFFFu)), node);
    const uint64_t before = qkMem::Get()->GetCategoryBytes(qkMEM_CAT_TREE);

    // Counter 65536 with tag 0 would be 65536, the identifier of tag 1 with counter 0; it is refused and the
    // plain node made for it is freed again.
    EXPECT_EQ(tree.AddNew(nullptr), -1);
    EXPECT_EQ(qkMem::Get()->GetCategoryBytes(qkMEM_CAT_TREE), before);
    qkTreeNode* refused = qkNEW(qkMEM_CAT_TREE, qkTreeNode);
    EXPECT_EQ(tree.AddNode(tree.GetNode(1), refused, 1), -1);
    EXPECT_TRUE(tree.GetNode(1)->GetChildren().empty());
    EXPECT_EQ(refused->GetParent(), nullptr);
    qkDELETE(refused);
    EXPECT_EQ(catcher.Count(), 3u);
    EXPECT_EQ(tree.GetCount(), qkTree::MaxCounter);

    tree.Clear();
    EXPECT_EQ(tree.AddNew(nullptr), 1);
}
