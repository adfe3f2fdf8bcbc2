// shdPass: one pass of a shader: the device states it sets, its texture stages, material and shaders.
#pragma once

#include "qkBoost.h"
#include "qkString.h"
#include "qkVector.h"
#include "shdStage.h"
#include "shdStateSet.h"

#include <cstdint>

class qgTextureDx;
class shdPixelShader;
class shdVertexShader;

// Everything one pass sets before a draw: its state set (the states in which it differs from the device
// wrapper's reference block), a fixed-function material, an assembled vertex shader of its own, a pixel
// shader shared through the engine's bank, and its texture stages in stage order. A disabled pass is
// skipped by the shaders and counts as no pass.
class shdPass
{
public:
    static constexpr uint32_t MAX_STAGES = 8;
    // The material's layout: diffuse, ambient, specular and emissive colours (RGBA each), then the power.
    enum : uint32_t
    {
        MATERIAL_DIFFUSE = 0,
        MATERIAL_AMBIENT = 4,
        MATERIAL_SPECULAR = 8,
        MATERIAL_EMISSIVE = 12,
        MATERIAL_POWER = 16,
    };
    using StageRef = boost::shared_ptr<shdStage>;

    // Every stage the device offers reads the coordinate set of its own number, else set 0.
    explicit shdPass(bool texCoordsByStage = true);
    virtual ~shdPass();
    shdPass(const shdPass&) = delete;
    shdPass& operator=(const shdPass&) = delete;

    void SetRenderState(uint32_t state, uint32_t value);
    void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value);
    void SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value);
    // Render states 19 and 20.
    void SetBlend(uint32_t source, uint32_t destination);
    // A stage's colour or alpha operation with its arguments (argument 0 is the third of three-argument
    // operations).
    void SetColorOp(uint32_t stage, uint32_t operation, uint32_t argument1, uint32_t argument2, uint32_t argument0 = 1);
    void SetAlphaOp(uint32_t stage, uint32_t operation, uint32_t argument1, uint32_t argument2, uint32_t argument0 = 1);
    // Every offered stage's texture-coordinate index becomes the stage number, or 0.
    void ResetTexCoordIndices();
    void ClearTexCoordIndices();
    // The colour-write mask (render state 168) from a text of the letters r, g, b and a, either case.
    void SetColorWriteMask(const char* channels);
    const shdStateSet& GetStateSet() const { return m_StateSet; }
    shdStateSet& GetStateSet() { return m_StateSet; }

    // The stages in stage order.
    void AddStage(const StageRef& stage) { m_Stages.push_back(stage); }
    uint32_t GetNbStages() const { return uint32_t(m_Stages.size()); }
    shdStage* GetStage(uint32_t index) const { return index < m_Stages.size() ? m_Stages[index].get() : nullptr; }
    // The texture of a stage, the stages up to it made when missing (an empty reference: none).
    void SetTexture(uint32_t stage, const boost::shared_ptr<qgTextureDx>& texture);
    const boost::shared_ptr<qgTextureDx>& GetTexture(uint32_t stage) const;

    // The material: diffuse, ambient, specular, emissive (RGBA each), then the power.
    float* GetMaterial() { return m_Material; }
    const float* GetMaterial() const { return m_Material; }
    const qkString& GetName() const { return m_Name; }
    void SetName(const qkString& name) { m_Name = name; }
    bool IsEnabled() const { return m_Enabled != 0; }
    void SetEnabled(bool enabled) { m_Enabled = enabled ? 1 : 0; }

    // A vertex shader of this pass alone, assembled from the text (the previous one is released).
    void SetVertexShader(const char* text);
    // The bank's shared pixel shader of the name, assembled from the text on the name's first request.
    void SetPixelShader(const qkString& name, const char* text);
    // Constant register index of the pass's pixel shader (nothing without one).
    void SetPixelShaderConstant(uint32_t index, const float* values4);
    const boost::shared_ptr<shdPixelShader>& GetPixelShader() const { return m_PixelShader; }
    const boost::shared_ptr<shdVertexShader>& GetVertexShader() const { return m_VertexShader; }

    // The state set through the device wrapper; the material; then everything.
    void ApplyStates() const;
    void ApplyMaterial() const;
    void Activate() const;
    // The states, a copy of each of the other's stages appended, material, name and the shared shaders.
    void Copy(const shdPass& other);
    // "Stage i :    " and the stage's dump, for every stage.
    void Dump(qkString& out) const;

private:
    shdStateSet m_StateSet;
    qkVector<StageRef> m_Stages;
    float m_Material[17] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 64.0f};
    uint32_t m_MaterialWords[2] = {};
    qkString m_Name;
    uint32_t m_Words[2] = {};
    boost::shared_ptr<shdPixelShader> m_PixelShader;
    boost::shared_ptr<shdVertexShader> m_VertexShader;
    uint8_t m_Enabled = 1;
};
