// Tests of the scene graph's cull table: the walk over its records lists what the walk over the nodes lists, in
// the same order and with the same world positions and pass masks, through moves, hides, pass-mask changes,
// attachments, destructions and callbacks that change the graph; a graph whose shape changes from walk to walk
// is walked over its nodes.
#include "sgCullTable.h"
#include "qkMem.h"
#include "qmFrustum.h"
#include "sgActionCtrl.h"
#include "sgGraphEngine.h"
#include "sgGraphic.h"
#include "sgMesh.h"
#include "sgPriorityList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// A drawable whose pass mask is its own field, said through PassMaskChanged as an owner must.
class TableDrawable : public sgGraphic
{
public:
    explicit TableDrawable(uint32_t mask = 1) : m_Mask(mask) { SetDrawable(true); }
    uint32_t GetPassMask() const override { return m_Mask; }
    void SetMask(uint32_t mask)
    {
        m_Mask = mask;
        PassMaskChanged();
    }

private:
    uint32_t m_Mask;
};

// A node of kind 40 whose culling callback answers its flag; the callback can also attach a new son to it, or
// hide its first son, when asked.
class TableGate : public sgGraphic
{
public:
    int32_t GetType() const override { return 40; }
    bool m_Open = true;
    bool m_AttachOnCull = false;
    bool m_HideFirstSonOnCull = false;
};

uint32_t s_TableCallbacks = 0;

bool TableGateCallback(sgNode* node, const qmFrustum&, sgActionCulling&, sgPriorityList&)
{
    ++s_TableCallbacks;
    TableGate& gate = *static_cast<TableGate*>(node);
    if (gate.m_AttachOnCull)
    {
        gate.m_AttachOnCull = false;
        qkNEW(sgNode::s_MemCategory, TableDrawable)->SetFather(&gate);
    }
    if (gate.m_HideFirstSonOnCull && gate.GetNbSons() != 0)
        gate.GetSon(0)->Hide();
    return gate.m_Open;
}

// What a walk over the nodes lists, as the walk always did: a node with a callback entered when it answers
// true, one without entered unless hidden, each drawable entered listed with its world position (the sum of
// the translations above it: the tests place nodes at whole numbers, so the sums are exact) and its pass mask.
struct TableListed
{
    const sgNode* m_Node;
    P3f m_Position;
    uint32_t m_PassMask;
    bool operator==(const TableListed& other) const
    {
        return m_Node == other.m_Node && m_Position.x == other.m_Position.x && m_Position.y == other.m_Position.y &&
               m_Position.z == other.m_Position.z && m_PassMask == other.m_PassMask;
    }
};

void TableReference(sgNode* node, const qmFrustum& volume, P3f at, std::vector<TableListed>& out)
{
    float x = 0, y = 0, z = 0;
    node->GetLocalPosition(x, y, z);
    at = P3f(at.x + x, at.y + y, at.z + z);
    if (node->GetType() == 40)
    {
        sgActionCulling action(49);
        sgPriorityList list;
        if (!TableGateCallback(node, volume, action, list))
            return;
    }
    else if (node->IsHidden())
        return;
    if (node->IsDrawable())
        out.push_back({node, at, node->GetPassMask()});
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        TableReference(node->GetSon(i), volume, at, out);
}

class sgCullTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_TableCallbacks = 0;
        m_Actions.GetCulling().SetTypeCallback(40, &TableGateCallback);
    }
    // The table's walk, with each listed node's cached world position and its record's pass mask.
    std::vector<TableListed> Walk()
    {
        sgActionCulling& culling = m_Actions.GetCulling();
        culling.Traverse(m_Engine.GetRoot(), m_Volume);
        std::vector<TableListed> out;
        const sgCullTable* table = culling.GetCollectedTable();
        for (size_t i = 0; i < culling.GetCollected().size(); ++i)
        {
            const sgNode* node = culling.GetCollected()[i];
            const uint32_t mask =
                table != nullptr ? table->GetRecords()[culling.GetCollectedSlots()[i]].m_PassMask : node->GetPassMask();
            out.push_back({node, node->GetCachedWorldMatrix().GetTranslation(), mask});
        }
        return out;
    }
    std::vector<TableListed> Expected()
    {
        std::vector<TableListed> out;
        // The reference asks the callbacks too: their count is kept apart.
        const uint32_t callbacks = s_TableCallbacks;
        TableReference(m_Engine.GetRoot(), m_Volume, P3f(0, 0, 0), out);
        s_TableCallbacks = callbacks;
        return out;
    }
    sgCullTable& Table() { return *sgCullTable::Find(m_Engine.GetRoot()); }

    sgActionCtrl m_Actions{49};
    sgGraphEngine m_Engine{&m_Actions};
    qmFrustum m_Volume;
};

