// sgGraphEngine: the root's life and the search by name.
#include "sgGraphEngine.h"

#include "qkMem.h"
#include "qkVector.h"
#include "sgRoot.h"

namespace {

// Pre-order with a work list of its own (sons pushed last first), so that a deep tree cannot exhaust the stack.
sgNode* FindInTree(sgNode* start, const qkString& name)
{
    qkVector<sgNode*> work;
    work.push_back(start);
    while (!work.empty())
    {
        sgNode* node = work.back();
        work.pop_back();
        if (node->GetName() == name)
            return node;
        for (uint32_t i = node->GetNbSons(); i > 0; --i)
            work.push_back(node->GetSon(i - 1));
    }
    return nullptr;
}

} // namespace

sgGraphEngine::sgGraphEngine() : m_Root(qkNEW(sgNode::s_MemCategory, sgRoot)) {}

sgGraphEngine::~sgGraphEngine()
{
    qkDELETE(m_Root);
}

sgNode* sgGraphEngine::GetRoot() const
{
    return m_Root;
}

sgNode* sgGraphEngine::FindNode(const qkString& name, sgNode* subtree) const
{
    return FindInTree(subtree != nullptr ? subtree : m_Root, name);
}
