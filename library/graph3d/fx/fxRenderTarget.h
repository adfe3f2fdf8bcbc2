// fxRenderTarget: one render target of the post-effect engine's pool, wrapping a render-target texture.
#pragma once

#include "qkBoost.h"

#include <cstdint>
#include <utility>

class qgRenderTextureDx;

// A pooled target of the post effects: the wrapped render-target texture with what the pool matches targets
// by (its size or its scale of the back buffer, its pixel format, its depth and stencil flags), and whether
// the pool has lent it out. Its texture goes with the device and is made again, with the same parameters, at
// reset; a scaled target then follows the back buffer's new size.
class fxRenderTarget
{
public:
    fxRenderTarget() = default;
    virtual ~fxRenderTarget() = default;
    fxRenderTarget(const fxRenderTarget&) = delete;
    fxRenderTarget& operator=(const fxRenderTarget&) = delete;

    // A new render texture of the size and pixel format (10 A8R8G8B8, 37 the back buffer's, 34 R32F …) with a
    // depth surface when asked (D24S8 with stencil, else D24X8); false when the device made no texture.
    bool Create(std::pair<uint32_t, uint32_t> size, uint32_t format, bool withDepth, bool withStencil);
    // The back buffer's size times the scale (in single precision, truncated; at least 1 x 1), then Create.
    bool CreateScaled(float scale, uint32_t format, bool withDepth, bool withStencil);
    // Create again with what was stored: the size when the scale is 0, else the scale of the back buffer now.
    bool Recreate();
    // The render texture lets its surfaces and texture go and is forgotten (device loss).
    void ReleaseTexture();

    void SetInUse(bool on = true) { m_InUse = on; }
    void SetFree() { m_InUse = false; }
    bool IsInUse() const { return m_InUse; }
    // Unbinds every texture stage the device offers, then renders into the whole wrapped texture, cleared
    // as asked.
    void Begin(bool clearTarget, bool clearDepth, bool clearStencil);
    void End();
    void SetClearColor(uint32_t colour);
    uint32_t GetClearColor() const { return m_ClearColour; }
    void BindTexture(uint32_t stage);
    void Activate(uint32_t stage) { BindTexture(stage); }
    // The texture's real size (0 x 0 without one).
    uint32_t GetWidth() const;
    uint32_t GetHeight() const;
    std::pair<uint32_t, uint32_t> GetSize() const { return {GetWidth(), GetHeight()}; }
    // (0.5 / width, 0.5 / height).
    std::pair<float, float> GetHalfTexel() const;
    // Copies the device's back buffer into level 0 of the wrapped texture, filtered linearly.
    bool CopyBackBuffer();

    void SetTexture(const boost::shared_ptr<qgRenderTextureDx>& texture) { m_Texture = texture; }
    const boost::shared_ptr<qgRenderTextureDx>& GetTexture() const { return m_Texture; }

    // What the pool matches by.
    std::pair<uint32_t, uint32_t> GetRequestedSize() const { return {m_Width, m_Height}; }
    float GetScale() const { return m_Scale; }
    uint32_t GetFormat() const { return m_Format; }
    bool HasDepth() const { return m_WithDepth; }
    bool HasStencil() const { return m_WithStencil; }

private:
    bool m_InUse = false;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    float m_Scale = 0.0f;
    bool m_WithDepth = false;
    bool m_WithStencil = false;
    boost::shared_ptr<qgRenderTextureDx> m_Texture;
    uint32_t m_Format = 0;
    uint32_t m_ClearColour = 0;
};
