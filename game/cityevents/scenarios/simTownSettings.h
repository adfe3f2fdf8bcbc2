// simTownSettings: the town settings of the city, read from town.ini.
#pragma once

#include "simCultureManager.h"

#include <cstdint>

// The city's ninth object: per culture the stay threshold (the least satisfaction for arriving and staying) and the
// leave delay, read from section "TOWN" of ..\data\system\town.ini; the debug command "Reload City.ini" reads the
// file again.
class simTownSettings
{
public:
    static constexpr const char* FILE = "..\\data\\system\\town.ini";

    simTownSettings();
    ~simTownSettings();
    simTownSettings(const simTownSettings&) = delete;
    simTownSettings& operator=(const simTownSettings&) = delete;

    // The published instance, or null.
    static simTownSettings* Get();

    // Reads the file; a missing key gives the defaults (threshold 0, delay 0.3 years), and a missing file keeps
    // the values read before (the defaults when none was). The delays are kept in milliseconds: years x
    // secondsPerYear x 1000.
    bool Load(const char* path, float secondsPerYear);

    float GetStayThreshold(int32_t culture) const;
    int64_t GetLeaveDelay(int32_t culture) const;

private:
    float m_StayThreshold[simCULTURE_COUNT] = {};
    int64_t m_LeaveDelay[simCULTURE_COUNT] = {};
    bool m_Loaded = false;
};
