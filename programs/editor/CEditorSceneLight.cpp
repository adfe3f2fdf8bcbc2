// CEditorSceneLight: the special views' trees lit by a day effect, their level-of-detail camera and clock.
#include "CEditorSceneLight.h"

#include "envDayEffect.h"
#include "envWeatherModule.h"
#include "proPrototypeController.h"
#include "qkClock.h"
#include "qkGlobals.h"
#include "secGraphModule.h"
#include "secSectorController.h"
#include "stCtrl.h"

namespace {

// Splits a packed colour into red, green, blue and alpha floats from 0 to 1. Alpha sits in the top
// byte but goes last in the output: 0xFF804020 gives about 0.50, 0.25, 0.13 and 1.0.
void ColourFloats(uint32_t argb, float out[4])
{
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float((argb >> 24) & 0xFF) / 255.0f;
}

} // namespace

void CEditorDrawTrees(const envDayEffect* day, uint64_t nowMs)
{
    const proPrototypeController* prototypes = proPrototypeController::Get();
    stCtrl* trees = prototypes != nullptr ? prototypes->GetTreeController() : nullptr;
    if (trees == nullptr)
        return;
    // The caller's day effect wins; the weather module's current one only stands in for null.
    // Without a weather module day stays null, and the defaults below remain in force.
    if (day == nullptr)
        if (envWeatherModule* weather = envWeatherModule::Get())
            day = &weather->GetCurrentDayEffect();
    float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float ambient[4] = {0.375f, 0.375f, 0.375f, 1.0f};
    float multiplier = 1.0f;
    if (day != nullptr)
    {
        ColourFloats(day->GetColorDiffuse().m_Value, diffuse);
        ColourFloats(day->GetColorAmbient().m_Value, ambient);
        multiplier = day->m_Multiplier;
    }
    // The light and the time are state of the shared controller, so they are set on every call
    // before Render, whatever an earlier scene left there.
    trees->SetDiffuseColor(diffuse[0], diffuse[1], diffuse[2], diffuse[3]);
    trees->SetAmbientColor(ambient[0], ambient[1], ambient[2], ambient[3]);
    trees->SetLightMultiplier(multiplier);
    trees->SetTime(float(nowMs));
    trees->Render(0, false, false);
    trees->ClearVisibleLists();
}

void CEditorUseLodCamera(qgCamera& camera)
{
    if (secGraphModule* sectors = GetSecGraphModule())
        sectors->SetLodCamera(0, &camera);
}

uint64_t CEditorClockMs()
{
    qkClock* clock = qkGlobals::GetClock();
    return clock != nullptr ? clock->GetTime() : 0;
}
