// sgNameRegistry: the program-wide pool of scene-graph node names, each text kept once with its use count.
#pragma once

#include "qkString.h"
#include "qkStringHashTable.h"

#include <cstdint>

// Every node name points to one pooled text of this registry, so that nodes of the same name share it and a name
// costs no allocation after its first registration. Entries are never removed: a pooled text stays valid for the
// registry's lifetime. The registry is made on first use (or by the first graph engine) and handed to the core's
// singleton list, which destroys it at program end.
class sgNameRegistry
{
public:
    sgNameRegistry();
    virtual ~sgNameRegistry();
    sgNameRegistry(const sgNameRegistry&) = delete;
    sgNameRegistry& operator=(const sgNameRegistry&) = delete;

    // The registry, made and registered as a singleton when there is none yet; null once the core has shut down.
    static sgNameRegistry* Get();
    // The registry when it exists, without making it.
    static sgNameRegistry* Find() { return s_Registry; }

    // Adds one use of the name (inserting it with no use when absent) and answers its pooled text; null only when
    // the pool could not grow.
    const qkString* Register(const qkString& name);
    // Takes one use away from a pooled name, never below 0; null does nothing.
    void Release(const qkString* name);
    // The use count of a name (0 for a name never registered).
    uint32_t GetUseCount(const qkString& name) const;
    uint32_t GetNameCount() const { return m_Names.Size(); }

    // The text an unnamed node reports.
    const qkString& GetEmptyName() const { return m_EmptyName; }
    // The same text whether or not a registry exists (after the shutdown too).
    static const qkString& EmptyName();

private:
    static sgNameRegistry* s_Registry;
    qkStringHashTable<uint32_t> m_Names;
    qkString m_EmptyName;
};
