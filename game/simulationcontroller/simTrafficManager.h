// simTrafficManager: the street traffic of the city and its process-wide settings, so far the settings.
#pragma once

#include <cstdint>

// The traffic manager, created by the citizen manager. So far it holds the process-wide traffic settings that the
// debug menu of the simulation controller changes; the segments, nodes and vehicle catalogue come with the street
// traffic.
class simTrafficManager
{
public:
    // The traffic settings (section "TRAFFIC" of traffic.ini); the defaults hold until the file is read.
    struct Settings
    {
        uint32_t m_GfxFactor = 1;
        float m_SimFactorDay = 0.01f;
        float m_SimFactorNight = 0.005f;
    };

    // The program's settings.
    static Settings& GetSettings();
    // Back to the defaults (tests, and a new start).
    static void ResetSettings();
};