TEST_F(sgCullTableTest, EachKindOfChangeReachesTheNextWalkAndOnlyAChangeOfShapeReadsTheTreeAgain)
{
    sgNode* root = m_Engine.GetRoot();
    TableGate* gate = qkNEW(sgNode::s_MemCategory, TableGate);
    gate->SetFather(root);
    gate->SetLocalPosition(100, 0, 0);
    TableDrawable* a = qkNEW(sgNode::s_MemCategory, TableDrawable);
    a->SetFather(gate);
    a->SetLocalPosition(1, 2, 3);
    TableDrawable* b = qkNEW(sgNode::s_MemCategory, TableDrawable, 2u);
    b->SetFather(gate);
    sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
    const sgMesh::Vertex vertices[3] = {{0, 0, 0, 0xFFFFFFFFu}, {1, 0, 0, 0xFFFFFFFFu}, {0, 1, 0, 0xFFFFFFFFu}};
    const uint16_t indices[3] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetGeometry(vertices, 3, indices, 3));
    mesh->CreateAlphaAttribute(1.0f);
    mesh->SetFather(root);
    ASSERT_EQ(Walk(), Expected());
    const uint32_t rebuilds = Table().GetRebuildCount();

    struct Step
    {
        const char* m_What;
        std::function<void()> m_Change;
        bool m_Reshapes;
    };
    const std::vector<Step> steps = {
        {"the gate moves, and its sons with it", [&] { gate->SetLocalPosition(200, 5, 0); }, false},
        {"a son moves", [&] { a->SetLocalPosition(7, 0, 0); }, false},
        {"a son moves twice and its father after it",
         [&] {
             a->SetLocalPosition(8, 0, 0);
             a->SetLocalPosition(9, 0, 0);
             gate->SetLocalPosition(300, 0, 0);
         },
         false},
        {"a son is hidden", [&] { a->Hide(); }, false},
        {"and shown", [&] { a->Show(); }, false},
        {"a pass mask changes", [&] { b->SetMask(4); }, false},
        {"a mesh fades into the blended pass", [&] { mesh->SetAlpha(0.5f); }, false},
        {"and back", [&] { mesh->SetAlpha(1.0f); }, false},
        {"the gate closes", [&] { gate->m_Open = false; }, false},
        {"and opens", [&] { gate->m_Open = true; }, false},
        {"a node is attached", [&] { qkNEW(sgNode::s_MemCategory, TableDrawable)->SetFather(a); }, true},
        {"a subtree moves under another father", [&] { a->SetFather(root); }, true},
        {"a node is destroyed", [&] { qkDELETE(b); }, true},
        {"a son is detached", [&] { mesh->SetFather(nullptr); }, true},
        {"and attached again", [&] { mesh->SetFather(gate); }, true},
    };
    uint32_t expectedRebuilds = rebuilds;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.m_What);
        step.m_Change();
        EXPECT_EQ(Walk(), Expected());
        // A change of shape makes that walk one over the nodes, and the table is read again at the next.
        EXPECT_EQ(m_Actions.GetCulling().GetCollectedTable() == nullptr, step.m_Reshapes);
        EXPECT_EQ(Walk(), Expected());
        EXPECT_NE(m_Actions.GetCulling().GetCollectedTable(), nullptr);
        expectedRebuilds += step.m_Reshapes ? 1 : 0;
        EXPECT_EQ(Table().GetRebuildCount(), expectedRebuilds);
    }
}

