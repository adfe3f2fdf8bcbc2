// shdFXShader: the effect shader: a shader drawn through a compiled effect's technique and passes.
#pragma once

#include "pfEffect.h"
#include "qkBoost.h"
#include "qkString.h"
#include "shdFXDefines.h"
#include "shdPerfViewShader.h"
#include "shdShader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class pfRenderVertexDeclaration;
class qgRenderContext;
class qgTextureDx;
class qmMatrix;

// A shader whose passes are drawn by an effect of the effect bank: each pass applies its own state set (the
// shader's pass of the same index, when it has one) and then the effect's pass. The base handles are the
// effect's matrices ("World", "ViewProj", "WorldViewProj"), set from the engine's transforms at every pass.
// While a render context turns the performance view on, its override shader takes the passes over: each pass
// sets up the view's pass and draws the shader's buffers once, and no effect pass is begun.
class shdFXShader : public shdShader
{
public:
    shdFXShader() = default;
    ~shdFXShader() override;

    // Compiles the file with the definitions through the engine's effect bank (the includes are read from
    // the effect's own folder), replacing the effect held; false when it did not compile. The shader holds
    // the bank's effect of that file and definitions, shared; with forceCopy a copy of its own. The flags go
    // to the effect's compilation.
    bool LoadFile(const char* name, const pfEffectDefine* definitions, bool forceCopy = false, uint32_t flags = 0);
    bool LoadFile(const char* name, const shdFXDefines& definitions, bool forceCopy = false, uint32_t flags = 0);

    // The load of an effect shader: the shared effect of the file and definitions, its technique, the
    // standard parameters' handles and the vertex declaration of its passes' inputs.
    virtual bool Load(const char* fileName, const shdFXDefines& definitions, uint32_t flags);
    // The technique drawn: the effect's first; derived shaders choose by name.
    virtual void InitTechnique();
    // The handles of "WorldViewProj", "World" and "EyePos" (exact names); derived shaders call this first.
    virtual void BindParameters();
    // On pass 0 only: WorldViewProj (with the near and far offsets), World and the eye positions.
    virtual void ActivateParameters(uint32_t passIndex);
    // (start, 1 / (end - start), density, 1) of each of the wrapper's two fog records that is enabled.
    virtual void SetFog(pfEffectHandle fogHandle1, pfEffectHandle fogHandle2);
    // The frame's first lights (at most maxLights) as "LightArray[i].PosObj", ".Pos", ".Color" and ".Attn";
    // answers how many.
    virtual uint32_t SetLightArray(uint32_t maxLights, const qmMatrix& worldToObject);
    // The declaration of the technique's passes' vertex inputs, stream 0, in the order met, each once; added to
    // the shader's own declaration too, which fills and draws its buffers.
    void PrepareVBDeclaration();
    const std::vector<pfD3DVERTEXELEMENT9>& GetDeclarationElements() const { return m_DeclarationElements; }
    pfEffectHandle GetTechniqueHandle() const { return m_Technique; }
    void SetDepthOffsets(float nearOffset, float farOffset)
    {
        m_NearOffset = nearOffset;
        m_FarOffset = farOffset;
    }
    pfEffectHandle GetWorldHandleBound() const { return m_hWorld; }
    pfEffectHandle GetEyePosHandle() const { return m_hEyePos; }
    void SetEyePosObjHandle(pfEffectHandle handle) { m_hEyePosObj = handle; }
    shdFXDefines& GetDefines() { return m_Defines; }
    const qkString& GetFxFileName() const { return m_FxFileName; }
    void SetFxFileName(const char* name) { m_FxFileName = name != nullptr ? name : ""; }
    // The engine's eye position.
    static void GetEyePosition(float* out);
    // Holds the effect (shared, or none).
    void SetEffect(const boost::shared_ptr<pfEffect>& effect);
    pfEffect* GetEffect() const { return m_Effect; }
    const boost::shared_ptr<pfEffect>& GetEffectRef() const { return m_EffectRef; }

