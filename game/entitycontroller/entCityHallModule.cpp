// entCityHallModule: the city hall module of the entity controller and its saved state.
#include "entCityHallModule.h"

#include "qkSerializeTag.h"
#include "qkStreamIO.h"

bool entCityHallModule::SerializeState(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, STATE_VERSION);
    bool ok = tag.GetVersion() == STATE_VERSION && stream.Serialize32(&m_Level) == 1;
    if (!tag.CheckSectionTag())
        ok = false;
    return ok && !(reading && stream.HasDataError());
}