TEST_F(sgCullTableTest, ACallbackThatHidesOrAttachesBelowItselfIsSeenByTheSameWalk)
{
    sgNode* root = m_Engine.GetRoot();
    TableGate* gate = qkNEW(sgNode::s_MemCategory, TableGate);
    gate->SetFather(root);
    TableDrawable* first = qkNEW(sgNode::s_MemCategory, TableDrawable);
    first->SetFather(gate);
    TableDrawable* second = qkNEW(sgNode::s_MemCategory, TableDrawable);
    second->SetFather(gate);
    ASSERT_EQ(Walk().size(), 2u);

    // Hidden by the callback before the walk reaches it: not listed.
    gate->m_HideFirstSonOnCull = true;
    std::vector<TableListed> listed = Walk();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].m_Node, second);
    gate->m_HideFirstSonOnCull = false;
    first->Show();

    // Attached by the callback: the walk over the nodes takes over from the start and lists the new son; the
    // next walk reads the new shape from the table again.
    s_TableCallbacks = 0;
    gate->m_AttachOnCull = true;
    listed = Walk();
    EXPECT_EQ(listed.size(), 3u);
    EXPECT_EQ(s_TableCallbacks, 2u) << "asked by the table's walk, then by the nodes' walk";
    EXPECT_EQ(m_Actions.GetCulling().GetCollectedTable(), nullptr);
    // The next walk finds the shape changed since the last one and walks the nodes too; the one after reads the
    // table again.
    EXPECT_EQ(Walk(), Expected());
    EXPECT_EQ(m_Actions.GetCulling().GetCollectedTable(), nullptr);
    EXPECT_EQ(Walk(), Expected());
    EXPECT_NE(m_Actions.GetCulling().GetCollectedTable(), nullptr);
}

TEST_F(sgCullTableTest, ManyRandomChangesKeepTheTablesWalkTheNodesWalk)
{
    // The classic 15-bit generator, seeded: the same changes at every run.
    uint32_t state = 12345;
    auto next = [&state](uint32_t n) {
        state = state * 214013u + 2531011u;
        return ((state >> 16) & 0x7FFFu) % n;
    };
    std::vector<sgNode*> nodes = {m_Engine.GetRoot()};
    for (int step = 0; step < 400; ++step)
    {
        SCOPED_TRACE(step);
        sgNode* node = nodes[next(uint32_t(nodes.size()))];
        switch (next(7))
        {
        case 0:
        case 1: {
            sgNode* made = next(4) == 0 ? static_cast<sgNode*>(qkNEW(sgNode::s_MemCategory, TableGate))
                                        : qkNEW(sgNode::s_MemCategory, TableDrawable, 1u << next(3));
            made->SetLocalPosition(float(next(100)), float(next(100)), 0);
            made->SetFather(node);
            nodes.push_back(made);
            break;
        }
        case 2:
            if (node != m_Engine.GetRoot())
                node->SetLocalPosition(float(next(100)), float(next(100)), float(next(10)));
            break;
        case 3:
            if (node != m_Engine.GetRoot() && next(2) == 0)
                node->Hide();
            else
                node->Show();
            break;
        case 4:
            if (node->GetType() == 40)
                static_cast<TableGate*>(node)->m_Open = !static_cast<TableGate*>(node)->m_Open;
            else if (node != m_Engine.GetRoot())
                static_cast<TableDrawable*>(node)->SetMask(1u << next(3));
            break;
        case 5:
            // A subtree moves under a node outside it.
            if (node != m_Engine.GetRoot())
                node->SetFather(nodes[next(uint32_t(nodes.size()))]);
            break;
        case 6:
            if (node != m_Engine.GetRoot() && next(3) == 0)
            {
                std::vector<sgNode*> kept;
                for (sgNode* n : nodes)
                    if (!node->IsInSubtree(n))
                        kept.push_back(n);
                qkDELETE(node);
                nodes.swap(kept);
            }
            break;
        }
        if (next(3) == 0)
        {
            // The first walk after a change of shape walks the nodes; the second reads the table.
            ASSERT_EQ(Walk(), Expected());
            ASSERT_EQ(Walk(), Expected());
            ASSERT_NE(m_Actions.GetCulling().GetCollectedTable(), nullptr);
        }
    }
    EXPECT_EQ(Walk(), Expected());
}

