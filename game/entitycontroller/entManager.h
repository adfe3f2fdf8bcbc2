// entManager: the list of placed entities, as far as the prototype managers need it so far.
#pragma once

#include "qkVector.h"

class entBase;

// Owns the placed entities. The one instance is published through a global pointer, so that the
// prototype managers can delete every entity before they delete the prototypes the entities point at.
class entManager
{
public:
    entManager();
    ~entManager();
    entManager(const entManager&) = delete;
    entManager& operator=(const entManager&) = delete;

    // The published instance, or null.
    static entManager* Get();

    // Takes ownership of the entity.
    void AddEntity(entBase* entity);
    // Deletes every entity, with the notify flag set while they go, and empties the list.
    void DeleteAllEntities();
    // Empties the list without deleting the entities.
    void ClearList() { m_Entities.clear(); }

    uint32_t GetCount() const { return static_cast<uint32_t>(m_Entities.size()); }
    entBase* GetEntity(uint32_t index) const { return index < m_Entities.size() ? m_Entities[index] : nullptr; }
    // Set while every entity is being deleted, so that an entity's destructor does not edit the list.
    bool IsNotifying() const { return m_Notify; }

private:
    qkVector<entBase*> m_Entities;
    bool m_Notify = false;
};
