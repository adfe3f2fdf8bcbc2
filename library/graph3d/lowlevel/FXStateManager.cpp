// FXStateManager: effect-driven state changes, sent through the device wrapper.
#include "FXStateManager.h"

#include "dispDev.h"

void FXStateManager::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value)
{
    m_Dev.SetTextureStageState(stage, state, value);
}
