// sgActionPicking: the action that asks the drawables of a subtree whether a pick ray meets them.
#pragma once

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
    void InheritCallback(int32_t type, int32_t baseType) override { m_Callbacks.InheritCallback(type, baseType); }
    bool SetTypeCallback(int32_t type, Callback callback) { return m_Callbacks.SetTypeCallback(type, callback); }
    Callback GetTypeCallback(int32_t type) const { return m_Callbacks.GetTypeCallback(type); }

    void SetQuery(const sgPickQuery* query, sgPickHitList* hits)
    {
        m_Query = query;
        m_Hits = hits;
    }
    // Appends the hit with its distance from the query's origin.
    void AddHit(sgNode* node, const P3f& point, const P3f& normal);

private:
    sgCallbackTable<Callback> m_Callbacks;
    const sgPickQuery* m_Query = nullptr;
    sgPickHitList* m_Hits = nullptr;
};
