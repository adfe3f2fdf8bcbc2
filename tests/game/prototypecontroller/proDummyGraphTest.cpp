// Tests of the dummy graph of a prototype: one son per dummy name, its matrix and its lifetime.
#include "proDummyGraph.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "sgActionContext.h"
#include "sgIAction.h"

#include <gtest/gtest.h>

#include <string>

namespace {

sgNode* Dummy(const char* name)
{
    sgNode* node = qkNEW(sgNode::s_MemCategory, sgNode);
    node->SetName(qkString(name));
    return node;
}

} // namespace

TEST(proDummyGraph, KeepsOneSonPerDummyName)
{
    proDummyGraph graph;
    graph.AddDummy(Dummy("dum_door"));
    graph.AddDummy(Dummy("dum_voiture_01"));
    graph.AddDummy(Dummy("DUM_DOOR")); // deleted: the sanitizer sees a leak otherwise
    ASSERT_EQ(graph.GetNbSons(), 2u);
    EXPECT_STREQ(graph.GetSon(0)->GetName().c_str(), "dum_door");
    EXPECT_STREQ(graph.GetSon(1)->GetName().c_str(), "dum_voiture_01");

    // Two empty names are equal.
    graph.AddDummy(Dummy(""));
    graph.AddDummy(Dummy(""));
    EXPECT_EQ(graph.GetNbSons(), 3u);

    // A node that is already a son changes nothing and is not deleted.
    sgNode* son = graph.GetSon(1);
    graph.AddDummy(son);
    ASSERT_EQ(graph.GetNbSons(), 3u);
    EXPECT_EQ(graph.GetSon(1), son);
    EXPECT_EQ(son->GetFather(), &graph);
    graph.AddDummy(nullptr);
    EXPECT_EQ(graph.GetNbSons(), 3u);

    // A dummy taken from another graph moves over.
    sgNode other;
    sgNode* moved = Dummy("dum_plant_01");
    moved->SetFather(&other);
    graph.AddDummy(moved);
    EXPECT_EQ(other.GetNbSons(), 0u);
    EXPECT_EQ(moved->GetFather(), &graph);
}

TEST(proDummyGraph, TakesTheWorldMatrixOfANode)
{
    sgNode root;
    sgNode* middle = Dummy("middle");
    sgNode* leaf = Dummy("leaf");
    middle->SetFather(&root);
    leaf->SetFather(middle);
    root.SetLocalPosition(100.0f, 0.0f, 0.0f);
    qmMatrix turn;
    turn.RotationZ(1.5707964f); // a quarter turn: x goes to y
    middle->SetLocalMatrix(turn);
    leaf->SetLocalPosition(10.0f, 0.0f, 5.0f);

    proDummyGraph graph;
    graph.SetMatrixFrom(*leaf);
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    graph.GetLocalPosition(x, y, z);
    EXPECT_NEAR(x, 100.0f, 1e-3f);
    EXPECT_NEAR(y, 10.0f, 1e-3f);
    EXPECT_NEAR(z, 5.0f, 1e-3f);
    graph.SetMatrixFrom(root);
    graph.GetLocalPosition(x, y, z);
    EXPECT_NEAR(x, 100.0f, 1e-6f);
    EXPECT_NEAR(y, 0.0f, 1e-6f);
}

TEST(proDummyGraph, APrototypeMakesItsGraphOnceAndDeletesIt)
{
    auto* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
    EXPECT_EQ(prototype->m_DummyGraph, nullptr);
    proDummyGraph* graph = prototype->GetDummyGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(prototype->GetDummyGraph(), graph);
    graph->AddDummy(Dummy("dum_door"));
    qkDELETE(prototype); // the graph and its dummy go with it
}

namespace {

std::string s_DummyWalk;

bool NoteDummy(sgNode* node, sgActionContext& action)
{
    s_DummyWalk += node->GetName().c_str();
    if (node->GetName() == qkString("b"))
        action.Stop();
    return true;
}

// An action of the interface that notes every node and keeps out of b's sons.
class NoteAll : public sgIActionType
{
public:
    bool Action(sgNode* node) override
    {
        s_DummyWalk += node->GetName().c_str();
        return !(node->GetName() == qkString("b"));
    }
    void InheritCallback(int32_t, int32_t) override {}
};

} // namespace

TEST(proDummyGraph, RunsAnActionOverItselfInEitherForm)
{
    proDummyGraph graph;
    graph.SetName("g");
    for (const char* name : {"a", "b", "c"})
    {
        sgNode* dummy = qkNEW(sgNode::s_MemCategory, sgNode, name);
        graph.AddDummy(dummy);
    }
    sgNode* below = qkNEW(sgNode::s_MemCategory, sgNode, "d");
    below->SetFather(graph.GetSon(1));

    // The per-type form runs within the action's run: a stop inside it answers false.
    sgActionContext action(4);
    action.SetTypeCallback(1, &NoteDummy);
    s_DummyWalk.clear();
    EXPECT_FALSE(graph.RunAction(action));
    EXPECT_EQ(s_DummyWalk, "gab");
    EXPECT_TRUE(action.IsStopped());

    // The interface's form walks in pre-order and leaves out what the action keeps out of.
    NoteAll all;
    s_DummyWalk.clear();
    graph.RunAction(all);
    EXPECT_EQ(s_DummyWalk, "gabc");
}
