// envWeatherModule: the weather module's fade, sky step, lens flare, impostor capture step, cloud offsets,
// texture references and situation block.
#include "envWeatherModule.h"

#include "cVirtualTable.h"
#include "coDebugMenu.h"
#include "dispDev.h"
#include "envDayEffect.h"
#include "envImpostorModule.h"
#include "envSkyBox.h"
#include "envWeather.h"
#include "envWeatherHooks.h"
#include "fwkGlobalSettings.h"
#include "genModuleChrono.h"
#include "mshMesh.h"
#include "pfRenderTypes.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qgFog.h"
#include "qgFontDx.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "secEnvironmentHooks.h"
#include "secGeneralHooks.h"
#include "secGraphModule.h"
#include "sgLight.h"
#include "simCity.h"
#include "wdProgramHooks.h"

#include <cmath>
#include <cstdio>

namespace {

envWeatherModule* s_Instance = nullptr;

bool CloudLayers(secCloudLayers& out)
{
    if (s_Instance == nullptr)
        return false;
    for (int32_t layer = 0; layer < 2; ++layer)
        s_Instance->GetCloudOffset(layer, out.m_Offset[layer][0], out.m_Offset[layer][1]);
    out.m_Scale = s_Instance->GetCloudScaleFactor() * envWeatherModule::CLOUD_SCALE_UNIT;
    return true;
}

// The effects take the texture for the draw; the module keeps the share that holds it.
qgTextureDx* CloudTexture(uint32_t index)
{
    return s_Instance != nullptr ? s_Instance->GetCloudTexture(index).get() : nullptr;
}

bool Transfer(qkStreamIO& stream, void* value)
{
    return stream.Serialize32(value) == 1;
}

// The preset's file read over its values when the virtual file table holds it, keeping its name.
void LoadPresetFile(envWeather& preset)
{
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* path = table != nullptr ? table->Find(preset.GetFilename()) : nullptr;
    if (path == nullptr)
        return;
    const qkString kept(preset.GetFilename());
    preset.ReadFile(path->c_str());
    preset.SetFilename(kept);
}

// A day effect's part, read or written by a day effect of the phase: a version 5 part holds its file name, an
// older one its values, after which the file is the phase's own.
bool SerializeDayEffect(qkStreamIO& stream, int32_t phase, qkString& file)
{
    envDayEffect effect;
    effect.m_Phase = phase;
    effect.SetFilename(file);
    if (!effect.Serialize(stream))
        return false;
    file = effect.GetFilename();
    return true;
}

// A weather preset's part, read or written by a preset: version 5 holds the file name, an older one the values
// and the type, whose file it then names.
bool SerializePreset(qkStreamIO& stream, qkString& file)
{
    envWeather preset;
    preset.SetFilename(file);
    if (!preset.Serialize(stream))
        return false;
    file = preset.GetFilename();
    return true;
}

} // namespace

const char* const envWeatherModule::DAY_EFFECT_FILES[DAY_EFFECTS] = {"aube.ndfx", "jour.ndfx", "crepuscule.ndfx",
                                                                     "nuit.ndfx"};
const char* const envWeatherModule::DEFAULT_PRESET_FILE = "HIVER.wthr";

envWeatherModule::envWeatherModule(wdControllerBase* controller)
    : wdModuleBase(controller), m_Impostors(std::make_unique<envImpostorModule>(*this))
{
    s_Instance = this;
    for (int32_t i = 0; i < DAY_EFFECTS; ++i)
    {
        m_DayEffectFiles[i].Assign(DAY_EFFECT_FILES[i]);
        m_DayEffects[i].m_Phase = i;
        m_DayEffects[i].SetFilename(m_DayEffectFiles[i]);
    }
    envWeather* first = qkNEW(qkMEM_CAT_DEFAULT, envWeather);
    first->SetType(0);
    first->SetFilename(qkString(DEFAULT_PRESET_FILE));
    m_Presets.push_back(first);
    m_ActiveWeather = first;
    m_CurrentEffect = &m_DayEffects[1];
    envBuildWeatherSchedule(m_WeatherSchedule);
    envBuildDaySchedule(m_DaySchedule);
}

void envWeatherModule::EnsureSeasonPresets()
{
    for (int32_t type = int32_t(m_Presets.size()); type < 4; ++type)
    {
        envWeather* preset = qkNEW(qkMEM_CAT_DEFAULT, envWeather);
        if (preset == nullptr)
            return;
        preset->SetType(type);
        preset->LoadPreset();
        m_Presets.push_back(preset);
    }
}

