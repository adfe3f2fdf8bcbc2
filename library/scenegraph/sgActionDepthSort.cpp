// sgActionDepthSort: the depth of each listed drawable.
#include "sgActionDepthSort.h"

#include "sgNode.h"

#include <cmath>

void sgActionDepthSort::Run(const qkVector<sgNode*>& list, const float eye[3], qkVector<Entry>& out) const
{
    out.clear();
    out.reserve(list.size());
    // The listed nodes lie scattered in memory: each is asked for a few nodes ahead of its turn.
    constexpr size_t ahead = 8;
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (i + ahead < list.size())
            __builtin_prefetch(list[i + ahead]);
        sgNode* node = list[i];
        Callback callback = nullptr;
        sgNode* answering = node;
        while (answering != nullptr && (callback = m_Callbacks.GetTypeCallback(answering->GetType())) == nullptr)
            answering = answering->GetFather();
        Entry entry;
        entry.m_Node = node;
        entry.m_PassMask = node->GetPassMask();
        if (callback != nullptr)
        {
            if (!callback(entry.m_Depth, answering))
                continue;
        }
        else
        {
            const P3f position = node->GetCachedWorldMatrix().GetTranslation();
            const float dx = position.x - eye[0], dy = position.y - eye[1], dz = position.z - eye[2];
            entry.m_Depth = std::sqrt(dx * dx + dy * dy + dz * dz);
        }
        out.push_back(entry);
    }
}
