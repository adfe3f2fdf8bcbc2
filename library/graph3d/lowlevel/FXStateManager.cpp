// FXStateManager: effect-driven state changes, sent through the device wrapper, each under its profiler label.
#include "FXStateManager.h"

#include "dispDev.h"
#include "pfRenderDevice.h"
#include "qkProbaseScope.h"

// Splits the state changes of an effect between two routes. Render, texture-stage and sampler
// states go through the wrapper's setters, so its mirror stays true and its dirty masks learn of
// the change. Transforms, materials, lights, textures, vertex formats and programs go straight to
// the device, so no flush puts them back. A state the wrapper refuses as beyond its table still
// answers pfD3D_OK here.
pfHRESULT FXStateManager::SetTransform(uint32_t state, const float* matrix16)
{
    qkPROBASE_SCOPE("FX SetTransform");
    m_Dev.GetDevice().SetTransform(state, matrix16);
    return pfD3D_OK;
}

pfHRESULT FXStateManager::SetMaterial(const pfD3DMATERIAL9& material)
{
    qkPROBASE_SCOPE("FX SetMaterial");
    m_Dev.GetDevice().SetMaterial(material);
    return pfD3D_OK;
}

pfHRESULT FXStateManager::SetLight(uint32_t index, const pfD3DLIGHT9& light)
{
    qkPROBASE_SCOPE("FX SetLight");
    m_Dev.GetDevice().SetLight(index, light);
    return pfD3D_OK;
}

// Bypasses the wrapper's record of switched-on lights: a light enabled here is not switched off by
// dispDev::ResetLights unless AddLight also recorded its index.
pfHRESULT FXStateManager::LightEnable(uint32_t index, bool enable)
{
    qkPROBASE_SCOPE("FX LightEnable");
    m_Dev.GetDevice().LightEnable(index, enable);
    return pfD3D_OK;
}

pfHRESULT FXStateManager::SetRenderState(uint32_t state, uint32_t value)
{
    qkPROBASE_SCOPE("FX SetRS");
    // The wrapper compares with its copy, sends a change and marks it for the next state set's restore.
    m_Dev.SetRenderState(state, value);
    return pfD3D_OK;
}

pfHRESULT FXStateManager::SetTexture(uint32_t stage, const void* texture)
{
    qkPROBASE_SCOPE("FX SetTex");
    m_Dev.GetDevice().SetTexture(stage, texture);
    return pfD3D_OK;
}

pfHRESULT FXStateManager::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value)
{
    qkPROBASE_SCOPE("FX SetTSS");
    m_Dev.SetTextureStageState(stage, state, value);
    return pfD3D_OK;
}

// State 8 is marked like the others, but the wrapper's flush does not restore it, so an effect's
// value stays until something sets another.
pfHRESULT FXStateManager::SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value)
{
    qkPROBASE_SCOPE("FX SetSS");
    m_Dev.SetSamplerState(sampler, state, value);
    return pfD3D_OK;
}

pfHRESULT FXStateManager::SetFVF(uint32_t fvf)
{
    qkPROBASE_SCOPE("FX SetFVF");
    m_Dev.GetDevice().SetFVF(fvf);
    return pfD3D_OK;
}

pfHRESULT FXStateManager::SetProgram(pfRenderProgram* program)
{
    qkPROBASE_SCOPE("FX SetVS");
    m_Dev.GetDevice().SetProgram(program);
    return pfD3D_OK;
}
