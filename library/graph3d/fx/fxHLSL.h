// fxHLSL: the base of the post effects written as effect files, each drawing one screen-aligned quad.
#pragma once

#include "qkBoost.h"

#include <cstdint>

class qgRenderContext;
class qgTextureDx;
class shdFXDefines;
class shdFXShader;

// An effect-file post effect: it owns the effect-file shader of its file and passes the effect's pass
// protocol on to it; derived effects draw their quad in RenderPass. Without a loaded file it draws nothing.
class fxHLSL
{
public:
    fxHLSL() = default;
    virtual ~fxHLSL();
    fxHLSL(const fxHLSL&) = delete;
    fxHLSL& operator=(const fxHLSL&) = delete;

    // A new effect-file shader of the path and defines; false when it did not load (the shader is kept).
    virtual bool Load(const char* path, const shdFXDefines& defines);
    // The shader's Begin: the number of passes (0 without a shader).
    virtual uint32_t Begin(qgRenderContext* context);
    virtual void End();
    // Applies the state set of the shader's pass; derived effects draw here.
    virtual void RenderPass(uint32_t pass);
    virtual void BeginPass(uint32_t pass);
    virtual void CommitChanges();
    virtual void EndPass();
    // Begin, every pass, End.
    virtual void Render(qgRenderContext* context);

    // Effect parameters by name (nothing without a shader or a parameter of the name).
    void SetVector(const char* name, const float* vector4);
    void SetFloat(const char* name, float value);
    void SetTexture(const char* name, const qgTextureDx* texture);
    // An array of four-float vectors: one parameter of the name, else its elements "name[0]" onwards.
    void SetVectorArray(const char* name, const float* vectors4, uint32_t count);

    shdFXShader* GetShader() const { return m_Shader; }
    bool IsLoaded() const;

protected:
    boost::shared_ptr<shdFXShader> m_ShaderRef;
    shdFXShader* m_Shader = nullptr;
};
