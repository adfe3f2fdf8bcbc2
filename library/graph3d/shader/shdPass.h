// shdPass: one pass of a shader: the device states it sets, its textures and its material.
#pragma once

#include "qgTexture.h"
#include "qkBoost.h"
#include "qkVector.h"

#include <cstdint>

// A pass of the fixed pipeline: the render, texture-stage and sampler states it sets, in the order they were
// given, the textures of its stages and its material. Applying it sends all of them to the engine's device.
class shdPass
{
public:
    static constexpr uint32_t MAX_STAGES = 8;

    void SetRenderState(uint32_t state, uint32_t value);
    void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value);
    void SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value);
    // The texture of a stage's record (an empty reference: none).
    void SetTexture(uint32_t stage, const boost::shared_ptr<qgTexture>& texture);
    const boost::shared_ptr<qgTexture>& GetTexture(uint32_t stage) const;
    // The material: diffuse, ambient, specular, emissive (RGBA each), then the power.
    float* GetMaterial() { return m_Material; }

    // Sends the states, the textures and the material to the engine's device.
    void Apply() const;

private:
    struct State
    {
        uint8_t m_Kind; // 0 render, 1 texture stage, 2 sampler
        uint32_t m_Stage;
        uint32_t m_State;
        uint32_t m_Value;
    };
    qkVector<State> m_States;
    boost::shared_ptr<qgTexture> m_Textures[MAX_STAGES];
    float m_Material[17] = {};
};
