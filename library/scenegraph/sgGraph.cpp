// sgGraph: the root's replacement and end.
#include "sgGraph.h"

#include "qkMem.h"
#include "sgNode.h"

sgGraph::~sgGraph()
{
    if (m_Root != nullptr)
        qkDELETE(m_Root);
}

void sgGraph::SetRoot(sgNode* root)
{
    sgNode* old = m_Root;
    m_Root = root;
    if (old != nullptr && old != root)
        qkDELETE(old);
}
