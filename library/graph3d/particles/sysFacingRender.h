// sysFacingRender: the renderer of one emitter: its particles as camera-facing quads in the shared buffers.
#pragma once

#include "qkBoost.h"
#include "qkString.h"
#include "qkVector.h"
#include "sysGradient.h"

#include <cstdint>

class qgRenderContext;
class sysFRShaderSlot;
struct sysParticle;
struct sysRenderSettings;

// A particle and its squared distance from the camera, for the depth sort.
struct sysSortEntry
{
    const sysParticle* m_Particle = nullptr;
    float m_Distance = 0.0f;
};

// Vertices a renderer wrote: the vertex-buffer slot, its first vertex there, two triangles a particle.
struct sysDrawRecord
{
    uint32_t m_Slot = 0;
    uint32_t m_FirstVertex = 0;
    uint32_t m_TriangleCount = 0;
};

// One particle vertex as the shared buffers hold it: 24 bytes.
struct sysParticleVertex
{
    float m_X, m_Y, m_Z;
    uint32_t m_Colour;
    float m_U, m_V;
};

// Made from the emitter's shader path and fire-blend switch: it draws through the particle shader slot of that
// pair in the engine's particle control (made there on first use) and holds a copy of the shader's gradient,
// scaled by the emitter's global alpha. Each frame the emitter's draw sets the alpha and queues its particles
// with its settings; both must stay as they are until the frame is drawn. On the slot's first pass
// Particle_UpdateVB writes six vertices a live particle (144 bytes) into the control's buffers.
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
    // Queues the particles and the settings on the slot when the slot's shader takes part in the context's
    // pass and the particles are not switched off; true when they were queued.
    bool Queue(const qgRenderContext& context, const qkVector<sysParticle>& particles,
               const sysRenderSettings& settings);
    // Writes the live particles' quads into the control's vertex buffers and records where; the count.
    uint32_t Particle_UpdateVB(const qkVector<sysParticle>& particles, const sysRenderSettings& settings);

    const qkString& GetPath() const { return m_Path; }
    bool IsFireBlend() const { return m_FireBlend; }
    float GetGlobalAlpha() const { return m_GlobalAlpha; }
    const sysGradient& GetGradient() const { return m_Gradient; }
    sysFRShaderSlot* GetSlot() const { return m_Slot.get(); }
    const qkVector<sysDrawRecord>& GetDrawRecords() const { return m_DrawRecords; }
    uint32_t GetQuadCount() const { return m_QuadCount; }
    uint32_t GetParticleCount() const { return m_ParticleCount; }
    // What the last Queue handed (null before the first), whether or not the slot took it.
    const qkVector<sysParticle>* GetQueuedParticles() const { return m_QueuedParticles; }
    const sysRenderSettings* GetQueuedSettings() const { return m_QueuedSettings; }
    uint32_t GetQueueCount() const { return m_QueueCount; }

    // The corner offsets of a quad in (R, U) before and after the turn by the angle, for the tests: x, y of
    // V0, V1, V2 and V5.
    static void CornerOffsets(float size, float angle, bool rotate, bool flip, float* xy8);

private:
    // Takes the slot of the pair from the engine's control (again after the control's reset).
    void TakeSlot();
    template <bool Rotate, bool Flip, bool Pivot>
    uint32_t Update(const qkVector<sysParticle>& particles, uint32_t first, uint32_t last,
                    const sysRenderSettings& settings, sysParticleVertex* out);

    qkVector<sysSortEntry> m_SortEntries;
    // Scratch: the batch's particles in the sorted order, and the sine and cosine of each particle's angle.
    qkVector<const sysParticle*> m_SortedParticles;
    qkVector<float> m_Turns;
    qkVector<sysDrawRecord> m_DrawRecords;
    float m_GlobalAlpha = 1.0f;
    boost::shared_ptr<sysFRShaderSlot> m_Slot;
    // The control's generation the slot was taken in.
    uint64_t m_Generation = 0;
    sysGradient m_Gradient;
    uint32_t m_QuadCount = 0;
    uint32_t m_ParticleCount = 0;
    qkString m_Path;
    bool m_FireBlend;
    const qkVector<sysParticle>* m_QueuedParticles = nullptr;
    const sysRenderSettings* m_QueuedSettings = nullptr;
    uint32_t m_QueueCount = 0;
};
