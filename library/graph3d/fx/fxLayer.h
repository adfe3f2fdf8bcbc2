// fxLayer: the full-screen layer: a render target's texture drawn as a screen-aligned quad by a one-pass shader.
#pragma once

#include "qkBoost.h"

#include <cstdint>

class fxRenderTarget;
class qgVBDeclaration;
class qgVBDx;
class shdShader;

// The building block of the image effects: a source target whose texture is drawn as a rectangle of
// pre-transformed vertices (a four-vertex fan from the engine's buffer bank, which keeps it across device
// loss) by a shader of one pass that draws the texture unlit, without depth test, straight onto the target.
// Derived effects replace the shader creation to add their own pixel shaders and constants, and run a
// source through the layer into a destination with Apply. The virtual operations keep the order of the
// effects' table: Init first, Draw eleventh.
class fxLayer
{
public:
    fxLayer();
    fxLayer(const fxLayer&) = delete;
    fxLayer& operator=(const fxLayer&) = delete;

    // The 28-byte vertex (POSITIONT, COLOR, TEXCOORD 0), its buffer, then the shader.
    virtual void Init();
    // One pass: no culling, depth or alpha test, one-by-zero blending, no lighting or specular; stage 0
    // selects the texture's colour and alpha; linear mip filtering on every stage; with pixel shaders 1.1 the
    // bank's "fxLayerPixelShader".
    virtual void CreateShader();
    // The declaration's vertex format code and a four-vertex dynamic, write-only fan of it.
    virtual void CreateVertexBuffer(const qgVBDeclaration& declaration);
    // Rendering into the source target, with all three clears (nothing without a target).
    virtual void BeginTarget();
    virtual void EndTarget();
    // The source becomes the layer's target; renders it over the whole destination.
    virtual void Apply(const boost::shared_ptr<fxRenderTarget>& destination,
                       const boost::shared_ptr<fxRenderTarget>& source);
    // FillVertexBuffer, SetStates, Draw.
    virtual void Render(float x, float y, float width, float height);
    // Render over the device's current viewport.
    virtual void RenderFullScreen();
    virtual ~fxLayer();
    // The corners (x, y), (x + w, y), (x + w, y + h), (x, y + h) at z 0 and rhw 1 with texture coordinates
    // (0, 0) to (1, 1) moved by half a texel of the source target; the colour is not written.
    virtual void FillVertexBuffer(float x, float y, float width, float height);
    // Pass 0 of the shader, then the source target's texture on stage 0.
    virtual void SetStates();
    // The buffer on stream 0 with its declaration; its two triangles.
    virtual void Draw();

    void SetTarget(const boost::shared_ptr<fxRenderTarget>& target) { m_Target = target; }
    const boost::shared_ptr<fxRenderTarget>& GetTarget() const { return m_Target; }
    qgVBDx* GetVertexBuffer() const { return m_VertexBuffer.get(); }
    uint32_t GetFVF() const { return m_FVF; }
    shdShader* GetShader() const { return m_Shader.get(); }

    // Whether the engine's device runs pixel shaders 1.1 (version word 0xFFFF0101) or better.
    static bool HasPixelShaders();
    // (0.5 / width, 0.5 / height) of a target's texture; (0, 0) without one.
    static void HalfTexel(const fxRenderTarget* target, float& hu, float& hv);

protected:
    // The layer's shader and pass, with the layer's pixel shader only when asked (a layer drawn by an effect
    // of its own leaves the pixel stage to the effect).
    void CreateBaseShader(bool layerPixelShader);
    // Locks the whole buffer with discard after marking it rewritten; null without a buffer.
    void* LockVertices();
    void UnlockVertices();

    boost::shared_ptr<fxRenderTarget> m_Target;
    boost::shared_ptr<qgVBDx> m_VertexBuffer;
    uint32_t m_FVF = 0;
    boost::shared_ptr<shdShader> m_Shader;
};
