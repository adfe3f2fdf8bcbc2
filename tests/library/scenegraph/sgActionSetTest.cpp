// Tests of the action set's default callbacks and declared type bases: collecting nodes by type and searching by
// name over graphs of the scene graph's own node types.
#include "qkMem.h"
#include "sgActionContext.h"
#include "sgActionCtrl.h"
#include "sgActor.h"
#include "sgNode.h"
#include "sgSwitch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class KindNode : public sgNode
{
public:
    KindNode(int32_t type, const char* name) : m_Type(type)
    {
        if (name != nullptr)
            SetName(name);
    }
    int32_t GetType() const override { return m_Type; }
    bool IsType(int32_t type) const override { return type == m_Type || sgNode::IsType(type); }

private:
    int32_t m_Type;
};

sgNode* Add(int32_t type, const char* name, sgNode* father)
{
    sgNode* node = qkNEW(sgNode::s_MemCategory, KindNode, type, name);
    node->SetFather(father);
    return node;
}

// root(1) -> g(4 "Door") -> s(12 "Spray") -> p(13 "door"); root -> l(6 "Door") -> m(5); root -> x(3 "Door")
struct Graph
{
    Graph()
    {
        g = Add(4, "Door", &root);
        s = Add(12, "Spray", g);
        p = Add(13, "door", s);
        l = Add(6, "Door", &root);
        m = Add(5, nullptr, l);
        x = Add(3, "Door", &root);
    }
    KindNode root{1, "r"};
    sgNode *g, *s, *p, *l, *m, *x;
};

std::string s_SpareSeen;

std::string Names(const sgActionCallback::NodeList& nodes)
{
    std::string text;
    for (sgNode* node : nodes)
        text += std::string(node->GetName().c_str()) + ";";
    return text;
}

} // namespace

TEST(sgActionSet, DeclaredBasesFollowTheirOrder)
{
    sgActionCtrl actions(30);
    sgActionFindName& find = actions.GetFindNameAction();
    // (12, 11) follows (11, 4), which follows (4, 1): a spray takes the node's callback through the chain.
    for (int32_t type : {1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 18, 22, 24})
        EXPECT_EQ(find.GetTypeCallback(type), &sgActionFindName::MatchName) << "type " << type;
    // The switch searches its choices itself, and the level-of-detail node takes the switch's search.
    for (int32_t type : {20, 21})
        EXPECT_EQ(find.GetTypeCallback(type), &sgSwitch::ActionFind) << "type " << type;
    for (int32_t type : {0, 3, 8, 17, 19, 23, 25, 29})
        EXPECT_EQ(find.GetTypeCallback(type), nullptr) << "type " << type << " is declared on no base";
    EXPECT_EQ(actions.GetCallbackAction().GetTypeCallback(15), &sgActionCallback::CollectByType);
    // The graphic nodes' default culling callback reaches the graphic kinds, and no other; the meshes have their
    // own (the box test).
    EXPECT_NE(actions.GetCulling().GetTypeCallback(4), nullptr);
    EXPECT_NE(actions.GetCulling().GetTypeCallback(5), nullptr);
    EXPECT_NE(actions.GetCulling().GetTypeCallback(5), actions.GetCulling().GetTypeCallback(4));
    for (int32_t type : {18, 22})
        EXPECT_EQ(actions.GetCulling().GetTypeCallback(type), actions.GetCulling().GetTypeCallback(4)) << type;
    // The actors cull with their own: their body is entered only when their own sphere is seen.
    EXPECT_EQ(actions.GetCulling().GetTypeCallback(9), &sgActor::ActionCulling);
    EXPECT_EQ(actions.GetRender().GetTypeCallback(9), &sgActor::ActionRender);
    // The particle kinds cull with their own.
    EXPECT_NE(actions.GetCulling().GetTypeCallback(11), actions.GetCulling().GetTypeCallback(4));
    for (int32_t type : {12, 13})
        EXPECT_EQ(actions.GetCulling().GetTypeCallback(type), actions.GetCulling().GetTypeCallback(11)) << type;
    for (int32_t type : {1, 2, 6, 7, 10, 14, 20, 24})
        EXPECT_EQ(actions.GetCulling().GetTypeCallback(type), nullptr) << "type " << type << " is no graphic";
    EXPECT_EQ(actions.GetCallbackAction().GetUser1(), 3);
    EXPECT_EQ(actions.GetCallbackAction().GetUser2(), 0);
}

