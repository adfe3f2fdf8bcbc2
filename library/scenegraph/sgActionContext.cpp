// sgActionContext: the walk of a subtree through the per-kind callbacks.
#include "sgActionContext.h"

#include "sgNode.h"

void sgActionContext::Traverse(sgNode* start)
{
    m_Stopped = false;
    m_Called = 0;
    Visit(start);
}

bool sgActionContext::Visit(sgNode* node)
{
    if (node == nullptr || m_Stopped)
        return !m_Stopped;
    bool enter = true;
    if (Callback callback = GetTypeCallback(node->GetType()))
    {
        ++m_Called;
        enter = callback(node, *this);
    }
    if (m_Stopped)
        return false;
    if (enter)
        for (uint32_t i = 0; i < node->GetNbSons(); ++i)
            if (!Visit(node->GetSon(i)))
                return false;
    return true;
}
