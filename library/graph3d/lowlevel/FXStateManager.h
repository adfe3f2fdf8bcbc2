// FXStateManager: the effect state manager through which compiled effects change device states.
#pragma once

#include "pfEffect.h"

#include <cstdint>

class dispDev;

// Handed to every compiled effect: the states an effect pass sets go through the device wrapper, so that
// its mirror and its dirty groups stay true; its programs and textures go to the wrapper's device.
class FXStateManager : public pfEffectStateManager
{
public:
    explicit FXStateManager(dispDev& dev) : m_Dev(dev) {}
    void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value);
    pfHRESULT SetProgram(pfRenderProgram* program) override;
    pfHRESULT SetTexture(uint32_t stage, const void* texture) override;

private:
    dispDev& m_Dev;
};
