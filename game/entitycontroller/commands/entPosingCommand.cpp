// entPosingCommand: filling and transferring the record of the placement command.
#include "entPosingCommand.h"

#include "entStreamCounts.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "wdMessageCodes.h"

// The carpet members, m_State, m_Byte and m_PricedByEdit are not touched here, so a command that
// is filled again keeps their earlier values.
void entPosingCommand::Set(int32_t prototypeIndex, const qmMatrix& transform, int32_t owner, uint32_t reserved,
                           const qkVector<PosingRoadPiece>* points, float cost)
{
    m_PrototypeIndex = prototypeIndex;
    m_Transform = transform;
    m_Owner = owner;
    m_Reserved = reserved;
    if (points != nullptr)
        m_Points = *points;
    else
        m_Points.clear();
    m_Cost = cost;
}

void entPosingCommand::Assign(const entPosingCommandParams& params)
{
    Set(params.m_PrototypeIndex, params.m_Transform, params.m_Owner, params.m_Reserved, params.m_Points, params.m_Cost);
}

bool entPosingCommand::Serialize(qkStreamIO& stream)
{
    if (!entIsReading(stream))
    {
        // The order of these calls is the record's layout, and the reading branch below must match
        // it field by field. Without points it is 4 + 64 + 4 + 4, a count of 4, then 4 + 4 + 4,
        // which makes 92 bytes; each pair adds 24.
        bool ok = stream.Write(&m_PrototypeIndex, 4, 1) == 1 && stream.Write(m_Transform.GetElements(), 4, 16) == 16 &&
                  stream.Write(&m_Owner, 4, 1) == 1 && stream.Write(&m_Reserved, 4, 1) == 1;
        qkVector<PosingRoadPiece> unused;
        ok = ok && entSerializePointPairs(stream, m_Points, unused);
        return ok && stream.Write(&m_Cost, 4, 1) == 1 && stream.Write(&m_CarpetId, 4, 1) == 1 &&
               stream.Write(&m_CarpetFlag, 4, 1) == 1;
    }
    // Read into a copy, so that a record that stops early changes nothing.
    entPosingCommand read;
    bool ok = stream.Read(&read.m_PrototypeIndex, 4, 1) == 1 &&
              stream.Read(read.m_Transform.GetElements(), 4, 16) == 16 && stream.Read(&read.m_Owner, 4, 1) == 1 &&
              stream.Read(&read.m_Reserved, 4, 1) == 1;
    // The same list can serve as both arguments, since a read ignores the first and fills only the
    // second.
    ok = ok && entSerializePointPairs(stream, read.m_Points, read.m_Points);
    ok = ok && stream.Read(&read.m_Cost, 4, 1) == 1 && stream.Read(&read.m_CarpetId, 4, 1) == 1 &&
         stream.Read(&read.m_CarpetFlag, 4, 1) == 1;
    // A failed read leaves the command alone but not the stream, whose position has already moved,
    // so the caller cannot go on to a next record from there.
    if (!ok)
    {
        qkREPORT(wdMSG_WARNING, "entPosingCommand: a short or bad placement record is dropped");
        return false;
    }
    *this = read;
    return true;
}
