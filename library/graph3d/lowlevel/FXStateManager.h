// FXStateManager: the effect state manager through which compiled effects change device states.
#pragma once

#include "pfEffect.h"

#include <cstdint>

class dispDev;

// Handed to every compiled effect, which runs without saving states: every state an effect pass sets comes
// here. Render states go through the device wrapper's copies (an equal value sends nothing; a change is
// marked, so that the wrapper's next state set puts the reference value back); texture-stage and sampler
// states take the wrapper's caching setters; everything else goes straight to the wrapper's device. Each
// call answers S_OK whatever the device says. The wrapper owns the manager: nothing counts references.
class FXStateManager : public pfEffectStateManager
{
public:
    explicit FXStateManager(dispDev& dev) : m_Dev(dev) {}
    pfHRESULT SetTransform(uint32_t state, const float* matrix16) override;
    pfHRESULT SetMaterial(const pfD3DMATERIAL9& material) override;
    pfHRESULT SetLight(uint32_t index, const pfD3DLIGHT9& light) override;
    pfHRESULT LightEnable(uint32_t index, bool enable) override;
    pfHRESULT SetRenderState(uint32_t state, uint32_t value) override;
    pfHRESULT SetTexture(uint32_t stage, const void* texture) override;
    pfHRESULT SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) override;
    pfHRESULT SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value) override;
    pfHRESULT SetFVF(uint32_t fvf) override;
    pfHRESULT SetProgram(pfRenderProgram* program) override;

private:
    dispDev& m_Dev;
};
