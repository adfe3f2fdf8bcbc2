// simTransmitterJob: the job emitter of a prototype.
#include "simTransmitterJob.h"

#include "qkINI.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

bool simTransmitterJob::LoadIni(qkINI& ini)
{
    (void)ini;
    return true;
}

bool simTransmitterJob::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    return tag.CheckSectionTag();
}
