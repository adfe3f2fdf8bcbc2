// sgPriorityList: the evaluation of a priority action over a subtree, the stable sort and the draw of the list.
#include "sgPriorityList.h"

#include "qkProbaseScope.h"
#include "sgActionContext.h"
#include "sgIAction.h"
#include "sgNode.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

namespace {

// How many sons ahead of the walk their memory is asked for.
constexpr uint32_t s_Ahead = 4;

} // namespace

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
    // A priority below 0, or one that is no number, keeps the node out of the list; a negative zero is kept as
    // zero (the sort reads the priorities' bits).
    if (priority >= 0.0f)
        m_Pairs.push_back({priority + 0.0f, node});
    const uint32_t count = node->GetNbSons();
    if (count == 0)
        return;
    if (sgActionContext::IsTraceOn())
        sgActionContext::LowerIndent();
    m_Stack.push_back({node, 0, count});
    // The first sons are asked for together, before the first of them is evaluated.
    for (uint32_t i = 0; i < count && i < s_Ahead; ++i)
        sgNode::PrefetchWalked(node->GetSon(i));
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
        // while the ones before it are evaluated, and the list of the next son's sons.
        if (frame.m_Next + s_Ahead < frame.m_Count)
            sgNode::PrefetchWalked(frame.m_Node->GetSon(frame.m_Next + s_Ahead));
        if (frame.m_Next + 1 < frame.m_Count)
            sgNode::PrefetchSons(frame.m_Node->GetSon(frame.m_Next + 1));
        sgNode* son = frame.m_Node->GetSon(frame.m_Next++);
        Enter(action, son);
    }
}

void sgPriorityList::Sort()
{
    // Stable: equal priorities keep the order of the walk. The priorities are numbers of 0 or more (no negative
    // zero), whose bits order as unsigned integers do: a short list is sorted by insertion, a longer one by three
    // counting passes over 11, 11 and 10 bits into the kept scratch list, so that a frame allocates nothing.
    const size_t count = m_Pairs.size();
    if (count < 2)
        return;
    if (count < 64)
    {
        for (size_t i = 1; i < count; ++i)
        {
            const Pair pair = m_Pairs[i];
            size_t j = i;
            for (; j > 0 && m_Pairs[j - 1].m_Priority > pair.m_Priority; --j)
                m_Pairs[j] = m_Pairs[j - 1];
            m_Pairs[j] = pair;
        }
        return;
    }
    constexpr uint32_t s_Digits = 3;
    constexpr uint32_t s_Shift[s_Digits] = {0, 11, 22};
    constexpr uint32_t s_Buckets = 2048;
    uint32_t counts[s_Digits][s_Buckets] = {};
    for (const Pair& pair : m_Pairs)
    {
        const uint32_t key = std::bit_cast<uint32_t>(pair.m_Priority);
        for (uint32_t d = 0; d < s_Digits; ++d)
            ++counts[d][(key >> s_Shift[d]) & (s_Buckets - 1)];
    }
    m_Scratch.resize(count);
    Pair* from = m_Pairs.data();
    Pair* to = m_Scratch.data();
    for (uint32_t d = 0; d < s_Digits; ++d)
    {
        uint32_t* bucket = counts[d];
        // A digit that every priority shares changes no place.
        if (bucket[(std::bit_cast<uint32_t>(from[0].m_Priority) >> s_Shift[d]) & (s_Buckets - 1)] == count)
            continue;
        uint32_t start = 0;
        for (uint32_t b = 0; b < s_Buckets; ++b)
        {
            const uint32_t n = bucket[b];
            bucket[b] = start;
            start += n;
        }
        for (size_t i = 0; i < count; ++i)
            to[bucket[(std::bit_cast<uint32_t>(from[i].m_Priority) >> s_Shift[d]) & (s_Buckets - 1)]++] = from[i];
        std::swap(from, to);
    }
    if (from != m_Pairs.data())
        m_Pairs.swap(m_Scratch);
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
    // The nodes lie scattered over the heap: each is asked for a few turns before it is drawn.
    constexpr size_t ahead = 8;
    for (size_t i = 0; i < count; ++i)
    {
        if (i + ahead < count)
            sgNode::PrefetchWalked(m_Pairs[order == 1 ? count - 1 - (i + ahead) : i + ahead].m_Node);
        action.Action(m_Pairs[order == 1 ? count - 1 - i : i].m_Node);
    }
}
