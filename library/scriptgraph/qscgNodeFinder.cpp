// qscgNodeFinder: the match test and the search.
#include "qscgNodeFinder.h"

#include "qkVector.h"
#include "sgNode.h"

bool qscgNodeFinder::Matches(const sgNode& node) const
{
    if (!(node.GetName() == m_Name))
        return false;
    if (!m_TypeFlag)
        return true;
    if (m_Type == 3)
        return m_SecondName == node.GetClassName();
    return node.GetType() == m_Type;
}

bool qscgFindNode(qscgNodeFinder& finder, sgNode* node)
{
    finder.m_Found = nullptr;
    if (node == nullptr)
        return false;
    // A work list of its own, so that a deep graph cannot exhaust the stack; sons go in last first so that
    // they come out in son order.
    qkVector<sgNode*> work;
    work.push_back(node);
    while (!work.empty())
    {
        sgNode* current = work.back();
        work.pop_back();
        if (finder.Matches(*current))
        {
            finder.m_Found = current;
            return true;
        }
        for (uint32_t i = current->GetNbSons(); i > 0; --i)
            work.push_back(current->GetSon(i - 1));
    }
    return false;
}
