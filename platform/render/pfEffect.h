// pfEffect: a compiled effect of a device: techniques of passes, each a program, and parameters by name.
#pragma once

#include "pfEffectFile.h"
#include "pfRenderTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class pfRenderDevice;
class pfRenderProgram;

// Where an effect sends the states its passes set: the program of the pass (its vertex and pixel stages at
// once), the textures of its texture parameters and the pass's render, sampler and texture-stage states.
// Without one the effect sets them on its device itself. The transforms, material, lights and FVF are the
// device's own calls, offered for effects that set them. Shader constants have no call here: a program's
// uniforms are the effect's parameters, which the effect sends to the program itself.
class pfEffectStateManager
{
public:
    virtual ~pfEffectStateManager() = default;
    virtual pfHRESULT SetTransform(uint32_t state, const float* matrix16) = 0;
    virtual pfHRESULT SetMaterial(const pfD3DMATERIAL9& material) = 0;
    virtual pfHRESULT SetLight(uint32_t index, const pfD3DLIGHT9& light) = 0;
    virtual pfHRESULT LightEnable(uint32_t index, bool enable) = 0;
    virtual pfHRESULT SetRenderState(uint32_t state, uint32_t value) = 0;
    virtual pfHRESULT SetTexture(uint32_t stage, const void* texture) = 0;
    virtual pfHRESULT SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) = 0;
    virtual pfHRESULT SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value) = 0;
    virtual pfHRESULT SetFVF(uint32_t fvf) = 0;
    virtual pfHRESULT SetProgram(pfRenderProgram* program) = 0;
};

// A handle of a technique or a parameter: null names nothing. Handles stay valid for the effect's life.
using pfEffectHandle = const void*;

// The effect made from an effect file with a set of definitions: each pass of each technique is a program of
// the device. Parameter values live in the effect; a pass sends them to its program when it begins and at
// CommitChanges. One technique is current (the first at creation). Between Begin and End, BeginPass sets a
// pass's program, its states and its textures, EndPass leaves them set, End sets the fixed-function states
// again.
class pfEffect
{
public:
    // Reads, checks and compiles the text; on failure effect is null and errors says what and where.
    static pfHRESULT Create(pfRenderDevice& device, const char* data, uint32_t length, const char* fileName,
                            const pfEffectDefine* defines, pfEffectInclude* include, uint32_t flags, pfEffect*& effect,
                            std::string* errors);
    ~pfEffect();
    pfEffect(const pfEffect&) = delete;
    pfEffect& operator=(const pfEffect&) = delete;
    // Gives the programs back to the device and deletes the effect.
    void Release() { delete this; }

    pfEffectHandle GetTechniqueByName(const char* name) const;
    pfEffectHandle GetParameterByName(pfEffectHandle parent, const char* name) const;
    pfHRESULT SetTechnique(pfEffectHandle technique);
    pfEffectHandle GetCurrentTechnique() const { return m_Current; }
    const char* GetTechniqueName(pfEffectHandle technique) const;
    uint32_t GetTechniqueCount() const { return uint32_t(m_Techniques.size()); }
    uint32_t GetParameterCount() const { return uint32_t(m_Parameters.size()); }
    // Techniques and parameters by index (null past the end), a parameter's description, a technique's
    // passes and their descriptions (states and vertex inputs; null past the end).
    pfEffectHandle GetTechnique(uint32_t index) const;
    pfEffectHandle GetParameter(uint32_t index) const;
    const pfEffectParameter* GetParameterDesc(pfEffectHandle parameter) const;
    uint32_t GetPassCount(pfEffectHandle technique) const;
    const pfEffectPass* GetPassDesc(pfEffectHandle technique, uint32_t pass) const;

    // Begin answers the current technique's passes.
    pfHRESULT Begin(uint32_t* passes, uint32_t flags);
    pfHRESULT BeginPass(uint32_t pass);
    // Sends the values set since BeginPass to the pass's program.
    pfHRESULT CommitChanges();
    pfHRESULT EndPass();
    pfHRESULT End();
    bool IsInPass() const { return m_Pass != NoPass; }
    // Whether the device the effect was made on still lives.
    bool HasDevice() const { return !m_Lifetime.expired(); }

    // Values of float parameters (the parameter's floats at most; a smaller count leaves the rest), and the
    // textures of texture parameters; refused for a null handle or a parameter of another kind.
    pfHRESULT SetFloat(pfEffectHandle parameter, float value);
    pfHRESULT SetVector(pfEffectHandle parameter, const float* vector4);
    pfHRESULT SetFloatArray(pfEffectHandle parameter, const float* values, uint32_t count);
    pfHRESULT SetMatrix(pfEffectHandle parameter, const float* matrix16);
    pfHRESULT SetTexture(pfEffectHandle parameter, const void* texture);
    pfHRESULT GetFloatArray(pfEffectHandle parameter, float* values, uint32_t count) const;
    const void* GetTexture(pfEffectHandle parameter) const;

    void SetStateManager(pfEffectStateManager* manager) { m_StateManager = manager; }
    pfEffectStateManager* GetStateManager() const { return m_StateManager; }
    const pfEffectFile& GetFile() const { return m_File; }
    // The program of a pass of a technique (null past the end).
    pfRenderProgram* GetProgram(pfEffectHandle technique, uint32_t pass) const;

private:
    static constexpr uint32_t NoPass = 0xFFFFFFFFu;
    struct Parameter
    {
        const pfEffectParameter* m_Desc = nullptr;
        std::vector<float> m_Values;
        const void* m_Texture = nullptr;
    };
    struct Technique
    {
        const pfEffectTechnique* m_Desc = nullptr;
        std::vector<pfRenderProgram*> m_Programs;
    };

    explicit pfEffect(pfRenderDevice& device);
    Parameter* FindParameter(pfEffectHandle handle);
    const Parameter* FindParameter(pfEffectHandle handle) const;
    const Technique* FindTechnique(pfEffectHandle handle) const;
    pfHRESULT SendPass();
    pfHRESULT SendProgram(pfRenderProgram* program);
    pfHRESULT SendTexture(uint32_t stage, const void* texture);

    pfRenderDevice& m_Device;
    std::weak_ptr<const void> m_Lifetime;
    pfEffectFile m_File;
    std::vector<Parameter> m_Parameters;
    std::vector<Technique> m_Techniques;
    const Technique* m_Current = nullptr;
    pfEffectStateManager* m_StateManager = nullptr;
    bool m_Begun = false;
    uint32_t m_Pass = NoPass;
};
