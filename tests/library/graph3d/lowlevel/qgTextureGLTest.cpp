// Tests of textures on the GL device: a DXT1, a DXT5 and a 32-bit texture drawn side by side give the
// pictures the engine's decoder gives, with S3TC and with the decoder the setting VH_GL_DXT forces, headless
// through EGL and again in a window on the test's own Xvfb.
#include "pfDirect3D.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfWindow.h"
#include "pfWindowSystem.h"
#include "qgDXTCoder.h"
#include "qgSurface.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Pixels = std::vector<uint8_t>; // bytes blue, green, red, alpha

const uint32_t s_Side = 32;

// A picture with gradients, a few hard edges and (for the alpha texture) an alpha ramp.
Pixels GLPicture(bool alpha)
{
    Pixels pixels(s_Side * s_Side * 4);
    for (uint32_t y = 0; y < s_Side; ++y)
        for (uint32_t x = 0; x < s_Side; ++x)
        {
            uint8_t* p = pixels.data() + (y * s_Side + x) * 4;
            p[0] = uint8_t(x * 8);
            p[1] = uint8_t(y * 8);
            p[2] = (x / 8 + y / 8) % 2 == 0 ? 230 : 20;
            p[3] = alpha ? uint8_t(x < 16 ? 255 : y * 8) : 255;
        }
    return pixels;
}

struct TexturedVertex
{
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};

class qgTextureGLTest : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        const char* kept = std::getenv("VH_GL_DXT");
        m_Kept = kept != nullptr ? kept : "";
        m_HadSetting = kept != nullptr;
        if (GetParam())
            setenv("VH_GL_DXT", "decode", 1);
        else
            unsetenv("VH_GL_DXT");
        std::string why;
        m_System = pfCreateGLDirect3D(&why);
        // The windowed run (a child of the Xvfb case below) draws into a window of the back buffer's size on the
        // display it was given.
        const bool windowed = vhXvfbRerun::IsChild();
        if (!m_System && windowed)
            FAIL() << "no OpenGL 3.3 core context can be made on " << std::getenv("DISPLAY") << ": " << why;
        if (!m_System)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here: " << why;
        if (!windowed)
            return;
        pfWindowClass windowClass;
        windowClass.m_Proc = pfDefWindowProc;
        windowClass.m_ClassName = s_ClassName;
        pfRegisterClass(windowClass);
        m_Window = pfCreateWindow(0, s_ClassName, "qgTextureGLTest", pfWS_OVERLAPPEDWINDOW, 0, 0, s_Side * 3, s_Side,
                                  nullptr, nullptr, nullptr, nullptr);
        // An SDL window, so that the device takes a context on it rather than the headless one.
        ASSERT_NE(pfGetNativeWindow(m_Window), nullptr) << "no SDL window on " << std::getenv("DISPLAY");
        pfShowWindow(m_Window, pfSW_SHOW);
    }
    void TearDown() override
    {
        m_System.reset();
        if (m_Window != nullptr)
        {
            pfDestroyWindow(m_Window);
            pfUnregisterClass(s_ClassName);
            pfWindowShutdown();
        }
        if (m_HadSetting)
            setenv("VH_GL_DXT", m_Kept.c_str(), 1);
        else
            unsetenv("VH_GL_DXT");
    }

    static constexpr const char* s_ClassName = "qgTextureGLTest";
    std::unique_ptr<pfDirect3D> m_System;
    pfWnd m_Window = nullptr; // the window of the windowed run, else null (the headless context)
    std::string m_Kept;
    bool m_HadSetting = false;
};

} // namespace

