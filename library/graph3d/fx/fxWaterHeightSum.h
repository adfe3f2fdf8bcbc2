// fxWaterHeightSum: the full-screen layer that adds two textures, each through its own texture transform.
#pragma once

#include "fxLayer.h"
#include "qkBoost.h"

#include <cstdint>

class fxRenderTarget;
class qgTextureDx;
class shdFXShader;

// Sums two sources into a render target: each corner's texture coordinates (0 or 1, shifted by half a texel
// of the target) go through transform A into set 0 and through transform B into set 1, and the pixel shader
// "fxWaterHeightSum" (an effect of its own, "fxWaterHeightSum.fx") outputs the sum of the two samples. The
// water builds its fallback wave map with it.
class fxWaterHeightSum : public fxLayer
{
public:
    static constexpr const char* SHADER_FILE = "fxWaterHeightSum.fx";

    fxWaterHeightSum();
    ~fxWaterHeightSum() override;

    // Pre-transformed positions and two sets of two floats: 32 bytes, its buffer and the shader.
    void Init() override;
    // The layer's pass without its pixel shader (the effect draws the pixels); texture coordinate index =
    // stage number on the first min(stages, 4) stages, colour and alpha from the white texture factor.
    void CreateShader() override;
    void FillVertexBuffer(float x, float y, float width, float height) override;
    // Pass 0, the sources and the per-frame constants.
    void SetStates() override;
    // The pixel shader from the file (the path given, else the name in the engine's shader folder).
    virtual bool CreatePixelShader(const char* path);
    void SetConstants();
    // Holds the sources and copies the transforms, draws into the target over its whole size, then lets
    // the sources go.
    void Run(fxRenderTarget& target, const boost::shared_ptr<qgTextureDx>& a, const float* transformA,
             const boost::shared_ptr<qgTextureDx>& b, const float* transformB);

    shdFXShader* GetPixelShader() const { return m_PixelShader; }
    const float* GetConstants() const { return m_Constants[0]; }

private:
    boost::shared_ptr<qgTextureDx> m_TextureA, m_TextureB;
    float m_TransformA[16];
    float m_TransformB[16];
    float m_TargetWidth = 1.0f, m_TargetHeight = 1.0f;
    float m_Constants[5][4] = {};
    shdFXShader* m_PixelShader = nullptr;
};
