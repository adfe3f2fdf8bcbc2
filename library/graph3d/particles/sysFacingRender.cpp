// sysFacingRender: taking the shader slot and gradient of an emitter's shader, the global alpha and the queue.
#include "sysFacingRender.h"

#include "qgRenderContext.h"
#include "sysCtrl.h"
#include "sysFRShaderSlot.h"

#include <cmath>

sysFacingRender::sysFacingRender(const qkString& path, bool fireBlend) : m_Path(path), m_FireBlend(fireBlend)
{
    GetSlot();
    // The slot's shader brings no gradient of its own yet: the copy is the neutral one.
    m_Gradient.BuildFromImages(nullptr, nullptr);
}

sysFacingRender::~sysFacingRender() = default;

sysFRShaderSlot* sysFacingRender::GetSlot() const
{
    sysCtrl* control = sysCtrl::Get();
    return control != nullptr ? control->GetShaderSlot(m_Path.c_str(), m_FireBlend, false) : nullptr;
}

void sysFacingRender::SetGlobalAlpha(float alpha)
{
    if (!(std::fabs(alpha - m_GlobalAlpha) > ALPHA_THRESHOLD))
        return;
    m_GlobalAlpha = alpha;
    m_Gradient.SetGlobalAlpha(alpha);
}

bool sysFacingRender::Queue(const qgRenderContext& context, const qkVector<sysParticle>& particles,
                            const sysRenderSettings& settings)
{
    m_QueuedParticles = &particles;
    m_QueuedSettings = &settings;
    ++m_QueueCount;
    const sysCtrl* control = sysCtrl::Get();
    const sysFRShaderSlot* slot = GetSlot();
    return slot != nullptr && control->m_Enabled && slot->Accepts(context);
}
