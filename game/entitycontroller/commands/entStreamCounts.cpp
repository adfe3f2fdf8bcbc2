// entStreamCounts: the counted lists of the game commands.
#include "entStreamCounts.h"

#include "qkReportError.h"
#include "qkStreamIO.h"
#include "wdMessageCodes.h"

bool entIsReading(qkStreamIO& stream)
{
    return stream.GetMode() == qkSTREAM_MODE_READ || stream.GetMode() == qkSTREAM_MODE_3;
}

uint32_t entBytesLeft(qkStreamIO& stream)
{
    const uint32_t length = stream.GetLength();
    const uint32_t at = stream.Tell();
    // A position at or past the end gives 0. Without the test, length 100 and position 104 would
    // wrap to 4294967292 bytes left.
    return at < length ? length - at : 0;
}

bool entSerializePointPairs(qkStreamIO& stream, const qkVector<PosingRoadPiece>& items, qkVector<PosingRoadPiece>& out)
{
    static_assert(sizeof(PosingRoadPiece) == 24, "a point pair is 24 bytes");
    if (!entIsReading(stream))
    {
        uint32_t count = uint32_t(items.size());
        if (stream.Write(&count, 4, 1) != 1)
            return false;
        for (const PosingRoadPiece& item : items)
            if (stream.Write(&item.m_Start.x, 4, 3) != 3 || stream.Write(&item.m_End.x, 4, 3) != 3)
                return false;
        return true;
    }
    uint32_t count = 0;
    if (stream.Read(&count, 4, 1) != 1)
        return false;
    // Dividing the bytes left avoids an overflow: 178956971 * 24 wraps to 8 in 32 bits and would
    // seem to fit. With 50 bytes left the limit is 50 / 24 = 2, so a count of 3 is refused.
    if (count > entBytesLeft(stream) / 24)
    {
        qkREPORT(wdMSG_WARNING, "game command: a list of %u point pairs does not fit in the %u bytes left", count,
                 entBytesLeft(stream));
        return false;
    }
    // From here on a failure leaves the list resized and partly filled, so callers read into a
    // scratch list or record and keep it only on success.
    out.resize(count);
    for (PosingRoadPiece& item : out)
        if (stream.Read(&item.m_Start.x, 4, 3) != 3 || stream.Read(&item.m_End.x, 4, 3) != 3)
            return false;
    return true;
}
