// The picture tests of the image effects on the GL device, headless through EGL and again in the engine's window
// on the test's own Xvfb: a picture of vertical stripes is copied into a 256 x 256 target, each effect draws it
// through its assembled pixel shader onto the back buffer (the normal map into a second target first), and every
// pixel is checked against the picture the effect's formula gives, within 2 per channel. The stripes run from top
// to bottom, so the GL device's upside-down render targets leave the pictures as they are.
#include "fxBlur.h"
#include "fxCopyLayer.h"
#include "fxEngine.h"
#include "fxGrayScaleTint.h"
#include "fxGrayscaleToNormalMap.h"
#include "fxLuminanceBlur.h"
#include "fxRenderTarget.h"
#include "fxStreaks.h"
#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgRenderTextureDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_EffectSide = 256, s_EffectStripe = 16;
using EffectColour = std::array<float, 3>;

// Sixteen stripes of their own colours.
uint32_t Stripes(uint32_t x, uint32_t)
{
    static const uint32_t s_Colours[16] = {0x203040, 0x806020, 0x10C080, 0xF0F0F0, 0x000000, 0x404040,
                                           0xC02010, 0x2080C0, 0x60A0E0, 0x301008, 0xFF8000, 0x00FF80,
                                           0x8080FF, 0x7F7F7F, 0x102030, 0xE0C0A0};
    return 0xFF000000u | s_Colours[(x / s_EffectStripe) % 16];
}

// Grey stripes of a quarter and three quarters, opaque.
uint32_t GreyStripes(uint32_t x, uint32_t)
{
    const uint32_t g = (x / s_EffectStripe) % 2 == 0 ? 0x40 : 0xC0;
    return 0xFF000000u | g << 16 | g << 8 | g;
}

uint32_t EffectFlat(uint32_t, uint32_t)
{
    return 0xFF808080u;
}

EffectColour EffectUnpack(uint32_t argb)
{
    return {float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f};
}

// A column of the picture read with linear filtering at a texel position (clamped at the edges).
EffectColour EffectLinear(const std::function<uint32_t(uint32_t, uint32_t)>& picture, float position)
{
    position = std::clamp(position, 0.0f, float(s_EffectSide - 1));
    const uint32_t left = uint32_t(std::floor(position));
    const uint32_t right = std::min(left + 1, s_EffectSide - 1);
    const float f = position - float(left);
    const EffectColour a = EffectUnpack(picture(left, 0)), b = EffectUnpack(picture(right, 0));
    return {a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, a[2] + (b[2] - a[2]) * f};
}

class fxImageEffectsGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* render = std::getenv("VH_RENDER");
        m_HadRender = render != nullptr;
        m_Render = render != nullptr ? render : "";
        setenv("VH_RENDER", "gl", 1);
        // The windowed run (a child of the Xvfb case below) draws into a window on the display it was given.
        const bool windowed = vhXvfbRerun::IsChild();
        if (!windowed)
            setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        const bool made = m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr) &&
                          std::string(m_Engine->GetRenderSystemName()) == "gl";
        if (!made && windowed)
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        m_Effects = std::make_unique<fxEngine>();
        m_Copy.Init();
    }
    void TearDown() override
    {
        m_Effects.reset();
        qgEngineDx::Destroy();
        pfWindowShutdown();
        if (m_HadRender)
            setenv("VH_RENDER", m_Render.c_str(), 1);
        else
            unsetenv("VH_RENDER");
    }

    // The picture in a target of the pool, by way of an uploaded texture and the copy layer.
    boost::shared_ptr<fxRenderTarget> Source(const std::function<uint32_t(uint32_t, uint32_t)>& picture)
    {
        qgTextureCtrl::Texture texture;
        m_Engine->GetTextureCtrl().CreateTexture(
            texture, qkString("effectsource") + qkString(std::to_string(++m_Made).c_str()), s_EffectSide, s_EffectSide,
            qgImageClass::PixelFormat_32Alpha, 1, false);
        if (!texture || !texture->IsCreated())
            return {};
        void* bits = nullptr;
        int32_t pitch = 0;
        pfD3DSURFACE_DESC desc;
        if (!texture->LockSurface(0, bits, pitch, desc))
            return {};
        for (uint32_t y = 0; y < s_EffectSide; ++y)
            for (uint32_t x = 0; x < s_EffectSide; ++x)
            {
                const uint32_t texel = picture(x, y);
                std::memcpy(static_cast<uint8_t*>(bits) + size_t(y) * size_t(pitch) + x * 4, &texel, 4);
            }
        texture->UnlockSurface();
        boost::shared_ptr<fxRenderTarget> target =
            m_Effects->GetRenderTarget({s_EffectSide, s_EffectSide}, 0, false, false);
        if (target)
            m_Copy.Copy(*target, texture);
        return target;
    }
    // The back buffer's square of the picture's size as the viewport, cleared.
    void BackBuffer()
    {
        pfRenderDevice& device = m_Engine->GetDevice();
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        const pfD3DVIEWPORT9 viewport{0, 0, s_EffectSide, s_EffectSide, 0.0f, 1.0f};
        device.SetViewport(viewport);
    }
    // A target onto the back buffer, pixel for pixel.
    void Show(const fxRenderTarget& target)
    {
        BackBuffer();
        m_Copy.SetSource(target.GetTexture());
        m_Copy.RenderFullScreen();
        m_Copy.SetSource(boost::shared_ptr<qgTextureDx>());
    }
    // Every pixel of the square but the two outermost rings (the copy into the source leaves its outermost pixels,
    // whose centres lie on the quad's edges, unwritten, and the taps reach one texel out) against the colour of its
    // column, within 2 per channel.
    void Expect(const std::function<EffectColour(uint32_t)>& expected, const char* what)
    {
        SCOPED_TRACE(what);
        std::vector<uint32_t> pixels;
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
        ASSERT_GE(width, s_EffectSide);
        ASSERT_GE(height, s_EffectSide);
        int largest = 0;
        uint32_t worstX = 0, worstY = 0, worstGot = 0;
        int worstWanted = 0, worstChannel = 0;
        for (uint32_t x = 2; x + 2 < s_EffectSide; ++x)
        {
            const EffectColour want = expected(x);
            for (uint32_t y = 2; y + 2 < s_EffectSide; ++y)
            {
                const uint32_t got = pixels[size_t(y) * width + x];
                for (int c = 0; c < 3; ++c)
                {
                    const int channel = int((got >> (16 - 8 * c)) & 0xFF);
                    const int wanted = int(std::lround(std::clamp(want[size_t(c)], 0.0f, 1.0f) * 255.0f));
                    if (std::abs(channel - wanted) > largest)
                    {
                        largest = std::abs(channel - wanted);
                        worstX = x;
                        worstY = y;
                        worstGot = got & 0xFFFFFFu;
                        worstWanted = wanted;
                        worstChannel = c;
                    }
                }
            }
        }
        EXPECT_LE(largest, 2) << "worst at column " << worstX << " row " << worstY << ": " << std::hex << worstGot
                              << std::dec << ", channel " << worstChannel << " wanted " << worstWanted;
    }

    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<fxEngine> m_Effects;
    fxCopyLayer m_Copy;
    uint32_t m_Made = 0;
    bool m_HadRender = false;
    std::string m_Render;
};

// The tint's luminance: the colour's dot product with the weights of colour 0, saturated.
float EffectLuminance(const EffectColour& c)
{
    const EffectColour w = EffectUnpack(fxGrayScaleTint::LUMINANCE_WEIGHTS);
    return std::clamp(c[0] * w[0] + c[1] * w[1] + c[2] * w[2], 0.0f, 1.0f);
}

} // namespace

TEST_F(fxImageEffectsGLTest, TheTintGivesTheLuminanceTimesFourTintsAndTheInverseItsComplement)
{
    pfRenderDevice& device = m_Engine->GetDevice();
    device.BeginScene();
    auto source = Source(Stripes);
    ASSERT_TRUE(source);
    fxGrayScaleTint tint;
    tint.Init();
    ASSERT_NE(tint.GetTintShader(), nullptr);
    tint.SetTarget(source);
    struct Case
    {
        const char* m_Name;
        uint32_t m_Tint;
        bool m_Inverse;
    } const cases[] = {
        {"the default tint: the plain luminance", 0xFF404040u, false},
        {"the inverse", 0xFF404040u, true},
        {"a warm tint", 0xFF402010u, false},
        {"a warm inverse", 0xFF402010u, true},
    };
    for (const Case& c : cases)
    {
        tint.SetTint(c.m_Tint);
        tint.SetInverse(c.m_Inverse);
        BackBuffer();
        tint.RenderFullScreen();
        const EffectColour t = EffectUnpack(c.m_Tint);
        Expect(
            [&](uint32_t x) {
                const float l = EffectLuminance(EffectUnpack(Stripes(x, 0)));
                EffectColour out;
                for (size_t k = 0; k < 3; ++k)
                {
                    const float v = std::clamp(l * 4.0f * t[k], 0.0f, 1.0f);
                    out[k] = c.m_Inverse ? 1.0f - v : v;
                }
                return out;
            },
            c.m_Name);
    }
    device.EndScene();
}

