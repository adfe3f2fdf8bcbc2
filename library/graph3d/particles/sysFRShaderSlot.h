// sysFRShaderSlot: a particle shader and the facing renderers queued to draw with it this frame.
#pragma once

#include "qkBoost.h"
#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class qgRenderContext;
class sysCtrl;
class sysFacingRender;
class sysFRShader;
class sysGradient;
struct sysDrawRecord;
struct sysParticle;
struct sysRenderSettings;
struct sysUVRecord;

// What a renderer queued: where it records its draws, its emitter's particles and settings, and itself.
struct sysQueueEntry
{
    qkVector<sysDrawRecord>* m_DrawRecords = nullptr;
    const qkVector<sysParticle>* m_Particles = nullptr;
    const sysRenderSettings* m_Settings = nullptr;
    sysFacingRender* m_Renderer = nullptr;
};

// The shader comes from the engine's particle shader bank (a shader of its own without a bank). On the first
// pass the queued renderers write their vertices; every pass then draws their records, one draw a run of
// records in the same vertex buffer.
class sysFRShaderSlot
{
public:
    sysFRShaderSlot(const char* path, bool fireBlend, bool flag2 = false);
    virtual ~sysFRShaderSlot();
    sysFRShaderSlot(const sysFRShaderSlot&) = delete;
    sysFRShaderSlot& operator=(const sysFRShaderSlot&) = delete;

    const qkString& GetName() const { return m_Name; }
    bool IsFireBlend() const { return m_FireBlend; }
    bool GetFlag2() const { return m_Flag2; }
    const boost::shared_ptr<sysFRShader>& GetShader() const { return m_Shader; }

    bool IsInPass(uint32_t passKind) const;
    bool Accepts(const qgRenderContext& context) const;
    uint32_t GetNbPasses() const;
    // FOGENABLE recorded in the main pass.
    void SetFog(bool on);
    // The base shader's i-th pass, then the shader's texture on stage 0.
    void BeginPass(uint32_t pass);
    void Enqueue(qkVector<sysDrawRecord>* drawRecords, sysFacingRender* renderer,
                 const qkVector<sysParticle>* particles, const sysRenderSettings* settings);
    // Takes every entry of the renderer out of the queue (a renderer going before the draw).
    void Dequeue(const sysFacingRender* renderer);
    void Draw(sysCtrl& control, bool firstPass);
    void ClearQueue() { m_Queue.clear(); }
    const qkVector<sysQueueEntry>& GetQueue() const { return m_Queue; }

    const qkVector<sysUVRecord>& GetUVTable() const;
    const sysGradient& GetGradient() const;

private:
    qkString m_Name;
    bool m_FireBlend;
    bool m_Flag2;
    boost::shared_ptr<sysFRShader> m_Shader;
    qkVector<sysQueueEntry> m_Queue;
};
