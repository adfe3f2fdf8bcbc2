// ShaderSetHooks: the game shader set's loader at start-up, and the sun vectors and batch flush of the main pass.
#include "ShaderSetHooks.h"

#include "fxDynaGlow.h"
#include "fxRenderTarget.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "secEnvironmentHooks.h"
#include "shdQKGlowPass.h"
#include "shdQKLoader.h"
#include "wdProgramHooks.h"
#include "wdShaderHooks.h"

namespace {

// The day light as the game shaders take it: its direction negated, its diffuse colour times its intensity and
// its ambient colour, each channel 0 to 1.
void SetSceneLighting(qgRenderContext& context)
{
    shdQKLoader* loader = shdQKLoader::GetRegistered();
    if (loader == nullptr)
        return;
    secDayEffectValues day;
    secGetEnvironmentHooks().m_GetDayEffect(day);
    const float direction[3] = {-day.m_SunDirection[0], -day.m_SunDirection[1], -day.m_SunDirection[2]};
    auto channel = [](uint32_t colour, uint32_t shift) { return float((colour >> shift) & 0xFFu) / 255.0f; };
    const float colour[3] = {channel(day.m_Diffuse, 16) * day.m_Intensity, channel(day.m_Diffuse, 8) * day.m_Intensity,
                             channel(day.m_Diffuse, 0) * day.m_Intensity};
    const float ambient[3] = {channel(day.m_Ambient, 16), channel(day.m_Ambient, 8), channel(day.m_Ambient, 0)};
    loader->SetSunLight(direction, colour, ambient);
    loader->FlushInstanceBatches(context);
}

} // namespace

void FillShaderSetHooks()
{
    wdProgramHooks& program = wdGetProgramHooks();
    program.m_CreateShaderSetLoader = []() -> shdLoader* { return qkNEW(0, shdQKLoader); };
    // The frame hands the snow threshold the start-up gives (2.0) and the start-up flag.
    program.m_SetUpShaderSetLoader = [](shdLoader& loader, float threshold, bool on) {
        shdQKSettings& settings = static_cast<shdQKLoader&>(loader).GetSettings();
        settings.m_Snow.m_Threshold = threshold;
        settings.m_StartUp = on;
    };
    secEnvironmentHooks& environment = secGetEnvironmentHooks();
    environment.m_SetSceneLighting = SetSceneLighting;
    // The loader takes its own count of the reflection target's texture (released at the next one or on device
    // loss), so the water reflection never reads a texture that the target has let go.
    // After the scene the frame glows; the glow then lets its levels go back to the pool for good.
    wdGetShaderHooks().m_BeginPostEffects = [] {
        shdQKGlowPass pass;
        pass.Apply();
    };
    wdGetShaderHooks().m_EndPostEffects = [] {
        if (fxDynaGlow* glow = fxDynaGlow::GetInstance())
            for (boost::shared_ptr<fxRenderTarget>& level : glow->m_Levels)
                level.reset();
    };
    // The sun's pass: the building shadows follow the first switch; the furniture and bridge batches the
    // casters queued are drawn into the map with the third once the casters are drawn, else dropped. The graph
    // draws its casting graphics through their shaders itself (the answer false).
    environment.m_SetShaderShadowSwitch = [](bool on) { GetShdQKLoader().GetSettings().m_BuildingShadows = on; };
    environment.m_SetShadowMatrixProduct = [](const float* matrix) { GetShdQKLoader().SetShadowMatrixProduct(matrix); };
    environment.m_DrawShadowCasters = [](qgRenderContext&) { return false; };
    environment.m_FlushShadowCasters = [](qgRenderContext& context) { GetShdQKLoader().FlushInstanceBatches(context); };
    environment.m_DropShadowState = [] { GetShdQKLoader().ClearInstanceBatches(); };
    wdGetShaderHooks().m_SetReflectionTexture = [](const boost::shared_ptr<qgTextureDx>& texture) {
        if (shdQKLoader* loader = shdQKLoader::GetRegistered())
            loader->SetReflectionTexture(texture);
    };
}
