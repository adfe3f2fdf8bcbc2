// sgActionCulling: the culling walk.
#include "sgActionCulling.h"

#include "qmMatrix.h"
#include "sgNode.h"

namespace {

const qmMatrix s_Identity;

} // namespace

void sgActionCulling::Traverse(sgNode* start, const qmFrustum& volume)
{
    m_Collected.clear();
    m_Tested = 0;
    if (start == nullptr)
        return;
    // The father's world matrix is the start of the walk's chain; a walk from the root has none.
    if (sgNode* father = start->GetFather())
        father->UpdateWorldMatrix(father->GetWorldMatrix());
    // A work list rather than recursion, so that a deep graph cannot exhaust the stack. Sons are pushed last
    // first, so that they are visited in their order.
    m_Work.clear();
    m_Work.push_back(start);
    while (!m_Work.empty())
    {
        sgNode* node = m_Work.back();
        m_Work.pop_back();
        const sgNode* father = node->GetFather();
        if (father != nullptr)
            node->UpdateWorldMatrix(father->GetCachedWorldMatrix());
        else
            node->UpdateWorldMatrix(s_Identity);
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
        for (uint32_t i = node->GetNbSons(); i > 0; --i)
            m_Work.push_back(node->GetSon(i - 1));
    }
}
