// sgPriorityList: the evaluation of a priority action over a subtree, the stable sort and the draw of the list.
#include "sgPriorityList.h"

#include "qkProbaseScope.h"
#include "sgActionContext.h"
#include "sgIAction.h"
#include "sgNode.h"

#include <algorithm>

void sgPriorityList::Evaluate(sgIActionPriority& action, sgNode* node)
{
    qkPROBASE_SCOPE("Priority");
    m_Pairs.clear();
    {
        qkPROBASE_SCOPE("Eval");
        Visit(action, node);
    }
    qkPROBASE_SCOPE("Sort");
    Sort();
}

void sgPriorityList::Enter(sgIActionPriority& action, sgNode* node)
{
    if (node == nullptr)
        return;
    float priority = -1.0f;
    if (!action.Action(priority, node))
        return;
    // A priority below 0, or one that is no number, keeps the node out of the list.
    if (priority >= 0.0f)
        m_Pairs.push_back({priority, node});
    const uint32_t count = node->GetNbSons();
    if (count == 0)
        return;
    if (sgActionContext::IsTraceOn())
        sgActionContext::LowerIndent();
    m_Stack.push_back({node, 0, count});
}

void sgPriorityList::Visit(sgIActionPriority& action, sgNode* node)
{
    // A visit within a visit (a callback's AddSubtree) works above the frames of the outer one.
    const size_t base = m_Stack.size();
    Enter(action, node);
    while (m_Stack.size() > base)
    {
        Frame& frame = m_Stack.back();
        if (frame.m_Next == frame.m_Count)
        {
            m_Stack.pop_back();
            if (sgActionContext::IsTraceOn())
                sgActionContext::RaiseIndent();
            continue;
        }
        // The walk is bound by the memory of nodes scattered over the heap: a son a few places ahead is fetched
        // while the ones before it are evaluated.
        constexpr uint32_t ahead = 4;
        if (frame.m_Next + ahead < frame.m_Count)
        {
            const char* bytes = reinterpret_cast<const char*>(frame.m_Node->GetSon(frame.m_Next + ahead));
            __builtin_prefetch(bytes);
            __builtin_prefetch(bytes + 64);
            __builtin_prefetch(bytes + 128);
        }
        sgNode* son = frame.m_Node->GetSon(frame.m_Next++);
        Enter(action, son);
    }
}

void sgPriorityList::Sort()
{
    // A merge sort: stable, so that equal priorities keep the order of the walk.
    std::stable_sort(m_Pairs.begin(), m_Pairs.end(),
                     [](const Pair& a, const Pair& b) { return a.m_Priority < b.m_Priority; });
}

void sgPriorityList::Keep(bool (*accept)(const sgNode& node))
{
    size_t kept = 0;
    for (const Pair& pair : m_Pairs)
        if (accept(*pair.m_Node))
            m_Pairs[kept++] = pair;
    m_Pairs.resize(kept);
}

void sgPriorityList::Draw(sgIAction& action, uint32_t order)
{
    const size_t count = m_Pairs.size();
    for (size_t i = 0; i < count; ++i)
        action.Action(m_Pairs[order == 1 ? count - 1 - i : i].m_Node);
}
