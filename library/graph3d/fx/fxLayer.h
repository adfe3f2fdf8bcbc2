// fxLayer: the base of the post-effect engine's full-screen layers: a quad's vertex buffer and a one-pass shader.
#pragma once

#include "qkBoost.h"

#include <cstdint>

class qgVBDeclaration;
class qgVBDx;
class shdPass;
class shdShader;

// A layer draws one quad over a render target's viewport with a shader of one pass. A derived layer gives
// the quad's vertex layout (Create), the pass's states (SetupPass), the quad's vertices (FillQuad) and what
// is bound before the draw (BeginDraw); the base owns the buffer (dynamic, from the engine's buffer bank,
// which restores it around device loss) and the shader, and draws the quad's two triangles.
class fxLayer
{
public:
    fxLayer();
    virtual ~fxLayer();
    fxLayer(const fxLayer&) = delete;
    fxLayer& operator=(const fxLayer&) = delete;

    virtual bool Create() = 0;
    // The base states of every layer: no depth test or write, no culling.
    virtual void SetupPass(shdPass& pass);
    virtual void FillQuad(float x, float y, float width, float height) = 0;
    // Applies pass 0.
    virtual void BeginDraw();
    // Binds the buffer as stream 0 with its declaration and draws its two triangles.
    virtual void Draw();

    qgVBDx* GetBuffer() const { return m_Buffer.get(); }
    shdShader* GetShader() const { return m_Shader.get(); }

protected:
    // Makes the four-vertex buffer of the declaration and the shader with one pass set up by SetupPass.
    bool CreateBase(const qgVBDeclaration& declaration);

    boost::shared_ptr<qgVBDx> m_Buffer;
    boost::shared_ptr<shdShader> m_Shader;
};
