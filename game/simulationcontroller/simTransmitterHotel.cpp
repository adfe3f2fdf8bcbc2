// simTransmitterHotel: the hotel emitter of a prototype.
#include "simTransmitterHotel.h"

#include "qkINI.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

bool simTransmitterHotel::LoadIni(qkINI& ini)
{
    (void)ini;
    return true;
}

bool simTransmitterHotel::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    return tag.CheckSectionTag();
}
