// Tests of the further actions' walk: sons visited in order unless a callback keeps the walk out, a stop that
// ends the whole walk, a subtree walked within the run, and the event and time an action carries.
#include "sgActionCtrl.h"

#include "qkMem.h"
#include "sgNode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string s_Order;

// A node of a kind, named by a letter.
class Node : public sgNode
{
public:
    Node(int32_t kind, const char* name) : m_Kind(kind) { SetName(name); }
    int32_t GetType() const override { return m_Kind; }
    bool IsType(int32_t type) const override { return type == m_Kind || sgNode::IsType(type); }

private:
    int32_t m_Kind;
};

Node* Make(int32_t kind, const char* name, sgNode* father)
{
    Node* node = qkNEW(sgNode::s_MemCategory, Node, kind, name);
    if (father != nullptr)
        node->SetFather(father);
    return node;
}

bool Record(sgNode* node, sgActionContext&)
{
    s_Order += node->GetName().c_str();
    return true;
}
bool KeepOut(sgNode* node, sgActionContext&)
{
    s_Order += node->GetName().c_str();
    return false;
}
bool StopAtS(sgNode* node, sgActionContext& action)
{
    s_Order += node->GetName().c_str();
    if (node->GetName() == qkString("s"))
        action.Stop();
    return true;
}

} // namespace

TEST(sgActionContext, TheWalkFollowsTheCallbacksAndStopsWhenTold)
{
    // r(2) -> a(2) -> b(3); r -> c(2) -> s(3) -> d(2)
    Node* root = Make(2, "r", nullptr);
    Node* a = Make(2, "a", root);
    Make(3, "b", a);
    Node* c = Make(2, "c", root);
    Node* s = Make(3, "s", c);
    Make(2, "d", s);
    sgActionCtrl actions(8);
    sgActionTimeCallback& time = actions.GetTimeAction();
    time.SetTypeCallback(2, &Record);
    s_Order.clear();
    time.Traverse(root);
    EXPECT_EQ(s_Order, "racd") << "kind 3 has no callback: walked through";
    EXPECT_EQ(time.GetCalledCount(), 4u);

    // A callback that answers false keeps the walk out of the node's sons.
    time.SetTypeCallback(3, &KeepOut);
    s_Order.clear();
    time.Traverse(root);
    EXPECT_EQ(s_Order, "rabcs");

    // A stop ends the walk; the next run starts afresh.
    time.SetTypeCallback(3, &StopAtS);
    s_Order.clear();
    time.Traverse(root);
    EXPECT_EQ(s_Order, "rabcs");
    EXPECT_TRUE(time.IsStopped());
    time.SetTypeCallback(3, nullptr);
    s_Order.clear();
    time.Traverse(root);
    EXPECT_EQ(s_Order, "racd");
    EXPECT_FALSE(time.IsStopped());

    // The inheritance reaches the further actions too (it copies what is registered when it is declared); the
    // event action carries its code; time is kept.
    sgActionContext& events = actions.GetEventAction();
    events.SetTypeCallback(2, &Record);
    actions.InheritCallback(3, 2);
    events.SetEvent(24);
    s_Order.clear();
    events.Traverse(root);
    EXPECT_EQ(s_Order, "rabcsd");
    EXPECT_EQ(events.GetEvent(), 24);
    time.SetTime(1234);
    EXPECT_EQ(time.GetTime(), 1234);
    qkDELETE(root);
}
