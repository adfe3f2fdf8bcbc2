// simTransmitter: the service emitter of a prototype.
#include "simTransmitter.h"

#include "qkINI.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

bool simTransmitter::LoadIni(qkINI& ini)
{
    (void)ini;
    return true;
}

bool simTransmitter::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    return tag.CheckSectionTag();
}
