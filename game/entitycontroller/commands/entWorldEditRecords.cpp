// entWorldEditRecords: writing and reading the carpet-field and housing-block records.
#include "entWorldEditRecords.h"

#include "entStreamCounts.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "wdMessageCodes.h"

namespace {

// Moves the two world-edit records to or from a stream through one code path, with the direction
// taken from entIsReading once per Serialize. The helpers work in 4-byte words and return false on
// a short transfer, and the steps are chained with &&, so the first failure stops the rest. Both
// methods fill a copy, which replaces the record only after a complete read.
bool Move(qkStreamIO& stream, bool reading, void* value, uint32_t count = 1)
{
    return (reading ? stream.Read(value, 4, count) : stream.Write(value, 4, count)) == count;
}

// A count written, or read and checked against the bytes left for items of that size.
bool Count(qkStreamIO& stream, bool reading, uint32_t& count, uint32_t itemBytes, const char* what)
{
    if (!Move(stream, reading, &count))
        return false;
    // Dividing the bytes left, rather than multiplying the count, cannot overflow. With 100 bytes
    // left and 8-byte points the limit is 12, so a count of 13 is refused before the caller sizes
    // its list.
    if (reading && count > entBytesLeft(stream) / itemBytes)
    {
        qkREPORT(wdMSG_WARNING, "game command: a list of %u %s does not fit in the %u bytes left", count, what,
                 entBytesLeft(stream));
        return false;
    }
    return true;
}

bool Rect(qkStreamIO& stream, bool reading, entFootprintRect& rect)
{
    // When writing, the array goes out filled from the rectangle and the assignments below put the
    // same values back, so one path serves both directions.
    float values[8] = {rect.m_Origin.x, rect.m_Origin.y, rect.m_U.x,   rect.m_U.y,
                       rect.m_V.x,      rect.m_V.y,      rect.m_Width, rect.m_Depth};
    if (!Move(stream, reading, values, 8))
        return false;
    rect.m_Origin = P2f(values[0], values[1]);
    rect.m_U = P2f(values[2], values[3]);
    rect.m_V = P2f(values[4], values[5]);
    rect.m_Width = values[6];
    rect.m_Depth = values[7];
    return true;
}

} // namespace

bool entCarpetFieldRecord::Serialize(qkStreamIO& stream)
{
    const bool reading = entIsReading(stream);
    entCarpetFieldRecord copy = *this;
    uint32_t count = uint32_t(copy.m_Polygon.size());
    bool ok = Move(stream, reading, &copy.m_Player) && Count(stream, reading, count, 8, "carpet points");
    if (ok && reading)
        copy.m_Polygon.resize(count);
    // Two floats move from the address of x, which relies on y following x directly in P2f.
    for (uint32_t i = 0; ok && i < count; ++i)
        ok = Move(stream, reading, &copy.m_Polygon[i].x, 2);
    ok = ok && Move(stream, reading, &copy.m_Height);
    ok = ok && copy.m_Motif.Serialize(stream);
    ok = ok && Move(stream, reading, &copy.m_PrototypeIndex) && Move(stream, reading, &copy.m_Rotation) &&
         Move(stream, reading, &copy.m_RemoveInside) && Move(stream, reading, &copy.m_Cost) &&
         Move(stream, reading, &copy.m_CarpetId);
    if (!ok)
    {
        if (reading)
            qkREPORT(wdMSG_WARNING, "entCarpetFieldRecord: a short or bad carpet-field record is dropped");
        return false;
    }
    if (reading)
        *this = copy;
    return true;
}

bool entHousingBlockRecord::Serialize(qkStreamIO& stream)
{
    const bool reading = entIsReading(stream);
    entHousingBlockRecord copy = *this;
    bool ok = Move(stream, reading, &copy.m_Player) && Move(stream, reading, &copy.m_PrototypeIndex) &&
              entSerializePointPairs(stream, m_Roads, copy.m_Roads) && Move(stream, reading, &copy.m_RoadType);
    uint32_t count = uint32_t(copy.m_Houses.size());
    ok = ok && Count(stream, reading, count, 64, "houses");
    // The matrices must exist before the loop, since it reads 16 floats straight into each one; 16
    // times 4 bytes is the 64 given to Count.
    if (ok && reading)
        copy.m_Houses.assign(count, qmMatrix(true));
    for (uint32_t i = 0; ok && i < count; ++i)
        ok = Move(stream, reading, copy.m_Houses[i].GetElements(), 16);
    ok = ok && Rect(stream, reading, copy.m_Block) && Move(stream, reading, &copy.m_Cost);
    if (!ok)
    {
        if (reading)
            qkREPORT(wdMSG_WARNING, "entHousingBlockRecord: a short or bad housing-block record is dropped");
        return false;
    }
    if (reading)
        *this = copy;
    return true;
}
