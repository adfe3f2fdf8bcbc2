// proDoodadGroup: a group of entities filed together in one doodad quad.
#include "proDoodadGroup.h"

bool proDoodadGroup::TryAdd(proPlacedEntity* entity, int a, int b, int flag)
{
    // With a non-zero a or b this group refuses the entity, and proDoodadQuad::AddEntity goes on
    // to the next one.
    if (a != 0 || b != 0 || flag == 0 || entity == nullptr)
        return false;
    m_Entities.push_back(entity);
    return true;
}

bool proDoodadGroup::Remove(proPlacedEntity* entity)
{
    for (size_t i = 0; i < m_Entities.size(); ++i)
        if (m_Entities[i] == entity)
        {
            // Erasing in place keeps the others in joining order; an entity added twice stays
            // listed once.
            m_Entities.erase(m_Entities.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    return false;
}

bool proDoodadGroup::Contains(proPlacedEntity* entity) const
{
    for (proPlacedEntity* filed : m_Entities)
        if (filed == entity)
            return true;
    return false;
}
