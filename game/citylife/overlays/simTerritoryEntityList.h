// simTerritoryEntityList: a named list of entities that the territory quads keep, with its saved record.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class entBase;
class qkStreamIO;

// The entities of one territory quad list, by name. Saved as the name (qkString: u32 length + 1, the characters
// and their zero) and the entity vector (u32 count, then one u32 saved identifier per entity); after a load the
// link pass turns the identifiers back into entities through the link table.
class simTerritoryEntityList
{
public:
    simTerritoryEntityList() = default;
    virtual ~simTerritoryEntityList() = default;
    simTerritoryEntityList(const simTerritoryEntityList&) = delete;
    simTerritoryEntityList& operator=(const simTerritoryEntityList&) = delete;

    // Writes or reads the record. A record read grows one identifier at a time and stops with a report at the
    // end of the data (false, the identifiers read so far kept); the identifiers wait for Link.
    virtual bool Serialize(qkStreamIO& stream);
    // Replaces each saved identifier by its entity in the link table; an identifier without one becomes null.
    virtual bool Link();

    // The identifiers read and not linked yet.
    const qkVector<uint32_t>& GetSavedIdentifiers() const { return m_Saved; }

    qkVector<entBase*> m_Entities;
    qkString m_Name;

private:
    qkVector<uint32_t> m_Saved;
};
