// envWeatherModuleSim: the simulation's weather: the weather schedule at the city's step clock, and its state hash.
#include "cSimParameters.h"
#include "envSchedule.h"
#include "envWeatherModule.h"
#include "simCity.h"
#include "simStateHash.h"

namespace {

// The simulation's weather joins the city's state hash while a weather module lives.
void HashSimWeather(const simCity& city, simStateHash& hash)
{
    const envWeatherModule* module = envWeatherModule::Get();
    if (module == nullptr)
        return;
    const envSimWeather weather = module->GetSimWeatherAt(envWeatherModule::GetStepYears(&city));
    hash.AddValue(weather.m_WindX);
    hash.AddValue(weather.m_WindY);
    hash.AddValue(weather.m_Strength);
    hash.AddValue(weather.m_Dryness);
}

} // namespace

double envWeatherModule::GetStepYears(const simCity* city)
{
    if (city == nullptr)
        return 0.0;
    const cSimParameters* parameters = city->GetParameters();
    const double year = parameters != nullptr ? double(parameters->GetSecondsPerYear()) : cSimParameters::DEFAULT_YEAR;
    return double(city->GetStepClock()) * 0.001 / year;
}

envSimWeather envWeatherModule::GetSimWeather() const
{
    return GetSimWeatherAt(GetStepYears(simCity::Get()));
}

// Only what every machine holds alike enters: the step clock, the schedule and the presets read from the
// data. The editor's forced preset, the frame's blended weather and the fade are the player's view alone.
envSimWeather envWeatherModule::GetSimWeatherAt(double years) const
{
    envSimWeather out;
    if (m_Presets.empty())
        return out;
    const envScheduleLookup lookup = envLookUpSchedule(m_WeatherSchedule, envSeasonPosition(years));
    const uint32_t presets = uint32_t(m_Presets.size());
    const envWeather& current = *m_Presets[uint32_t(lookup.m_Current) < presets ? lookup.m_Current : 0];
    const envWeather& last = *m_Presets[uint32_t(lookup.m_Last) < presets ? lookup.m_Last : 0];
    const float t = lookup.m_Blend;
    out.m_WindX = envLerp(last.m_Wind.m_Direction[0], current.m_Wind.m_Direction[0], t);
    out.m_WindY = envLerp(last.m_Wind.m_Direction[1], current.m_Wind.m_Direction[1], t);
    out.m_Strength = envLerp(last.m_Wind.m_Strength, current.m_Wind.m_Strength, t);
    out.m_Dryness = envLerp(last.m_Dryness, current.m_Dryness, t);
    return out;
}

void envWeatherModule::EnsureHashPart()
{
    // A new city can stand where the last one stood: the city's own table says whether it holds the part.
    simCity* city = simCity::Get();
    if (city == nullptr)
        return;
    if (!city->GetStateHashParts().IsRegistered(STATE_HASH_PART))
        city->RegisterStateHashPart(STATE_HASH_PART, HashSimWeather);
    m_HashedCity = city;
}
