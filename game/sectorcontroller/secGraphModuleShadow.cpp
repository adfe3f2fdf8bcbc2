// secGraphModule: the sun's shadow pass, the fitting of its shadow camera and the fit's debug display.
#include "secGraphModule.h"

#include "dispDev.h"
#include "lgtLight.h"
#include "pfRenderDevice.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgShadowAttribute.h"
#include "qgShadowMap.h"
#include "qgShadowMapCtrl.h"
#include "qgShape3D.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "secEnvironmentHooks.h"
#include "secFrustumTest.h"
#include "secGeneralHooks.h"
#include "secShadowFitter.h"
#include "sgActionCtrl.h"
#include "sgGraphEngine.h"
#include "sgGraphic.h"
#include "sgLight.h"
#include "sgPriorityList.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"

#include <algorithm>
#include <cfloat>

namespace {

qgShadowAttribute* ShadowAttribute(qgRenderContext& context)
{
    qgRenderAttribute* attribute = context.GetAttribute(qgShadowAttribute::Kind);
    return attribute != nullptr && attribute->GetKind() == qgShadowAttribute::Kind
               ? static_cast<qgShadowAttribute*>(attribute)
               : nullptr;
}

bool CastsShadows(const sgNode& node)
{
    return node.IsType(sgNode::Type_Graphic) && static_cast<const sgGraphic&>(node).GetShadowCast();
}

P3f SunDirection()
{
    secDayEffectValues day;
    secGetEnvironmentHooks().m_GetDayEffect(day);
    const P3f direction(day.m_SunDirection[0], day.m_SunDirection[1], day.m_SunDirection[2]);
    return direction.Length() > 0.0f ? direction.Normalized() : P3f(0.0f, 0.0f, -1.0f);
}

} // namespace

float secGraphModule::GetShadowReferenceHeight()
{
    return tcTerrainController::Get() != nullptr ? float(tcHeightField::LAND_LEVEL) : FLT_MAX;
}

void secGraphModule::FitShadowCamera(float distance)
{
    secShadowOptions options;
    secGetGeneralHooks().m_GetShadowOptions(options);
    if (options.m_FreezeCamera || m_SunLight == nullptr)
        return;
    lgtLightMdl& light = m_SunLight->GetModel();
    light.SetShadowParameter(0.5f);
    const P3f sun = SunDirection();
    qgCamera* camera = secGetGeneralHooks().m_GetCurrentCamera();
    if (camera == nullptr)
        return;
    camera->UpdateMatrices();
    if (m_LastFit == nullptr)
        m_LastFit = qkNEW(7, secShadowFitter);
    *m_LastFit = secShadowFitter();
    m_LastFit->Fit(light, *camera, sun, distance);
    secCameraShadowSettings current, previous;
    float blend = 0.0f;
    secGetGeneralHooks().m_GetCameraShadowSettings(current, previous, blend);
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetShadowMapCtrl().SetValues(current.m_ShadowMapValues[0], current.m_ShadowMapValues[1]);
}

