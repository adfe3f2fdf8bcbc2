// sgActionSpare: a per-type action with no default callbacks, left to callers that register theirs.
#pragma once

#include "sgCallbackTable.h"
#include "sgIAction.h"

#include <cstdint>

// The plain dispatch: a node whose type has a callback gets it and the walk goes below it when it answers true;
// a node without one is passed through. No pass of the engine runs it.
class sgActionSpare : public sgIActionType
{
public:
    using Callback = bool (*)(sgNode* node, sgActionSpare& action);

    explicit sgActionSpare(uint32_t typeCount) : m_Callbacks(typeCount) {}

    bool Action(sgNode* node) override;
    void InheritCallback(int32_t type, int32_t baseType) override { m_Callbacks.InheritCallback(type, baseType); }
    bool SetTypeCallback(int32_t type, Callback callback) { return m_Callbacks.SetTypeCallback(type, callback); }
    Callback GetTypeCallback(int32_t type) const { return m_Callbacks.GetTypeCallback(type); }

private:
    sgCallbackTable<Callback> m_Callbacks;
};
