// simBuilding: the simulation building of a prototype.
#include "simBuilding.h"

#include "qkINI.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

bool simBuilding::LoadIni(qkINI& ini)
{
    // Only a receptor building is read so far: one where citizens live.
    if (!ini.GetValue("SIM", "Type", ""))
        return false;
    return ini.GetCurrentValue().IsEqual("receptor");
}

bool simBuilding::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    return tag.CheckSectionTag();
}
