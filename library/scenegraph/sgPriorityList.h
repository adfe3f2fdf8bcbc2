// sgPriorityList: the (priority, node) pairs a priority action keeps of a subtree, sorted from the lowest.
#pragma once

#include "qkVector.h"

#include <cstdint>

class sgIAction;
class sgIActionPriority;
class sgNode;

// Evaluate empties the list, visits the subtree depth first in pre-order asking the action for each node's
// priority (preset to -1), keeps the nodes whose priority comes back 0 or more, goes below a node when the
// action answers true, and sorts the pairs by ascending priority, stably: equal priorities keep the walk's order.
// The visit alone (Visit) appends without emptying or sorting, for actions that accept a whole subtree at once.
// The walk keeps its own stack, so that a deep graph cannot exhaust the program's.
class sgPriorityList
{
public:
    struct Pair
    {
        float m_Priority;
        sgNode* m_Node;
    };

    sgPriorityList() = default;
    sgPriorityList(const sgPriorityList&) = delete;
    sgPriorityList& operator=(const sgPriorityList&) = delete;

    void Evaluate(sgIActionPriority& action, sgNode* node);
    void Visit(sgIActionPriority& action, sgNode* node);
    void Sort();
    // The action's Action (node) for every pair: first to last for order 0, last to first for order 1.
    void Draw(sgIAction& action, uint32_t order);

    uint32_t GetLength() const { return uint32_t(m_Pairs.size()); }
    const Pair& Get(uint32_t index) const { return m_Pairs[index]; }
    void Clear() { m_Pairs.clear(); }
    // Keeps the pairs whose node the test accepts, in their order (a pass that draws only some of the listed
    // nodes, such as the shadow casters).
    void Keep(bool (*accept)(const sgNode& node));
    void Reserve(uint32_t count)
    {
        m_Pairs.reserve(count);
        m_Scratch.reserve(count);
    }

private:
    struct Frame
    {
        sgNode* m_Node;
        uint32_t m_Next;
        uint32_t m_Count;
    };
    // Asks the action for the node and, when the walk goes below it, pushes its frame.
    void Enter(sgIActionPriority& action, sgNode* node);

    qkVector<Pair> m_Pairs;
    // The sort's second list, kept so that a frame allocates nothing.
    qkVector<Pair> m_Scratch;
    qkVector<Frame> m_Stack;
};