void envWeatherModule::DestroyPresets()
{
    for (envWeather* preset : m_Presets)
        qkDELETE(preset);
    m_Presets.clear();
}

envWeatherModule::~envWeatherModule()
{
    m_SkyBox.reset();
    DestroyPresets();
    if (s_Instance == this)
    {
        secGetEnvironmentHooks().m_GetCloudLayers = nullptr;
        secGetEnvironmentHooks().m_GetCloudTexture = nullptr;
        s_Instance = nullptr;
    }
}

envWeatherModule* envWeatherModule::Get()
{
    return s_Instance;
}

bool envWeatherModule::Ignite(const char*)
{
    wdModuleBase::Ignite("");
    secGetEnvironmentHooks().m_GetCloudLayers = CloudLayers;
    secGetEnvironmentHooks().m_GetCloudTexture = CloudTexture;
    m_SkyBox = std::make_unique<envSkyBox>();
    m_SkyBox->Init();
    m_bIgnited = true;
    DestroyPresets();
    envWeather* first = qkNEW(qkMEM_CAT_DEFAULT, envWeather);
    first->SetType(0);
    first->LoadPreset();
    m_Presets.push_back(first);
    m_ActiveWeather = first;
    m_nCurrentDayEffect = 0;
    m_CurrentEffect = &m_DayEffects[0];
    m_Impostors->Init();
    // The lens flare's effect lies where the data's file table says.
    if (cVirtualTable* table = cVirtualTable::Get())
        if (const qkString* effect = table->Find(qkString("LensFlare.fx")))
            envLensFlareCtrl::SetEffectPath(*effect);
    // The debug menu's weather lines (not in the world editor).
    coDebugMenu* menu = coDebugMenu::Get();
    if (menu != nullptr && !wdGetProgramHooks().m_IsWorldEditor())
    {
        menu->AddView2ToggleGroup("Weather");
        menu->AddView2Toggle("Weather", "Weather debug info", &DebugInfo(), nullptr);
    }
    CreateSunLight();
    LoadCloudTextures();
    for (int32_t i = 0; i < DAY_EFFECTS; ++i)
        LoadDayEffect(i);
    EnsureHashPart();
    return true;
}

void envWeatherModule::LoadCloudTextures()
{
    qkString name("Default.tga");
    if (qkINI* settings = fwkGetGlobalSettings(); settings != nullptr)
    {
        settings->GetValue("WEATHER_CLOUD_TEX", "Texture", "Default.tga");
        name = settings->GetCurrentValue();
    }
    qgEngineDx* engine = qgEngineDx::Get();
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* path = table != nullptr ? table->Find(name) : nullptr;
    for (uint32_t layer = 0; layer < 2; ++layer)
    {
        m_CloudTextureNames[layer] = name;
        qgTextureCtrl::Texture texture;
        if (engine != nullptr && engine->IsStarted())
            engine->GetTextureCtrl().LoadTextureDXT5(texture, path != nullptr ? *path : name, 0);
        SetTexture(layer, texture);
    }
}

void envWeatherModule::LoadDayEffect(int32_t index)
{
    envDayEffect& effect = m_DayEffects[index & 3];
    effect.SetFilename(m_DayEffectFiles[index & 3]);
    cVirtualTable* table = cVirtualTable::Get();
    // The file is found by its name in the file table: a saved name may carry the data's folders
    // ("\DATA\SYSTEM\NIGHTDAYEFFECT\aube.ndfx"), which are no path on the disk.
    qkString name;
    qkGetFileName(name, effect.GetFilename());
    const qkString* path = table != nullptr ? table->Find(name) : nullptr;
    if (path == nullptr)
        return;
    const qkString kept(effect.GetFilename());
    effect.ReadFile(path->c_str());
    effect.SetFilename(kept);
}

bool envWeatherModule::Shutdown()
{
    if (m_SunLight != nullptr)
        qkDELETE(m_SunLight);
    m_SunLight = nullptr;
    if (secGraphModule* graph = secGraphModule::Get())
        graph->DeleteSunLight();
    if (simCity* city = simCity::Get(); city != nullptr && city == m_HashedCity)
        city->UnregisterStateHashPart(STATE_HASH_PART);
    m_HashedCity = nullptr;
    secGetEnvironmentHooks().m_GetCloudLayers = nullptr;
    secGetEnvironmentHooks().m_GetCloudTexture = nullptr;
    m_Textures.clear();
    m_SkyBox.reset();
    m_Impostors->Reset();
    m_bIgnited = false;
    return wdModuleBase::Shutdown();
}

