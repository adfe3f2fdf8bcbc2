// simTransmitterAction: the action emitter of a prototype.
#include "simTransmitterAction.h"

#include "qkINI.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

bool simTransmitterAction::LoadIni(qkINI& ini)
{
    (void)ini;
    return true;
}

bool simTransmitterAction::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    return tag.CheckSectionTag();
}
