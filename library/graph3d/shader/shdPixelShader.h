// shdPixelShader: a pixel shader assembled from text, with its constant registers.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <array>
#include <cstdint>

class pfRenderShader;

// The device pixel shader assembled from a text, and the four-float constants a pass sends from register 0
// upward. A text that does not assemble leaves no device shader; the assembler's message is reported with
// the shader's name.
class shdPixelShader
{
public:
    using Constant = std::array<float, 4>;

    shdPixelShader() = default;
    virtual ~shdPixelShader();
    shdPixelShader(const shdPixelShader&) = delete;
    shdPixelShader& operator=(const shdPixelShader&) = delete;

    // Assembles the text on the engine's device; false (reported, no device shader) when it does not.
    bool Create(const qkString& name, const char* text);
    pfRenderShader* GetDeviceShader() const { return m_Shader; }
    const qkString& GetName() const { return m_Name; }
    // Register index takes the four floats; the list grows with zero registers to reach it.
    void SetConstant(uint32_t index, const float* values4);
    const qkVector<Constant>& GetConstants() const { return m_Constants; }

private:
    qkString m_Name;
    pfRenderShader* m_Shader = nullptr;
    qkVector<Constant> m_Constants;
};