    // Begins the effect's current technique (after the base's refill); 0 without an effect or passes. With a
    // context: the override is prepared, and while it is active its passes are answered instead.
    uint32_t Begin(qgRenderContext* context) override;
    // Begins a pass: the matrices, the pass's state set, the material when drawn by the fixed pipeline, then
    // the effect's pass (the previous pass is ended first). While the override took this Begin over, its pass.
    // Drawers of geometry of their own call this, draw, then EndPass.
    virtual bool BeginPass(uint32_t pass);
    // Begins the pass, draws the shader's own buffers unless the override's threshold (the maximum batch
    // size) holds at least their triangles, and ends the pass. While the override took over: its pass, then
    // one draw.
    bool RenderPass(uint32_t pass) const override;
    virtual void EndPass();
    // Ends what Begin began: the override's passes, or the effect's.
    void End() override;
    // Makes the override on the first context that carries the performance view's enable attribute and
    // hands it the context's settings; nothing for a context without it.
    virtual void PrepareOverride(qgRenderContext* context);
    // The size of the texture bound, for the override's delta texture (nothing without override or texture).
    void SetOverrideTexture(const qgTextureDx* texture);
    shdPerfViewShader* GetOverride() const { return m_Override.get(); }
    // The triangle count at or below which the shader's own buffers are not drawn (0: every one is).
    int32_t GetDrawThreshold() const;
    shdShader* NewInstance() const override;
    uint32_t GetEffectPassCount() const { return m_EffectPasses; }
    // The base copy (passes copied), then of another effect shader the effect (shared), the handles, the
    // declaration and the depth offsets; not the technique, definitions, file name nor override.
    void Copy(const shdShader& other) override;
    // The base handles by name, null for a name the effect lacks.
    virtual void GetHandles();
    // The matrices from the engine's transforms.
    void SetMatrices();
    void SetVector(pfEffectHandle handle, const float* vector4);
    void SetVector(pfEffectHandle handle, float x, float y, float z, float w);
    void SetFloat(pfEffectHandle handle, float value);
    void SetMatrix(pfEffectHandle handle, const float* matrix16);
    // The engine texture's device texture, its size to the override; nothing for no texture.
    using shdShader::SetTexture;
    void SetTexture(pfEffectHandle handle, const qgTextureDx* texture);
    void SetTextureD3D(pfEffectHandle handle, const void* deviceTexture);
    // (x, y, 0, 1), (x, y, z, 1), the four floats, and an ARGB colour as (R, G, B, A) / 255.
    void SetVector2(pfEffectHandle handle, const float* xy);
    void SetPoint(pfEffectHandle handle, const float* xyz);
    void SetVectorRaw(pfEffectHandle handle, const float* xyzw);
    void SetColor(pfEffectHandle handle, uint32_t argb);
    // A float4x4 holds the Direct3D matrix whichever way it is set: the stages compute M * v.
    void SetMatrixTranspose(pfEffectHandle handle, const float* matrix16);
    // Below pixel shaders 1.1 of the engine the effect's passes fall back to the fixed pipeline.
    bool IsFixedFunction() const override;
    uint32_t ApplySettings(const shdSettings& settings) override;

    void SetDeclaration(pfRenderVertexDeclaration* declaration) { m_Declaration = declaration; }
    pfRenderVertexDeclaration* GetDeclaration() const { return m_Declaration; }
    pfEffectHandle GetWorldHandle() const { return m_hWorld; }
    pfEffectHandle GetViewProjHandle() const { return m_hViewProj; }
    pfEffectHandle GetWorldViewProjHandle() const { return m_hWorldViewProj; }

protected:
    // The technique this shader draws, made the effect's current one; derived shaders choose by name. The
    // effect may be shared: Begin makes it current again.
    void SetTechniqueHandle(pfEffectHandle technique);
    // Runs the effect pass of the index after the shader's part of it; while the override took this Begin over,
    // the override's pass instead.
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
    pfEffectHandle m_hEyePos = nullptr;
    pfEffectHandle m_hEyePosObj = nullptr;
    pfEffectHandle m_Technique = nullptr;
    float m_NearOffset = 0.0f;
    float m_FarOffset = 0.0f;
    qkString m_FxFileName;
    shdFXDefines m_Defines;
    std::vector<pfD3DVERTEXELEMENT9> m_DeclarationElements;
    // The light array's handles by light, found by name once for the effect held: PosObj, Pos, Color, Attn.
    std::vector<std::array<pfEffectHandle, 4>> m_LightHandles;
    std::unique_ptr<shdPerfViewShader> m_Override;
    // The override answers the passes of the current Begin.
    mutable bool m_OverrideBegun = false;
};
