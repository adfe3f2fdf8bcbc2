// shdQKSunParameters: the sun's direction and colour, the ambient and the terrain light map for an effect.
#include "shdQKSunParameters.h"

#include "dispDev.h"
#include "lgtLightMdl.h"
#include "pfEffect.h"
#include "qgEngineDx.h"
#include "shdFXShader.h"
#include "shdQKLoader.h"

#include <algorithm>
#include <cmath>

// Hands an effect the sun, ambient and terrain light-map values. shdQKSetFloats looks a float
// parameter up by name and skips one the effect lacks, so an effect may declare just some of them.
// shdQKSetSunParameters gathers the values from the engine's device and the loader's settings, and
// sets nothing when there is no engine.
void shdQKSetFloats(pfEffect& effect, const char* name, const float* values, unsigned count)
{
    if (const pfEffectHandle handle = effect.GetParameterByName(nullptr, name))
        effect.SetFloatArray(handle, values, count);
}

void shdQKSetSunParameters(shdFXShader& shader, pfEffect& effect)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    const dispDev& device = engine->GetDispDev();
    const lgtLightMdl* light = device.GetLitLightCount() != 0 ? device.GetLitLight(0) : nullptr;
    float direction[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (light != nullptr)
    {
        std::copy(light->GetWorldPosition(), light->GetWorldPosition() + 3, direction);
        light->GetDiffuseValue(colour);
    }
    else
        shdFXShader::GetEyePosition(direction);
    const float length =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    // A zero vector stays as it is instead of being divided by 0. Otherwise (0, 3, 4), of length
    // 5, becomes (0, 0.6, 0.8).
    if (length > 0.0f)
        for (int i = 0; i < 3; ++i)
            direction[i] /= length;
    // Set after both branches have filled the array, so w is 1 whichever source was used.
    direction[3] = 1.0f;
    shdQKSetFloats(effect, "SunDir", direction, 4);
    shdQKSetFloats(effect, "SunColor", colour, 4);
    float ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    device.GetAmbient(ambient);
    shdQKSetFloats(effect, "SunAmbient", ambient, 4);
    const shdQKSettings& settings = GetShdQKLoader().GetSettings();
    const float scale[4] = {settings.m_TerrainUVScale[0], settings.m_TerrainUVScale[1], 0.0f, 1.0f};
    shdQKSetFloats(effect, "UVTerrainScale", scale, 4);
    shdQKSetFloats(effect, "LightMapFactor", &settings.m_LightMapFactor, 1);
    shader.SetTexture(effect.GetParameterByName(nullptr, "LightmapTex"), settings.m_LightMap.Get().get());
}
