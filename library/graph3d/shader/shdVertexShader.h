// shdVertexShader: a vertex shader assembled from text, owned by one pass.
#pragma once

#include <cstdint>

class pfRenderShader;

// The device vertex shader assembled from a text. A text that does not assemble leaves no device shader;
// the assembler's message is reported.
class shdVertexShader
{
public:
    shdVertexShader() = default;
    virtual ~shdVertexShader();
    shdVertexShader(const shdVertexShader&) = delete;
    shdVertexShader& operator=(const shdVertexShader&) = delete;

    // Assembles the text on the engine's device; false (reported, no device shader) when it does not.
    bool Create(const char* text);
    pfRenderShader* GetDeviceShader() const { return m_Shader; }

private:
    pfRenderShader* m_Shader = nullptr;
};
