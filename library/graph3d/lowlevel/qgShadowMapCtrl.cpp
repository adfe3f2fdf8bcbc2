// qgShadowMapCtrl: the shadow map's target, its rendering and its loss with the device.
#include "qgShadowMapCtrl.h"

#include "pfRenderDevice.h"

#include "qgEngineDx.h"
#include "qgRenderTargetDx.h"

qgShadowMapCtrl::qgShadowMapCtrl(qgEngineDx& engine) : m_Engine(engine) {}

qgShadowMapCtrl::~qgShadowMapCtrl() = default;

bool qgShadowMapCtrl::IsEnabled() const
{
    return m_Enabled && m_Engine.IsStarted();
}

qgRenderTargetDx& qgShadowMapCtrl::GetRenderTarget(uint32_t size)
{
    if (!m_Target)
    {
        m_Target = std::make_unique<qgRenderTargetDx>(m_Engine, "ShadowMap");
        // The casters' depth goes into a depth texture, which the receivers' programs compare against.
        m_Target->SetDepthAsTexture(true);
    }
    if (m_Target->GetWidth() != size || m_Target->GetHeight() != size)
        m_Target->SetUp(size, size, 0xFFFFFFFFu);
    return *m_Target;
}

bool qgShadowMapCtrl::BeginRender()
{
    if (!m_Target || !m_Target->Begin())
        return false;
    // Every pass starts from the farthest depth.
    if (m_Engine.IsStarted() && m_Target->GetRenderTexture() != nullptr)
        m_Engine.GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, m_Target->GetClearColour(), 1.0f,
                                   0);
    return true;
}

void qgShadowMapCtrl::EndRender()
{
    if (m_Target)
        m_Target->End();
}

const void* qgShadowMapCtrl::GetTexture() const
{
    if (!m_Target)
        return nullptr;
    // The depth texture once made; before (or where the device made none) the target's own.
    const void* depth = m_Target->GetDepthTexture();
    return depth != nullptr ? depth : m_Target->GetTexture();
}

void qgShadowMapCtrl::OnLostDevice()
{
    if (m_Target)
        m_Target->ReleaseTexture();
}

void qgShadowMapCtrl::OnResetDevice() {}