TEST(sgCullTable, ANodeOutlivesItsGraphAndAGraphItsNodes)
{
    qmFrustum volume;
    sgActionCtrl actions(49);
    TableDrawable* kept = qkNEW(sgNode::s_MemCategory, TableDrawable);
    {
        sgGraphEngine engine(&actions);
        kept->SetFather(engine.GetRoot());
        actions.GetCulling().Traverse(engine.GetRoot(), volume);
        ASSERT_EQ(actions.GetCulling().GetCollected().size(), 1u);
        kept->SetFather(nullptr);
    }
    // The table is gone with its root; the node no longer reaches it.
    kept->SetLocalPosition(1, 2, 3);
    kept->Hide();
    kept->SetMask(2);
    qkDELETE(kept);

    // A node destroyed between two walks leaves no record behind.
    sgGraphEngine engine(&actions);
    TableDrawable* gone = qkNEW(sgNode::s_MemCategory, TableDrawable);
    gone->SetFather(engine.GetRoot());
    actions.GetCulling().Traverse(engine.GetRoot(), volume);
    qkDELETE(gone);
    actions.GetCulling().Traverse(engine.GetRoot(), volume);
    EXPECT_TRUE(actions.GetCulling().GetCollected().empty());

    // A node moved from one graph to another and destroyed there is gone from the first graph's records too.
    {
        sgGraphEngine first(&actions), second(&actions);
        TableDrawable* moved = qkNEW(sgNode::s_MemCategory, TableDrawable);
        moved->SetFather(first.GetRoot());
        for (int i = 0; i < 2; ++i)
            actions.GetCulling().Traverse(first.GetRoot(), volume);
        ASSERT_NE(actions.GetCulling().GetCollectedTable(), nullptr);
        moved->SetFather(second.GetRoot());
        for (int i = 0; i < 2; ++i)
            actions.GetCulling().Traverse(second.GetRoot(), volume);
        ASSERT_NE(actions.GetCulling().GetCollectedTable(), nullptr);
        qkDELETE(moved);
        for (int i = 0; i < 2; ++i)
            actions.GetCulling().Traverse(first.GetRoot(), volume);
        EXPECT_TRUE(actions.GetCulling().GetCollected().empty());
    }

    // A graph below no root that keeps a table is walked over its nodes.
    sgNode* loose = qkNEW(sgNode::s_MemCategory, sgNode);
    qkNEW(sgNode::s_MemCategory, TableDrawable)->SetFather(loose);
    actions.GetCulling().Traverse(loose, volume);
    EXPECT_EQ(actions.GetCulling().GetCollected().size(), 1u);
    EXPECT_EQ(actions.GetCulling().GetCollectedTable(), nullptr);
    qkDELETE(loose);
}

} // namespace

namespace {

TEST(sgCullTable, ASortAfterAnotherWalkReadTheTreeAgainTakesTheNodesOfItsOwnWalk)
{
    qmFrustum volume;
    sgActionCtrl main(49), other(49);
    sgGraphEngine engine(&main);
    TableDrawable* first = qkNEW(sgNode::s_MemCategory, TableDrawable, 1u);
    first->SetFather(engine.GetRoot());
    TableDrawable* second = qkNEW(sgNode::s_MemCategory, TableDrawable, 2u);
    second->SetFather(engine.GetRoot());
    // Settled: the main walk reads the table.
    main.GetCulling().Traverse(engine.GetRoot(), volume);
    main.GetCulling().Traverse(engine.GetRoot(), volume);
    ASSERT_NE(main.GetCulling().GetCollectedTable(), nullptr);
    // A node attached below the first moves the second's record; another action's walks read the tree again
    // before the main walk's list is sorted.
    qkNEW(sgNode::s_MemCategory, TableDrawable, 4u)->SetFather(first);
    other.GetCulling().Traverse(engine.GetRoot(), volume);
    other.GetCulling().Traverse(engine.GetRoot(), volume);
    ASSERT_NE(other.GetCulling().GetCollectedTable(), nullptr);
    const float eye[3] = {0, 0, 0};
    qkVector<sgActionDepthSort::Entry> entries;
    main.GetDepthSort().Run(main.GetCulling(), eye, entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_Node, first);
    EXPECT_EQ(entries[0].m_PassMask, 1u);
    EXPECT_EQ(entries[1].m_Node, second);
    EXPECT_EQ(entries[1].m_PassMask, 2u);
}

} // namespace
