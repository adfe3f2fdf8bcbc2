// simStateHash: the city's state hash, a CRC-32 over a fixed walk of everything a simulation step changes.
#include "simStateHash.h"

#include <zlib.h>

// Folds bytes into a running CRC-32 and keeps the part functions sorted by unique id, so the walk
// order does not depend on the order of registration. Walk chains the parts through one hash,
// while HashPart starts a fresh one.
void simStateHash::Add(const void* data, size_t size)
{
    const Bytef* bytes = static_cast<const Bytef*>(data);
    while (size > 0)
    {
        // zlib takes the length as a uInt, so larger sizes go in 1 GiB pieces; chaining them gives
        // the same CRC as one pass.
        const uInt chunk = size > 0x40000000u ? 0x40000000u : static_cast<uInt>(size);
        m_Crc = static_cast<uint32_t>(crc32(m_Crc, bytes, chunk));
        bytes += chunk;
        size -= chunk;
    }
}

bool simStateHashParts::Register(uint32_t id, HashFunction function)
{
    if (function == nullptr || IsRegistered(id))
        return false;
    uint32_t at = 0;
    // With ids 10 and 30 present, 20 stops at index 1, before 30.
    while (at < m_Parts.size() && m_Parts[at].m_Id < id)
        ++at;
    m_Parts.insert(m_Parts.begin() + at, Part{id, function});
    return true;
}

void simStateHashParts::Unregister(uint32_t id)
{
    for (uint32_t i = 0; i < m_Parts.size(); ++i)
        if (m_Parts[i].m_Id == id)
        {
            m_Parts.erase(m_Parts.begin() + i);
            return;
        }
}

bool simStateHashParts::IsRegistered(uint32_t id) const
{
    for (const Part& part : m_Parts)
        if (part.m_Id == id)
            return true;
    return false;
}

void simStateHashParts::Walk(const simCity& city, simStateHash& hash) const
{
    for (const Part& part : m_Parts)
        part.m_Function(city, hash);
}

uint32_t simStateHashParts::HashPart(const simCity& city, uint32_t index) const
{
    simStateHash hash;
    // An index past the end yields the value of an untouched hash.
    if (index < m_Parts.size())
        m_Parts[index].m_Function(city, hash);
    return hash.GetValue();
}
