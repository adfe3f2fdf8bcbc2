// tcMinimapHooks: the minimap's pictures, its two effects, the ground's height and the frontiers' lines.
#include "tcMinimapHooks.h"

#include "GameFrontiersModule.h"
#include "P3f.h"
#include "cVirtualTable.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "shdFXMinimap.h"
#include "shdFXMinimapFlash.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderModule.h"
#include "wdMinimapHooks.h"

namespace {

// This file owns both effects: MinimapLoadShadersHook makes them and MinimapReleaseShadersHook
// deletes them. They are null before the first load, after a release and when Create yields
// nothing, so each draw hook tests its effect on every call.
shdFXMinimap* s_MinimapEffect = nullptr;
shdFXMinimapFlash* s_FlashEffect = nullptr;

// Looked up anew on each call, because the controller and its modules can go away between two
// frames. Callers must treat null as having no pictures.
tcTerrainShaderModule* MinimapShaderModule()
{
    tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr ? terrain->GetShaderModule() : nullptr;
}

bool MinimapUpdateTextureHook()
{
    tcTerrainShaderModule* shaders = MinimapShaderModule();
    return shaders != nullptr && shaders->UpdateMinimapTexture();
}

bool MinimapUpdateLayerHook()
{
    tcTerrainShaderModule* shaders = MinimapShaderModule();
    return shaders != nullptr && shaders->UpdateMinimapEntityLayer();
}

// Both pictures must exist, since the quad lays the entity layer over the ground in one draw.
bool MinimapHasTexturesHook()
{
    tcTerrainShaderModule* shaders = MinimapShaderModule();
    return shaders != nullptr && shaders->GetMinimapTexture() && shaders->GetEntityLayerTexture();
}

void MinimapReleaseShadersHook()
{
    // Made by the effects' Create in the core's memory, given back there.
    qkDELETE(s_MinimapEffect);
    // Cleared at once, so that a draw before the next load finds null and returns, and a second
    // release does not delete the same effect again.
    s_MinimapEffect = nullptr;
    qkDELETE(s_FlashEffect);
    s_FlashEffect = nullptr;
}

void MinimapLoadShadersHook()
{
    // A repeated load must give back the earlier pair first; the assignments below would otherwise
    // lose the only pointers to it.
    MinimapReleaseShadersHook();
    // The effects are found by name in the virtual file table, as the terrain's own; the flash texture of the
    // data is the flash effect's own name for it.
    cVirtualTable* files = cVirtualTable::Get();
    // Without a file table, or when the name is not found, Load is handed null instead of a path;
    // the effect object exists all the same.
    const qkString* minimap = files != nullptr ? files->Find(shdFXMinimap::FILE) : nullptr;
    s_MinimapEffect = shdFXMinimap::Create();
    if (s_MinimapEffect != nullptr)
        s_MinimapEffect->Load(minimap != nullptr ? minimap->c_str() : nullptr);
    s_FlashEffect = shdFXMinimapFlash::Create();
    if (s_FlashEffect != nullptr)
        s_FlashEffect->Load(shdFXMinimapFlash::FILE, shdFXMinimapFlash::TEXTURE);
}

// An empty handle becomes a null pointer, so a picture not made yet can be passed to SetTexture
// without a test at each call.
const void* MinimapDeviceTexture(const qgTextureCtrl::Texture& texture)
{
    return texture ? static_cast<const void*>(texture->GetD3DTexture()) : nullptr;
}

// The caller supplies four vertices of ten floats each, 40 floats in all, in the order of a
// triangle strip.
void MinimapDrawQuadHook(const float* vertices)
{
    tcTerrainShaderModule* shaders = MinimapShaderModule();
    qgEngineDx* engine = qgEngineDx::Get();
    if (shaders == nullptr || engine == nullptr || !engine->IsDeviceReady() || s_MinimapEffect == nullptr ||
        vertices == nullptr)
        return;
    pfRenderDevice& device = engine->GetDevice();
    const uint32_t passes = s_MinimapEffect->Begin(nullptr);
    // With pixel shaders one pass takes both pictures; below, the first pass the ground and the later ones the
    // entity layer.
    for (uint32_t pass = 0; pass < passes; ++pass)
    {
        s_MinimapEffect->BeginPass(pass);
        if (passes == 1)
        {
            device.SetTexture(0, MinimapDeviceTexture(shaders->GetMinimapTexture()));
            device.SetTexture(2, MinimapDeviceTexture(shaders->GetEntityLayerTexture()));
        }
        else
            device.SetTexture(
                0, MinimapDeviceTexture(pass == 0 ? shaders->GetMinimapTexture() : shaders->GetEntityLayerTexture()));
        // The position is already in screen space and takes four floats; three texture coordinate
        // pairs take the other six. That makes the stride of 40 bytes, so the format and the
        // stride must change together.
        device.SetFVF(pfD3DFVF_XYZRHW | 0x300u);
        device.DrawPrimitiveUP(pfD3DPT_TRIANGLESTRIP, 2, vertices, 10 * sizeof(float));
        s_MinimapEffect->EndPass();
    }
    s_MinimapEffect->End();
}

void MinimapDrawFlashesHook(const void* vertices, uint32_t count)
{
    qgEngineDx* engine = qgEngineDx::Get();
    // Fewer than three vertices make no triangle, so the effect is not even begun.
    if (engine == nullptr || !engine->IsDeviceReady() || s_FlashEffect == nullptr || vertices == nullptr || count < 3)
        return;
    pfRenderDevice& device = engine->GetDevice();
    const uint32_t passes = s_FlashEffect->Begin(nullptr);
    for (uint32_t pass = 0; pass < passes; ++pass)
    {
        s_FlashEffect->BeginPass(pass);
        s_FlashEffect->SetParameters();
        device.SetFVF(pfD3DFVF_XYZRHW | pfD3DFVF_DIFFUSE | pfD3DFVF_TEX1);
        // A vertex is 28 bytes: 16 of position, 4 of colour and 8 of texture coordinates. The
        // division drops an incomplete triangle: 7 vertices draw 2 triangles and the last vertex
        // is ignored.
        device.DrawPrimitiveUP(pfD3DPT_TRIANGLELIST, count / 3, vertices, 28);
        s_FlashEffect->EndPass();
    }
    s_FlashEffect->End();
}

// Gives the ground height under (x, y). Without a controller the result is false and z keeps the
// caller's value.
bool MinimapSnapHook(float x, float y, float& z)
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    if (terrain == nullptr)
        return false;
    P3f point(x, y, 0.0f);
    terrain->SnapToGround(point);
    z = point.z;
    return true;
}

