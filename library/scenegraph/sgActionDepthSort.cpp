// sgActionDepthSort: the depth of each listed drawable.
#include "sgActionDepthSort.h"

#include "sgActionCulling.h"
#include "sgCullTable.h"
#include "sgNode.h"

#include <cmath>

bool sgActionDepthSort::Action(float& priority, sgNode* node)
{
    if (Callback callback = m_Callbacks.GetTypeCallback(node->GetType()))
        return callback(priority, node, m_Eye, *this);
    priority = -1.0f;
    return true;
}

void sgActionDepthSort::Run(const qkVector<sgNode*>& list, const float eye[3], qkVector<Entry>& out)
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
            if (!callback(entry.m_Depth, answering, P3f(eye[0], eye[1], eye[2]), *this))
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

void sgActionDepthSort::Run(const sgActionCulling& culling, const float eye[3], qkVector<Entry>& out)
{
    const sgCullTable* table = culling.GetCollectedTable();
    const qkVector<sgNode*>& list = culling.GetCollected();
    // Another walk may have read the tree again since (the records moved): the nodes answer then.
    if (table == nullptr || table->IsStale() || table->GetRebuildCount() != culling.GetCollectedReading())
    {
        Run(list, eye, out);
        return;
    }
    const qkVector<sgCullRecord>& records = table->GetRecords();
    const qkVector<uint32_t>& slots = culling.GetCollectedSlots();
    out.clear();
    out.reserve(list.size());
    // First from the records alone, each listed node's answering record: its own when its kind has a callback,
    // else its nearest father's whose kind has one (the root's record is its own father; none: no callback).
    m_Answering.clear();
    m_Answering.reserve(slots.size());
    for (const uint32_t slot : slots)
    {
        uint32_t answering = slot;
        while (m_Callbacks.GetTypeCallback(records[answering].m_Kind) == nullptr)
        {
            if (records[answering].m_Father == answering)
            {
                answering = uint32_t(-1);
                break;
            }
            answering = records[answering].m_Father;
        }
        m_Answering.push_back(answering);
    }
    // Then the callbacks, whose nodes are asked for a few entries ahead of their turn.
    constexpr size_t ahead = 8;
    for (size_t i = 0; i < slots.size(); ++i)
    {
        if (i + ahead < slots.size() && m_Answering[i + ahead] != uint32_t(-1))
            sgCullTable::PrefetchNode(records[m_Answering[i + ahead]].m_Node);
        const sgCullRecord& record = records[slots[i]];
        const uint32_t answering = m_Answering[i];
        const Callback callback =
            answering != uint32_t(-1) ? m_Callbacks.GetTypeCallback(records[answering].m_Kind) : nullptr;
        Entry entry;
        entry.m_Node = record.m_Node;
        entry.m_PassMask = record.m_PassMask;
        if (callback != nullptr)
        {
            if (!callback(entry.m_Depth, records[answering].m_Node, P3f(eye[0], eye[1], eye[2]), *this))
                continue;
        }
        else
        {
            const P3f& position = record.m_Position;
            const float dx = position.x - eye[0], dy = position.y - eye[1], dz = position.z - eye[2];
            entry.m_Depth = std::sqrt(dx * dx + dy * dy + dz * dz);
        }
        out.push_back(entry);
    }
}
