// motTrackData: the base section of every track record.
#include "motTrackData.h"

#include "qkSerializeTag.h"
#include "qkStreamIO.h"

bool motTrackData::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 101);
    if (!m_Name.Serialize(stream) || stream.Serialize32(&m_Value) != 1)
        return false;
    return tag.GetVersion() < 101 || m_SecondName.Serialize(stream);
}
