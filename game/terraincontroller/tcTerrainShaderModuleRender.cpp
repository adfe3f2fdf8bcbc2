// tcTerrainShaderModule: the visibility step, the splatting passes and the map layer laid over the ground.
#include "genModuleChrono.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "qgTextureDx.h"
#include "qmFrustum.h"
#include "shdFXInfluence.h"
#include "shdFXTerrain.h"
#include "tcTerrainController.h"
#include "tcTerrainDraw.h"
#include "tcTerrainPatch.h"
#include "tcTerrainShaderBase.h"
#include "tcTerrainShaderHooks.h"
#include "tcTerrainShaderModule.h"

#include <algorithm>
#include <cstring>

namespace {

// Decides which terrain patches are seen and draws them layer by layer through an effect, with an
// optional image laid over the ground. PrepareRender stores the visibility of each patch and has
// to run before the drawing methods, which only ask the patches for it. Render then draws the
// textured layers in the stored draw order. SetMapLayerTexture copies a caller's image into a
// texture of the module's own, and RenderMapLayer later lays it over the visible patches. The
// layer list, the draw order and the vertex declarations are shared by these steps and belong to
// the module.
constexpr uint32_t s_FogColour = 34;
// The engine's colour type of A8R8G8B8 textures.
constexpr uint32_t s_A8R8G8B8 = 10;

// Takes the colour as red, green, blue, alpha and packs it with alpha in the top byte. Values are
// clamped to 0..1 and rounded to the nearest step: 0.5 gives 127.5 + 0.5 = 128, so (1, 0.5, 0, 1)
// becomes 0xFFFF8000.
uint32_t PackFog(const float* c)
{
    auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(c[3]) << 24 | byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
}

} // namespace

void tcTerrainShaderModule::PrepareRender()
{
    // Starts at the largest float so that the first visible patch replaces it. It stays there when
    // no patch is visible or there is no eye position.
    m_NearestDistance = 3.4028235e38f;
    uint32_t visible = 0, underWater = 0;
    qgEngineDx* engine = qgEngineDx::Get();
    qmFrustum frustum;
    const bool hasView = engine != nullptr && engine->IsStarted();
    if (hasView)
    {
        frustum.FromMatrices(engine->GetViewMatrix(), engine->GetProjectionMatrix(), false);
        frustum.ComputePlanes();
    }
    const float* eye = hasView ? engine->GetEyePosition() : nullptr;
    for (tcTerrainPatch* patch : m_Patches)
    {
        // Without a view every patch counts as seen.
        if (hasView ? !patch->TestVisibility(frustum) : (patch->SetVisible(true), false))
            continue;
        if (eye != nullptr)
            m_NearestDistance = std::min(m_NearestDistance, patch->GetDistance(eye));
        ++visible;
        if (patch->HasWater())
            ++underWater;
    }
    m_AnyVisible = visible > 0;
    m_AnyVisibleUnderWater = underWater > 0;
}

