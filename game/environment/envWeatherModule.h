// envWeatherModule: the weather module: its day effects, fade, sky step, lens flare, impostor capture and clouds.
#pragma once

#include "envDayEffect.h"
#include "envSchedule.h"
#include "envWeather.h"
#include "qgTextureCtrl.h"
#include "qkString.h"
#include "qkVector.h"
#include "wdModuleBase.h"

#include <cstdint>
#include <memory>

class envSkyBox;
class qkStreamIO;
class sgLight;
class simCity;
class stCtrl;

class envImpostorModule;

// The weather the simulation reads: the wind's direction on the ground, its strength and the dryness, the
// same on every machine of a game at the same step.
struct envSimWeather
{
    float m_WindX = 1.0f;
    float m_WindY = 0.0f;
    float m_Strength = 0.0f;
    float m_Dryness = 0.0f;
};

// Holds the four day effects (0 dawn, 1 day, 2 twilight, 3 night), one of them current, the five-second fade
// (state 0 idle, 1 rising, any other falling; its elapsed seconds and its value 0 to 1), the impostor capture
// request, the offsets of the two cloud layers and the weather's texture references (the cloud texture at
// index 0), which the road, carpet and ground effects read through the sectors' environment table while the
// module lives. It is published through a program-wide pointer. Its situation block (version 6) holds the
// impostors, the four day effects' and the weather presets' file names, the fade and the reserved far value.
class envWeatherModule : public wdModuleBase
{
public:
    static constexpr int32_t DAY_EFFECTS = 4;
    static constexpr float FADE_SECONDS = 5.0f;
    // The weather's "Cloud_ScaleFactor" becomes the effects' cloud scale by this factor.
    static constexpr float CLOUD_SCALE_UNIT = 9.765625e-6f;

    explicit envWeatherModule(wdControllerBase* controller = nullptr);
    ~envWeatherModule() override;
    envWeatherModule(const envWeatherModule&) = delete;
    envWeatherModule& operator=(const envWeatherModule&) = delete;

    static envWeatherModule* Get();
    const char* GetName() override { return "envWeatherModule"; }

    // The situation block's version, and the day effects' and the first weather preset's files.
    static constexpr uint32_t BLOCK_VERSION = 6;
    // The most presets a situation block may hold (the four seasons).
    static constexpr uint32_t MAX_SAVED_PRESETS = 4;
    static const char* const DAY_EFFECT_FILES[DAY_EFFECTS];
    static const char* const DEFAULT_PRESET_FILE;

    // Ignite fills the sectors' cloud-layer entry, makes the sky box and fills the day effects from their files;
    // Shutdown empties the entry and destroys the sky box.
    bool Ignite(const char* name) override;
    bool Shutdown() override;
    // The frame: the season and day from the city's time, the schedules, the day effect and the weather in
    // force, the fade, the clouds, the sky and the impostors' phases.
    void Process() override;
    // The sky box's per-frame step: the chosen day effect's sky texture and the sky blend handed to the sky box,
    // which then refreshes its cube map.
    void PrepareRender() override;
    // After a situation is linked the sky box redraws every face at its next refresh.
    bool m_bPostLinkSituation() override;
    // Before the scene is drawn: a pending impostor shot prepared, then, when the module is ignited, the sky box
    // at the current camera (when enabled) and the active weather's fog on the device.
    void SetupScene();
    // Writes or reads the situation block: the version, the impostors (none held yet: a read passes over them),
    // the four day effects' files, the weather presets' files, the fade and the reserved far value. A read of a
    // damaged block is reported and changes nothing (day effects and presets of older versions are read through
    // their classes, which name the files of their phases and types);
    // a sound one keeps the first preset only (a new one when it holds none) and sets the cloud offsets to 0.
    bool Serialize(qkStreamIO& stream) override;

