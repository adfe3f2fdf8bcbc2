// fxRenderTarget: one render target of the post-effect engine's pool, wrapping a render-target texture.
#pragma once

#include "qkBoost.h"

#include <cstdint>
#include <utility>

class qgRenderTextureDx;

// A pooled target of the effect chain: the wrapped render-target texture with the values and flags the pool
// matches targets by, and whether the pool has lent it out.
class fxRenderTarget
{
public:
    fxRenderTarget() = default;
    virtual ~fxRenderTarget() = default;
    fxRenderTarget(const fxRenderTarget&) = delete;
    fxRenderTarget& operator=(const fxRenderTarget&) = delete;

    void SetInUse(bool on) { m_InUse = on; }
    bool IsInUse() const { return m_InUse; }
    // Unbinds every texture stage the device offers, then renders into the whole wrapped texture, cleared
    // as asked.
    void Begin(bool clearTarget, bool clearDepth, bool clearStencil);
    void End();
    void SetClearColor(uint32_t colour);
    uint32_t GetClearColor() const { return m_ClearColour; }
    void Activate(uint32_t stage);
    uint32_t GetWidth() const;
    uint32_t GetHeight() const;
    std::pair<uint32_t, uint32_t> GetSize() const { return {GetWidth(), GetHeight()}; }
    // (0.5 / width, 0.5 / height).
    std::pair<float, float> GetHalfTexel() const;
    // Copies the device's back buffer into level 0 of the wrapped texture, filtered linearly.
    bool CopyBackBuffer();

    void SetTexture(const boost::shared_ptr<qgRenderTextureDx>& texture) { m_Texture = texture; }
    const boost::shared_ptr<qgRenderTextureDx>& GetTexture() const { return m_Texture; }

    // The values and flags the effect engine sets and its pool matches.
    uint32_t m_Values[3] = {0, 0, 0};
    uint8_t m_Flags[2] = {0, 0};
    uint32_t m_Value = 0;

private:
    bool m_InUse = false;
    boost::shared_ptr<qgRenderTextureDx> m_Texture;
    uint32_t m_ClearColour = 0;
};
