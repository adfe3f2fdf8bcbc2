// simEvents: the event list of a prototype.
#include "simEvents.h"

#include "qkINI.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

bool simEvents::LoadIni(qkINI& ini)
{
    (void)ini;
    return true;
}

bool simEvents::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    return tag.CheckSectionTag();
}
