// sgActionPlain: the per-type dispatch shared by the actions whose callbacks take the node, at most one argument
// and the action.
#pragma once

#include "sgCallbackTable.h"
#include "sgIAction.h"
#include "sgNode.h"

#include <cstdint>

// A node whose type has a callback gets it, and the walk goes below the node when it answers true; a node without
// one is passed through. Self is the concrete action, which its callbacks receive.
template <typename Self> class sgActionPlain : public sgIActionType
{
public:
    using Callback = bool (*)(sgNode* node, Self& action);

    explicit sgActionPlain(uint32_t typeCount) : m_Callbacks(typeCount) {}

    bool Action(sgNode* node) override
    {
        if (Callback callback = m_Callbacks.GetTypeCallback(node->GetType()))
            return callback(node, static_cast<Self&>(*this));
        return true;
    }
    void InheritCallback(int32_t type, int32_t baseType) override { m_Callbacks.InheritCallback(type, baseType); }
    bool SetTypeCallback(int32_t type, Callback callback) { return m_Callbacks.SetTypeCallback(type, callback); }
    Callback GetTypeCallback(int32_t type) const { return m_Callbacks.GetTypeCallback(type); }

private:
    sgCallbackTable<Callback> m_Callbacks;
};

// The same dispatch with one pointer-size argument that the engine sets before a walk and the callbacks receive.
template <typename Self, typename Argument> class sgActionArgument : public sgIActionType
{
public:
    using Callback = bool (*)(sgNode* node, Argument argument, Self& action);

    explicit sgActionArgument(uint32_t typeCount) : m_Callbacks(typeCount) {}

    bool Action(sgNode* node) override
    {
        if (Callback callback = m_Callbacks.GetTypeCallback(node->GetType()))
            return callback(node, m_Argument, static_cast<Self&>(*this));
        return true;
    }
    void InheritCallback(int32_t type, int32_t baseType) override { m_Callbacks.InheritCallback(type, baseType); }
    bool SetTypeCallback(int32_t type, Callback callback) { return m_Callbacks.SetTypeCallback(type, callback); }
    Callback GetTypeCallback(int32_t type) const { return m_Callbacks.GetTypeCallback(type); }

    void SetArgument(Argument argument) { m_Argument = argument; }
    Argument GetArgument() const { return m_Argument; }

private:
    sgCallbackTable<Callback> m_Callbacks;
    Argument m_Argument{};
};
