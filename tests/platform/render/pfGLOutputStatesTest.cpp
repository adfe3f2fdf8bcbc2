// Picture tests of the GL device's fragment states: the stencil (one side and two), the scissor rectangle on
// clears and draws, and the blending's equations, separate alpha and blend factor, each picture within 2 of
// the one Direct3D draws.
#include "pfDirect3D.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t W = 32, H = 16; // the back buffer

struct StateVertex
{
    float x, y, z, rhw;
    uint32_t colour;
};

class pfGLOutputStatesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string why;
        m_System = pfCreateGLDirect3D(&why);
        if (!m_System)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here: " << why;
        pfD3DPRESENT_PARAMETERS p;
        p.BackBufferWidth = W;
        p.BackBufferHeight = H;
        p.BackBufferFormat = pfD3DFMT_X8R8G8B8;
        p.EnableAutoDepthStencil = true;
        p.AutoDepthStencilFormat = pfD3DFMT_D24S8;
        p.Windowed = true;
        pfRenderDevice* device = nullptr;
        ASSERT_EQ(
            m_System->CreateDevice(0, pfD3DDEVTYPE_HAL, nullptr, pfD3DCREATE_HARDWARE_VERTEXPROCESSING, p, device),
            pfD3D_OK);
        m_Device.reset(device);
    }

    // A quad over the pixels [x0, x1) x [y0, y1), clockwise on the screen, or counter-clockwise.
    void Quad(float x0, float y0, float x1, float y1, uint32_t colour, bool clockwise = true)
    {
        const StateVertex tl{x0 - 0.5f, y0 - 0.5f, 0, 1, colour}, tr{x1 - 0.5f, y0 - 0.5f, 0, 1, colour};
        const StateVertex bl{x0 - 0.5f, y1 - 0.5f, 0, 1, colour}, br{x1 - 0.5f, y1 - 0.5f, 0, 1, colour};
        const StateVertex cw[4] = {tl, tr, bl, br};
        const StateVertex ccw[4] = {tl, bl, tr, br};
        m_Device->SetFVF(pfD3DFVF_XYZRHW | pfD3DFVF_DIFFUSE);
        ASSERT_EQ(m_Device->DrawPrimitiveUP(pfD3DPT_TRIANGLESTRIP, 2, clockwise ? cw : ccw, sizeof(StateVertex)),
                  pfD3D_OK);
    }

    std::vector<uint32_t> Picture()
    {
        std::vector<uint32_t> pixels;
        pfRenderSurface* back = m_Device->GetBackBuffer(0, 0);
        pfD3DLOCKED_RECT locked;
        if (back == nullptr || back->LockRect(locked, nullptr, pfD3DLOCK_READONLY) != pfD3D_OK)
            return pixels;
        for (uint32_t y = 0; y < H; ++y)
            for (uint32_t x = 0; x < W; ++x)
                pixels.push_back(
                    static_cast<const uint32_t*>(locked.pBits)[size_t(y) * uint32_t(locked.Pitch) / 4 + x] & 0xFFFFFFu);
        back->UnlockRect();
        return pixels;
    }

    // The picture against the expected one, each channel within 2; the first pixels that differ are named.
    void ExpectPicture(const std::function<uint32_t(uint32_t x, uint32_t y)>& expected)
    {
        const std::vector<uint32_t> got = Picture();
        ASSERT_EQ(got.size(), size_t(W) * H);
        std::ostringstream wrong;
        uint32_t count = 0;
        for (uint32_t y = 0; y < H; ++y)
            for (uint32_t x = 0; x < W; ++x)
            {
                const uint32_t a = got[size_t(y) * W + x], b = expected(x, y);
                bool near = true;
                for (uint32_t shift = 0; shift < 24; shift += 8)
                    near = near && std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) <= 2;
                if (!near && count++ < 5)
                    wrong << std::hex << " (" << std::dec << x << ", " << y << "): 0x" << std::hex << a << " not 0x"
                          << b;
            }
        EXPECT_EQ(count, 0u) << "pixels off:" << wrong.str();
    }

    static bool Inside(uint32_t x, uint32_t y, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1)
    {
        return x >= x0 && x < x1 && y >= y0 && y < y1;
    }

    std::unique_ptr<pfDirect3D> m_System;
    std::unique_ptr<pfRenderDevice> m_Device;
};

} // namespace

