// proPuppetStateGoOut: the behaviour state in which a puppet walks out of its home building's door.
#include "proPuppetStateGoOut.h"

#include "fwkGlobalSettings.h"
#include "proPlacedEntity.h"
#include "proPuppetMaster.h"
#include "qkINI.h"

void proPuppetStateGoOut::LoadSettings()
{
    qkINI* ini = fwkGetGlobalSettings();
    m_Speed1 = ini != nullptr ? ini->GetFloat("PUPPET_VISU", "SpeedGoOut_1", 0.5f) : 0.5f;
}

bool proPuppetStateGoOut::Enter(proPuppetMaster& walker)
{
    walker.Step() = 0;
    return Update(walker);
}

bool proPuppetStateGoOut::Update(proPuppetMaster& walker)
{
    if (walker.Step() != 0)
        return false;
    if (walker.m_Home == nullptr || !walker.m_Home->IsPlacedBuilding())
        return true;
    P3f graphic;
    P3f door;
    // A home without a graphic has no door to walk out of.
    if (!walker.GetHomeGraphicAndDoor(graphic, door))
        return false;
    walker.m_Path.clear();
    walker.m_Path.push_back(graphic);
    walker.m_Path.push_back(door);
    walker.Walk(m_Speed1, 100.0f, 1);
    walker.m_Walking = 1;
    walker.Step() = 1;
    return true;
}
