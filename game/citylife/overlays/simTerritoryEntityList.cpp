// simTerritoryEntityList: a named list of entities that the territory quads keep, with its saved record.
#include "simTerritoryEntityList.h"

#include "cLinkTable.h"
#include "qkReportError.h"
#include "qkStreamIO.h"

// Saves the list as name, count and identifiers, and restores it in two stages. Reading only
// collects identifiers in m_Saved and leaves m_Entities empty; Link then looks them up. Link
// therefore has to wait until the loaded entities are in the link table.
bool simTerritoryEntityList::Serialize(qkStreamIO& stream)
{
    if (stream.GetMode() != qkSTREAM_MODE_READ)
    {
        if (!m_Name.Serialize(stream))
            return false;
        uint32_t count = uint32_t(m_Entities.size());
        if (stream.Write(&count, 4, 1) != 1)
            return false;
        cLinkTable* links = cLinkTable::Get();
        for (entBase* entity : m_Entities)
        {
            // Without a link table each entity is written as 0, which keeps the record's length in
            // step with its count.
            uint32_t identifier = links != nullptr ? links->GetIdentifier(entity) : 0u;
            if (stream.Write(&identifier, 4, 1) != 1)
                return false;
        }
        return true;
    }
    m_Entities.clear();
    m_Saved.clear();
    uint32_t count = 0;
    if (!m_Name.Serialize(stream) || stream.Read(&count, 4, 1) != 1)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "simTerritoryEntityList: the record of [%s] is cut short", m_Name.c_str());
        return false;
    }
    // The count is not trusted: the list grows as the identifiers arrive.
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t identifier = 0;
        if (stream.Read(&identifier, 4, 1) != 1)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "simTerritoryEntityList [%s]: %u of %u entities before the end of the data",
                     m_Name.c_str(), i, count);
            return false;
        }
        m_Saved.push_back(identifier);
    }
    return true;
}

bool simTerritoryEntityList::Link()
{
    const cLinkTable* links = cLinkTable::Get();
    // Every identifier keeps its position, and unresolved ones stay as null entries, so users of
    // the list must expect nulls.
    m_Entities.assign(m_Saved.size(), nullptr);
    for (size_t i = 0; i < m_Saved.size(); ++i)
        m_Entities[i] = links != nullptr ? static_cast<entBase*>(links->Find(m_Saved[i], cLinkKind::Entity)) : nullptr;
    // The identifiers are used up here. Calling Link again without a new read would assign zero
    // entries and empty m_Entities.
    m_Saved.clear();
    return true;
}
