// proPuppetSettings: the puppet settings of the global settings file, read once at the puppet module's start.
#pragma once

#include <cstdint>

class qkINI;

// The program-wide puppet values of DefaultGlobal.INI ([PUPPET_DEBUG], [PUPPET_BEHAVIOR], [PUPPET_VISU]).
// Only the shadow switch is read by other code yet; the rest wait for the puppet drawing and the walkers'
// evaluation, which their names describe.
struct proPuppetSettings
{
    uint8_t m_ShowPuppet = 1;
    int64_t m_DelayToExit = 10000;
    int64_t m_DelayBetweenTwoEval = 200;
    float m_DistanceOfAnimation = 10000.0f;
    float m_DistanceOfView = 30000.0f;
    float m_ShadowZ = 35.0f;
    float m_ShadowSize = 80.0f;
    uint8_t m_ShadowOn = 1;
    uint8_t m_SpecialPatchMorwickAnimInEachCharacter = 0;

    // Reads every value, a missing key keeping its default; a null file gives all the defaults.
    void Read(qkINI* ini);

    // The program's values.
    static proPuppetSettings& Get();
};
