// Tests of the texture formats of the GL device: each format the null device offers is offered, uploaded and
// sampled as Direct3D samples it, colour and alpha, each within 2 of the value Direct3D gives.
#include "pfDirect3D.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FormatVertex
{
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};

// One texel of a format: its bytes, and the colour Direct3D samples from it (alpha, red, green, blue, 0 to 1).
struct FormatCase
{
    const char* m_Name;
    uint32_t m_Format;
    uint32_t m_Bytes; // of the texel
    uint32_t m_Texel; // the texel's value, little-endian in its bytes
    float m_Sampled[4];
};

constexpr float F5(uint32_t v)
{
    return float(v) / 31.0f;
}
constexpr float F6(uint32_t v)
{
    return float(v) / 63.0f;
}
constexpr float F4(uint32_t v)
{
    return float(v) / 15.0f;
}
constexpr float F8(uint32_t v)
{
    return float(v) / 255.0f;
}

const FormatCase kCases[] = {
    {"A8R8G8B8", pfD3DFMT_A8R8G8B8, 4, 0x80FF4020u, {F8(0x80), 1.0f, F8(0x40), F8(0x20)}},
    {"X8R8G8B8 samples an alpha of one", pfD3DFMT_X8R8G8B8, 4, 0x00FF4020u, {1.0f, 1.0f, F8(0x40), F8(0x20)}},
    {"L8 is grey and opaque", pfD3DFMT_L8, 1, 0x60u, {1.0f, F8(0x60), F8(0x60), F8(0x60)}},
    {"A8 is black with its alpha", pfD3DFMT_A8, 1, 0x40u, {F8(0x40), 0.0f, 0.0f, 0.0f}},
    {"A8L8 has the luminance low, the alpha high", pfD3DFMT_A8L8, 2, 0x80C0u, {F8(0x80), F8(0xC0), F8(0xC0), F8(0xC0)}},
    {"R5G6B5", pfD3DFMT_R5G6B5, 2, 31u << 11 | 32u << 5 | 8u, {1.0f, 1.0f, F6(32), F5(8)}},
    {"A1R5G5B5 opaque", pfD3DFMT_A1R5G5B5, 2, 0x8000u | 16u << 10 | 8u << 5 | 31u, {1.0f, F5(16), F5(8), 1.0f}},
    {"A1R5G5B5 clear", pfD3DFMT_A1R5G5B5, 2, 0x7FFFu, {0.0f, 1.0f, 1.0f, 1.0f}},
    {"A4R4G4B4", pfD3DFMT_A4R4G4B4, 2, 0x8F40u, {F4(8), 1.0f, F4(4), 0.0f}},
    {"R32F samples its float in red, one elsewhere", pfD3DFMT_R32F, 4, 0x3F000000u, {1.0f, 0.5f, 1.0f, 1.0f}},
};

class pfGLTextureFormatsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string why;
        m_System = pfCreateGLDirect3D(&why);
        if (!m_System)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here: " << why;
        pfD3DPRESENT_PARAMETERS p;
        p.BackBufferWidth = 16;
        p.BackBufferHeight = 8;
        p.BackBufferFormat = pfD3DFMT_X8R8G8B8;
        p.Windowed = true;
        pfRenderDevice* device = nullptr;
        ASSERT_EQ(
            m_System->CreateDevice(0, pfD3DDEVTYPE_HAL, nullptr, pfD3DCREATE_HARDWARE_VERTEXPROCESSING, p, device),
            pfD3D_OK);
        m_Device.reset(device);
    }

    // The quad over the pixels [x0, x1) x [0, 8), its corners on the pixel edges.
    void Quad(float x0, float x1, uint32_t colour)
    {
        const FormatVertex quad[4] = {{x0 - 0.5f, -0.5f, 0, 1, colour, 0, 0},
                                      {x1 - 0.5f, -0.5f, 0, 1, colour, 1, 0},
                                      {x0 - 0.5f, 7.5f, 0, 1, colour, 0, 1},
                                      {x1 - 0.5f, 7.5f, 0, 1, colour, 1, 1}};
        m_Device->SetFVF(pfD3DFVF_XYZRHW | pfD3DFVF_DIFFUSE | pfD3DFVF_TEX1);
        ASSERT_EQ(m_Device->DrawPrimitiveUP(pfD3DPT_TRIANGLESTRIP, 2, quad, sizeof(FormatVertex)), pfD3D_OK);
    }

    // The back buffer's pixel (0x00RRGGBB).
    uint32_t Pixel(uint32_t x, uint32_t y)
    {
        pfRenderSurface* back = m_Device->GetBackBuffer(0, 0);
        pfD3DLOCKED_RECT locked;
        if (back == nullptr || back->LockRect(locked, nullptr, pfD3DLOCK_READONLY) != pfD3D_OK)
            return 0xDEADBEEFu;
        const uint32_t pixel = static_cast<const uint32_t*>(locked.pBits)[size_t(y) * uint32_t(locked.Pitch) / 4 + x];
        back->UnlockRect();
        return pixel & 0xFFFFFFu;
    }

    std::unique_ptr<pfDirect3D> m_System;
    std::unique_ptr<pfRenderDevice> m_Device;
};

} // namespace

