// entClassRegistry: the map from entity class names to class ids.
#include "entClassRegistry.h"

// Holds one program-wide table, made on the first call, which Register fills and GetClassId reads.
entClassRegistry& entClassRegistry::Get()
{
    static entClassRegistry s_Registry;
    return s_Registry;
}

void entClassRegistry::Register(const char* name, uint32_t id)
{
    // A null or empty name is ignored; a repeated name takes the newer id.
    if (name != nullptr && name[0] != 0)
        m_Ids[qkString(name)] = id;
}

uint32_t entClassRegistry::GetClassId(const char* name) const
{
    if (name == nullptr || name[0] == 0)
        return 0;
    const auto it = m_Ids.find(qkString(name));
    return it != m_Ids.end() ? it->second : 0;
}
