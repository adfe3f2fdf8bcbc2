// entPosingPieceList: the placement-related record of game command 4.
#pragma once

#include "P3f.h"
#include "PosingRoadPiece.h"
#include "qkVector.h"

#include <cstdint>

class qkStreamIO;

// A list of planned pieces (start and end, 24 bytes each), three words and a point. Its only reader is the
// command-stream executor, which reads it so that the records after it stay aligned.
class entPosingPieceList
{
public:
    // The item list: a count, then start and end of each item. Reading takes the count only when that many
    // items fit in the bytes left in the stream, so that no count reserves memory the stream cannot fill; a
    // short or refused read answers false and leaves the list as it was.
    bool SerializeItems(qkStreamIO& stream);
    // The item list, then the three words and the point.
    bool Serialize(qkStreamIO& stream);

    qkVector<PosingRoadPiece> m_Items;
    int32_t m_Words[3] = {0, 0, 0};
    P3f m_Point;
};
