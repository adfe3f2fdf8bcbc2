// sgActionContext: the walk of a subtree through the per-kind callbacks.
#include "sgActionContext.h"

#include "sgIAction.h"
#include "sgNode.h"

void sgActionContext::Traverse(sgNode* start)
{
    m_Stopped = false;
    m_Called = 0;
    Visit(start);
}

void sgActionContext::Enter(sgNode* node)
{
    if (node == nullptr)
        return;
    bool enter = true;
    if (Callback callback = GetTypeCallback(node->GetType()))
    {
        ++m_Called;
        enter = callback(node, *this);
    }
    if (m_Stopped || !enter)
        return;
    const uint32_t count = node->GetNbSons();
    if (count == 0)
        return;
    if (s_TraceOn)
        LowerIndent();
    // Pushing may move the stack's storage, so a reference to a frame must not be used after
    // Enter.
    m_Stack.push_back({node, 0, count});
}

bool sgActionContext::Visit(sgNode* node)
{
    if (node == nullptr || m_Stopped)
        return !m_Stopped;
    // A walk within a walk (a callback's Visit) works above the frames of the outer one and leaves them as it
    // found them.
    const size_t base = m_Stack.size();
    Enter(node);
    while (!m_Stopped && m_Stack.size() > base)
    {
        Frame& frame = m_Stack.back();
        if (frame.m_Next == frame.m_Count)
        {
            m_Stack.pop_back();
            if (s_TraceOn)
                RaiseIndent();
            continue;
        }
        // The position advances before Enter runs, because Enter, or a Visit made by its callback,
        // may grow the stack and leave frame dangling.
        sgNode* son = frame.m_Node->GetSon(frame.m_Next++);
        Enter(son);
    }
    if (m_Stopped)
    {
        // Each frame still open lowered the indentation once, so it is raised once per frame
        // before they are dropped.
        if (s_TraceOn)
            for (size_t i = base; i < m_Stack.size(); ++i)
                RaiseIndent();
        m_Stack.resize(base);
        return false;
    }
    return true;
}

void sgActionContext::Traverse(sgIAction& action, sgNode* start)
{
    if (start == nullptr)
        return;
    qkVector<Frame> stack;
    auto enter = [&](sgNode* node) {
        if (node == nullptr || !action.Action(node))
            return;
        const uint32_t count = node->GetNbSons();
        if (count == 0)
            return;
        if (s_TraceOn)
            LowerIndent();
        stack.push_back({node, 0, count});
    };
    enter(start);
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        if (frame.m_Next == frame.m_Count)
        {
            stack.pop_back();
            if (s_TraceOn)
                RaiseIndent();
            continue;
        }
        sgNode* son = frame.m_Node->GetSon(frame.m_Next++);
        enter(son);
    }
}

namespace {

// The indentation text: fifty tabs, read from the place that leaves as many as the level asks.
const char s_Tabs[] =
    "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
// Fifty tabs and the terminator make 51 bytes; the 50 in GetIndentText depends on it.
static_assert(sizeof(s_Tabs) == 51, "fifty tabs");

} // namespace

const char* sgActionContext::GetIndentText()
{
    // A counter of 51 means the start level and no tabs; 48 means three levels down and three
    // tabs.
    const int32_t depth = 51 - s_Indent;
    return GetIndentText(depth < 0 ? 0u : uint32_t(depth));
}

const char* sgActionContext::GetIndentText(uint32_t depth)
{
    // Depth 3 gives s_Tabs + 47, which leaves three tabs before the terminator. Depth 60 is held
    // at 50 and gives the whole text, so the pointer never falls before the array.
    return s_Tabs + (50 - (depth < 50 ? depth : 50));
}
