// WaterDayEffectHooks: the water's day-effect block, taken from the weather module's current day effect.
#include "WaterDayEffectHooks.h"

#include "envWeatherModule.h"
#include "shdQKWaterSettings.h"
#include "tcTerrainShaderHooks.h"

namespace {

bool GetDayEffectWater(shdQKWaterSettings& water)
{
    envWeatherModule* weather = envWeatherModule::Get();
    if (weather == nullptr)
        return false;
    water = weather->GetDayEffect(weather->GetDayPhase()).m_Water;
    return true;
}

} // namespace

void FillWaterDayEffectHooks()
{
    tcGetTerrainShaderHooks().m_GetDayEffectWater = GetDayEffectWater;
}
