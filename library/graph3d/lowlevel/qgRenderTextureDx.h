// qgRenderTextureDx: a texture that the engine renders into, with an optional depth-stencil surface.
#pragma once

#include "qgTextureDx.h"

class pfRenderSurface;
class pfRenderTexture;
class qgViewPort;

// One level of a render-target texture in the default pool, and its own depth-stencil surface when a depth
// type is given. Between BeginRender and EndRender the device draws into it: the render target, the depth
// surface and the viewport are pushed on the device cache's stacks and popped again. On device loss it
// releases its surfaces and texture; on reset it makes them again in the same size, colour type and depth.
class qgRenderTextureDx : public qgTextureDx
{
public:
    // The colour type that stands for the display's format.
    static constexpr uint32_t DisplayColorType = 37;

    explicit qgRenderTextureDx(const char* name) : qgTextureDx(name) {}
    ~qgRenderTextureDx() override;

    // A texture of the size and colour type (37: the display's) with render-target usage, trying the
    // device's render-target texture, then one in 32 bits, then one without usage; depth type 0: no depth
    // surface. False when no texture could be made (the object stays without surfaces).
    bool Create(uint32_t width, uint32_t height, uint32_t colourType, uint32_t depthType);
    // The depth is a depth texture (the depth format of the depth type, depth-stencil usage), whose level is
    // the depth surface and which the shaders then sample, rather than a depth-stencil surface; asked before
    // Create and kept across loss and reset. Where the device makes no such texture the plain surface serves.
    void SetDepthAsTexture(bool on) { m_DepthAsTexture = on; }
    bool IsDepthAsTexture() const { return m_DepthAsTexture; }
    // The depth texture (null without one).
    pfRenderTexture* GetDepthTexture() const { return m_DepthTexture; }
    // Releases the depth surface, the surface and the texture.
    void ReleaseSurfaces();
    // Draws into the texture from now on: the viewport (null: the whole texture) set and the target, depth
    // (only with a depth surface) and stencil (only with a depth format that has one) cleared as asked.
    void BeginRender(const qgViewPort* viewport, bool clearTarget, bool clearDepth, bool clearStencil);
    void EndRender();
    void SetClearColor(uint32_t colour) { m_ClearColour = colour; }
    void SetClearDepth(float depth) { m_ClearDepth = depth; }
    void SetClearStencil(uint32_t stencil) { m_ClearStencil = stencil; }
    uint32_t GetClearColor() const { return m_ClearColour; }
    // Copies the surface (or its source rectangle) into the level of the destination (or its rectangle),
    // filtered, with the colour key's pixels made transparent black (0: no key); false without a surface or
    // a destination.
    bool CopyTo(qgTextureDx* destination, uint32_t level, const pfRECT* destinationRect, const pfRECT* sourceRect,
                uint32_t colourKey);
    // The surface (or a rectangle of it) as an image file of the name's type; false without a surface.
    // The drawn picture saved as SaveSurfaceToFile does, the right way up whatever order the device's lock
    // gives its rows in, and every pixel opaque (a snapshot of the world); the texture keeps that picture.
    bool SaveOpaquePictureToFile(const char* fileName);
    bool SaveSurfaceToFile(const char* fileName, const pfRECT* rect);
    bool SaveLevelAsBmp(const char* fileName, const pfRECT* rect, uint32_t level) override;
    bool SaveLevelAsDds(const char* fileName, const pfRECT* rect, uint32_t level) override;
    void OnLostDevice() override { ReleaseSurfaces(); }
    void OnResetDevice() override;
    void Release() override { ReleaseSurfaces(); }
    uint32_t GetTextureType() const override { return 0; }

    pfRenderSurface* GetSurface() const { return m_Surface; }
    pfRenderSurface* GetDepthSurface() const { return m_DepthSurface; }
    uint32_t GetDepthType() const { return m_DepthType; }
    // The size and colour type the texture was created with (kept across loss and reset).
    uint32_t GetTargetWidth() const { return m_TargetWidth; }
    uint32_t GetTargetHeight() const { return m_TargetHeight; }
    uint32_t GetTargetColorType() const { return m_TargetColorType; }

private:
    pfRenderSurface* m_Surface = nullptr;
    pfRenderSurface* m_DepthSurface = nullptr;
    pfRenderTexture* m_DepthTexture = nullptr;
    bool m_DepthAsTexture = false;
    pfRenderDevice* m_SurfaceDevice = nullptr;
    uint32_t m_ClearColour = 0;
    float m_ClearDepth = 1.0f;
    uint32_t m_ClearStencil = 0;
    uint32_t m_DepthType = 0;
    uint32_t m_TargetWidth = 0;
    uint32_t m_TargetHeight = 0;
    uint32_t m_TargetColorType = 0;
    bool m_Rendering = false;
    bool m_PushedDepth = false;
};

qkSHARED_DECLARE(qgRenderTextureDx);