// The GL device offers what the null device offers, besides the depth formats it shares with it.
TEST_F(pfGLTextureFormatsTest, OffersTheFormatsOfTheNullDevice)
{
    const pfNullMachine machine = pfDefaultNullMachine();
    ASSERT_FALSE(machine.m_Adapters.empty());
    pfD3DDISPLAYMODE desktop;
    ASSERT_EQ(m_System->GetAdapterDisplayMode(0, desktop), pfD3D_OK);
    for (uint32_t format : machine.m_Adapters[0].m_TextureFormats)
        EXPECT_EQ(m_System->CheckDeviceFormat(0, pfD3DDEVTYPE_HAL, desktop.Format, 0, pfD3DRTYPE_TEXTURE, format),
                  pfD3D_OK)
            << "format " << format;
    for (uint32_t format : machine.m_Adapters[0].m_DepthFormats)
        EXPECT_EQ(m_System->CheckDeviceFormat(0, pfD3DDEVTYPE_HAL, desktop.Format, pfD3DUSAGE_DEPTHSTENCIL,
                                              pfD3DRTYPE_SURFACE, format),
                  pfD3D_OK)
            << "depth format " << format;
}

// Each texel is drawn, blended by its alpha, over black on the left and over white on the right: the left shows
// colour x alpha, the right colour x alpha + 1 - alpha.
TEST_F(pfGLTextureFormatsTest, EachFormatSamplesAsDirect3DDoes)
{
    for (const FormatCase& c : kCases)
    {
        SCOPED_TRACE(c.m_Name);
        pfRenderTexture* texture = nullptr;
        ASSERT_EQ(m_Device->CreateTexture(1, 1, 1, 0, c.m_Format, texture), pfD3D_OK);
        pfD3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, locked, nullptr, 0), pfD3D_OK);
        for (uint32_t i = 0; i < c.m_Bytes; ++i)
            static_cast<uint8_t*>(locked.pBits)[i] = uint8_t(c.m_Texel >> (8 * i));
        ASSERT_EQ(texture->UnlockRect(0), pfD3D_OK);
        pfD3DSURFACE_DESC desc;
        texture->GetLevelDesc(0, desc);
        EXPECT_EQ(desc.Format, c.m_Format);

        m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        m_Device->BeginScene();
        m_Device->SetRenderState(pfD3DRS_ALPHABLENDENABLE, 0);
        m_Device->SetTexture(0, nullptr);
        Quad(8.0f, 16.0f, 0xFFFFFFFFu);
        m_Device->SetTexture(0, texture);
        m_Device->SetSamplerState(0, pfD3DSAMP_MAGFILTER, pfD3DTEXF_POINT);
        m_Device->SetRenderState(pfD3DRS_ALPHABLENDENABLE, 1);
        m_Device->SetRenderState(pfD3DRS_SRCBLEND, pfD3DBLEND_SRCALPHA);
        m_Device->SetRenderState(pfD3DRS_DESTBLEND, pfD3DBLEND_INVSRCALPHA);
        Quad(0.0f, 16.0f, 0xFFFFFFFFu);
        m_Device->EndScene();
        m_Device->SetRenderState(pfD3DRS_ALPHABLENDENABLE, 0);
        m_Device->SetTexture(0, nullptr);
        m_Device->ReleaseTexture(texture);

        const float a = c.m_Sampled[0];
        for (int side = 0; side < 2; ++side)
        {
            const uint32_t pixel = Pixel(side == 0 ? 3 : 12, 4);
            for (int channel = 0; channel < 3; ++channel)
            {
                const float value = c.m_Sampled[1 + channel] * a + (side == 0 ? 0.0f : 1.0f - a);
                const int expected = int(std::lround(value * 255.0f));
                const int got = int(pixel >> (16 - 8 * channel) & 0xFF);
                EXPECT_NEAR(got, expected, 2) << (side == 0 ? "over black" : "over white") << ", channel "
                                              << "RGB"[channel] << std::hex << ", pixel 0x" << pixel;
            }
        }
    }
}

