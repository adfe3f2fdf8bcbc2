// envWeatherModuleFrame: the weather module's frame: schedules, the day effect and weather in force, clouds, sky.
#include "envClock.h"
#include "envImpostorModule.h"
#include "envWeatherModule.h"
#include "genCameraModule.h"
#include "genCameraParams.h"
#include "proPrototypeController.h"
#include "qgPointerAttribute.h"
#include "qgRenderContext.h"
#include "secGraphModule.h"
#include "shdQKLoader.h"
#include "smoDecorationManager.h"
#include "stCtrl.h"

#include <cmath>

namespace {

// A coordinate that left -1..1 starts again at 0 (a jump, not a wrap).
float Scrolled(float value, float step)
{
    // With value 0.98 and step -0.05 the sum is 1.03, so the result is 0; a sum of exactly 1 or -1
    // is kept.
    const float moved = value - step;
    return moved > 1.0f || moved < -1.0f ? 0.0f : moved;
}

} // namespace

float envWeatherModule::GetHourOfDay() const
{
    return ::GetHourOfDay();
}

// An index in range takes effect at once, without waiting for the next Step. Any other index
// stores -1, which ends the choice but leaves the current effect and the sky as they are until
// Step works them out again.
void envWeatherModule::SetDayPhase(int32_t index)
{
    m_nChosenDayPhase = index >= 0 && index < DAY_EFFECTS ? index : -1;
    if (m_nChosenDayPhase < 0)
        return;
    m_nCurrentDayEffect = m_nChosenDayPhase;
    m_CurrentEffect = &m_DayEffects[m_nChosenDayPhase];
    m_nSkyEffect = m_nChosenDayPhase;
}

// Runs one frame in a fixed order: look up both schedules, settle the day effect and the weather
// in force, then run the steps that read them. At least one preset must be loaded, because index 0
// is the fallback. The fade runs on game seconds, the clouds on real seconds.
void envWeatherModule::Step(double years, float gameSeconds, float realSeconds)
{
    // The schedules.
    const envScheduleLookup weather = envLookUpSchedule(m_WeatherSchedule, envSeasonPosition(years));
    if (weather.m_Matched)
    {
        // The theme is sent only when the season moves into or out of index 0; a change from 1 to
        // 2 sends nothing.
        smoDecorationManager* decorations = smoDecorationManager::Get();
        if (weather.m_Current == 0 && m_nDecorationSeason != 0 && decorations != nullptr)
            decorations->SetTheme("winter");
        else if (weather.m_Current != 0 && m_nDecorationSeason == 0 && decorations != nullptr)
            decorations->SetTheme("none");
        m_nDecorationSeason = weather.m_Current;
    }
    m_WeatherLookup = weather;
    const uint32_t presets = uint32_t(m_Presets.size());
    // The cast turns a negative index into a huge one (-1 becomes 4294967295), so one comparison
    // catches both ends and falls back to preset 0.
    const envWeather& currentWeather = *m_Presets[uint32_t(weather.m_Current) < presets ? weather.m_Current : 0];
    const envWeather& lastWeather = *m_Presets[uint32_t(weather.m_Last) < presets ? weather.m_Last : 0];
    const envScheduleLookup day = envLookUpSchedule(m_DaySchedule, envDayPosition(years));
    m_DayLookup = day;
    // The mask keeps the index in 0..3: 4 becomes 0 and -1 becomes 3.
    envDayEffect& currentEffect = m_DayEffects[day.m_Current & 3];
    envDayEffect& lastEffect = m_DayEffects[day.m_Last & 3];

    // The day effect in force: forced, chosen, or the schedule's blend.
    const bool forcedDay = m_nForcedDayEffect >= 0 && m_nForcedDayEffect < DAY_EFFECTS;
    const bool chosenDay = m_nChosenDayPhase >= 0 && m_nChosenDayPhase < DAY_EFFECTS;
    // A forced effect wins over a chosen one, and either replaces the blend entirely.
    if (forcedDay)
        m_CurrentEffect = &m_DayEffects[m_nForcedDayEffect];
    else if (chosenDay)
        m_CurrentEffect = &m_DayEffects[m_nChosenDayPhase];
    else
    {
        // The mix goes into the module's own object, so m_CurrentEffect still points at something
        // valid after this call.
        lastEffect.Blend(currentEffect, m_BlendedDayEffect, day.m_Blend);
        m_CurrentEffect = &m_BlendedDayEffect;
    }
    // The phase is read from the effect in force, not from the schedule, so a forced or chosen
    // effect reports its own.
    m_nCurrentDayEffect = m_CurrentEffect->m_Phase & 3;
    m_CurrentEffect->Apply();

    // The weather in force: the schedule's blend, or the forced preset.
    const bool forcedWeather = m_nForcedWeather >= 0 && uint32_t(m_nForcedWeather) < presets;
    if (!forcedWeather)
    {
        lastWeather.Blend(currentWeather, m_BlendedWeather, weather.m_Blend);
        m_ActiveWeather = &m_BlendedWeather;
    }
    else
    {
        // A forced preset is used directly, with no blend, and the fade is cleared before
        // UpdateFade runs below.
        m_ActiveWeather = m_Presets[uint32_t(m_nForcedWeather)];
        m_nFadeState = 0;
        m_fFadeElapsed = 0.0f;
        m_fFadeValue = 0.0f;
    }
    m_fCloudScaleFactor = m_ActiveWeather->m_Clouds.m_ScaleFactor;

    // These calls read m_ActiveWeather or what was derived from it, so they must follow the choice
    // above. The clouds move before the constants are written, so that the shaders get this
    // frame's offsets.
    UpdateFade(gameSeconds);
    UpdateClouds(realSeconds);
    WriteShaderConstants();
    ChooseSky(day, weather.m_Blend);
    const proPrototypeController* prototypes = proPrototypeController::Get();
    // The schedule's pair is passed even when an effect is forced or chosen, as SetTreePhases
    // makes that replacement itself. A null controller is allowed.
    SetTreePhases(prototypes != nullptr ? prototypes->GetTreeController() : nullptr, lastEffect, currentEffect,
                  day.m_Blend);
}