    // The phase (0 to 3) of the day effect in force.
    int32_t GetDayPhase() const { return m_nCurrentDayEffect; }
    // The player's chosen phase (0 to 3, or -1 for the day cycle); a phase is in force at once.
    void SetDayPhase(int32_t index);
    int32_t GetChosenDayPhase() const { return m_nChosenDayPhase; }
    // The editor's forced preset (-1: the schedule). A forced index without its preset counts -1.
    void SetForcedWeather(int32_t index) { m_nForcedWeather = index; }
    int32_t GetForcedWeather() const { return m_nForcedWeather; }
    // The day effect in force: one of the four, or the blend of the last and the current one.
    envDayEffect& GetCurrentDayEffect() { return *m_CurrentEffect; }
    // The weather everybody reads: the blend of the schedule's two presets, or the forced preset.
    const envWeather& GetActiveWeather() const { return *m_ActiveWeather; }
    uint32_t GetPresetCount() const { return uint32_t(m_Presets.size()); }
    // The editor's weather palette edits the four season presets: those the list lacks (types 1 to 3 after the
    // first) are made, typed and filled from their preset files; the presets already there stay as they are.
    void EnsureSeasonPresets();
    envWeather& GetPreset(uint32_t index) { return *m_Presets[index]; }
    // The hour of the city's day, 0 to 24.
    float GetHourOfDay() const;
    // What the last frame's schedules found, and the sky's day effect and blend it chose.
    const envScheduleLookup& GetWeatherLookup() const { return m_WeatherLookup; }
    const envScheduleLookup& GetDayLookup() const { return m_DayLookup; }
    int32_t GetSkyEffect() const { return m_nSkyEffect; }
    float GetSkyBlend() const { return m_fSkyBlend; }
    // One frame at a time in years, with the game and real frame times in seconds (Process reads these from
    // the city and the game clock).
    void Step(double years, float gameSeconds, float realSeconds);
    // The cloud layers' offsets moved by the active weather's wind over the real frame time; a coordinate
    // beyond 1 or -1 starts again at 0.
    void UpdateClouds(float seconds);
    void UpdateFade(float seconds);
    void StartFade(bool rising)
    {
        m_nFadeState = rising ? 1 : 2;
        m_fFadeElapsed = 0.0f;
    }
    int32_t GetFadeState() const { return m_nFadeState; }
    float GetFadeElapsed() const { return m_fFadeElapsed; }
    float GetFadeValue() const { return m_fFadeValue; }
    // The current day effect's lens flare, with the camera module's camera and the graphics options' tiled shot;
    // the night flag in phase 3.
    void RenderLensFlare();
    // After the scene: the impostors, then the device's lights reset and its fog switched off.
    void RenderOverlay();
    // At the end of a pass: the impostor module's pending shot.
    void TakeImpostorShot();
    // The "Weather debug info" toggle of the debug menu's "Weather" group (off at start), and its two lines:
    // the type names of the presets at the last lookup's current and last weather index, and the phase names
    // ("AUBE", "DAY", "CREPUSCULE", "NIGHT") of its current and last day index.
    static bool& DebugInfo();
    void GetDebugTexts(qkString& weather, qkString& dayEffect) const;
    static const char* const DEBUG_PHASE_NAMES[DAY_EFFECTS];
    // The game shader set's shared weather constants, as every frame leaves them: the shadow alpha, the two
    // cloud textures, the cloud shadow tint (1 in the map view, else 1 - the cloud alpha), the second colour
    // and each layer's (offset u, offset v, cloud scale, 1).
    void WriteShaderConstants() const;
    // The value copied every frame into the sector render context's pointer attribute (0: no pointer).
    int32_t GetRenderContextValue() const { return m_nRenderContextValue; }
    // The simulation's weather: the weather schedule at the city's step clock over the presets as loaded,
    // never the forced preset, the frame's blend or the real time (so a game in lock-step agrees on it).
    envSimWeather GetSimWeather() const;
    envSimWeather GetSimWeatherAt(double years) const;
    // The city's step clock in years (0 without a city).
    static double GetStepYears(const simCity* city);
    // The state hash's part that holds the simulation's weather.
    static constexpr uint32_t STATE_HASH_PART = 73;
    // The sun, made at Ignite under the sector graph's root (null before and after).
    sgLight* GetSunLight() const { return m_SunLight; }
    // The device's ambient colour from the current day effect (sent only when it changed), then the frame's
    // device lights reset and the sun added.
    void ApplyAmbientAndSun();
    // The trees' day and night: their low-detail sets 0 and 1 named after the phases of the last and the
    // current effect ("Dawn", "Day", "Twilight", "Night"; both the forced or the chosen phase when there is one),
    // told only when the pair changes, and the blend between them as "LowDetailBlend" every call. Process
    // tells the prototypes' tree controller.
    void SetTreePhases(stCtrl* trees, const envDayEffect& last, const envDayEffect& current, float blend);
    static const char* const TREE_PHASE_NAMES[DAY_EFFECTS];
    // The impostors, made at construction and prepared at Ignite.
    envImpostorModule& GetImpostors() { return *m_Impostors; }
    // Whether the sky box is drawn: a switch of the editor's day-effect palette ("SkyBox_Enable").
    bool IsSkyBoxEnabled() const { return m_bSkyBoxEnabled; }
    // The sky box, made at Ignite (null before and after Shutdown).
    envSkyBox* GetSkyBox() const { return m_SkyBox.get(); }
    bool IsIgnited() const { return m_bIgnited; }
    void SetSkyBoxEnabled(bool enable) { m_bSkyBoxEnabled = enable; }
    // The day effect of a phase (0 to 3), filled from its file at Ignite and after a situation is read.
    envDayEffect& GetDayEffect(int32_t index) { return m_DayEffects[index & 3]; }
    // Reads the phase's file into its day effect when the virtual file table holds it (else it keeps its values).
    void LoadDayEffect(int32_t index);
    int32_t GetForcedDayEffect() const { return m_nForcedDayEffect; }
    void SetForcedDayEffect(int32_t index) { m_nForcedDayEffect = index; }

