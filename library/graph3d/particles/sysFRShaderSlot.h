// sysFRShaderSlot: a particle shader of one file and variant, with the draw ranges the systems using it gave.
#pragma once

#include "qkBoost.h"
#include "qkString.h"

#include <cstdint>
#include <vector>

class qgRenderContext;
class shdShader;
class sysCtrl;

// The shader's passes draw the ranges (vertex buffer slot, start vertex, vertex count) collected this frame.
// The shader arrives with the particle shader loader; until then the slot holds an empty shader that
// accepts no pass.
class sysFRShaderSlot
{
public:
    struct Range
    {
        uint32_t m_Slot = 0;
        uint32_t m_Start = 0;
        uint32_t m_Count = 0;
    };

    sysFRShaderSlot(const char* name, bool flag1, bool flag2);

    const qkString& GetName() const { return m_Name; }
    bool GetFlag1() const { return m_Flag1; }
    bool GetFlag2() const { return m_Flag2; }
    void SetShader(const boost::shared_ptr<shdShader>& shader) { m_Shader = shader; }
    const boost::shared_ptr<shdShader>& GetShader() const { return m_Shader; }

    bool Accepts(const qgRenderContext& context) const;
    uint32_t GetPassCount() const;
    void SetFogEnable(uint32_t pass, bool enable);
    void BeginPass(uint32_t pass);
    // One triangle-list draw per run of adjacent ranges in the same vertex buffer slot.
    void Draw(sysCtrl& control, bool firstPass);
    void End() {}

    void AddRange(uint32_t slot, uint32_t start, uint32_t count);
    void ClearRanges() { m_Ranges.clear(); }
    const std::vector<Range>& GetRanges() const { return m_Ranges; }

private:
    qkString m_Name;
    bool m_Flag1;
    bool m_Flag2;
    boost::shared_ptr<shdShader> m_Shader;
    std::vector<Range> m_Ranges;
};
