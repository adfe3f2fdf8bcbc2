// entApproachRegistry: the lists of the approach records of every entity, by record kind.
#include "entApproachRegistry.h"

#include "entApproachRecord.h"

// Files record pointers in a fixed set of lists by the kind each record reports, and takes them
// out again by address.
bool entApproachRegistry::Add(entApproachRecord* record)
{
    if (record == nullptr)
        return false;
    const int32_t kind = record->GetKind();
    // The sign is tested before the cast, which would turn a negative kind into a huge index.
    if (kind < 0 || static_cast<uint32_t>(kind) >= m_Lists.size())
        return false;
    m_Lists[static_cast<size_t>(kind)].push_back(record);
    return true;
}

void entApproachRegistry::Remove(entApproachRecord* record)
{
    // Searching each list avoids asking the record for its kind.
    for (qkVector<entApproachRecord*>& list : m_Lists)
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == record)
            {
                list.erase(list.begin() + static_cast<long>(i));
                return;
            }
}

void entApproachRegistry::Reset()
{
    for (qkVector<entApproachRecord*>& list : m_Lists)
        list.clear();
}
