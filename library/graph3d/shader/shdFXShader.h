// shdFXShader: the effect shader: a shader drawn through a compiled effect's technique and passes.
#pragma once

#include "pfEffect.h"
#include "qkBoost.h"
#include "shdShader.h"

#include <cstdint>

class pfRenderVertexDeclaration;
class qgRenderContext;
class shdFXDefines;
class qgTextureDx;

// A shader whose passes are drawn by an effect of the effect bank: each pass applies its own state set (the
// shader's pass of the same index, when it has one) and then the effect's pass. The base handles are the
// effect's matrices ("World", "ViewProj", "WorldViewProj"), set from the engine's transforms at every pass.
class shdFXShader : public shdShader
{
public:
    shdFXShader() = default;
    ~shdFXShader() override;

    // Compiles the file with the definitions through the engine's effect bank as a copy of its own (the
    // includes are read from "data\shader\"), replacing the effect held; false when it did not compile.
    bool LoadFile(const char* name, const pfEffectDefine* definitions);
    bool LoadFile(const char* name, const shdFXDefines& definitions);
    // Holds the effect (shared, or none).
    void SetEffect(const boost::shared_ptr<pfEffect>& effect);
    pfEffect* GetEffect() const { return m_Effect; }
    const boost::shared_ptr<pfEffect>& GetEffectRef() const { return m_EffectRef; }

    // Begins the effect's current technique; false without an effect or passes.
    uint32_t Begin(qgRenderContext* context) override;
    // Begins a pass: the matrices, the pass's state set, the material when drawn by the fixed pipeline, then
    // the effect's pass (the previous pass is ended first).
    bool BeginPass(uint32_t pass);
    bool RenderPass(uint32_t pass) const override;
    void EndPass();
    void End();
    uint32_t GetEffectPassCount() const { return m_EffectPasses; }
    // Shares the other's passes, effect and handles.
    virtual void Copy(const shdFXShader& other);
    // The base handles by name, null for a name the effect lacks.
    virtual void GetHandles();
    // The matrices from the engine's transforms.
    void SetMatrices();
    void SetVector(pfEffectHandle handle, const float* vector4);
    void SetVector(pfEffectHandle handle, float x, float y, float z, float w);
    void SetFloat(pfEffectHandle handle, float value);
    void SetMatrix(pfEffectHandle handle, const float* matrix16);
    void SetTexture(pfEffectHandle handle, const qgTextureDx* texture);
    // Below pixel shaders 1.1 of the engine the effect's passes fall back to the fixed pipeline.
    bool IsFixedPipeline() const override;
    uint32_t ApplySettings(const shdSettings& settings) override;

    void SetDeclaration(pfRenderVertexDeclaration* declaration) { m_Declaration = declaration; }
    pfRenderVertexDeclaration* GetDeclaration() const { return m_Declaration; }
    pfEffectHandle GetWorldHandle() const { return m_hWorld; }
    pfEffectHandle GetViewProjHandle() const { return m_hViewProj; }
    pfEffectHandle GetWorldViewProjHandle() const { return m_hWorldViewProj; }

protected:
    // Runs the effect pass of the index after the shader's part of it.
    bool DoBeginPass(uint32_t pass) const;

private:
    pfEffect* m_Effect = nullptr;
    boost::shared_ptr<pfEffect> m_EffectRef;
    pfRenderVertexDeclaration* m_Declaration = nullptr;
    pfEffectHandle m_hWorld = nullptr;
    pfEffectHandle m_hViewProj = nullptr;
    pfEffectHandle m_hWorldViewProj = nullptr;
    mutable bool m_InPass = false;
    uint32_t m_EffectPasses = 0;
};