// A mask of ones drawn into the stencil only (no colour passes the stencil's write pass) lets a full-screen
// draw through where it lies; two-sided, the counter-clockwise quad writes through its own side, which never
// passes.
TEST_F(pfGLOutputStatesTest, AStencilMaskLetsADrawThroughWhereItWasWritten)
{
    for (bool twoSided : {false, true})
    {
        SCOPED_TRACE(twoSided ? "two-sided" : "one side");
        m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_STENCIL, 0xFF000000u, 1.0f, 0);
        m_Device->BeginScene();
        m_Device->SetRenderState(pfD3DRS_STENCILENABLE, 1);
        m_Device->SetRenderState(pfD3DRS_TWOSIDEDSTENCILMODE, twoSided ? 1 : 0);
        m_Device->SetRenderState(pfD3DRS_STENCILFUNC, pfD3DCMP_ALWAYS);
        m_Device->SetRenderState(pfD3DRS_STENCILREF, 1);
        m_Device->SetRenderState(pfD3DRS_STENCILPASS, pfD3DSTENCILOP_REPLACE);
        m_Device->SetRenderState(pfD3DRS_CCW_STENCILFUNC, pfD3DCMP_NEVER);
        m_Device->SetRenderState(pfD3DRS_CCW_STENCILPASS, pfD3DSTENCILOP_REPLACE);
        // The mask draws no colour: the destination is kept.
        m_Device->SetRenderState(pfD3DRS_ALPHABLENDENABLE, 1);
        m_Device->SetRenderState(pfD3DRS_SRCBLEND, pfD3DBLEND_ZERO);
        m_Device->SetRenderState(pfD3DRS_DESTBLEND, pfD3DBLEND_ONE);
        Quad(2, 2, 10, 10, 0xFFFFFFFFu, true);
        Quad(14, 2, 22, 10, 0xFFFFFFFFu, false);
        m_Device->SetRenderState(pfD3DRS_ALPHABLENDENABLE, 0);
        m_Device->SetRenderState(pfD3DRS_STENCILFUNC, pfD3DCMP_EQUAL);
        m_Device->SetRenderState(pfD3DRS_CCW_STENCILFUNC, pfD3DCMP_EQUAL);
        m_Device->SetRenderState(pfD3DRS_STENCILPASS, pfD3DSTENCILOP_KEEP);
        m_Device->SetRenderState(pfD3DRS_CCW_STENCILPASS, pfD3DSTENCILOP_KEEP);
        Quad(0, 0, W, H, 0xFF20C040u);
        m_Device->SetRenderState(pfD3DRS_STENCILENABLE, 0);
        m_Device->SetRenderState(pfD3DRS_TWOSIDEDSTENCILMODE, 0);
        m_Device->EndScene();
        ExpectPicture([&](uint32_t x, uint32_t y) {
            const bool through = Inside(x, y, 2, 2, 10, 10) || (!twoSided && Inside(x, y, 14, 2, 22, 10));
            return through ? 0x20C040u : 0u;
        });
    }
}

// With the scissor test on, a clear and a draw reach only the scissor rectangle (within the viewport); off, the
// rectangle is kept and changes nothing.
TEST_F(pfGLOutputStatesTest, TheScissorRectangleClipsClearsAndDraws)
{
    pfRECT rect;
    ASSERT_EQ(m_Device->GetScissorRect(rect), pfD3D_OK);
    EXPECT_EQ(rect.right, int32_t(W));
    EXPECT_EQ(rect.bottom, int32_t(H));
    m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    ASSERT_EQ(m_Device->SetScissorRect({4, 3, 20, 9}), pfD3D_OK);
    EXPECT_NE(m_Device->SetScissorRect({5, 3, 4, 9}), pfD3D_OK);
    m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0); // the test is off: all of it
    m_Device->SetRenderState(pfD3DRS_SCISSORTESTENABLE, 1);
    m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0);
    m_Device->BeginScene();
    ASSERT_EQ(m_Device->SetScissorRect({16, 6, 28, 14}), pfD3D_OK);
    Quad(12, 4, 30, 15, 0xFF00FF00u);
    m_Device->EndScene();
    m_Device->SetRenderState(pfD3DRS_SCISSORTESTENABLE, 0);
    ExpectPicture([&](uint32_t x, uint32_t y) {
        if (Inside(x, y, 16, 6, 28, 14))
            return 0x00FF00u;
        return Inside(x, y, 4, 3, 20, 9) ? 0xFF0000u : 0x0000FFu;
    });
}

