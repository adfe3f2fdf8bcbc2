// proPuppetStateWander: the behaviour state of a puppet that strolls about.
#include "proPuppetStateWander.h"

#include "fwkGlobalSettings.h"
#include "proPuppetMaster.h"
#include "qkINI.h"

// Loads two strolling speeds, 0.5 each without a settings file, and starts a visible walker at
// step 2 and a hidden one at step 0, after which the inherited Update answers false.
void proPuppetStateWander::LoadSettings()
{
    qkINI* ini = fwkGetGlobalSettings();
    m_Speed1 = ini != nullptr ? ini->GetFloat("PUPPET_VISU", "SpeedWander_1", 0.5f) : 0.5f;
    m_Speed2 = ini != nullptr ? ini->GetFloat("PUPPET_VISU", "SpeedWander_2", 0.5f) : 0.5f;
}

bool proPuppetStateWander::Enter(proPuppetMaster& walker)
{
    walker.Step() = walker.m_Mode != proWALKER_HIDDEN ? 2 : 0;
    return Update(walker);
}
