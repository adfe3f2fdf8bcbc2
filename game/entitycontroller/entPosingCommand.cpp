// entPosingCommand: filling and transferring the record of the placement command.
#include "entPosingCommand.h"

#include "qkStreamIO.h"

// Set fills the fields a placement supplies, and Serialize moves the record through a stream in
// either direction. Both directions must keep the same field order, because the stream carries no
// field names. The carpet pointer and the byte are not part of the stream, and Set leaves them,
// the flag word and the state as they were. A record takes 92 bytes plus 12 for each point, so two
// points make 116.
void entPosingCommand::Set(int32_t prototypeIndex, const qmMatrix& transform, int32_t owner, float value,
                           const qkVector<P3f>& points, float cost)
{
    m_PrototypeIndex = prototypeIndex;
    m_Transform = transform;
    m_Owner = owner;
    m_Value = value;
    m_Points = points;
    m_Cost = cost;
}

bool entPosingCommand::Serialize(qkStreamIO& stream)
{
    // Any mode other than write takes the reading branch.
    if (stream.GetMode() != qkSTREAM_MODE_WRITE)
    {
        // Read into a copy, so that a record that stops early changes nothing.
        entPosingCommand read;
        uint32_t count = 0;
        // The count is tested before the list is resized, so a corrupt count cannot cause a huge
        // allocation.
        bool ok = stream.Serialize(&read.m_PrototypeIndex, 4, 1) == 1 &&
                  stream.Serialize(read.m_Transform.GetElements(), 4, 16) == 16 &&
                  stream.Serialize(&read.m_Owner, 4, 1) == 1 && stream.Serialize(&read.m_Value, 4, 1) == 1 &&
                  stream.Serialize(&count, 4, 1) == 1 && count <= MAX_POINTS;
        if (ok)
        {
            read.m_Points.resize(count);
            for (P3f& p : read.m_Points)
                ok = ok && stream.Serialize(&p.x, 4, 3) == 3;
        }
        ok = ok && stream.Serialize(&read.m_Cost, 4, 1) == 1 && stream.Serialize(&read.m_CarpetFlag, 4, 1) == 1 &&
             stream.Serialize(&read.m_State, 4, 1) == 1;
        // On success the whole copy is assigned, so the carpet pointer and the byte, which are not
        // read, return to their defaults.
        if (!ok)
            return false;
        *this = read;
        return true;
    }
    uint32_t count = static_cast<uint32_t>(m_Points.size());
    bool ok =
        stream.Serialize(&m_PrototypeIndex, 4, 1) == 1 && stream.Serialize(m_Transform.GetElements(), 4, 16) == 16;
    ok = ok && stream.Serialize(&m_Owner, 4, 1) == 1 && stream.Serialize(&m_Value, 4, 1) == 1;
    ok = ok && stream.Serialize(&count, 4, 1) == 1;
    for (P3f& p : m_Points)
        ok = ok && stream.Serialize(&p.x, 4, 3) == 3;
    ok = ok && stream.Serialize(&m_Cost, 4, 1) == 1 && stream.Serialize(&m_CarpetFlag, 4, 1) == 1 &&
         stream.Serialize(&m_State, 4, 1) == 1;
    return ok;
}
