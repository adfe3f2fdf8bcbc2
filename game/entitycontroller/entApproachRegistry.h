// entApproachRegistry: the lists of the approach records of every entity, by record kind.
#pragma once

#include "qkVector.h"

#include <cstdint>

class entApproachRecord;

// Made by the entity controller and sized to two lists; a record is filed in the list of its kind. The
// registry does not own the records: Reset empties the lists without freeing them.
class entApproachRegistry
{
public:
    static constexpr uint32_t LIST_COUNT = 2;

    entApproachRegistry() : m_Lists(LIST_COUNT) {}

    // Files the record in its kind's list; false (nothing filed) for a kind outside the lists.
    bool Add(entApproachRecord* record);
    void Remove(entApproachRecord* record);
    void Reset();
    uint32_t GetListCount() const { return static_cast<uint32_t>(m_Lists.size()); }
    const qkVector<entApproachRecord*>& GetList(uint32_t index) const { return m_Lists[index]; }

private:
    qkVector<qkVector<entApproachRecord*>> m_Lists;
};