void tcTerrainShaderModule::Render()
{
    // The cycling runs before the engine check, so it advances even when nothing can be drawn.
    // With a frame time of 30 each call adds 0.03, and the index moves on at the 67th call, when
    // the sum of 2.01 passes 2. The time left over is dropped.
    if (m_CyclingOn && !m_Layers.empty())
    {
        // The game clock's frame time stands in for the real one until the clock offers it.
        const genModuleChrono* chrono = genModuleChrono::Get();
        m_CycleTime += chrono != nullptr ? float(chrono->GetGameFrameTime()) * 0.001f : 0.0f;
        if (m_CycleTime > 2.0f)
        {
            m_CycleIndex = (m_CycleIndex + 1) % uint32_t(m_Layers.size());
            m_CycleTime = 0.0f;
        }
    }
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsStarted() || m_TerrainEffect == nullptr ||
        m_TerrainEffect->GetEffect() == nullptr)
        return;
    tcTerrainLight light;
    tcGetTerrainShaderHooks().m_GetLight(light);
    const uint32_t fog = PackFog(light.m_FogColour);
    // The state is read first so that an unchanged fog colour costs no device call.
    if (engine->GetRenderState(s_FogColour) != fog)
        engine->SetRenderState(s_FogColour, fog);

    const tcMapDimensions& d = m_Terrain->GetDimensions();
    shdFXTerrain::Frame frame;
    frame.m_CellSize = d.m_CellSize;
    frame.m_CellsX = m_CellsX;
    frame.m_CellsY = m_CellsY;
    frame.m_HeightScale = d.m_HeightScale;
    std::memcpy(frame.m_Angles, m_MappingAngles, sizeof(frame.m_Angles));
    m_TerrainEffect->SetDeclaration(m_Declarations[2].GetD3DDeclaration());
    // A failed Begin leaves before any pass is open, so EndPass and End must not follow. The debug
    // drawing below is skipped too.
    if (!m_TerrainEffect->Begin(nullptr))
        return;
    m_TerrainEffect->SetFrameParameters(frame);
    m_TerrainEffect->BeginPass(0);
    engine->GetDevice().SetVertexDeclaration(m_Declarations[2].GetD3DDeclaration());
    // Layers form the outer loop and patches the inner one: a layer is activated once for all its
    // patches, and the priority order holds across the whole ground.
    for (uint32_t w : m_DrawOrder)
    {
        // The draw order holds indices into the layer list. The range test comes first, so an
        // index beyond the list is never used to reach a layer.
        if (w >= m_Layers.size() || m_Layers[w]->m_Kind != tcTerrainShaderBase::KIND_TEXTURED)
            continue;
        m_Layers[w]->Activate(m_TerrainEffect);
        for (const tcTerrainPatch* patch : m_Patches)
            if (patch->IsVisible())
                patch->DrawLayer(w);
    }
    m_TerrainEffect->EndPass();
    m_TerrainEffect->End();

    if (m_DebugPatchBoxes)
        for (const tcTerrainPatch* patch : m_Patches)
            if (patch->IsVisible())
                patch->DrawDebugBox();
    if (m_DebugOutlines)
        for (const tcTerrainPatch* patch : m_Patches)
        {
            // Width counts vertices, so a patch spans one cell less: origin column 32 and width 33
            // at cell size 10 give x0 = 320 and x1 = 640. The first corner is repeated at the end
            // to close the outline.
            const float cs = d.m_CellSize;
            const float x0 = cs * float(patch->GetOriginColumn()), x1 = x0 + cs * float(patch->GetWidth() - 1);
            const float y1 = cs * float(patch->TerrainRow(0)), y0 = cs * float(patch->BottomRow());
            const P3f corners[5] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
            std::vector<P3f> points;
            for (int side = 0; side < 4; ++side)
                for (int k = 0; k < 20; ++k)
                {
                    // Dividing by 19 lets the 20 points of a side reach both corners, with t
                    // running from 0 to 1. The points in between let the line follow the ground
                    // instead of cutting through hills.
                    const float t = float(k) / 19.0f;
                    P3f p = corners[side] + (corners[side + 1] - corners[side]) * t;
                    m_Terrain->SnapToGround(p);
                    // Raised only after the snap, which sets the height from the ground; otherwise
                    // the line would lie in the surface.
                    p.z += 20.0f;
                    points.push_back(p);
                }
            engine->GetShape3D().DrawLineStrip(points, 0xFFFF0000u);
        }
}

