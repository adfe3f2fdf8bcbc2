// shdPass: one pass of a shader: the device states it sets, its textures and its material.
#pragma once

#include "qgTexture.h"
#include "qkBoost.h"
#include "shdStateSet.h"

#include <cstdint>

// A pass of the fixed pipeline: its state set (the states in which it differs from the device defaults),
// the textures of its stages and its material. Applying it goes through the engine's device state cache.
class shdPass
{
public:
    static constexpr uint32_t MAX_STAGES = 8;

    void SetRenderState(uint32_t state, uint32_t value);
    void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value);
    void SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value);
    // Render states 19 and 20.
    void SetBlend(uint32_t source, uint32_t destination);
    // A stage's colour or alpha operation with its arguments (argument 0 is the third of three-argument
    // operations).
    void SetColorOp(uint32_t stage, uint32_t operation, uint32_t argument1, uint32_t argument2, uint32_t argument0 = 1);
    void SetAlphaOp(uint32_t stage, uint32_t operation, uint32_t argument1, uint32_t argument2, uint32_t argument0 = 1);
    // Every stage's texture-coordinate index becomes the stage number.
    void ResetTexCoordIndices();
    // The colour-write mask (render state 168) from a text of the letters r, g, b and a.
    void SetColorWrite(const char* channels);
    const shdStateSet& GetStateSet() const { return m_StateSet; }
    shdStateSet& GetStateSet() { return m_StateSet; }
    // The texture of a stage's record (an empty reference: none).
    void SetTexture(uint32_t stage, const boost::shared_ptr<qgTexture>& texture);
    const boost::shared_ptr<qgTexture>& GetTexture(uint32_t stage) const;
    // The material: diffuse, ambient, specular, emissive (RGBA each), then the power.
    float* GetMaterial() { return m_Material; }

    // Sends the states, the textures and the material to the engine's device.
    void Apply() const;

private:
    shdStateSet m_StateSet;
    boost::shared_ptr<qgTexture> m_Textures[MAX_STAGES];
    float m_Material[17] = {};
};