qgTextureCtrl::Texture envWeatherModule::GetCloudTexture(uint32_t index) const
{
    return index < m_Textures.size() ? m_Textures[index] : qgTextureCtrl::Texture();
}

void envWeatherModule::SetTexture(uint32_t index, const qgTextureCtrl::Texture& texture)
{
    if (index >= m_Textures.size())
    {
        if (!texture)
            return;
        m_Textures.resize(index + 1);
    }
    m_Textures[index] = texture;
}

void envWeatherModule::Process()
{
    EnsureHashPart();
    const genModuleChrono* chrono = genModuleChrono::Get();
    const simCity* city = simCity::Get();
    Step(city != nullptr ? double(city->GetTimeInYears()) : 0.0,
         chrono != nullptr ? float(chrono->GetGameFrameTime()) * 0.001f : 0.0f,
         chrono != nullptr ? float(chrono->GetRealFrameTime()) * 0.001f : 0.0f);
}

void envWeatherModule::PrepareRender()
{
    if (!m_SkyBox)
        return;
    const qgTextureCtrl::Texture& sky = m_DayEffects[m_nSkyEffect & 3].GetSkyTexture();
    // Only the sky in use stays loaded.
    if (m_SkyBox->GetTexture() != sky)
        for (envDayEffect& effect : m_DayEffects)
            effect.ReleaseSkyTextureIf(m_SkyBox->GetTexture());
    m_SkyBox->SetTexture(1, sky);
    m_SkyBox->SetFactor(1, m_fSkyBlend);
    m_SkyBox->Refresh();
}

bool envWeatherModule::m_bPostLinkSituation()
{
    if (m_SkyBox)
        m_SkyBox->SetFirstRefresh();
    // A loaded game has a city of its own: its state hash holds the simulation's weather from its first step.
    EnsureHashPart();
    return true;
}

void envWeatherModule::SetupScene()
{
    m_Impostors->PrepareShot();
    UpdateSunLight();
    if (!m_bIgnited)
        return;
    if (m_bSkyBoxEnabled && m_SkyBox)
        m_SkyBox->RenderAtCamera();
    if (qgEngineDx* engine = qgEngineDx::Get())
    {
        qgFog fog;
        fog.m_Enable = true;
        fog.SetStart(m_ActiveWeather->m_Fog.m_Near);
        fog.SetEnd(m_ActiveWeather->m_Fog.m_Far);
        fog.m_Color = envPackARGB(m_ActiveWeather->m_Fog.m_FogColor);
        engine->GetDispDev().SetFog(fog);
    }
    mshMesh::SetNightLighting(m_CurrentEffect->m_Phase != 1);
}

