// The GL device's depth-stencil surfaces: a GL depth buffer that draws and clears into the back buffer or a
// render-target texture take as their depth while it is set, in place of the target's own.
#include "pfDirect3D.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr uint32_t DepthW = 16, DepthH = 16;

struct ColourVertex
{
    float x, y, z;
    uint32_t colour;
};

class pfGLDepthSurfaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string why;
        m_System = pfCreateGLDirect3D(&why);
        if (!m_System)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here: " << why;
        pfD3DPRESENT_PARAMETERS p;
        p.BackBufferWidth = DepthW;
        p.BackBufferHeight = DepthH;
        p.BackBufferFormat = pfD3DFMT_X8R8G8B8;
        p.EnableAutoDepthStencil = true;
        p.AutoDepthStencilFormat = pfD3DFMT_D24S8;
        p.Windowed = true;
        pfRenderDevice* device = nullptr;
        ASSERT_EQ(
            m_System->CreateDevice(0, pfD3DDEVTYPE_HAL, nullptr, pfD3DCREATE_HARDWARE_VERTEXPROCESSING, p, device),
            pfD3D_OK);
        m_Device.reset(device);
        ASSERT_EQ(m_Device->CreateVertexBuffer(sizeof(ColourVertex) * 4, pfD3DUSAGE_DYNAMIC,
                                               pfD3DFVF_XYZ | pfD3DFVF_DIFFUSE, pfD3DPOOL_MANAGED, m_Buffer),
                  pfD3D_OK);
    }

    void TearDown() override
    {
        if (!m_Device)
            return;
        m_Device->SetStreamSource(0, nullptr, 0, 0);
        m_Device->ReleaseBuffer(m_Buffer);
    }

    // The states the engine sets before it draws: identity transforms, a depth test that passes at or before
    // the stored depth with depth writes, no culling, every colour written, the vertex colour.
    void DrawStates()
    {
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (uint32_t transform : {pfD3DTS_WORLD, pfD3DTS_VIEW, pfD3DTS_PROJECTION})
            m_Device->SetTransform(transform, identity);
        m_Device->SetRenderState(pfD3DRS_ZENABLE, 1);
        m_Device->SetRenderState(pfD3DRS_ZWRITEENABLE, 1);
        m_Device->SetRenderState(pfD3DRS_ZFUNC, pfD3DCMP_LESSEQUAL);
        m_Device->SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
        m_Device->SetRenderState(168, 0xF); // COLORWRITEENABLE
        m_Device->SetTextureStageState(0, pfD3DTSS_COLOROP, pfD3DTOP_SELECTARG1);
        m_Device->SetTextureStageState(0, 2, 0); // COLORARG1: the diffuse colour
        m_Device->SetTextureStageState(1, pfD3DTSS_COLOROP, pfD3DTOP_DISABLE);
    }

    // A quad over the clip-space square [x0, x1] x [y0, y1] at the depth z.
    void Quad(float x0, float y0, float x1, float y1, float z, uint32_t colour)
    {
        const ColourVertex quad[4] = {
            {x0, y1, z, colour}, {x1, y1, z, colour}, {x0, y0, z, colour}, {x1, y0, z, colour}};
        void* data = nullptr;
        ASSERT_EQ(m_Buffer->Lock(0, 0, data, pfD3DLOCK_DISCARD), pfD3D_OK);
        std::memcpy(data, quad, sizeof(quad));
        m_Buffer->Unlock();
        m_Device->SetFVF(pfD3DFVF_XYZ | pfD3DFVF_DIFFUSE);
        m_Device->SetStreamSource(0, m_Buffer, 0, sizeof(ColourVertex));
        ASSERT_EQ(m_Device->DrawPrimitive(pfD3DPT_TRIANGLESTRIP, 0, 2), pfD3D_OK);
    }

    // A pixel of a surface, 0xRRGGBB.
    static uint32_t Pixel(pfRenderSurface& surface, uint32_t x, uint32_t y)
    {
        pfD3DLOCKED_RECT locked;
        if (surface.LockRect(locked, nullptr, pfD3DLOCK_READONLY) != pfD3D_OK)
            return 0xDEADu;
        const uint32_t value = static_cast<const uint32_t*>(locked.pBits)[size_t(y) * uint32_t(locked.Pitch) / 4 + x];
        surface.UnlockRect();
        return value & 0xFFFFFFu;
    }

    // Into the target: its depth cleared to 0 (nothing passes), then with the surface as the depth: cleared to
    // 1, a green quad over the middle at 0.5, a red one over the whole target at 0.7, which passes only around
    // the green one; then with the target's own depth again a blue quad, which the cleared 0 holds back.
    void DrawThroughTheSurface(pfRenderSurface* depth, pfRenderSurface& target)
    {
        m_Device->BeginScene();
        DrawStates();
        m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u, 0.0f, 0);
        ASSERT_EQ(m_Device->SetDepthStencilSurface(depth), pfD3D_OK);
        m_Device->Clear(0, nullptr, pfD3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        Quad(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0xFF00FF00u);
        Quad(-1, -1, 1, 1, 0.7f, 0xFFFF0000u);
        m_Device->SetDepthStencilSurface(nullptr);
        Quad(-1, -1, 1, 1, 0.5f, 0xFF0000FFu);
        m_Device->EndScene();
        EXPECT_EQ(Pixel(target, 8, 8), 0x00FF00u) << "the middle keeps the green quad";
        EXPECT_EQ(Pixel(target, 1, 1), 0xFF0000u) << "around it the red one passed the surface's depth";
        EXPECT_EQ(Pixel(target, 14, 14), 0xFF0000u);
    }

    std::unique_ptr<pfDirect3D> m_System;
    std::unique_ptr<pfRenderDevice> m_Device;
    pfRenderBuffer* m_Buffer = nullptr;
};

} // namespace

