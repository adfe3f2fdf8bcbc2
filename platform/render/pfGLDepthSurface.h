// pfGLDepthSurface: a depth-stencil surface of the GL device, a GL renderbuffer that a draw takes as its depth.
#pragma once

#include "pfRenderDevice.h"

#include <cstdint>

// A depth-stencil surface made by CreateDepthStencilSurface: a renderbuffer of its size in the GL form of its
// format (D24S8 and D24X8 as 24-bit depth with 8 bits of stencil, D16 and D32 as depth only). While it is the
// device's depth surface, draws and clears into a target no larger than it test, write and clear its depth
// and stencil instead of the target's own. As on a card, it is not locked.
class pfGLDepthSurface : public pfRenderSurface
{
public:
    pfGLDepthSurface(uint32_t width, uint32_t height, uint32_t format);
    ~pfGLDepthSurface() override;
    void GetDesc(pfD3DSURFACE_DESC& desc) const override;
    pfHRESULT LockRect(pfD3DLOCKED_RECT&, const pfRECT*, uint32_t) override { return pfD3DERR_INVALIDCALL; }
    pfHRESULT UnlockRect() override { return pfD3DERR_INVALIDCALL; }
    uint32_t GetName() const { return m_Name; }
    // Whether a target of that size can draw with it.
    bool Covers(uint32_t width, uint32_t height) const { return width <= m_Width && height <= m_Height; }
    // Attaches it as the depth (and stencil, when it has one) of the bound framebuffer.
    void Attach() const;
    // The formats it is made of.
    static bool IsSupportedFormat(uint32_t format);

private:
    uint32_t m_Width;
    uint32_t m_Height;
    uint32_t m_Format;
    uint32_t m_Name = 0;
};
