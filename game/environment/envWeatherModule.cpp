// envWeatherModule: the weather module's fade, sky step, lens flare, impostor capture step, cloud offsets and
// texture references.
#include "envWeatherModule.h"

#include "envWeatherHooks.h"
#include "genModuleChrono.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "secEnvironmentHooks.h"
#include "secGeneralHooks.h"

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

} // namespace

envWeatherModule::envWeatherModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

envWeatherModule::~envWeatherModule()
{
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
    return true;
}

bool envWeatherModule::Shutdown()
{
    secGetEnvironmentHooks().m_GetCloudLayers = nullptr;
    secGetEnvironmentHooks().m_GetCloudTexture = nullptr;
    m_Textures.clear();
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
    const genModuleChrono* chrono = genModuleChrono::Get();
    UpdateFade(chrono != nullptr ? float(chrono->GetGameFrameTime()) * 0.001f : 0.0f);
}

void envWeatherModule::PrepareRender()
{
    envGetWeatherHooks().m_StepSkyBox();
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

void envWeatherModule::DrawLensFlare()
{
    envWeatherHooks& hooks = envGetWeatherHooks();
    hooks.m_DrawLensFlare(m_nCurrentDayEffect, secGetGeneralHooks().m_GetCurrentCamera(), hooks.m_IsTiledRendering(),
                          m_nCurrentDayEffect == 3);
}

void envWeatherModule::CaptureImpostorStep()
{
    if (m_Capture.m_nCountdown < 0)
        return;
    char path[512];
    std::snprintf(path, sizeof(path), "..\\Data\\environment\\impostors\\%s_%d.bmp", m_Capture.m_Name.c_str(),
                  m_Capture.m_nCountdown);
    if (qgEngineDx* engine = qgEngineDx::Get())
    {
        pfRECT rect;
        rect.left = m_Capture.m_Rect[0];
        rect.top = m_Capture.m_Rect[1];
        rect.right = m_Capture.m_Rect[2];
        rect.bottom = m_Capture.m_Rect[3];
        const bool part = m_Capture.m_Rect[2] != 0 && m_Capture.m_Rect[3] != 0;
        engine->RequestScreenshot(path, part ? &rect : nullptr, 1);
    }
    --m_Capture.m_nCountdown;
    if (m_Capture.m_nCountdown < 0)
    {
        for (int32_t& side : m_Capture.m_Rect)
            side = 0;
        m_nForcedDayEffect = -1;
        m_bRefresh = true;
    }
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