// A depth surface of the back buffer's size is the depth of the back buffer's draws and clears while it is set.
TEST_F(pfGLDepthSurfaceTest, TheBackBufferDrawsWithTheSurfacesDepth)
{
    pfRenderSurface* depth = nullptr;
    ASSERT_EQ(m_Device->CreateDepthStencilSurface(DepthW, DepthH, pfD3DFMT_D24S8, 0, 0, true, depth), pfD3D_OK);
    pfD3DSURFACE_DESC desc;
    depth->GetDesc(desc);
    EXPECT_EQ(desc.Width, DepthW);
    EXPECT_EQ(desc.Format, uint32_t(pfD3DFMT_D24S8));
    EXPECT_EQ(desc.Usage, uint32_t(pfD3DUSAGE_DEPTHSTENCIL));
    pfD3DLOCKED_RECT locked;
    EXPECT_EQ(depth->LockRect(locked, nullptr, pfD3DLOCK_READONLY), pfD3DERR_INVALIDCALL) << "as on a card";
    DrawThroughTheSurface(depth, *m_Device->GetBackBuffer(0, 0));

    // Released while set, it is no longer the depth surface, and the back buffer draws with its own again.
    ASSERT_EQ(m_Device->SetDepthStencilSurface(depth), pfD3D_OK);
    m_Device->ReleaseSurface(depth);
    pfRenderSurface* now = nullptr;
    m_Device->GetDepthStencilSurface(now);
    EXPECT_EQ(now, nullptr);
    m_Device->BeginScene();
    DrawStates();
    m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    Quad(-1, -1, 1, 1, 0.5f, 0xFF0000FFu);
    m_Device->EndScene();
    EXPECT_EQ(Pixel(*m_Device->GetBackBuffer(0, 0), 8, 8), 0x0000FFu);
}

// A render-target texture draws with a depth surface larger than it, in each format the device makes; a depth
// format it does not make and an empty size are refused.
TEST_F(pfGLDepthSurfaceTest, ATextureTargetDrawsWithALargerSurfaceOfEachFormat)
{
    pfRenderTexture* colour = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(DepthW, DepthH, 1, pfD3DUSAGE_RENDERTARGET, pfD3DFMT_A8R8G8B8, colour), pfD3D_OK);
    for (uint32_t format : {pfD3DFMT_D24S8, pfD3DFMT_D24X8, pfD3DFMT_D16, pfD3DFMT_D32})
    {
        SCOPED_TRACE(format);
        pfRenderSurface* depth = nullptr;
        ASSERT_EQ(m_Device->CreateDepthStencilSurface(2 * DepthW, 2 * DepthH, format, 0, 0, true, depth), pfD3D_OK);
        ASSERT_EQ(m_Device->SetRenderTarget(0, colour->GetSurfaceLevel(0)), pfD3D_OK);
        DrawThroughTheSurface(depth, *colour->GetSurfaceLevel(0));
        m_Device->ReleaseSurface(depth);
    }
    ASSERT_EQ(m_Device->SetRenderTarget(0, m_Device->GetBackBuffer(0, 0)), pfD3D_OK);
    m_Device->ReleaseTexture(colour);
    pfRenderSurface* refused = nullptr;
    EXPECT_EQ(m_Device->CreateDepthStencilSurface(DepthW, DepthH, pfD3DFMT_X8R8G8B8, 0, 0, true, refused),
              pfD3DERR_INVALIDCALL);
    EXPECT_EQ(m_Device->CreateDepthStencilSurface(0, DepthH, pfD3DFMT_D24S8, 0, 0, true, refused),
              pfD3DERR_INVALIDCALL);
    EXPECT_EQ(refused, nullptr);
}
