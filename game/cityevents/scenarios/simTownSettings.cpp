// simTownSettings: the town settings of the city, read from town.ini.
#include "simTownSettings.h"

#include "qkINI.h"
#include "qkString.h"

#include <cmath>

namespace {

simTownSettings* s_TownSettings = nullptr;

const char* const s_ThresholdKeys[simCULTURE_COUNT] = {"Suits", "Preppy", "AllAm", "LowLife", "Fringe", "Bobos"};
const char* const s_DelayKeys[simCULTURE_COUNT] = {"suits_timer_limit_toleave",  "preppy_timer_limit_toleave",
                                                   "allam_timer_limit_toleave",  "lowlife_timer_limit_toleave",
                                                   "fringe_timer_limit_toleave", "bobos_timer_limit_toleave"};

} // namespace

simTownSettings::simTownSettings()
{
    s_TownSettings = this;
}

simTownSettings::~simTownSettings()
{
    if (s_TownSettings == this)
        s_TownSettings = nullptr;
}

simTownSettings* simTownSettings::Get()
{
    return s_TownSettings;
}

bool simTownSettings::Load(const char* path, float secondsPerYear)
{
    qkINI ini;
    const bool read = path != nullptr && ini.Load(qkString(path), false, false);
    // A file that cannot be read keeps the values read before; only a first load falls back to the defaults.
    if (!read && m_Loaded)
        return false;
    m_Loaded = m_Loaded || read;
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
    {
        m_StayThreshold[c] = read ? float(ini.GetInt("TOWN", s_ThresholdKeys[c], 0)) : 0.0f;
        const float years = read ? ini.GetFloat("TOWN", s_DelayKeys[c], 0.3f) : 0.3f;
        // Durations in game years become milliseconds, truncated toward zero; a value that is not finite
        // (a damaged file) counts as no delay rather than an undefined conversion.
        const double ms = double(years) * double(secondsPerYear) * 1000.0;
        m_LeaveDelay[c] = std::isfinite(ms) && std::fabs(ms) < 9.0e18 ? int64_t(ms) : 0;
    }
    return read;
}

float simTownSettings::GetStayThreshold(int32_t culture) const
{
    return culture >= 0 && culture < simCULTURE_COUNT ? m_StayThreshold[culture] : 0.0f;
}

int64_t simTownSettings::GetLeaveDelay(int32_t culture) const
{
    return culture >= 0 && culture < simCULTURE_COUNT ? m_LeaveDelay[culture] : 0;
}
