// sysFacingRender: the renderer of one emitter, queuing its particles on the particle shader slot of its shader.
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "sysGradient.h"

#include <cstdint>

class qgRenderContext;
class sysFRShaderSlot;
struct sysParticle;
struct sysRenderSettings;

// Made from the emitter's shader path and fire-blend switch: it draws through the particle shader slot of that
// pair in the engine's particle control (made there on first use) and holds a copy of the slot's gradient, scaled by
// the emitter's global alpha. Each frame the emitter's draw sets the alpha and queues its pool with its settings; the
// pool and the settings must stay as they are until the frame is drawn. The camera-facing quads themselves are written
// by the particle render slots, which take the queue from here.
class sysFacingRender
{
public:
    // Changes of the global alpha below this are not applied.
    static constexpr float ALPHA_THRESHOLD = 2.0f / 255.0f;

    sysFacingRender(const qkString& path, bool fireBlend);
    virtual ~sysFacingRender();
    sysFacingRender(const sysFacingRender&) = delete;
    sysFacingRender& operator=(const sysFacingRender&) = delete;

    void SetGlobalAlpha(float alpha);
    // Keeps the pool and the settings for the slot when the slot's shader takes part in the context's pass and
    // the particles are not switched off; true when they were queued.
    bool Queue(const qgRenderContext& context, const qkVector<sysParticle>& particles,
               const sysRenderSettings& settings);

    const qkString& GetPath() const { return m_Path; }
    bool IsFireBlend() const { return m_FireBlend; }
    float GetGlobalAlpha() const { return m_GlobalAlpha; }
    const sysGradient& GetGradient() const { return m_Gradient; }
    // The slot of the path and switch in the engine's particle control, looked up at each call (the control's
    // reset drops its slots); null without a control.
    sysFRShaderSlot* GetSlot() const;
    // What the last Queue handed (null before the first), whether or not the slot took it.
    const qkVector<sysParticle>* GetQueuedParticles() const { return m_QueuedParticles; }
    const sysRenderSettings* GetQueuedSettings() const { return m_QueuedSettings; }
    uint32_t GetQueueCount() const { return m_QueueCount; }

private:
    qkString m_Path;
    bool m_FireBlend;
    float m_GlobalAlpha = 1.0f;
    sysGradient m_Gradient;
    const qkVector<sysParticle>* m_QueuedParticles = nullptr;
    const sysRenderSettings* m_QueuedSettings = nullptr;
    uint32_t m_QueueCount = 0;
};
