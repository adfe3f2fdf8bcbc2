// shdShader: a shader of the engine's shader set: a list of passes drawn one by one.
#pragma once

#include "qkBoost.h"
#include "qkVector.h"
#include "shdPass.h"

#include <cstdint>

// A record of settings handed to every shader of a set: kind 4 records render states in the passes
// named by its entries, kind 5 gives the shader a value; other kinds are the shader classes' own.
struct shdSettings
{
    struct Entry
    {
        uint32_t m_Pass = 0;
        uint32_t m_State = 0;
        uint32_t m_Value = 0;
    };
    uint32_t m_Kind = 0;
    uint32_t m_Value = 0;
    qkVector<Entry> m_Entries;
};

// A shader made of passes; drawing with it applies a pass to the engine's device before each draw.
class shdShader
{
public:
    shdShader() = default;
    virtual ~shdShader() = default;
    shdShader(const shdShader&) = delete;
    shdShader& operator=(const shdShader&) = delete;

    void AddPass(const boost::shared_ptr<shdPass>& pass) { m_Passes.push_back(pass); }
    uint32_t GetPassCount() const { return static_cast<uint32_t>(m_Passes.size()); }
    shdPass* GetPass(uint32_t index) const { return index < m_Passes.size() ? m_Passes[index].get() : nullptr; }
    // Applies the pass of the index; false when the shader has no such pass.
    virtual bool RenderPass(uint32_t index) const;
    // The pass kinds the shader draws in: a render context's pass kind must intersect it.
    void SetPassMask(uint32_t mask) { m_PassMask = mask; }
    uint32_t GetPassMask() const { return m_PassMask; }
    bool AcceptsPass(uint32_t passKind) const { return (m_PassMask & passKind) != 0; }
    // Whether the shader draws through the fixed pipeline: a shader of passes always does.
    virtual bool IsFixedPipeline() const { return true; }
    // Kind 4: each entry whose pass exists records its render state there; kind 5: the value is kept.
    virtual void ApplySettings(const shdSettings& settings);
    uint32_t GetSettingsValue() const { return m_SettingsValue; }

protected:
    // The passes are shared by a copy of the shader.
    const qkVector<boost::shared_ptr<shdPass>>& GetPasses() const { return m_Passes; }
    void SetPasses(const qkVector<boost::shared_ptr<shdPass>>& passes) { m_Passes = passes; }

private:
    qkVector<boost::shared_ptr<shdPass>> m_Passes;
    uint32_t m_PassMask = 1;
    uint32_t m_SettingsValue = 0;
};
