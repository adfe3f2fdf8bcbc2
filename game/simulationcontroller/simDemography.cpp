// simDemography: the demography of the city: births, deaths and ages, so far its place among the city's objects.
#include "simDemography.h"

#include "qkSerializeTag.h"
#include "qkStreamIO.h"

namespace {

simDemography* s_Instance = nullptr;

} // namespace

simDemography::simDemography()
{
    s_Instance = this;
}

simDemography::~simDemography()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simDemography* simDemography::Get()
{
    return s_Instance;
}

bool simDemography::SerializeFlags(qkStreamIO& stream, bool (&flags)[6])
{
    qkSerializeTag tag(stream, 0);
    if (tag.GetVersion() == 0)
        for (bool& started : flags)
        {
            uint8_t flag = started ? 1 : 0;
            if (stream.Serialize(&flag, 1, 1) != 1)
                return false;
            started = flag != 0;
        }
    return tag.CheckSectionTag() && !stream.HasDataError();
}