// Indexed by day phase; SetTreePhases passes these strings on as the names of the trees' texture
// sets.
const char* const envWeatherModule::TREE_PHASE_NAMES[DAY_EFFECTS] = {"Dawn", "Day", "Twilight", "Night"};

void envWeatherModule::SetTreePhases(stCtrl* trees, const envDayEffect& last, const envDayEffect& current, float blend)
{
    // With a forced or chosen effect both ends become the same phase, so the blend mixes that
    // phase with itself.
    const envDayEffect* a = &last;
    const envDayEffect* c = &current;
    if (m_nForcedDayEffect >= 0 && m_nForcedDayEffect < DAY_EFFECTS)
        a = c = &m_DayEffects[m_nForcedDayEffect];
    else if (m_nChosenDayPhase >= 0 && m_nChosenDayPhase < DAY_EFFECTS)
        a = c = &m_DayEffects[m_nChosenDayPhase];
    // The sector render context's pointer attribute takes the module's value (0: no pointer) every call.
    if (secGraphModule* graph = secGraphModule::Get())
    {
        qgRenderAttribute* attribute = graph->GetRenderContext().GetAttribute(qgPointerAttribute::Kind);
        if (attribute != nullptr && attribute->GetKind() == qgPointerAttribute::Kind)
            static_cast<qgPointerAttribute*>(attribute)->m_Pointer =
                reinterpret_cast<void*>(static_cast<intptr_t>(m_nRenderContextValue));
    }
    // This test stands after the attribute write, which has to happen even without trees.
    if (trees == nullptr)
        return;
    // New trees (another world's) are told the pair again.
    if (a != m_TreesLast[0] || c != m_TreesLast[1] || trees != m_TreesTold)
    {
        // The addresses identify the phases, since the callers' effects are entries of
        // m_DayEffects. Names are sent only when the pair or the controller changes.
        m_TreesLast[0] = a;
        m_TreesLast[1] = c;
        m_TreesTold = trees;
        static const qkString s_Names[DAY_EFFECTS] = {qkString(TREE_PHASE_NAMES[0]), qkString(TREE_PHASE_NAMES[1]),
                                                      qkString(TREE_PHASE_NAMES[2]), qkString(TREE_PHASE_NAMES[3])};
        trees->SetLowDetailTextureSet(0, s_Names[a->m_Phase & 3]);
        trees->SetLowDetailTextureSet(1, s_Names[c->m_Phase & 3]);
    }
    // The blend moves while the pair stays the same, so it is sent on every call.
    trees->SetLowDetailBlend(blend);
}

// The step is strength * direction * layer multiplier * seconds, and Scrolled subtracts it.
// Strength 0.5, direction 1, multiplier 0.02 and 0.1 seconds move an offset from 0 to -0.001. Each
// axis restarts on its own.
void envWeatherModule::UpdateClouds(float seconds)
{
    const envWeather& active = *m_ActiveWeather;
    const float strength = active.m_Wind.m_Strength;
    for (int32_t layer = 0; layer < 2; ++layer)
    {
        const float m = active.m_Clouds.GetWindMultiplier(layer);
        m_CloudOffsets[layer][0] =
            Scrolled(m_CloudOffsets[layer][0], strength * active.m_Wind.m_Direction[0] * m * seconds);
        m_CloudOffsets[layer][1] =
            Scrolled(m_CloudOffsets[layer][1], strength * active.m_Wind.m_Direction[1] * m * seconds);
    }
}

