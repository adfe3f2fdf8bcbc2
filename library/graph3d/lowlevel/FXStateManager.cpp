// FXStateManager: effect-driven state changes, sent through the device wrapper.
#include "FXStateManager.h"

#include "dispDev.h"
#include "pfRenderDevice.h"

void FXStateManager::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value)
{
    m_Dev.SetTextureStageState(stage, state, value);
}

pfHRESULT FXStateManager::SetProgram(pfRenderProgram* program)
{
    return m_Dev.GetDevice().SetProgram(program);
}

pfHRESULT FXStateManager::SetTexture(uint32_t stage, const void* texture)
{
    return m_Dev.GetDevice().SetTexture(stage, texture);
}
