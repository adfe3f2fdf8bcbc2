// sgCallbackTable: the per-type callback table of a scene-graph action, and the inheritance copied into it.
#pragma once

#include "qkReportError.h"
#include "qkVector.h"

#include <cstdint>

// One callback slot per node type id, from 0 to the largest id the action set was built for. A type takes another
// type's callback through InheritCallback, which copies it at that moment: a later registration on the base type
// reaches no type that inherited before. A callback for a type beyond the table is refused and reported; a node
// of such a type passes without a callback, reported once per table.
template <typename Callback> class sgCallbackTable
{
public:
    explicit sgCallbackTable(uint32_t typeCount) : m_Callbacks(typeCount, nullptr) {}

    uint32_t GetTypeCount() const { return uint32_t(m_Callbacks.size()); }
    // Stores the callback of the type (null removes it); false, with a report, for a type beyond the table.
    bool SetTypeCallback(int32_t type, Callback callback)
    {
        if (!IsType(type))
        {
            qkREPORT(qkERR_FAILED, "scene-graph action: no callback slot for node type %d (the table holds %u)", type,
                     GetTypeCount());
            return false;
        }
        m_Callbacks[size_t(type)] = callback;
        return true;
    }
    // When the base type has a callback and the type none, the type takes the base's; otherwise nothing changes.
    void InheritCallback(int32_t type, int32_t baseType)
    {
        if (IsType(type) && IsType(baseType) && m_Callbacks[size_t(baseType)] != nullptr &&
            m_Callbacks[size_t(type)] == nullptr)
            m_Callbacks[size_t(type)] = m_Callbacks[size_t(baseType)];
    }
    // The type's callback; null when none is set, and for a type beyond the table (reported the first time).
    Callback GetTypeCallback(int32_t type) const
    {
        if (IsType(type))
            return m_Callbacks[size_t(type)];
        if (!m_ReportedOutside)
        {
            m_ReportedOutside = true;
            qkREPORT(qkERR_FAILED, "scene-graph action: node type %d lies beyond the table (%u types): passed through",
                     type, GetTypeCount());
        }
        return nullptr;
    }

private:
    bool IsType(int32_t type) const { return type >= 0 && uint32_t(type) < m_Callbacks.size(); }

    qkVector<Callback> m_Callbacks;
    mutable bool m_ReportedOutside = false;
};
