// proPuppetStateGoIn: the behaviour state in which a puppet walks into its home building and hides.
#include "proPuppetStateGoIn.h"

#include "fwkGlobalSettings.h"
#include "proPuppetMaster.h"
#include "qkINI.h"

void proPuppetStateGoIn::LoadSettings()
{
    qkINI* ini = fwkGetGlobalSettings();
    m_Speed1 = ini != nullptr ? ini->GetFloat("PUPPET_VISU", "SpeedGoIn_1", 0.5f) : 0.5f;
}

bool proPuppetStateGoIn::Enter(proPuppetMaster& walker)
{
    walker.Step() = 0;
    return Update(walker);
}

bool proPuppetStateGoIn::Update(proPuppetMaster& walker)
{
    switch (walker.Step())
    {
    case 0: {
        P3f graphic;
        P3f door;
        // A home without a graphic has no door to walk into.
        if (!walker.GetHomeGraphicAndDoor(graphic, door))
            return false;
        walker.m_Path.clear();
        walker.m_Path.push_back(door);
        walker.m_Path.push_back(graphic);
        walker.Walk(m_Speed1, 100.0f, 1);
        walker.m_Walking = 1;
        walker.Step() = 1;
        return true;
    }
    case 1:
        walker.WaitHidden(1000);
        walker.Step() = 2;
        return true;
    default:
        return false;
    }
}
