// sysCtrl: the particle draw control: pooled dynamic vertex buffers that the particle systems fill each frame
// and the table of particle shader slots that draw them.
#pragma once

#include "qgParticleDraw.h"
#include "qkBoost.h"
#include "qkString.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class qgRenderContext;
class sysFRShaderSlot;
class sysVBSlot;

// The engine makes the control at Begin3D (through MakeForEngine, which the program's start registers), rewinds
// it at every BeginScene and owns it until End3D.
class sysCtrl : public qgParticleDraw
{
public:
    // What Allocate grants: the locked memory, how many vertices, in which slot and from which vertex.
    struct Allocation
    {
        void* m_Pointer = nullptr;
        uint32_t m_Granted = 0;
        uint32_t m_Slot = 0;
        uint32_t m_Start = 0;
    };

    sysCtrl();
    ~sysCtrl() override;
    sysCtrl(const sysCtrl&) = delete;
    sysCtrl& operator=(const sysCtrl&) = delete;

    void AddVBSlot();
    // Releases every slot and shader slot, then adds one slot.
    void Reset();
    // Rewinds the slots used last frame and empties the shader slots' queues.
    void BeginFrame() override;
    // Clears the frame-open flag.
    void EndFrame() override { m_FrameStarted = false; }
    // Up to the requested vertices from the current slot, moving on (and adding a slot) when it is full; the
    // caller asks again for the rest.
    Allocation Allocate(uint32_t requested);
    void Commit(uint32_t slot, uint32_t count);
    void BindSlot(uint32_t slot);
    // The shader slot of the key, made on the first request.
    sysFRShaderSlot* GetShaderSlot(const char* name, bool flag1, bool flag2);
    const boost::shared_ptr<sysFRShaderSlot>& GetShaderSlotRef(const char* name, bool flag1, bool flag2);
    void Render(const qgRenderContext& context);

    // The engine's control (null while the engine has none, or has none of this kind).
    static sysCtrl* Get();
    // The maker the program's start gives the engine (qgEngineDx::SetParticleDrawMaker).
    static qgParticleDraw* MakeForEngine();
    // The scene graph's closing step of every pass (sgGraphEngine::AddPassSteps): the engine's control renders.
    static void RenderPass(qgRenderContext& context);

    // The key of a shader file and its variant: the file title, "_#FB" for the first flag, "_#G" for the
    // second.
    static qkString MakeKey(const char* name, bool flag1, bool flag2);

    bool IsFrameStarted() const { return m_FrameStarted; }
    // Changes at every reset and differs between controls: a renderer takes its slot again when it changed.
    uint64_t GetGeneration() const { return m_Generation; }
    uint32_t GetVBSlotCount() const { return uint32_t(m_Slots.size()); }
    sysVBSlot* GetVBSlot(uint32_t slot) const { return slot < m_Slots.size() ? m_Slots[slot].get() : nullptr; }
    uint32_t GetCurrentSlot() const { return m_Current; }
    uint32_t GetShaderSlotCount() const { return uint32_t(m_Shaders.size()); }

    // Read by the particle systems.
    float m_Scale = 1.0f;
    bool m_Enabled = true;

private:
    bool m_FrameStarted = false;
    uint64_t m_Generation = 0;
    std::vector<boost::shared_ptr<sysVBSlot>> m_Slots;
    uint32_t m_Current = 0;
    std::unordered_map<std::string, boost::shared_ptr<sysFRShaderSlot>> m_Shaders;
};
