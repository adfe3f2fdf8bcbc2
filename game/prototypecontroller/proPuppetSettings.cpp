// proPuppetSettings: the puppet settings of the global settings file, read once at the puppet module's start.
#include "proPuppetSettings.h"

#include "qkINI.h"

// Fills one program-wide set of puppet values from an INI file, first restoring the defaults so
// that nothing from an earlier read survives. The fallbacks given here repeat the member
// initialisers; change both together, or a null file and a missing key will give different values.
void proPuppetSettings::Read(qkINI* ini)
{
    *this = proPuppetSettings();
    if (ini == nullptr)
        return;
    m_ShowPuppet = ini->GetBool("PUPPET_DEBUG", "ShowPuppet", true) ? 1 : 0;
    m_DelayToExit = ini->GetInt("PUPPET_BEHAVIOR", "DelayToExit", 10000);
    m_DelayBetweenTwoEval = ini->GetInt("PUPPET_VISU", "DelayBetweenTwoEval", 200);
    m_DistanceOfAnimation = ini->GetFloat("PUPPET_VISU", "DistanceOfAnimation", 10000.0f);
    m_DistanceOfView = ini->GetFloat("PUPPET_VISU", "DistanceOfView", 30000.0f);
    m_ShadowZ = ini->GetFloat("PUPPET_VISU", "ShadowZ", 35.0f);
    m_ShadowSize = ini->GetFloat("PUPPET_VISU", "ShadowSize", 80.0f);
    m_ShadowOn = ini->GetBool("PUPPET_VISU", "ShadowOn", true) ? 1 : 0;
    m_SpecialPatchMorwickAnimInEachCharacter =
        ini->GetBool("PUPPET_DEBUG", "SpecialPatchMorwick_AnimInEachCharacter", false) ? 1 : 0;
}

proPuppetSettings& proPuppetSettings::Get()
{
    // Built at the first call, so callers that come before Read get the defaults.
    static proPuppetSettings s_Settings;
    return s_Settings;
}
