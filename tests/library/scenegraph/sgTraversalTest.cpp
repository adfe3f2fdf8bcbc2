// Tests of the walks over a graph: the per-type dispatch and its inheritance, the trace indentation, the priority
// list's evaluation and draw, and the engine's root and search by name.
#include "qkMem.h"
#include "sgActionContext.h"
#include "sgActionCtrl.h"
#include "sgActionVisitAll.h"
#include "sgGraphEngine.h"
#include "sgIAction.h"
#include "sgNode.h"
#include "sgPriorityList.h"
#include "sgReportCatch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The names met by the walk, in order. The callbacks are plain function pointers with no state of
// their own, so they share this string, and a test must clear it before the walk it checks.
std::string s_Walk;

// A node of a given type, named by a letter.
class TypedNode : public sgNode
{
public:
    // The name may be null, as in the deep chain below.
    TypedNode(int32_t type, const char* name) : m_Type(type) { SetName(name); }
    int32_t GetType() const override { return m_Type; }
    // Answers for its own type as well as for whatever a plain node answers for.
    bool IsType(int32_t type) const override { return type == m_Type || sgNode::IsType(type); }

private:
    int32_t m_Type;
};

sgNode* Add(int32_t type, const char* name, sgNode* father)
{
    sgNode* node = qkNEW(sgNode::s_MemCategory, TypedNode, type, name);
    node->SetFather(father);
    return node;
}

// True lets the walk go on to the node's sons.
bool Note(sgNode* node, sgActionContext&)
{
    s_Walk += node->GetName().c_str();
    return true;
}
// The node is noted like any other, but the answer false keeps its sons from being walked.
bool NoteAndPrune(sgNode* node, sgActionContext&)
{
    s_Walk += node->GetName().c_str();
    return false;
}
// The star tells in the walk's text which of two callbacks was called for a node.
bool Other(sgNode* node, sgActionContext&)
{
    s_Walk += "*";
    s_Walk += node->GetName().c_str();
    return true;
}

// r(1) -> a(4) -> b(11) -> c(12); r -> d(12) -> e(13); r -> f(6)
struct Graph
{
    Graph()
    {
        a = Add(4, "a", &root);
        b = Add(11, "b", a);
        Add(12, "c", b);
        d = Add(12, "d", &root);
        Add(13, "e", d);
        Add(6, "f", &root);
    }
    // Members are initialised before the constructor's body runs, so the body can already attach
    // nodes to the root although it is declared further down.
    TypedNode root{1, "r"};
    sgNode* a;
    sgNode* b;
    sgNode* d;
};

// Writes the priority of the node from its name's letter ('-' for none) and answers false for 'x'.
class LetterPriority : public sgIActionPriority
{
public:
    using sgIActionPriority::Action;
    // For a letter that is no digit the priority is left as it came in, which the list takes as
    // "not listed". Pruning is separate: '-' is unlisted but its sons are still asked, 'x' is
    // unlisted and ends the branch.
    bool Action(float& priority, sgNode* node) override
    {
        s_Walk += node->GetName().c_str();
        const char letter = node->GetName().c_str()[0];
        if (letter >= '0' && letter <= '9')
            priority = float(letter - '0');
        return letter != 'x';
    }
    void InheritCallback(int32_t, int32_t) override {}
};

// Notes the nodes it is given.
class NoteAction : public sgIActionType
{
public:
    bool Action(sgNode* node) override
    {
        s_Walk += node->GetName().c_str();
        return true;
    }
    void InheritCallback(int32_t, int32_t) override {}
};

} // namespace