TEST(sgActionSet, CollectsByType)
{
    struct Case
    {
        int32_t type;
        const char* expected;
    };
    const Case cases[] = {
        {4, "Door;"}, {13, "door;"}, {1, "r;"}, {5, "EmptyName;"}, {3, ""}, {29, ""},
    };
    Graph graph;
    sgActionCtrl actions(30);
    sgActionCallback& collect = actions.GetCallbackAction();
    for (const Case& c : cases)
    {
        sgActionCallback::NodeList found;
        collect.SetUserArguments(c.type, reinterpret_cast<intptr_t>(&found));
        sgActionContext::Traverse(collect, &graph.root);
        EXPECT_EQ(Names(found), c.expected) << "type " << c.type;
    }
    // Type 3 has no callback (no declared base): its node passes and is not collected, yet nothing stops.
    collect.SetUserArguments(4, 0);
    sgActionContext::Traverse(collect, &graph.root);
}

TEST(sgActionSet, FindsTheLastMatchAndNoneBelowIt)
{
    struct Case
    {
        const char* name;
        const char* expected; // the father's name of the result, to tell equal names apart; null: no result
        int32_t type;
    };
    const Case cases[] = {
        {"door", "r", 6},         // g matches, p below it is not searched; l is visited later and wins
        {"SPRAY", "Door", 12},    // case is ignored
        {"EmptyName", "Door", 5}, // an unnamed node answers "EmptyName"
        {"", nullptr, 0},         // no node's name is empty
        {"nobody", nullptr, 0},
    };
    Graph graph;
    sgActionCtrl actions(30);
    sgActionFindName& find = actions.GetFindNameAction();
    for (const Case& c : cases)
    {
        find.SetName(qkString(c.name));
        sgActionContext::Traverse(find, &graph.root);
        sgNode* result = find.GetResult();
        if (c.expected == nullptr)
        {
            EXPECT_EQ(result, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(result, nullptr) << c.name;
        EXPECT_EQ(result->GetType(), c.type) << c.name;
        EXPECT_STREQ(result->GetFather()->GetName().c_str(), c.expected) << c.name;
    }
    // The node of type 3, which has no callback, is never a match.
    find.SetName(qkString("Door"));
    sgActionContext::Traverse(find, graph.x);
    EXPECT_EQ(find.GetResult(), nullptr);
    // A new search clears the result.
    find.SetName(qkString("Spray"));
    EXPECT_EQ(find.GetResult(), nullptr);
}

TEST(sgActionSet, LateRegistrationReachesNoDerivedType)
{
    struct Own
    {
        static bool Match(sgNode*, const qkString&, sgActionFindName&) { return true; }
    };
    sgActionCtrl actions(30);
    sgActionFindName& find = actions.GetFindNameAction();
    find.SetTypeCallback(4, &Own::Match);
    EXPECT_EQ(find.GetTypeCallback(4), &Own::Match);
    EXPECT_EQ(find.GetTypeCallback(5), &sgActionFindName::MatchName) << "the mesh took the graphic's at declaration";
    actions.InheritCallback(40, 4);
    EXPECT_EQ(find.GetTypeCallback(29), nullptr);
}

TEST(sgActionSet, SpareActionPrunesWhatItsCallbackRefuses)
{
    struct Spare
    {
        static bool Refuse(sgNode* node, sgActionSpare&)
        {
            s_SpareSeen += node->GetName().c_str();
            s_SpareSeen += ";";
            return false;
        }
    };
    Graph graph;
    sgActionCtrl actions(30);
    sgActionSpare& spare = actions.GetSpareAction();
    EXPECT_EQ(spare.GetTypeCallback(1), nullptr) << "the spare action has no default callback";
    spare.SetTypeCallback(4, &Spare::Refuse);
    actions.InheritCallback(5, 4);
    sgActionContext::Traverse(spare, &graph.root);
    EXPECT_EQ(s_SpareSeen, "Door;EmptyName;") << "the graphic prunes the spray; the light passes to its mesh";
}