void envWeatherModule::WriteShaderConstants() const
{
    shdQKLoader* loader = shdQKLoader::GetRegistered();
    if (loader == nullptr)
        return;
    const envWeather& active = *m_ActiveWeather;
    shdQKSettings& settings = loader->GetSettings();
    settings.m_WeatherFactor = active.m_Shadow.m_Alpha;
    if (m_Textures.size() > 0)
    {
        // Both layers show the cloud texture (one share each).
        settings.m_CloudTextures[0].Set(m_Textures[0]);
        settings.m_CloudTextures[1].Set(m_Textures[0]);
    }
    const genCameraModule* cameras = genCameraModule::Get();
    const bool mappy = cameras != nullptr && cameras->GetCurrentCameraType() == GCM_CAMERA_MAPPY;
    // A cloud opacity of 0.3 gives layer 0 a tint of 0.7. The mappy camera gets 1, which takes the
    // cloud opacity out of the tint.
    const float tint = mappy ? 1.0f : 1.0f - active.m_Clouds.m_Alpha;
    const float scale = active.GetCloudScale();
    for (int32_t i = 0; i < 4; ++i)
    {
        settings.m_CloudColor0[i] = tint;
        settings.m_CloudColor1[i] = 1.0f;
    }
    // Each transform holds the x offset, the y offset, the scale and 1; the layers differ only in
    // their offsets.
    const float layer0[4] = {m_CloudOffsets[0][0], m_CloudOffsets[0][1], scale, 1.0f};
    const float layer1[4] = {m_CloudOffsets[1][0], m_CloudOffsets[1][1], scale, 1.0f};
    for (int32_t i = 0; i < 4; ++i)
    {
        settings.m_CloudTransform0[i] = layer0[i];
        settings.m_CloudTransform1[i] = layer1[i];
    }
}

bool& envWeatherModule::DebugInfo()
{
    // One flag for the whole program, returned by reference so that callers can both read and set
    // it.
    static bool s_DebugInfo = false;
    return s_DebugInfo;
}

const char* const envWeatherModule::DEBUG_PHASE_NAMES[DAY_EFFECTS] = {"AUBE", "DAY", "CREPUSCULE", "NIGHT"};

// The texts show the lookups stored by the last Step, so a forced preset or a forced or chosen day
// effect does not appear in them.
void envWeatherModule::GetDebugTexts(qkString& weather, qkString& dayEffect) const
{
    const uint32_t presets = uint32_t(m_Presets.size());
    auto typeName = [&](int32_t index) {
        return presets == 0 ? "" : m_Presets[uint32_t(index) < presets ? uint32_t(index) : 0]->GetTypeName();
    };
    weather.Sprintf("Current Weather: %s - Last Weather: %s", typeName(m_WeatherLookup.m_Current),
                    typeName(m_WeatherLookup.m_Last));
    dayEffect.Sprintf("Current DayEffect: %s - Last DayEffect: %s", DEBUG_PHASE_NAMES[m_DayLookup.m_Current & 3],
                      DEBUG_PHASE_NAMES[m_DayLookup.m_Last & 3]);
}

void envWeatherModule::ChooseSky(const envScheduleLookup& day, float weatherBlend)
{
    const bool forcedWeather = m_nForcedWeather >= 0 && uint32_t(m_nForcedWeather) < m_Presets.size();
    if (forcedWeather)
    {
        // Under a forced preset the sky follows the day schedule and the impostors are not
        // updated.
        m_nSkyEffect = day.m_Current & 3;
        m_fSkyBlend = day.m_Blend;
        return;
    }
    int32_t phase = -1;
    if (m_nForcedDayEffect >= 0 && m_nForcedDayEffect < DAY_EFFECTS)
        phase = m_nForcedDayEffect;
    else if (m_nChosenDayPhase >= 0 && m_nChosenDayPhase < DAY_EFFECTS)
        phase = m_nChosenDayPhase;
    if (phase >= 0)
    {
        m_nSkyEffect = phase;
        // The same phase stands at both ends, so only the weather's blend is left to drive the
        // change.
        m_Impostors->Update(phase, phase, weatherBlend);
        m_fSkyBlend = weatherBlend;
        return;
    }
    m_nSkyEffect = day.m_Current & 3;
    // While two seasons are mixing, their blend takes precedence over the day's. At exactly 0 or 1
    // the day's own pair is used: last 1, current 2, blend 0.25 gives Update(1, 2, 0.25).
    if (weatherBlend > 0.0f && weatherBlend < 1.0f)
    {
        m_Impostors->Update(day.m_Current, day.m_Current, weatherBlend);
        m_fSkyBlend = weatherBlend;
        return;
    }
    m_Impostors->Update(day.m_Last, day.m_Current, day.m_Blend);
    m_fSkyBlend = day.m_Blend;
}
