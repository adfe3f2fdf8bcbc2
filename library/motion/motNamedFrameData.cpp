// motNamedFrameData: the stored form of a named frame.
#include "motNamedFrameData.h"

#include "qkStreamIO.h"

bool motNamedFrameData::Serialize(qkStreamIO& stream)
{
    return m_Name.Serialize(stream) && stream.Serialize32(&m_Word) == 1 && stream.Serialize(m_First, 12, 1) == 1 &&
           stream.Serialize(m_Second, 16, 1) == 1 && stream.Serialize(m_Third, 12, 1) == 1;
}
