// simTransmitterAction: the action emitter of a prototype.
#include "simTransmitterAction.h"

#include "qkINI.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "simEvents.h"

// Turns the length of a prototype's event list into the action flags that IsPossible tests.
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

void simTransmitterAction::LinkEvents(const simEvents& events)
{
    const uint32_t count = events.GetEventCount();
    // Only the count matters: 2 events set bits 4 and 5 (0x30), and a sixth event has no flag.
    for (uint32_t i = 0; i < EventActionCount && i < count; ++i)
        m_Flags |= 1u << (FirstEventAction + i);
}