TEST_P(qgTextureGLTest, DXTAndThirtyTwoBitTexturesDrawAsTheirDecodedPictures)
{
    pfD3DPRESENT_PARAMETERS p;
    p.BackBufferWidth = s_Side * 3;
    p.BackBufferHeight = s_Side;
    p.BackBufferFormat = pfD3DFMT_X8R8G8B8;
    p.Windowed = true;
    pfRenderDevice* created = nullptr;
    ASSERT_EQ(m_System->CreateDevice(0, pfD3DDEVTYPE_HAL, m_Window, pfD3DCREATE_HARDWARE_VERTEXPROCESSING, p, created),
              pfD3D_OK);
    std::unique_ptr<pfRenderDevice> device(created);

    const uint32_t formats[3] = {qgSurface::Format_DXT1, qgSurface::Format_DXT5, qgSurface::Format_A8R8G8B8};
    Pixels expected[3];
    pfRenderTexture* textures[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        const Pixels picture = GLPicture(i != 0);
        ASSERT_EQ(device->CreateTexture(s_Side, s_Side, 1, 0, formats[i], textures[i]), pfD3D_OK) << i;
        pfD3DLOCKED_RECT locked;
        ASSERT_EQ(textures[i]->LockRect(0, locked, nullptr, 0), pfD3D_OK);
        if (i == 2)
        {
            std::memcpy(locked.pBits, picture.data(), picture.size());
            expected[i] = picture;
        }
        else
        {
            Pixels blocks(size_t(qgSurface::GetLevelBytes(formats[i], s_Side, s_Side)));
            qgDXTCoder::EncodeLevel(formats[i], s_Side, s_Side, picture.data(), s_Side * 4, blocks.data());
            std::memcpy(locked.pBits, blocks.data(), blocks.size());
            expected[i].resize(picture.size());
            qgDXTCoder::DecodeLevel(formats[i], s_Side, s_Side, blocks.data(), expected[i].data(), s_Side * 4);
        }
        ASSERT_EQ(textures[i]->UnlockRect(0), pfD3D_OK);
    }

    // Blended over black, so that the alpha shows in the colour.
    device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    device->SetRenderState(pfD3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(pfD3DRS_SRCBLEND, pfD3DBLEND_SRCALPHA);
    device->SetRenderState(pfD3DRS_DESTBLEND, pfD3DBLEND_INVSRCALPHA);
    device->SetSamplerState(0, pfD3DSAMP_MAGFILTER, pfD3DTEXF_POINT);
    device->SetSamplerState(0, pfD3DSAMP_MINFILTER, pfD3DTEXF_POINT);
    device->SetFVF(pfD3DFVF_XYZRHW | pfD3DFVF_DIFFUSE | pfD3DFVF_TEX1);
    device->BeginScene();
    for (int i = 0; i < 3; ++i)
    {
        const float x0 = float(i * s_Side) - 0.5f, x1 = x0 + float(s_Side), y1 = float(s_Side) - 0.5f;
        const TexturedVertex quad[4] = {{x0, -0.5f, 0, 1, 0xFFFFFFFFu, 0, 0},
                                        {x1, -0.5f, 0, 1, 0xFFFFFFFFu, 1, 0},
                                        {x0, y1, 0, 1, 0xFFFFFFFFu, 0, 1},
                                        {x1, y1, 0, 1, 0xFFFFFFFFu, 1, 1}};
        device->SetTexture(0, textures[i]);
        ASSERT_EQ(device->DrawPrimitiveUP(pfD3DPT_TRIANGLESTRIP, 2, quad, sizeof(TexturedVertex)), pfD3D_OK);
    }
    device->EndScene();

    pfRenderSurface* back = device->GetBackBuffer(0, 0);
    ASSERT_NE(back, nullptr);
    pfD3DLOCKED_RECT locked;
    ASSERT_EQ(back->LockRect(locked, nullptr, pfD3DLOCK_READONLY), pfD3D_OK);
    const uint8_t* bytes = static_cast<const uint8_t*>(locked.pBits);
    for (int i = 0; i < 3; ++i)
    {
        int largest = 0;
        for (uint32_t y = 0; y < s_Side; ++y)
            for (uint32_t x = 0; x < s_Side; ++x)
            {
                const uint8_t* got = bytes + size_t(y) * uint32_t(locked.Pitch) + (i * s_Side + x) * 4;
                const uint8_t* want = expected[i].data() + (y * s_Side + x) * 4;
                for (int c = 0; c < 3; ++c)
                    largest = std::max(largest, std::abs(int(got[c]) - int(want[c]) * int(want[3]) / 255));
            }
        EXPECT_LE(largest, 2) << "texture " << i << (GetParam() ? " decoded" : " as S3TC where offered");
    }
    back->UnlockRect();
    for (pfRenderTexture* texture : textures)
        device->ReleaseTexture(texture);
}

INSTANTIATE_TEST_SUITE_P(S3TCAndDecoder, qgTextureGLTest, testing::Values(false, true));

// The same cases in a window on an X server, run again in a child process that takes the display and the
// windowed mode from its settings.
TEST(qgTextureGLXvfbTest, BothTexturePathsPassInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("S3TCAndDecoder/qgTextureGLTest.*", 2));
}
