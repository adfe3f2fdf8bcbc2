// sgActionCulling: the culling walk.
#include "sgActionCulling.h"

#include "qmMatrix.h"
#include "sgNode.h"

void sgActionCulling::Traverse(sgNode* start, const qmFrustum& volume)
{
    m_Collected.clear();
    m_Tested = 0;
    if (start == nullptr)
        return;
    // The father's world matrix is the start of the walk's chain; a walk from the root has none.
    if (sgNode* father = start->GetFather())
    {
        father->UpdateWorldMatrix(father->GetFather() != nullptr ? father->GetFather()->GetWorldMatrix() : qmMatrix());
    }
    // A work list rather than recursion, so that a deep graph cannot exhaust the stack. Sons are pushed last
    // first, so that they are visited in their order.
    m_Work.clear();
    m_Work.push_back(start);
    while (!m_Work.empty())
    {
        sgNode* node = m_Work.back();
        m_Work.pop_back();
        node->UpdateWorldMatrixFrom(node->GetFather());
        if (Callback callback = m_Callbacks.GetTypeCallback(node->GetType()))
        {
            ++m_Tested;
            if (!callback(node, volume))
                continue;
        }
        else if (node->IsHidden())
            continue;
        if (node->IsDrawable())
            m_Collected.push_back(node);
        // The walk is bound by the memory of nodes scattered over the heap: each son is fetched while the
        // nodes before it are visited.
        for (uint32_t i = node->GetNbSons(); i > 0; --i)
        {
            sgNode* son = node->GetSon(i - 1);
            const char* bytes = reinterpret_cast<const char*>(son);
            __builtin_prefetch(bytes);
            __builtin_prefetch(bytes + 64);
            __builtin_prefetch(bytes + 128);
            m_Work.push_back(son);
        }
    }
}
