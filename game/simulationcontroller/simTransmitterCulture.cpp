// simTransmitterCulture: the culture emitter of a prototype.
#include "simTransmitterCulture.h"

#include "qkINI.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

bool simTransmitterCulture::LoadIni(qkINI& ini)
{
    (void)ini;
    return true;
}

bool simTransmitterCulture::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    return tag.CheckSectionTag();
}