// Copies the pixels instead of keeping the caller's texture, so the image may change or go away
// afterwards. With a null image or no started engine nothing changes, the display flag included.
void tcTerrainShaderModule::SetMapLayerTexture(qgTextureDx* image)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (!image || engine == nullptr || !engine->IsStarted())
        return;
    const uint32_t width = image->GetWidth(), height = image->GetHeight();
    if (!m_MapLayerTexture || m_MapLayerTexture->GetWidth() != width || m_MapLayerTexture->GetHeight() != height)
    {
        // The bank keeps the texture of the name; one of another size is made anew under it.
        qgTextureCtrl& bank = engine->GetTextureCtrl();
        qgTextureCtrl::Texture found = bank.Find(qkString("influenceMap"));
        if (found && found->GetWidth() == width && found->GetHeight() == height)
            m_MapLayerTexture = found;
        else
        {
            // The old texture has to leave the bank first, so that the name is free for the one
            // created below.
            if (found)
                bank.Unregister(found);
            m_MapLayerTexture.reset();
            bank.CreateTexture(m_MapLayerTexture, qkString("influenceMap"), width, height, s_A8R8G8B8, 1, false);
        }
    }
    // When the caller passes the module's own texture there is nothing to copy, and the same
    // surface would be locked twice.
    if (m_MapLayerTexture && m_MapLayerTexture.get() != image)
    {
        void* from = nullptr;
        void* to = nullptr;
        int32_t fromPitch = 0, toPitch = 0;
        pfD3DSURFACE_DESC fromDesc, toDesc;
        if (image->LockSurface(0, from, fromPitch, fromDesc))
        {
            if (m_MapLayerTexture->LockSurface(0, to, toPitch, toDesc))
            {
                // The two pitches may differ, so rows are copied one by one and no further than
                // the shorter pitch. With pitches of 1024 and 1280, row 3 is read at 3072 and
                // written at 3840, 1024 bytes long.
                const uint32_t rowBytes = uint32_t(std::min(fromPitch, toPitch));
                for (uint32_t y = 0; y < std::min(fromDesc.Height, toDesc.Height); ++y)
                    std::memcpy(static_cast<uint8_t*>(to) + size_t(y) * size_t(toPitch),
                                static_cast<const uint8_t*>(from) + size_t(y) * size_t(fromPitch), rowBytes);
                // Each surface is unlocked only inside the branch where its own lock succeeded.
                m_MapLayerTexture->UnlockSurface();
            }
            image->UnlockSurface();
        }
    }
    m_MapDisplay = true;
}

// Draws up to two textures with one effect pass, the overlay first and the map image after it. The
// overlay does not depend on the display flag or the debug toggle; those govern the map image
// alone.
void tcTerrainShaderModule::RenderMapLayer()
{
    // The debug toggle "Show/Hide influence map" hides the map layer while it is on.
    const bool overlay = m_OverlayTexture != nullptr;
    const bool map = m_MapDisplay && m_MapLayerTexture != nullptr && !m_InfluenceToggle;
    if (!overlay && !map)
        return;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsStarted() || m_InfluenceEffect == nullptr ||
        m_InfluenceEffect->GetEffect() == nullptr || m_Layers.empty())
        return;
    m_InfluenceEffect->SetDeclaration(m_Declarations[0].GetD3DDeclaration());
    if (!m_InfluenceEffect->Begin(nullptr))
        return;
    m_InfluenceEffect->BeginPass(0);
    engine->GetDevice().SetVertexDeclaration(m_Declarations[0].GetD3DDeclaration());
    const tcMapDimensions& d = m_Terrain->GetDimensions();
    // The territory layer is kept last in the list, and its draws cover the ground for this pass.
    // The test for an empty list above keeps the subtraction from wrapping.
    const uint32_t territory = uint32_t(m_Layers.size()) - 1;
    // The loop walks over the addresses of the two members, which lets the test below tell the map
    // texture from the overlay even if both hold the same texture.
    for (const qgTextureCtrl::Texture* texture : {&m_OverlayTexture, &m_MapLayerTexture})
    {
        if (!*texture || (texture == &m_MapLayerTexture && !map))
            continue;
        m_InfluenceEffect->SetTexture(m_InfluenceEffect->GetHandle(shdFXInfluence::MapTex), texture->get());
        (*texture)->Activate(0);
        m_InfluenceEffect->SetDrawParameters(m_CellsX, m_CellsY, d.m_CellSize, d.m_HeightScale);
        for (const tcTerrainPatch* patch : m_Patches)
            if (patch->IsVisible())
                patch->DrawLayer(territory);
    }
    m_InfluenceEffect->EndPass();
    m_InfluenceEffect->End();
}