    // The day effect's file (index 0 to 3) and the weather presets' files, as the situation block holds them.
    const qkString& GetDayEffectFile(int32_t index) const { return m_DayEffectFiles[index & 3]; }
    float GetFarValue() const { return m_fFarValue; }

    void GetCloudOffset(int32_t layer, float& u, float& v) const;
    void SetCloudOffset(int32_t layer, float u, float v);
    float GetCloudScaleFactor() const { return m_fCloudScaleFactor; }
    void SetCloudScaleFactor(float factor) { m_fCloudScaleFactor = factor; }
    // A new share of the weather's texture reference number index; none past the references held.
    qgTextureCtrl::Texture GetCloudTexture(uint32_t index) const;
    // Files a texture reference under index (the weather's loader files the cloud texture at 0); an empty
    // reference releases the one held there.
    void SetTexture(uint32_t index, const qgTextureCtrl::Texture& texture);

private:
    void DestroyPresets();
    void CreateSunLight();
    // The cloud texture named in the global settings ("WEATHER_CLOUD_TEX", "Texture"), found through the
    // virtual file table, for both layers.
    void LoadCloudTextures();
    void UpdateSunLight();
    void EnsureHashPart();
    void ChooseSky(const envScheduleLookup& day, float weatherBlend);

    int32_t m_nCurrentDayEffect = 1;
    int32_t m_nForcedDayEffect = -1;
    bool m_bSkyBoxEnabled = true;
    int32_t m_nFadeState = 0;
    float m_fFadeElapsed = 0.0f;
    float m_fFadeValue = 0.0f;
    std::unique_ptr<envImpostorModule> m_Impostors;
    float m_CloudOffsets[2][2] = {{0.0f, 0.0f}, {0.0f, 0.0f}};
    float m_fCloudScaleFactor = 1.0f;
    qkVector<qgTextureCtrl::Texture> m_Textures;
    qkString m_DayEffectFiles[DAY_EFFECTS];
    envDayEffect m_DayEffects[DAY_EFFECTS];
    qkVector<envWeather*> m_Presets;
    envWeather m_BlendedWeather;
    const envWeather* m_ActiveWeather = nullptr;
    envDayEffect m_BlendedDayEffect;
    envDayEffect* m_CurrentEffect = nullptr;
    envSchedule m_WeatherSchedule;
    envSchedule m_DaySchedule;
    envScheduleLookup m_WeatherLookup;
    envScheduleLookup m_DayLookup;
    int32_t m_nForcedWeather = -1;
    int32_t m_nChosenDayPhase = 1;
    int32_t m_nDecorationSeason = -1;
    int32_t m_nSkyEffect = 1;
    float m_fSkyBlend = 1.0f;
    float m_fFarValue = 8000.0f;
    std::unique_ptr<envSkyBox> m_SkyBox;
    bool m_bIgnited = false;
    sgLight* m_SunLight = nullptr;
    // The pair of effects whose names the trees were told last, and the trees told.
    const envDayEffect* m_TreesLast[2] = {nullptr, nullptr};
    const stCtrl* m_TreesTold = nullptr;
    qkString m_CloudTextureNames[2];
    const simCity* m_HashedCity = nullptr;
    int32_t m_nRenderContextValue = 0;
};
