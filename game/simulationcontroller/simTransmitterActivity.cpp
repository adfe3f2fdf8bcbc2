// simTransmitterActivity: the activity emitter of a prototype.
#include "simTransmitterActivity.h"

#include "qkINI.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

bool simTransmitterActivity::LoadIni(qkINI& ini)
{
    (void)ini;
    return true;
}

bool simTransmitterActivity::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    return tag.CheckSectionTag();
}
