// sgActionVisitAll: the action that descends into every node, whatever its callback answers.
#pragma once

#include "sgCallbackTable.h"
#include "sgIAction.h"

#include <cstdint>

// A per-type action whose callbacks are told of each node; the walk goes below every node, so a callback's
// answer is not read. It has no default callbacks and no pass of the engine runs it: callers register theirs.
class sgActionVisitAll : public sgIActionVisitAll
{
public:
    using Callback = bool (*)(sgNode* node, sgActionVisitAll& action);

    explicit sgActionVisitAll(uint32_t typeCount) : m_Callbacks(typeCount) {}

    bool Action(sgNode* node) override;
    void InheritCallback(int32_t type, int32_t baseType) override { m_Callbacks.InheritCallback(type, baseType); }
    bool SetTypeCallback(int32_t type, Callback callback) { return m_Callbacks.SetTypeCallback(type, callback); }
    Callback GetTypeCallback(int32_t type) const { return m_Callbacks.GetTypeCallback(type); }

private:
    sgCallbackTable<Callback> m_Callbacks;
};