// Raw heights are never below 0: the ground plane of the camera's area is z = 0.
float MinimapReferenceHeightHook()
{
    return 0.0f;
}

void MinimapDrawFrontiersHook(float depth)
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    if (GameFrontiersModule* frontiers = terrain != nullptr ? terrain->GetFrontiersModule() : nullptr)
        frontiers->Draw(depth);
}

} // namespace

void tcFillMinimapHooks()
{
    wdMinimapHooks& hooks = wdGetMinimapHooks();
    hooks.m_UpdateMinimapTexture = MinimapUpdateTextureHook;
    hooks.m_UpdateMinimapEntityLayer = MinimapUpdateLayerHook;
    hooks.m_HasMinimapTextures = MinimapHasTexturesHook;
    hooks.m_LoadMinimapShaders = MinimapLoadShadersHook;
    hooks.m_ReleaseMinimapShaders = MinimapReleaseShadersHook;
    hooks.m_DrawMinimapQuad = MinimapDrawQuadHook;
    hooks.m_DrawMinimapFlashes = MinimapDrawFlashesHook;
    hooks.m_SnapToGround = MinimapSnapHook;
    hooks.m_GetReferenceHeight = MinimapReferenceHeightHook;
    hooks.m_DrawMinimapFrontiers = MinimapDrawFrontiersHook;
}

void tcClearMinimapHooks()
{
    wdMinimapHooks& hooks = wdGetMinimapHooks();
    // The ten entries are filled together, so the first one tells whose table this is. If another
    // owner has replaced it, the whole table is left alone.
    if (hooks.m_UpdateMinimapTexture.Get() != MinimapUpdateTextureHook)
        return;
    // Called directly and not through the table, while the effects can still be reached by the
    // release.
    MinimapReleaseShadersHook();
    hooks.m_UpdateMinimapTexture = nullptr;
    hooks.m_UpdateMinimapEntityLayer = nullptr;
    hooks.m_HasMinimapTextures = nullptr;
    hooks.m_LoadMinimapShaders = nullptr;
    hooks.m_ReleaseMinimapShaders = nullptr;
    hooks.m_DrawMinimapQuad = nullptr;
    hooks.m_DrawMinimapFlashes = nullptr;
    hooks.m_SnapToGround = nullptr;
    hooks.m_GetReferenceHeight = nullptr;
    hooks.m_DrawMinimapFrontiers = nullptr;
}