void secGraphModule::RenderShadowPass()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || m_Engine == nullptr || m_SunLight == nullptr)
        return;
    qkPROBASE_SCOPE("secGraphModule::RenderShadowPass");
    secGeneralHooks& general = secGetGeneralHooks();
    secEnvironmentHooks& environment = secGetEnvironmentHooks();
    const bool shadowsOn = general.m_GetShadowsOn();
    qgShadowAttribute* shadow = ShadowAttribute(*m_RenderContext);
    if (shadow != nullptr)
    {
        shadow->SetCastShadow(shadowsOn);
        shadow->SetReceiveShadow(shadowsOn);
    }
    qgShadowMapCtrl& controller = engine->GetShadowMapCtrl();
    if (!controller.IsEnabled() || !shadowsOn)
        return;
    secShadowOptions options;
    general.m_GetShadowOptions(options);

    secCameraShadowSettings current, previous;
    float blend = 0.0f;
    if (!general.m_GetCameraShadowSettings(current, previous, blend))
        previous = current;
    const bool* switches = current.m_Switches;
    bool receive = switches[0] || switches[1] || switches[2];
    if (general.m_GetParamType(4) == 3)
        receive = false;

    environment.m_SetShaderShadowSwitch(switches[0]);
    for (uint32_t stage = 0; stage < engine->GetNbTextureStages(); ++stage)
        engine->SetTexture(stage, nullptr);
    environment.m_SetTreeShadowMode(true);

    // The view drawn after the pass gets its matrices back.
    const qmMatrix savedView = engine->GetViewMatrix();
    const qmMatrix savedProjection = engine->GetProjectionMatrix();
    // The sun's map is 1024 x 1024 whatever the light's map size; the maps of the last frame are free again.
    controller.ResetUsage();
    boost::shared_ptr<qgShadowMap> map = controller.GetShadowMap(SHADOW_MAP_SIZE, SHADOW_MAP_SIZE);
    const bool sceneBegun = !engine->IsInScene();
    if (sceneBegun)
        engine->GetDevice().BeginScene();
    // A map (or a shared resource) the device could not make gives no shadow this frame.
    const bool rendering = map && map->BeginRender();

    const float d1 = previous.m_ShadowDistance + (current.m_ShadowDistance - previous.m_ShadowDistance) * blend;
    float d2 = 0.0f;
    if (const qgCamera* camera = general.m_GetCurrentCamera())
        d2 = secShadowDistance(camera->m_Eye, camera->m_Target, GetShadowReferenceHeight(), 1.25f);
    // At 0 nothing is fitted: the light keeps its last place and no caster is drawn.
    const float distance = std::max(std::min(d1, d2), 0.0f);
    if (distance > 0.0f)
        FitShadowCamera(distance);

    lgtLight& light = m_SunLight->GetModel();
    if (m_LightCamera == nullptr)
        m_LightCamera = qkNEW(7, qgCamera);
    m_LightCamera->SetFromLight(light);
    m_LightCamera->Activate();
    const qmMatrix& view = m_LightCamera->m_View;
    const qmMatrix& projection = m_LightCamera->m_Projection;
    // The trapezoid of the view's frustum, once a frame, with 1.25 times the shadow distance as its far
    // distance; the identity when that distance is not positive or the trapezoid cannot be built.
    m_TrapezoidBuilt = false;
    m_TrapezoidMatrix.SetIdentity();
    if (const qgCamera* camera = general.m_GetCurrentCamera(); camera != nullptr && d1 > 0.0f)
    {
        qmFrustum frustum;
        secMakeViewVolume(frustum, camera->m_View, camera->m_Projection);
        m_TrapezoidBuilt = m_Trapezoid.Compute(m_TrapezoidMatrix, frustum, 1.25f * d1, view, projection);
    }
    const bool trapezoid = options.m_Trapezoid && m_TrapezoidBuilt;
    if (trapezoid)
    {
        // The casters are drawn through the trapezoid after the light's projection.
        qmMatrix projected;
        projected.SetProduct(m_TrapezoidMatrix, projection);
        engine->SetProjectionMatrix(projected, true);
    }
    const void* texture = rendering ? map->GetTexture() : nullptr;
    if (shadow != nullptr)
    {
        shadow->SetReceiveShadow(receive && rendering);
        // The attribute carries the light's matrices (its fourth flag) and the map; with the trapezoid on (its
        // sixth flag) also the whole chain from the world to the trapezoid.
        shadow->m_Matrices[0] = projection;
        shadow->m_Matrices[1] = view;
        shadow->m_Flag3 = true;
        shadow->m_Flag5 = trapezoid;
        shadow->m_Shared = boost::shared_ptr<void>(const_cast<void*>(texture), [](void*) {});
    }

    if (d1 > 0.0f)
        light.ComputeShadowTextureMatrix(view, 1.25f * d1, m_ShadowTextureMatrix);
    else
        m_ShadowTextureMatrix.SetIdentity();
    if (options.m_KeepMatrixProduct)
    {
        qmMatrix product;
        product.SetProduct(projection, view);
        environment.m_SetShadowMatrixProduct(product.GetElements());
    }
    if (shadow != nullptr && trapezoid)
    {
        // World, light view, light projection, then the trapezoid.
        qmMatrix chain;
        chain.SetProduct(projection, view);
        chain.SetProduct(m_TrapezoidMatrix, chain);
        shadow->m_Matrices[2] = chain;
    }
    else if (shadow != nullptr)
        shadow->m_Matrices[2] = m_ShadowTextureMatrix;
    environment.m_SetTreeShadowMatrix(m_ShadowTextureMatrix.GetElements());

    // With a distance of 0 nothing is fitted and no caster is drawn.
    m_ShadowCasters = 0;
    if (receive && distance > 0.0f)
    {
        qmFrustum volume;
        secMakeViewVolume(volume, view, projection);
        SetLodCamera(1, m_LightCamera);
        // The engine's cull from the sun into the module's own list: the view's list and its last volume,
        // which the interface asks what is in view, stay the main pass's.
        m_Engine->FrustumCull(m_Actions->GetCulling(), volume, *m_OtherViewList, m_Graph);
        const uint32_t passKind = m_RenderContext->m_PassKind;
        m_RenderContext->m_PassKind = 8;
        if (switches[2])
        {
            if (!environment.m_DrawShadowCasters(*m_RenderContext))
            {
                // Without the game shader set, the listed graphics that cast shadows draw themselves into the
                // map (the engine's shadow-casting draw of the list).
                m_OtherViewList->Keep(&CastsShadows);
                sgActionRender& render = m_Actions->GetRender();
                render.ClearDrawnCount();
                m_Engine->DrawList(*m_RenderContext, *m_OtherViewList, 0);
                m_ShadowCasters = render.GetDrawnCount();
            }
            // What the casters' draws queued goes into this map, not into the next pass's.
            environment.m_FlushShadowCasters(*m_RenderContext);
        }
        else
            environment.m_DropShadowState();
        if (switches[1])
            environment.m_DrawTreeShadows();
        environment.m_EndTreeShadows();
        m_RenderContext->m_PassKind = passKind;
        m_OtherViewList->Clear();
    }

    if (rendering)
        map->EndRender();
    engine->SetCameraMatrices(savedView, savedProjection);
    if (sceneBegun)
        engine->GetDevice().EndScene();
    // The light holds the map it drew until the next pass; the receivers bind the map's texture.
    controller.SetLastMap(rendering ? map : boost::shared_ptr<qgShadowMap>());
    light.SetShadowMap(rendering ? map : boost::shared_ptr<qgShadowMap>(), texture);
}

void secGraphModule::DrawShadowDebug()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || m_LastFit == nullptr)
        return;
    qgShape3D& shapes = engine->GetShape3D();
    const P3f up(0.0f, 0.0f, 5000.0f);
    for (uint32_t i = 0; i < 8; ++i)
    {
        const P3f& point = m_LastFit->GetCorner(i);
        shapes.DrawSphere(point, i < 4 ? 2500.0f : 5000.0f, 0xFFFF0000u);
        shapes.DrawLine(point, point + up, 0xFFFF0000u, 0xFFFF0000u);
    }
    shapes.DrawSphere(m_LastFit->GetCentre(), 5000.0f, 0xFF00FF00u);
    shapes.DrawLine(m_LastFit->GetCentre(), m_LastFit->GetCentre() + up, 0xFF00FF00u, 0xFF00FF00u);
    if (m_LightCamera != nullptr)
        DrawFrustum(m_LightCamera->m_View, m_LightCamera->m_Projection);
    if (const qgCamera* camera = secGetGeneralHooks().m_GetCurrentCamera())
        DrawFrustum(camera->m_View, camera->m_Projection);
}