TEST(sgActionTraversal, DispatchFollowsTheTypesAndTheirInheritance)
{
    struct Case
    {
        const char* m_What;
        void (*m_Setup)(sgActionContext& action);
        const char* m_Walk;
    };
    // A type without a callback is silent but does not stop the walk: in "ad" the root says
    // nothing and "a" is still reached. Inheriting copies what the base type has at that moment,
    // and just into a type that has none. So (12, 11) before (11, 4) copies nothing and yields
    // "ab", while the other order carries the callback on to 12 and yields "abcd".
    const Case cases[] = {
        {"no callback descends", [](sgActionContext&) {}, ""},
        {"a callback on the root alone walks everything below it",
         [](sgActionContext& action) { action.SetTypeCallback(1, &Note); }, "r"},
        {"false prunes just its subtree",
         [](sgActionContext& action) {
             action.SetTypeCallback(4, &NoteAndPrune);
             action.SetTypeCallback(12, &Note);
         },
         "ad"},
        {"(12, 11) after (11, 4) gives sprays the graphic's",
         [](sgActionContext& action) {
             action.SetTypeCallback(4, &Note);
             action.InheritCallback(11, 4);
             action.InheritCallback(12, 11);
         },
         "abcd"},
        {"(12, 11) before (11, 4) leaves sprays without",
         [](sgActionContext& action) {
             action.SetTypeCallback(4, &Note);
             action.InheritCallback(12, 11);
             action.InheritCallback(11, 4);
         },
         "ab"},
        {"a late base registration reaches no son type",
         [](sgActionContext& action) {
             action.InheritCallback(11, 4);
             action.SetTypeCallback(4, &Note);
         },
         "a"},
        {"a type with its own keeps it",
         [](sgActionContext& action) {
             action.SetTypeCallback(4, &Note);
             action.SetTypeCallback(12, &Other);
             action.InheritCallback(12, 4);
         },
         "a*c*d"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        Graph graph;
        // A new context for every case, so that no callback is carried over from the case before.
        sgActionContext action(30);
        c.m_Setup(action);
        s_Walk.clear();
        action.Traverse(&graph.root);
        EXPECT_EQ(s_Walk, c.m_Walk);
    }
}

TEST(sgActionTraversal, TraceIndentationStopsAtFiftyTabs)
{
    struct Probe
    {
        static bool Depth(sgNode*, sgActionContext&)
        {
            s_Walk += std::to_string(std::string(sgActionContext::GetIndentText()).size()) + ",";
            return true;
        }
    };
    sgNode root;
    sgNode* leaf = &root;
    // With the root this makes 61 nodes, at depths 0 to 60, enough to pass the limit of 50.
    for (int i = 0; i < 60; ++i)
        leaf = Add(1, "n", leaf);
    sgActionContext action(2);
    action.SetTypeCallback(1, &Probe::Depth);
    // The switch is static and shared by every context, so it is turned off again right after the
    // walk.
    sgActionContext::SetTraceOn(true);
    s_Walk.clear();
    action.Traverse(&root);
    sgActionContext::SetTraceOn(false);
    std::string expected;
    // Depths 0 to 49 give as many tabs; 50 to 60 give 50.
    for (int depth = 0; depth <= 60; ++depth)
        expected += std::to_string(depth < 50 ? depth : 50) + ",";
    EXPECT_EQ(s_Walk, expected);
    // The walk gave every level back.
    EXPECT_EQ(sgActionContext::GetIndentCounter(), 51);
}

TEST(sgActionTraversal, ADeepChainIsWalkedWithoutRecursion)
{
    struct Count
    {
        static bool One(sgNode*, sgActionContext&) { return true; }
    };
    sgNode root;
    sgNode* leaf = &root;
    // A walk that called itself for each son would need 200000 nested calls here and be likely to
    // exhaust the stack.
    for (int i = 0; i < 200000; ++i)
        leaf = Add(1, nullptr, leaf);
    sgActionContext action(2);
    action.SetTypeCallback(1, &Count::One);
    action.Traverse(&root);
    // The chain and the root above it.
    EXPECT_EQ(action.GetCalledCount(), 200001u);
    sgPriorityList list;
    LetterPriority priority;
    list.Evaluate(priority, &root);
    // The list's own walk must cope with the same depth. No node has a name starting with a digit,
    // so nothing is listed.
    EXPECT_EQ(list.GetLength(), 0u);
}

TEST(sgPriorityList, EvaluationKeepsThePrioritisedNodesSortedStably)
{
    // r -> 5 -> 2a -> x(pruned) -> 0 ; 5 -> 2b ; r -> - -> 1 ; r -> 2c
    sgNode root("-");
    sgNode* five = Add(1, "5", &root);
    Add(1, "2a", five);
    sgNode* pruned = Add(1, "x", five);
    Add(1, "0", pruned);
    Add(1, "2b", five);
    sgNode* none = Add(1, "-", &root);
    Add(1, "1", none);
    Add(1, "2c", &root);
    sgPriorityList list;
    LetterPriority action;
    s_Walk.clear();
    list.Evaluate(action, &root);
    // "x" is a son of "5": it is asked itself, but its son "0" is not, and the walk goes on with
    // "2b".
    EXPECT_EQ(s_Walk, "-52ax2b-12c") << "pre-order; below x nothing, below an unlisted node its sons";
    std::string order;
    for (uint32_t i = 0; i < list.GetLength(); ++i)
        order += std::string(list.Get(i).m_Node->GetName().c_str()) + ",";
    EXPECT_EQ(order, "1,2a,2b,2c,5,") << "ties keep the walk's order";

    NoteAction note;
    s_Walk.clear();
    list.Draw(note, 0);
    EXPECT_EQ(s_Walk, "12a2b2c5");
    s_Walk.clear();
    // Mode 1 is the exact reverse of mode 0, so the three nodes of priority 2 are reversed as
    // well.
    list.Draw(note, 1);
    EXPECT_EQ(s_Walk, "52c2b2a1");

    // The visit alone appends, without emptying or sorting.
    list.Visit(action, none);
    ASSERT_EQ(list.GetLength(), 6u);
    // Priority 1 would sort to the front, but it sits at index 5, behind the five entries already
    // there; "-" itself is not listed.
    EXPECT_EQ(list.Get(5).m_Node->GetName(), qkString("1"));
    list.Clear();
    EXPECT_EQ(list.GetLength(), 0u);
}

TEST(sgPriorityList, APriorityActionAskedWithoutAPriorityReportsTheWrongOverload)
{
    sgReportCatch reports;
    LetterPriority action;
    sgNode node("x");
    // Called through the base, the overload without a priority answers. For a node named "x" the
    // other overload would return false, so the true below also shows which one ran.
    sgIAction& plain = action;
    EXPECT_TRUE(plain.Action(&node));
    EXPECT_EQ(reports.Count("should never get there. wrong overload used"), 1u);
}

TEST(sgGraphEngine, TheRootIsNamedUntilItIsReset)
{
    sgGraphEngine engine;
    EXPECT_EQ(engine.FindNode(qkString("ROOT")), engine.GetRoot());
    sgNode* kept = Add(1, "a", engine.GetRoot());
    Add(1, "a", kept);
    sgNode* other = Add(1, "b", engine.GetRoot());
    sgNode* last = Add(1, "A", other);
    // The last match in pre-order wins; none below a match is looked at.
    EXPECT_EQ(engine.FindNode(qkString("a")), last);
    // The search includes the node it starts from.
    EXPECT_EQ(engine.FindNode(qkString("a"), kept), kept);
    EXPECT_EQ(engine.FindNode(qkString("nobody")), nullptr);
    engine.ResetRoot();
    EXPECT_EQ(engine.FindNode(qkString("ROOT")), nullptr);
    // The new root has the default name, so code that looks the root up by name finds it just
    // before a reset.
    EXPECT_EQ(engine.FindNode(qkString("EmptyName")), engine.GetRoot());
    EXPECT_EQ(engine.GetRoot()->GetNbSons(), 0u);
}

TEST(sgActionTraversal, VisitAllIgnoresFalse)
{
    struct Refuse
    {
        static bool Every(sgNode* node, sgActionVisitAll&)
        {
            s_Walk += node->GetName().c_str();
            return false;
        }
    };
    Graph graph;
    sgActionCtrl actions(30);
    sgActionVisitAll& all = actions.GetVisitAllAction();
    all.SetTypeCallback(1, &Refuse::Every);
    // The order matters: each call copies what its base has by then, so the callback travels from
    // 1 to 4, 11, 12 and 13 in turn. Type 6 is left out, which keeps the light silent.
    actions.InheritCallback(4, 1);
    actions.InheritCallback(11, 4);
    actions.InheritCallback(12, 11);
    actions.InheritCallback(13, 12);
    s_Walk.clear();
    sgActionContext::Traverse(all, &graph.root);
    EXPECT_EQ(s_Walk, "rabcde") << "every node but the light (type 6, no callback) is told; none is pruned";
}