TEST_F(fxImageEffectsGLTest, TheBlursAverageTheirTapsAndTheStreaksWeighThemAlongTheDirection)
{
    pfRenderDevice& device = m_Engine->GetDevice();
    device.BeginScene();
    auto source = Source(Stripes);
    ASSERT_TRUE(source);

    // Offset 0: four taps of the same texel, the source times the intensity.
    fxBlur blur;
    blur.Init();
    blur.SetSource(source);
    blur.SetOffsetScale(0.0f);
    blur.SetIntensity(0.5f);
    BackBuffer();
    blur.RenderFullScreen();
    Expect(
        [](uint32_t x) {
            EffectColour c = EffectUnpack(Stripes(x, 0));
            for (float& v : c)
                v *= 0.5f;
            return c;
        },
        "a blur of offset 0");

    // Offset 2: the taps a whole texel off diagonally, the mean of the columns either side.
    blur.SetOffsetScale(2.0f);
    blur.SetIntensity(1.0f);
    BackBuffer();
    blur.RenderFullScreen();
    Expect(
        [](uint32_t x) {
            const EffectColour a = EffectUnpack(Stripes(x - 1, 0)), b = EffectUnpack(Stripes(x + 1, 0));
            return EffectColour{(a[0] + b[0]) * 0.5f, (a[1] + b[1]) * 0.5f, (a[2] + b[2]) * 0.5f};
        },
        "a blur of offset 2");

    // The luminance blur: the mean times four times its alpha, times the luminance scale; the pool's targets are
    // of the display's format, whose alpha reads 1.
    fxLuminanceBlur luminance;
    luminance.Init();
    luminance.SetSource(source);
    luminance.SetOffsetScale(0.0f);
    luminance.SetLuminanceScale(0.5f);
    BackBuffer();
    luminance.RenderFullScreen();
    Expect(
        [](uint32_t x) {
            EffectColour c = EffectUnpack(Stripes(x, 0));
            for (float& v : c)
                v = std::min(v * 4.0f * 1.0f, 1.0f) * 0.5f;
            return c;
        },
        "a luminance blur");

    // The streaks along x: taps at 0, 1.32, 2.64 and 4 texels weighted 1/2, 1/4, 1/6 and 1/12.
    fxStreaks streaks;
    streaks.Init();
    streaks.SetSource(source);
    streaks.SetTarget(source);
    streaks.SetDirection(8.0f, 0.0f);
    BackBuffer();
    streaks.RenderFullScreen();
    Expect(
        [](uint32_t x) {
            const float steps[4] = {0.0f, 0.33f, 0.66f, 1.0f};
            const float weights[4] = {0.5f, 0.25f, 10.0f / 60.0f, 5.0f / 60.0f};
            EffectColour out{0, 0, 0};
            for (int k = 0; k < 4; ++k)
            {
                const EffectColour c = EffectLinear(Stripes, float(x) + steps[k] * 4.0f);
                for (size_t i = 0; i < 3; ++i)
                    out[i] += c[i] * weights[k];
            }
            return out;
        },
        "the streaks");
    device.EndScene();
}

TEST_F(fxImageEffectsGLTest, TheNormalMapOfAFlatSourceIsFlatAndItsSlopesTiltIt)
{
    pfRenderDevice& device = m_Engine->GetDevice();
    device.BeginScene();
    fxGrayscaleToNormalMap normals;
    normals.Init();
    ASSERT_NE(normals.GetShader(), nullptr);
    auto destination = m_Effects->GetRenderTarget({s_EffectSide, s_EffectSide}, 0, false, false);
    ASSERT_TRUE(destination);

    auto flat = Source(EffectFlat);
    ASSERT_TRUE(flat);
    normals.Convert(destination, flat);
    Show(*destination);
    Expect([](uint32_t) { return EffectColour{0.5f, 0.5f, 1.0f}; }, "a flat source: the normal (0.5, 0.5, 1)");

    auto stripes = Source(GreyStripes);
    ASSERT_TRUE(stripes);
    normals.Convert(destination, stripes);
    Show(*destination);
    Expect(
        [](uint32_t x) {
            const float dx = EffectUnpack(GreyStripes(x - 1, 0))[0] - EffectUnpack(GreyStripes(x + 1, 0))[0];
            return EffectColour{0.5f + dx, 0.5f, 1.0f - dx * dx};
        },
        "grey stripes: tilted along x at their edges");
    device.EndScene();
}

// The same cases in the engine's window on an X server, run again in a child process that takes the display and
// the windowed mode from its settings.
TEST(fxImageEffectsGLXvfbTest, TheSamePicturesPassInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("fxImageEffectsGLTest.*", 3));
}
