// qgShadowMap: the map's texture and the switch of targets around the drawing of a shadow.
#include "qgShadowMap.h"

#include "dispDev.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgShadowMapCtrl.h"
#include "qgViewPort.h"

#include <cfloat>
#include <cmath>

qgShadowMap::~qgShadowMap()
{
    ReleaseResources();
}

void qgShadowMap::SetSize(uint32_t width, uint32_t height)
{
    m_Width = width;
    m_Height = height;
    Create();
}

void qgShadowMap::Create()
{
    ReleaseResources();
    if (m_Controller == nullptr)
        return;
    qgEngineDx& engine = m_Controller->GetEngine();
    if (!engine.IsStarted() || m_Width == 0 || m_Height == 0)
        return;
    const bool floatPath = m_Controller->IsRenderPath0();
    const uint32_t usage = floatPath ? pfD3DUSAGE_RENDERTARGET : pfD3DUSAGE_DEPTHSTENCIL;
    const uint32_t format = floatPath ? pfD3DFMT_R32F : pfD3DFMT_D24X8;
    pfRenderDevice& device = engine.GetDevice();
    if (device.CreateTexture(m_Width, m_Height, 1, usage, format, m_Texture) != pfD3D_OK || m_Texture == nullptr)
    {
        m_Texture = nullptr;
        return;
    }
    m_Texture->GetLevelDesc(0, m_Desc);
    m_Surface = m_Texture->GetSurfaceLevel(0);
}

void qgShadowMap::ReleaseResources()
{
    if (m_Texture != nullptr && m_Controller != nullptr && m_Controller->GetEngine().IsStarted())
        m_Controller->GetEngine().GetDevice().ReleaseTexture(m_Texture);
    m_Texture = nullptr;
    m_Surface = nullptr;
    m_Desc = pfD3DSURFACE_DESC();
}

bool qgShadowMap::BeginRender()
{
    if (m_Controller == nullptr || !IsMade() || m_Rendering || !m_Controller->GetEngine().IsStarted())
        return false;
    qgEngineDx& engine = m_Controller->GetEngine();
    pfRenderDevice& device = engine.GetDevice();
    dispDev& wrapper = engine.GetDispDev();
    for (uint32_t stage = 0; stage < engine.GetNbTextureStages(); ++stage)
        engine.SetTexture(stage, nullptr);
    wrapper.PushViewPort();
    const bool floatMap = IsFloatFormat(m_Desc.Format);
    if (floatMap)
    {
        wrapper.PushRenderTarget(0);
        device.SetRenderTarget(0, m_Surface);
    }
    if (!m_Controller->BeginShadow())
    {
        if (floatMap)
            wrapper.PopRenderTarget(0);
        wrapper.PopViewPort();
        return false;
    }
    // Setting a target does not move the viewport here: the whole map is made the viewport for the clears.
    pfD3DVIEWPORT9 whole{0, 0, m_Width, m_Height, 0.0f, 1.0f};
    device.SetViewport(whole);
    if (IsDepthFormat(m_Desc.Format))
    {
        wrapper.PushDepthStencil();
        device.SetDepthStencilSurface(m_Surface);
        device.Clear(0, nullptr, pfD3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    }
    if (floatMap)
    {
        // The far value: the square root of the largest float, which stands for nothing in front.
        const float far = std::sqrt(FLT_MAX);
        const float colour[4] = {far, far, far, far};
        engine.ClearFloatSurface(colour);
    }
    // One texel inside the map on every side: the border keeps the far value, so that what lies outside the
    // map is lit.
    pfD3DVIEWPORT9 inner{1, 1, m_Width > 2 ? m_Width - 2 : 1, m_Height > 2 ? m_Height - 2 : 1, 0.0f, 1.0f};
    device.SetViewport(inner);
    m_Rendering = true;
    return true;
}

void qgShadowMap::EndRender()
{
    if (!m_Rendering || m_Controller == nullptr || !m_Controller->GetEngine().IsStarted())
        return;
    qgEngineDx& engine = m_Controller->GetEngine();
    m_Rendering = false;
    dispDev& wrapper = engine.GetDispDev();
    if (IsDepthFormat(m_Desc.Format))
        wrapper.PopDepthStencil();
    m_Controller->EndShadow();
    if (IsFloatFormat(m_Desc.Format))
        wrapper.PopRenderTarget(0);
    wrapper.PopViewPort();
}
