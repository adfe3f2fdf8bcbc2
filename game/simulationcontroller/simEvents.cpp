// simEvents: the event list of a prototype.
#include "simEvents.h"

#include "qkINI.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

#include <cstdio>

// Fills the event list from numbered keys, and writes or reads that list inside a tagged block.
bool simEvents::LoadIni(qkINI& ini)
{
    m_Events.clear();
    for (uint32_t index = 0;; ++index)
    {
        char key[32];
        std::snprintf(key, sizeof key, "event%u", index);
        // With event0 and event2 but no event1, the list holds event0 alone, because the first gap
        // ends the loop.
        if (!ini.GetValue("EVENT", key, nullptr))
            break;
        m_Events.push_back(ini.GetCurrentValue());
    }
    return true;
}

bool simEvents::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 1);
    bool ok = true;
    if (tag.GetVersion() >= 1)
        ok = m_Events.Serialize(stream);
    else if (stream.GetMode() == qkSTREAM_MODE_READ)
        m_Events.clear();
    return tag.CheckSectionTag() && ok;
}
