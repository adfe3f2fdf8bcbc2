// shdShader: a shader of the engine's shader set: a list of passes drawn one by one.
#pragma once

#include "qkBoost.h"
#include "qkVector.h"
#include "shdPass.h"

#include <cstdint>

// A shader made of passes; drawing with it applies a pass to the engine's device before each draw.
class shdShader
{
public:
    void AddPass(const boost::shared_ptr<shdPass>& pass) { m_Passes.push_back(pass); }
    uint32_t GetPassCount() const { return static_cast<uint32_t>(m_Passes.size()); }
    shdPass* GetPass(uint32_t index) const { return index < m_Passes.size() ? m_Passes[index].get() : nullptr; }
    // Applies the pass of the index; false when the shader has no such pass.
    bool RenderPass(uint32_t index) const;
    // The pass kinds the shader draws in: a render context's pass kind must intersect it.
    void SetPassMask(uint32_t mask) { m_PassMask = mask; }
    uint32_t GetPassMask() const { return m_PassMask; }
    bool AcceptsPass(uint32_t passKind) const { return (m_PassMask & passKind) != 0; }

private:
    qkVector<boost::shared_ptr<shdPass>> m_Passes;
    uint32_t m_PassMask = 1;
};