// The blend equations: subtract and its reverse, minimum and maximum; alpha blended apart from colour; the blend
// factor as a constant colour. Each column of the picture is one case over the same background.
TEST_F(pfGLOutputStatesTest, TheBlendEquationsSeparateAlphaAndTheBlendFactorBlendAsDirect3DDoes)
{
    struct Case
    {
        uint32_t m_Operation, m_Source, m_Destination;
        uint32_t m_Expected;
    };
    const uint32_t background = 0xFF806040u, source = 0xFF4080C0u;
    const Case cases[] = {
        {pfD3DBLENDOP_ADD, pfD3DBLEND_ONE, pfD3DBLEND_ONE, 0xC0E0FFu},
        {pfD3DBLENDOP_SUBTRACT, pfD3DBLEND_ONE, pfD3DBLEND_ONE, 0x002080u},    // source - destination, not below 0
        {pfD3DBLENDOP_REVSUBTRACT, pfD3DBLEND_ONE, pfD3DBLEND_ONE, 0x400000u}, // destination - source, not below 0
        {pfD3DBLENDOP_MIN, pfD3DBLEND_ONE, pfD3DBLEND_ONE, 0x406040u},
        {pfD3DBLENDOP_MAX, pfD3DBLEND_ONE, pfD3DBLEND_ONE, 0x8080C0u},
        // The factor 0x80804040: source x factor + destination x (1 - factor), channel by channel.
        {pfD3DBLENDOP_ADD, pfD3DBLEND_BLENDFACTOR, pfD3DBLEND_INVBLENDFACTOR, 0x606860u},
    };
    m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET, background, 1.0f, 0);
    m_Device->BeginScene();
    m_Device->SetRenderState(pfD3DRS_ALPHABLENDENABLE, 1);
    m_Device->SetRenderState(pfD3DRS_BLENDFACTOR, 0x80804040u);
    // Alpha blended apart: it is replaced by the source's whatever the colour's equation.
    m_Device->SetRenderState(pfD3DRS_SEPARATEALPHABLENDENABLE, 1);
    m_Device->SetRenderState(pfD3DRS_SRCBLENDALPHA, pfD3DBLEND_ONE);
    m_Device->SetRenderState(pfD3DRS_DESTBLENDALPHA, pfD3DBLEND_ZERO);
    m_Device->SetRenderState(pfD3DRS_BLENDOPALPHA, pfD3DBLENDOP_ADD);
    for (uint32_t i = 0; i < std::size(cases); ++i)
    {
        m_Device->SetRenderState(pfD3DRS_BLENDOP, cases[i].m_Operation);
        m_Device->SetRenderState(pfD3DRS_SRCBLEND, cases[i].m_Source);
        m_Device->SetRenderState(pfD3DRS_DESTBLEND, cases[i].m_Destination);
        Quad(float(i * 4), 0, float(i * 4 + 4), H, source);
    }
    m_Device->SetRenderState(pfD3DRS_ALPHABLENDENABLE, 0);
    m_Device->SetRenderState(pfD3DRS_SEPARATEALPHABLENDENABLE, 0);
    m_Device->SetRenderState(pfD3DRS_BLENDOP, pfD3DBLENDOP_ADD);
    m_Device->EndScene();
    ExpectPicture([&](uint32_t x, uint32_t) {
        return x / 4 < std::size(cases) ? cases[x / 4].m_Expected : background & 0xFFFFFFu;
    });
}
