// entMovingPartManager: the moving-part records of the entities whose parts move.
#pragma once

#include "qkVector.h"

class entMovingPartRecord;

// Made by the entity controller at its start: the records of the built entities in the world whose models have
// moving parts. An entity adds its record when its parts start (entBase::PrepareSceneAndParts) and removes it
// when it goes; the manager owns none of them.
class entMovingPartManager
{
public:
    entMovingPartManager();
    ~entMovingPartManager();
    entMovingPartManager(const entMovingPartManager&) = delete;
    entMovingPartManager& operator=(const entMovingPartManager&) = delete;

    // The program's manager, or null.
    static entMovingPartManager* Get();

    // A record is listed once at most; removing one that is not listed does nothing.
    void Add(entMovingPartRecord* record);
    void Remove(entMovingPartRecord* record);
    bool Contains(const entMovingPartRecord* record) const;
    const qkVector<entMovingPartRecord*>& GetRecords() const { return m_Records; }

private:
    qkVector<entMovingPartRecord*> m_Records;
};
