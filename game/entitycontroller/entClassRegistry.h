// entClassRegistry: the map from entity class names to class ids.
#pragma once

#include "qkString.h"

#include <cstdint>
#include <map>

// The entity classes by name, compared without regard to case; made by the entity controller's start-up.
class entClassRegistry
{
public:
    // The one registry of the program.
    static entClassRegistry& Get();

    void Register(const char* name, uint32_t id);
    // The id of the class, or 0 for an empty or unregistered name.
    uint32_t GetClassId(const char* name) const;
    void Clear() { m_Ids.clear(); }

private:
    std::map<qkString, uint32_t, qkStringLess> m_Ids;
};
