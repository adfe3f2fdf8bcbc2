// motBinder: the numbering of node names.
#include "motBinder.h"

// Numbers names by first request; the map gives name to index, the vector index to name.
int32_t motBinder::GetIndex(const qkString& name)
{
    auto it = m_Map.find(name);
    if (it != m_Map.end())
        return it->second;
    // Taken before the push, so the first name gets 0.
    const int32_t index = static_cast<int32_t>(m_Names.size());
    m_Map.emplace(name, index);
    m_Names.push_back(name);
    return index;
}

const int32_t* motBinder::Find(const qkString& name) const
{
    auto it = m_Map.find(name);
    return it != m_Map.end() ? &it->second : nullptr;
}
