// sgActionCallback: the table of per-kind callbacks of a scene-graph action, with the kind parents.
#pragma once

#include "qkVector.h"

#include <cstdint>

// One callback slot per node kind (0 to the kind count - 1). A kind that has no callback of its own takes the
// callback of its parent kind when one was set (SetKindParent), and of that kind's parent in turn. Kinds
// outside the table have no callback.
template <typename Callback> class sgActionCallback
{
public:
    explicit sgActionCallback(uint32_t kindCount)
        : m_Callbacks(kindCount, nullptr), m_Parents(kindCount, -1), m_Answers(kindCount, nullptr)
    {
    }

    uint32_t GetKindCount() const { return uint32_t(m_Callbacks.size()); }
    // False for a kind outside the table.
    bool SetTypeCallback(int32_t kind, Callback callback)
    {
        if (!IsKind(kind))
            return false;
        m_Callbacks[size_t(kind)] = callback;
        Resolve();
        return true;
    }
    // The kind whose callback a kind without its own takes; -1 for none. A parent that would make a loop is
    // refused (false).
    bool SetKindParent(int32_t kind, int32_t parent)
    {
        if (!IsKind(kind) || (parent != -1 && !IsKind(parent)))
            return false;
        for (int32_t walk = parent; walk != -1; walk = m_Parents[size_t(walk)])
            if (walk == kind)
                return false;
        m_Parents[size_t(kind)] = parent;
        Resolve();
        return true;
    }
    // The kind's own callback, else its parents'; null when none is set.
    Callback GetTypeCallback(int32_t kind) const { return IsKind(kind) ? m_Answers[size_t(kind)] : nullptr; }

private:
    bool IsKind(int32_t kind) const { return kind >= 0 && uint32_t(kind) < m_Callbacks.size(); }
    // Each kind's answer, found through the parents once at every change rather than at every node a walk asks.
    void Resolve()
    {
        for (size_t kind = 0; kind < m_Callbacks.size(); ++kind)
        {
            m_Answers[kind] = nullptr;
            for (int32_t walk = int32_t(kind); IsKind(walk); walk = m_Parents[size_t(walk)])
                if (m_Callbacks[size_t(walk)] != nullptr)
                {
                    m_Answers[kind] = m_Callbacks[size_t(walk)];
                    break;
                }
        }
    }

    qkVector<Callback> m_Callbacks;
    qkVector<int32_t> m_Parents;
    qkVector<Callback> m_Answers;
};
