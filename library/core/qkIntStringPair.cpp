// qkIntStringPair: the stream form of a keyed text.
#include "qkIntStringPair.h"

#include "qkStreamIO.h"

bool qkIntStringPair::Serialize(qkStreamIO& stream)
{
    return stream.Serialize32(&m_Key) == 1 && m_String.Serialize(stream);
}
