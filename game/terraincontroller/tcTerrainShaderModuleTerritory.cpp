// tcTerrainShaderModule: the territory shading of the ground and the cloud and sun shadows over it: rebuilds, passes,
// effects.
#include "cVirtualTable.h"
#include "dispDev.h"
#include "genCameraModule.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgShadowAttribute.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "shdFXShadowVH.h"
#include "shdFXTerritory.h"
#include "tcCloudShadowInputs.h"
#include "tcTerrainController.h"
#include "tcTerrainDraw.h"
#include "tcTerrainPatch.h"
#include "tcTerrainShaderHooks.h"
#include "tcTerrainShaderModule.h"
#include "tcTerrainTerritoryDraw.h"
#include "tcTerritoryMap.h"

// Shades the ground by territory and lays cloud and sun shadows over it. The territory map is
// refilled through a hook, and the patches touched by the given rectangle rebuild their draws from
// it; RenderTerritory later draws those with the visible patches' vertices. The shadow pass asks
// its inputs from a hook each time, first loads or drops its effect to suit the render path, and
// then draws the shadow layer once per pass. Both passes find their layer by counting back from
// the end of the list, so the special layers must stay there. The rectangle's ends are inclusive,
// and its rows are mirrored against the patches' rows.
void tcTerrainShaderModule::RebuildTerritoryInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (m_TerritoryMap == nullptr)
        m_TerritoryMap = qkNEW(0, tcTerritoryMap);
    // The map object is kept between rebuilds, so the old cells must go before the hook fills it
    // again.
    m_TerritoryMap->m_Cells.clear();
    tcGetTerrainShaderHooks().m_GetTerritory(*m_TerritoryMap);
    const int32_t H = int32_t(m_CellsY);
    for (tcTerrainPatch* patch : m_Patches)
    {
        const int32_t ox = int32_t(patch->GetOriginColumn()), oy = int32_t(patch->GetOriginRow());
        const int32_t sx = int32_t(patch->GetWidth()), sy = int32_t(patch->GetHeight());
        // Rows are flipped: with 64 rows, y from 0 to 9 means patch rows 54 to 63. The comparisons
        // include a patch that ends right at the rectangle, so one with origin 0 and width 32 is
        // rebuilt for x0 = 32 as well.
        if (ox <= x1 && ox + sx >= x0 && oy <= H - y0 - 1 && oy + sy >= H - y1 - 1)
            if (tcTerrainTerritoryDraw* draw = patch->GetTerritoryDraw())
                draw->Rebuild(*m_TerritoryMap);
    }
}

// The rectangle takes inclusive ends, hence the last column and row instead of the counts.
void tcTerrainShaderModule::RebuildTerritory()
{
    RebuildTerritoryInRect(0, 0, int32_t(m_CellsX) - 1, int32_t(m_CellsY) - 1);
}

void tcTerrainShaderModule::RenderTerritory()
{
    // These camera types show no territory. Without a camera module the pass goes on.
    if (const genCameraModule* camera = genCameraModule::Get())
        switch (camera->GetCurrentCameraType())
        {
        case GCM_CAMERA_FIRST_PERSON:
        case GCM_CAMERA_SEVEN_DOLLAR:
        case GCM_CAMERA_POSTAL_CARD:
        case GCM_CAMERA_THIRD_PERSON:
        case GCM_CAMERA_FPS:
            return;
        default:
            break;
        }
    if (tcGetTerrainShaderHooks().m_IsTerritoryHidden())
        return;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsStarted() || m_TerritoryEffect == nullptr ||
        m_TerritoryEffect->GetEffect() == nullptr || m_Layers.empty())
        return;
    static const float s_Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The world matrix may still hold the place of something drawn earlier, which would move the
    // ground.
    engine->SetWorldMatrix(s_Identity);
    m_TerritoryEffect->SetDeclaration(m_Declarations[2].GetD3DDeclaration());
    if (!m_TerritoryEffect->Begin(nullptr))
        return;
    const tcMapDimensions& d = m_Terrain->GetDimensions();
    const uint32_t territory = uint32_t(m_Layers.size()) - 1;
    pfRenderDevice& device = engine->GetDevice();
    for (uint32_t pass = 0; pass < m_TerritoryEffect->GetEffectPassCount(); ++pass)
    {
        m_TerritoryEffect->BeginPass(pass);
        device.SetVertexDeclaration(m_Declarations[2].GetD3DDeclaration());
        m_TerritoryEffect->SetDrawParameters(d.m_CellSize, d.m_HeightScale, m_Terrain->GetWaterHeight());
        for (const tcTerrainPatch* patch : m_Patches)
        {
            // A patch needs two draws here: the layer's draw gives the indices, the territory draw
            // the alpha values that belong to the patch's vertices. A patch lacking any of these
            // buffers is passed over without ending the pass.
            const tcTerrainDraw* layer = patch->GetDraw(territory);
            const tcTerrainTerritoryDraw* draw = patch->GetTerritoryDraw();
            if (!patch->IsVisible() || layer == nullptr || draw == nullptr || !layer->GetIndexBuffer() ||
                layer->GetIndexCount() == 0 || !draw->GetAlphaBuffer() || !patch->GetVertexBuffer())
                continue;
            const qgVBDx& vertices = *patch->GetVertexBuffer();
            device.SetStreamSource(0, vertices.GetDeviceBuffer(), 0, vertices.GetStride());
            draw->Draw(layer->GetIndexBuffer().get(), layer->GetIndexCount());
        }
        m_TerritoryEffect->EndPass();
    }
    m_TerritoryEffect->End();
}

