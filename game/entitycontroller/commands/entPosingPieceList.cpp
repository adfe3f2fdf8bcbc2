// entPosingPieceList: writing and reading the placement-related record.
#include "entPosingPieceList.h"

#include "entStreamCounts.h"
#include "qkStreamIO.h"

#include <cstring>

bool entPosingPieceList::SerializeItems(qkStreamIO& stream)
{
    // Reading fills this scratch list, which may be left half filled on failure; m_Items takes it
    // over only after a full read.
    qkVector<PosingRoadPiece> items;
    if (!entSerializePointPairs(stream, m_Items, items))
        return false;
    if (entIsReading(stream))
        m_Items.swap(items);
    return true;
}

bool entPosingPieceList::Serialize(qkStreamIO& stream)
{
    // SerializeItems has already replaced m_Items by the time the fixed 24 bytes are read, so the
    // old list is kept to put back if they fall short.
    const qkVector<PosingRoadPiece> before = m_Items;
    if (!SerializeItems(stream))
        return false;
    uint32_t block[6];
    std::memcpy(block, m_Words, 12);
    std::memcpy(block + 3, &m_Point.x, 12);
    if (!entIsReading(stream))
        return stream.Write(block, 4, 6) == 6;
    if (stream.Read(block, 4, 6) != 6)
    {
        m_Items = before;
        return false;
    }
    std::memcpy(m_Words, block, 12);
    std::memcpy(&m_Point.x, block + 3, 12);
    return true;
}
