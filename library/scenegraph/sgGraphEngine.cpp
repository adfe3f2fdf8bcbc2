// sgGraphEngine: the root's life and the search by name.
#include "sgGraphEngine.h"

#include "qkMem.h"
#include "qkVector.h"
#include "sgRoot.h"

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
    return (subtree != nullptr ? subtree : m_Root)->FindNode(name);
}