// Replaces the effect object as a whole. RenderTerritory tests GetEffect before drawing, so an
// object without a loaded effect draws nothing.
void tcTerrainShaderModule::ReloadTerritoryEffect()
{
    qkDELETE(m_TerritoryEffect);
    m_TerritoryEffect = shdFXTerritory::Create();
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr ? files->Find(shdFXTerritory::FILE) : nullptr;
    if (path == nullptr)
        qkREPORT(qkERR_FAILED, "Can't find fx file");
    m_TerritoryEffect->Load(path != nullptr ? path->c_str() : nullptr);
}

// Asks the hook for its own inputs, as the effect is loaded to suit them, and notes their render
// path so that FollowShadowPath can tell when it changes.
void tcTerrainShaderModule::ReloadShadowEffect()
{
    qkDELETE(m_ShadowEffect);
    m_ShadowEffect = shdFXShadowVH::Create();
    tcCloudShadowInputs inputs;
    tcGetTerrainShaderHooks().m_GetCloudShadowInputs(inputs);
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr ? files->Find(shdFXShadowVH::FILE) : nullptr;
    if (path == nullptr)
        qkREPORT(qkERR_FAILED, "Can't find fx file");
    m_ShadowEffect->Load(path != nullptr ? path->c_str() : nullptr, inputs);
    m_ShadowEffectPath = inputs.m_RenderPath;
}

// Keeps the shadow effect in step with the render path. Paths 0 and 1 use an effect and need pixel
// shader 1.1, which Direct3D writes as 0xFFFF0101; everything else becomes 2, which means no
// effect. Path 1 on a device reporting 0xFFFF0100 therefore ends as 2.
void tcTerrainShaderModule::FollowShadowPath(const tcCloudShadowInputs& inputs)
{
    const qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    const bool path =
        (inputs.m_RenderPath == 0 || inputs.m_RenderPath == 1) && engine->GetPixelShaderVersion() >= 0xFFFF0101u;
    const int32_t wanted = path ? inputs.m_RenderPath : 2;
    // Called on each shadow pass, so this test is what keeps the effect from being loaded anew
    // every time.
    if (wanted == m_ShadowEffectPath)
        return;
    if (wanted != 2)
    {
        ReloadShadowEffect();
        return;
    }
    qkDELETE(m_ShadowEffect);
    // RenderCloudShadows takes a null effect as the sign not to draw, so the pointer must not keep
    // the deleted object.
    m_ShadowEffect = nullptr;
    m_ShadowEffectPath = 2;
}

void tcTerrainShaderModule::RenderCloudShadows()
{
    tcCloudShadowInputs inputs;
    tcGetTerrainShaderHooks().m_GetCloudShadowInputs(inputs);
    // Done before the switches are tested, so the effect follows the render path even while
    // shadows are turned off.
    if (qgEngineDx* started = qgEngineDx::Get(); started != nullptr && started->IsStarted())
        FollowShadowPath(inputs);
    const genCameraModule* camera = genCameraModule::Get();
    const bool mappy = camera != nullptr && camera->GetParamType(4) == GCM_CAMERA_MAPPY;
    qgEngineDx* engine = qgEngineDx::Get();
    // The test for two layers protects the index taken below: with one layer, size - 2 would wrap
    // to a huge unsigned number.
    if (inputs.m_SectorSwitch1 || !inputs.m_SectorSwitch2 || mappy || !inputs.m_ShadowOption || engine == nullptr ||
        !engine->IsStarted() || engine->GetPixelShaderVersion() < 0xFFFF0101u || inputs.m_RenderPath == 2 ||
        m_ShadowEffect == nullptr || m_ShadowEffect->GetEffect() == nullptr || m_Layers.size() < 2)
        return;
    static const float s_Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    engine->SetWorldMatrix(s_Identity);
    // The receive-shadow flag of the context's shadow attribute is the option's answer; the device is lit by the
    // sun alone, and each shadow-casting light is a pass.
    if (inputs.m_Attribute != nullptr)
        inputs.m_Attribute->SetReceiveShadow(inputs.m_ShadowOption);
    // The light list is rebuilt with the sun alone, and the casters counted from it replace the
    // pass count given by the hook. This must come before BeginShadow, which receives the inputs.
    // Without a sun light the hook's count stays.
    if (inputs.m_SunLight != nullptr)
    {
        dispDev& lights = engine->GetDispDev();
        lights.ResetLights(true);
        lights.AddLight(inputs.m_SunLight, true);
        inputs.m_ShadowPassCount = lights.GetShadowCasterCount();
    }
    m_ShadowEffect->SetDeclaration(m_Declarations[0].GetD3DDeclaration());
    const uint32_t passes = m_ShadowEffect->BeginShadow(inputs);
    const tcMapDimensions& d = m_Terrain->GetDimensions();
    const uint32_t shadowLayer = uint32_t(m_Layers.size()) - 2;
    for (uint32_t pass = 0; pass < passes; ++pass)
    {
        m_ShadowEffect->BeginPass(pass);
        engine->GetDevice().SetVertexDeclaration(m_Declarations[0].GetD3DDeclaration());
        // Set after BeginPass in every pass, because the states of an effect's pass could
        // otherwise replace it.
        engine->SetRenderState(22, 3); // counter-clockwise culling
        m_ShadowEffect->SetDrawParameters(inputs, mappy, d.m_CellsX, d.m_CellsY, d.m_CellSize, d.m_HeightScale);
        for (const tcTerrainPatch* patch : m_Patches)
            if (patch->IsVisible())
                patch->DrawLayer(shadowLayer);
        m_ShadowEffect->EndPass();
    }
    // With zero passes the loop does not run, and End is left out as well.
    if (passes > 0)
        m_ShadowEffect->End();
}
