// genScriptTimedCall: a timed call's saved form.
#include "genScriptTimedCall.h"

#include "qkStreamIO.h"

namespace {

template <typename T> bool Transfer(qkStreamIO& stream, T& value)
{
    return stream.Serialize(&value, sizeof(T), 1) == 1;
}

} // namespace

bool genScriptTimedCall::Serialize(qkStreamIO& stream)
{
    // The chain stops at the first failed transfer, leaving later fields as they were; its order
    // is the saved layout, for reading and writing alike.
    return Transfer(stream, m_DueTime) && Transfer(stream, m_Period) && Transfer(stream, m_FrameCounter) &&
           Transfer(stream, m_FramePeriod) && m_FunctionName.Serialize(stream);
}