bool envWeatherModule::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    // Read aside, and taken only when the whole block is sound.
    uint32_t version = BLOCK_VERSION;
    qkString days[DAY_EFFECTS];
    for (int32_t i = 0; i < DAY_EFFECTS; ++i)
        days[i] = m_DayEffectFiles[i];
    qkVector<qkString> presets;
    if (!reading)
        for (const envWeather* preset : m_Presets)
            presets.push_back(preset->GetFilename());
    int32_t fadeState = m_nFadeState;
    float fadeTime = m_fFadeElapsed;
    float fadeValue = m_fFadeValue;
    float farValue = m_fFarValue;
    bool ok = Transfer(stream, &version);
    // Impostors read aside too; a block older than 6 holds none, and the module is then reset.
    envImpostorModule impostors(*this);
    if (ok && (!reading || version >= 6))
        ok = reading ? impostors.Serialize(stream) : m_Impostors->Serialize(stream);
    for (int32_t i = 0; ok && i < DAY_EFFECTS && (!reading || version >= 5); ++i)
        ok = SerializeDayEffect(stream, i, days[i]);
    uint32_t count = uint32_t(presets.size());
    ok = ok && Transfer(stream, &count);
    // A block holds at most the four season presets, each taking at least its version word and its name's
    // length.
    if (ok && reading && (count > MAX_SAVED_PRESETS || count > stream.GetRemaining() / 8))
        ok = false;
    if (ok && reading)
        presets.resize(count);
    for (uint32_t i = 0; ok && i < count; ++i)
        ok = SerializePreset(stream, presets[i]);
    if (ok && reading && version < 4)
    {
        uint32_t ignored = 0;
        ok = Transfer(stream, &ignored);
    }
    ok = ok && Transfer(stream, &fadeState) && Transfer(stream, &fadeTime) && Transfer(stream, &fadeValue) &&
         Transfer(stream, &farValue);
    if (!reading)
        return ok;
    if (!ok || stream.HasDataError())
    {
        qkREPORT(qkERR_CORRUPT_DATA, "envWeatherModule: the weather block is damaged and was not read");
        return false;
    }
    m_Impostors->Reset();
    m_Impostors->TakeImpostors(impostors);
    for (int32_t i = 0; i < DAY_EFFECTS; ++i)
    {
        m_DayEffectFiles[i] = days[i];
        LoadDayEffect(i);
    }
    // The first preset is the weather in force; an empty list takes the preset file again.
    DestroyPresets();
    envWeather* first = qkNEW(qkMEM_CAT_DEFAULT, envWeather);
    first->SetFilename(presets.empty() ? qkString(DEFAULT_PRESET_FILE) : presets[0]);
    LoadPresetFile(*first);
    first->SetType(0);
    m_Presets.push_back(first);
    m_ActiveWeather = first;
    m_nCurrentDayEffect = 0;
    m_CurrentEffect = &m_DayEffects[0];
    for (auto& offset : m_CloudOffsets)
        offset[0] = offset[1] = 0.0f;
    // A fade read back goes on from where it was; a time or value that is no number starts it again.
    m_nFadeState = fadeState;
    m_fFadeElapsed = std::isfinite(fadeTime) ? fadeTime : 0.0f;
    m_fFadeValue = std::isfinite(fadeValue) ? fadeValue : 0.0f;
    m_fFarValue = farValue;
    return true;
}

void envWeatherModule::UpdateFade(float seconds)
{
    if (m_nFadeState == 0)
        return;
    if (m_nFadeState == 1)
    {
        m_fFadeValue = m_fFadeElapsed * 0.2f;
        m_fFadeElapsed += seconds;
        if (m_fFadeElapsed > FADE_SECONDS)
        {
            m_fFadeValue = 1.0f;
            m_nFadeState = 0;
            m_fFadeElapsed = 0.0f;
        }
        return;
    }
    m_fFadeValue = 1.0f - m_fFadeElapsed * 0.2f;
    m_fFadeElapsed += seconds;
    if (m_fFadeElapsed > FADE_SECONDS)
    {
        m_fFadeValue = 0.0f;
        m_nFadeState = 0;
        m_fFadeElapsed = 0.0f;
    }
}

void envWeatherModule::RenderLensFlare()
{
    envWeatherHooks& hooks = envGetWeatherHooks();
    envTiledShot tiled;
    tiled.m_Running = hooks.m_IsTiledRendering();
    if (tiled.m_Running)
        hooks.m_GetTiledShot(tiled);
    m_CurrentEffect->m_LensFlare.Render(secGetGeneralHooks().m_GetCurrentCamera(), tiled, m_nCurrentDayEffect == 3);
}

void envWeatherModule::RenderOverlay()
{
    if (DebugInfo())
    {
        qgEngineDx* engine = qgEngineDx::Get();
        if (qgFontDx* font = engine != nullptr ? engine->GetDebugFont() : nullptr)
        {
            qkString weather;
            qkString dayEffect;
            GetDebugTexts(weather, dayEffect);
            font->DrawTxt(150.0f, 150.0f, 0.0f, 0xFFFFFFFFu, weather.c_str(), 0);
            font->DrawTxt(150.0f, 200.0f, 0.0f, 0xFFFFFFFFu, dayEffect.c_str(), 0);
        }
    }
    m_Impostors->Draw();
    if (qgEngineDx* engine = qgEngineDx::Get())
    {
        engine->GetDispDev().ResetLights(true);
        engine->GetDispDev().SetFog(qgFog());
    }
}

void envWeatherModule::TakeImpostorShot()
{
    m_Impostors->TakeShot();
}

void envWeatherModule::GetCloudOffset(int32_t layer, float& u, float& v) const
{
    const int32_t i = layer == 1 ? 1 : 0;
    u = m_CloudOffsets[i][0];
    v = m_CloudOffsets[i][1];
}

void envWeatherModule::SetCloudOffset(int32_t layer, float u, float v)
{
    const int32_t i = layer == 1 ? 1 : 0;
    m_CloudOffsets[i][0] = u;
    m_CloudOffsets[i][1] = v;
}
