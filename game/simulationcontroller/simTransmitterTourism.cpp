// simTransmitterTourism: the tourism emitter of a prototype.
#include "simTransmitterTourism.h"

#include "qkINI.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

bool simTransmitterTourism::LoadIni(qkINI& ini)
{
    (void)ini;
    return true;
}

bool simTransmitterTourism::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    return tag.CheckSectionTag();
}
