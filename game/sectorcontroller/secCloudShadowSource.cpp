// secCloudShadowSource: the cloud-shadow record filled from the sector graph, the shadow map and the weather.
#include "secCloudShadowSource.h"

#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgShadowAttribute.h"
#include "qgShadowMapCtrl.h"
#include "secEnvironmentHooks.h"
#include "secGeneralHooks.h"
#include "secGraphModule.h"
#include "sgLight.h"
#include "tcCloudShadowInputs.h"
#include "tcTerrainShaderHooks.h"

// Gathers into one record what the ground's cloud shadows are drawn from: first the sector graph,
// then the engine's shadow-map control, then the graph's shadow attribute, last the environment
// hooks. Connect puts Fill into the terrain's hook table and Disconnect takes it out again.
// Nothing is kept between calls, and the pointers written are borrowed from their sources. Without
// a graph the record is left untouched; without an engine or a shadow attribute only their fields
// are.
bool secCloudShadowSource::Fill(tcCloudShadowInputs& inputs)
{
    secGraphModule* graph = secGraphModule::Get();
    if (graph == nullptr)
        return false;
    inputs.m_SectorSwitch1 = graph->GetGroundShadowSwitch(0);
    inputs.m_SectorSwitch2 = graph->GetGroundShadowSwitch(1);
    // The ground shadows follow the graphics options' shadow level: the pass runs, and the ground receives the
    // sun's shadow, while the level word is 0 (HIGH, shadows drawn); without the options the word reads 0.
    inputs.m_ShadowOption = secGetGeneralHooks().m_GetShadowLevel() == 0;
    if (qgEngineDx* engine = qgEngineDx::Get())
    {
        const qgShadowMapCtrl& control = engine->GetShadowMapCtrl();
        // A disabled control gives path 2, whatever path it is set to.
        inputs.m_RenderPath = control.IsEnabled() ? control.GetRenderPath() : 2;
        inputs.m_DepthBias = control.GetReceiveBias();
        inputs.m_Capability33 = engine->HasTextureFormat(33);
    }
    inputs.m_LightTransform = graph->GetShadowTextureMatrix();
    inputs.m_SunLight = graph->GetSunLight() != nullptr ? &graph->GetSunLight()->GetModel() : nullptr;
    qgRenderAttribute* attribute = graph->GetRenderContext().GetAttribute(qgShadowAttribute::Kind);
    // The kind is compared first because the static_cast below checks nothing itself.
    if (attribute != nullptr && attribute->GetKind() == qgShadowAttribute::Kind)
    {
        auto* shadow = static_cast<qgShadowAttribute*>(attribute);
        inputs.m_Attribute = shadow;
        inputs.m_AttributeEnabled = shadow->m_ShadowsOn;
        inputs.m_HasShadowMap = shadow->m_Shared != nullptr;
        // A raw pointer that takes no share: the texture lives only as long as its shared owners
        // keep it.
        inputs.m_ShadowTexture = shadow->m_Shared.get();
        inputs.m_LightPosition[0] = shadow->m_Vector.x;
        inputs.m_LightPosition[1] = shadow->m_Vector.y;
        inputs.m_LightPosition[2] = shadow->m_Vector.z;
        // The light's projection and view, as the shadow pass leaves them.
        inputs.m_UVMatrices[0] = shadow->m_Matrices[0];
        inputs.m_UVMatrices[1] = shadow->m_Matrices[1];
    }
    secEnvironmentHooks& environment = secGetEnvironmentHooks();
    // The hook's result is not tested: when it fills nothing, the record's own defaults go on,
    // such as shadow and cloud 0 and intensity 1.
    secDayEffectValues day;
    environment.m_GetDayEffect(day);
    inputs.m_ShadowAlpha = day.m_Shadow;
    inputs.m_CloudAlpha = day.m_Cloud;
    inputs.m_SunAmbient = day.m_Ambient;
    inputs.m_SunDiffuse = day.m_Diffuse;
    inputs.m_SunIntensity = day.m_Intensity;
    secCloudLayers clouds;
    environment.m_GetCloudLayers(clouds);
    for (uint32_t layer = 0; layer < 2; ++layer)
    {
        inputs.m_CloudOffset[layer][0] = clouds.m_Offset[layer][0];
        inputs.m_CloudOffset[layer][1] = clouds.m_Offset[layer][1];
        inputs.m_CloudTexture[layer] = environment.m_GetCloudTexture(layer);
    }
    inputs.m_CloudScale = clouds.m_Scale;
    return true;
}

void secCloudShadowSource::Connect()
{
    tcGetTerrainShaderHooks().m_GetCloudShadowInputs = Fill;
}

void secCloudShadowSource::Disconnect()
{
    // Only this Fill is removed; a function that someone else has put there since stays connected.
    if (tcGetTerrainShaderHooks().m_GetCloudShadowInputs.Get() == &Fill)
        tcGetTerrainShaderHooks().m_GetCloudShadowInputs = nullptr;
}
