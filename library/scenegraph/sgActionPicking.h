// sgActionPicking: the action that asks the drawables of a subtree whether a pick ray meets them.
#pragma once

#include "qkVector.h"
#include "sgCallbackTable.h"
#include "sgIAction.h"
#include "sgPickQuery.h"

#include <cstdint>

// Each node goes to the pick callback of its type, which answers whether the walk goes below it (a hidden graphic
// prunes its subtree) and reports the hits it finds through AddHit; a node without one is passed through. The
// query and the hit list are set by the engine's pick before the walk. With the pick trace on, each node handled
// gives one line.
class sgActionPicking : public sgIActionType
{
public:
    using Callback = bool (*)(sgNode* node, const sgPickQuery& query, sgActionPicking& action);

    explicit sgActionPicking(uint32_t typeCount) : m_Callbacks(typeCount) {}

    bool Action(sgNode* node) override;
    void InheritCallback(int32_t type, int32_t baseType) override
    {
        m_Index = Index();
        m_Callbacks.InheritCallback(type, baseType);
    }
    bool SetTypeCallback(int32_t type, Callback callback)
    {
        m_Index = Index();
        return m_Callbacks.SetTypeCallback(type, callback);
    }
    Callback GetTypeCallback(int32_t type) const { return m_Callbacks.GetTypeCallback(type); }

    void SetQuery(const sgPickQuery* query, sgPickHitList* hits)
    {
        m_Query = query;
        m_Hits = hits;
    }
    // Appends the hit with its distance from the query's origin.
    void AddHit(sgNode* node, const P3f& point, const P3f& normal);
    // Walks the subtree in pre-order as a traversal does. With the trace and the profiler off, the nodes go
    // straight to their callbacks, each son fetched while the nodes before it are handled (a large graph's
    // walk is bound by the memory of nodes scattered over the heap); otherwise through Action.
    void Walk(sgNode* start);
    // Whether the nodes' cached world matrices are true for this walk (it reads the graph's refreshed records),
    // so that a callback need not ask every node's fathers whether they moved.
    bool AreWorldsCurrent() const { return m_WorldsCurrent; }

private:
    sgCallbackTable<Callback> m_Callbacks;
    const sgPickQuery* m_Query = nullptr;
    sgPickHitList* m_Hits = nullptr;
    qkVector<sgNode*> m_Work;
    bool m_WorldsCurrent = false;
    // The records of the last walk's subtree whose kind has a callback, with their subtree's end, and what
    // they were read from (the other records are plain passes, which the walk need not read).
    struct Index
    {
        const void* m_Table = nullptr;
        const sgNode* m_Start = nullptr;
        uint32_t m_Rebuilds = 0;
        uint32_t m_Records = 0;
        qkVector<uint32_t> m_Entries;
    };
    Index m_Index;
};
