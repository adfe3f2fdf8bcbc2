// entMovingPartManager: the moving-part records of the entities whose parts move.
#include "entMovingPartManager.h"

#include <algorithm>

namespace {

entMovingPartManager* s_Manager = nullptr;

} // namespace

entMovingPartManager::entMovingPartManager()
{
    // The first manager made is the one published; a later one leaves the pointer alone.
    if (s_Manager == nullptr)
        s_Manager = this;
}

entMovingPartManager::~entMovingPartManager()
{
    // Only the published manager clears the pointer, after which Get gives null even if another
    // manager still lives.
    if (s_Manager == this)
        s_Manager = nullptr;
}

entMovingPartManager* entMovingPartManager::Get()
{
    return s_Manager;
}

void entMovingPartManager::Add(entMovingPartRecord* record)
{
    if (record != nullptr && !Contains(record))
        m_Records.push_back(record);
}

void entMovingPartManager::Remove(entMovingPartRecord* record)
{
    // The check in Add keeps entries unique, so erasing one match is enough.
    const auto it = std::find(m_Records.begin(), m_Records.end(), record);
    if (it != m_Records.end())
        m_Records.erase(it);
}

bool entMovingPartManager::Contains(const entMovingPartRecord* record) const
{
    return std::find(m_Records.begin(), m_Records.end(), record) != m_Records.end();
}