namespace {

// A half float's value (no denormals or infinities are read here).
float HalfToFloat(uint16_t h)
{
    const int exponent = (h >> 10) & 0x1F;
    const float mantissa = float(h & 0x3FF) / 1024.0f;
    const float value =
        exponent == 0 ? mantissa * std::ldexp(1.0f, -14) : (1.0f + mantissa) * std::ldexp(1.0f, exponent - 15);
    return (h & 0x8000) != 0 ? -value : value;
}

} // namespace

// The float formats are render targets too: a clear and a drawn quad land in them and a lock reads them back,
// one float a texel for R32F, four half floats (red lowest) for A16B16G16R16F.
TEST_F(pfGLTextureFormatsTest, FloatTargetsAreDrawnIntoAndReadBackByALock)
{
    const struct
    {
        const char* m_Name;
        uint32_t m_Format;
        uint32_t m_Channels;
    } kTargets[] = {{"R32F", pfD3DFMT_R32F, 1}, {"A16B16G16R16F", pfD3DFMT_A16B16G16R16F, 4}};
    pfRenderSurface* back = m_Device->GetBackBuffer(0, 0);
    for (const auto& t : kTargets)
    {
        SCOPED_TRACE(t.m_Name);
        EXPECT_EQ(m_System->CheckDeviceFormat(0, pfD3DDEVTYPE_HAL, pfD3DFMT_X8R8G8B8, pfD3DUSAGE_RENDERTARGET,
                                              pfD3DRTYPE_TEXTURE, t.m_Format),
                  pfD3D_OK);
        pfRenderTexture* texture = nullptr;
        ASSERT_EQ(m_Device->CreateTexture(16, 8, 1, pfD3DUSAGE_RENDERTARGET, t.m_Format, texture), pfD3D_OK);
        ASSERT_EQ(m_Device->SetRenderTarget(0, texture->GetSurfaceLevel(0)), pfD3D_OK);
        // Cleared to (a, r, g, b) = (1, 0.25, 0.5, 0.75); the right half drawn white.
        m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF4080C0u, 1.0f, 0);
        m_Device->BeginScene();
        m_Device->SetTexture(0, nullptr);
        m_Device->SetRenderState(pfD3DRS_ALPHABLENDENABLE, 0);
        Quad(8.0f, 16.0f, 0xFFFFFFFFu);
        m_Device->EndScene();
        ASSERT_EQ(m_Device->SetRenderTarget(0, back), pfD3D_OK);
        pfD3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, locked, nullptr, pfD3DLOCK_READONLY), pfD3D_OK);
        const float cleared[4] = {F8(0x40), F8(0x80), F8(0xC0), 1.0f};
        for (uint32_t x : {3u, 12u})
            for (uint32_t c = 0; c < t.m_Channels; ++c)
            {
                const uint8_t* row = static_cast<const uint8_t*>(locked.pBits) + size_t(4) * uint32_t(locked.Pitch);
                float value = 0.0f;
                if (t.m_Channels == 1)
                    std::memcpy(&value, row + size_t(x) * 4, 4);
                else
                {
                    uint16_t half = 0;
                    std::memcpy(&half, row + size_t(x) * 8 + c * 2, 2);
                    value = HalfToFloat(half);
                }
                EXPECT_NEAR(value, x < 8 ? cleared[c] : 1.0f, 2.0f / 255.0f) << "x " << x << ", channel " << c;
            }
        texture->UnlockRect(0);
        m_Device->ReleaseTexture(texture);
    }
}
