// Tests of buffer draws on the GL device through the engine, its state cache and its vertex buffers, headless
// through EGL and again in a window on the test's own Xvfb: each case draws a triangle over the whole picture
// and reads its middle back.
#include "dispDev.h"
#include "lgtLightMdl.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgVBCtrl.h"
#include "shdStateSet.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// One state of a case: a render state (stage 0xFF) or a texture-stage state.
struct State
{
    uint32_t m_Stage;
    uint32_t m_State;
    uint32_t m_Value;
};

constexpr uint32_t RS = 0xFF;
constexpr uint32_t s_Clear = 0xFF102030;
// The texture: red 128, green 64, blue 32, alpha 128; the vertices' colour: red 64, green 128, blue 192.
constexpr uint32_t s_Texel = 0x80804020;
constexpr uint32_t s_Diffuse = 0xFF4080C0;

class qgGLDrawTest : public testing::Test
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
        pfRenderDevice& device = m_Engine->GetDevice();
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        device.SetTransform(pfD3DTS_WORLD, identity);
        device.SetTransform(pfD3DTS_VIEW, identity);
        device.SetTransform(pfD3DTS_PROJECTION, identity);
        ASSERT_EQ(device.CreateTexture(1, 1, 1, 0, pfD3DFMT_A8R8G8B8, m_Texture), pfD3D_OK);
        pfD3DLOCKED_RECT locked;
        ASSERT_EQ(m_Texture->LockRect(0, locked, nullptr, 0), pfD3D_OK);
        *static_cast<uint32_t*>(locked.pBits) = s_Texel;
        m_Texture->UnlockRect(0);
    }
    void TearDown() override
    {
        if (m_Texture != nullptr)
            m_Engine->GetDevice().ReleaseTexture(m_Texture);
        qgEngineDx::Destroy();
        pfWindowShutdown();
        if (m_HadRender)
            setenv("VH_RENDER", m_Render.c_str(), 1);
        else
            unsetenv("VH_RENDER");
    }

    // A triangle over the whole picture at depth z, of the mask (with a normal when lit).
    qgVBCtrl::Ref Triangle(uint32_t mask, float z)
    {
        qgVBCtrl::Ref vb = m_Engine->GetVBCtrl().CreateVB(3, 0, mask, 4);
        const float corners[3][2] = {{-1.0f, -1.0f}, {-1.0f, 3.0f}, {3.0f, -1.0f}};
        for (uint32_t i = 0; i < 3; ++i)
        {
            vb->SetPosition(i, corners[i][0], corners[i][1], z);
            vb->SetColor(i, s_Diffuse);
            if ((mask & 0x100) != 0)
                vb->SetTexCoord(i, 0.5f, 0.5f, 0);
            if ((mask & 0x10) != 0)
            {
                const float normal[3] = {0.0f, 0.0f, 1.0f};
                std::memcpy(static_cast<uint8_t*>(vb->GetLockedPointer()) + i * vb->GetStride() + vb->GetNormalOffset(),
                            normal, 12);
            }
        }
        vb->Unlock();
        return vb;
    }

    // Clears, applies the states through the cache and draws the triangle; the pixel at (x, y) of the picture
    // in eighths of its size.
    uint32_t Draw(const std::vector<State>& states, const qgVBCtrl::Ref& vb, uint32_t x8 = 4, uint32_t y8 = 4)
    {
        pfRenderDevice& device = m_Engine->GetDevice();
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_Clear, 1.0f, 0);
        shdStateSet set;
        // No culling, and no lighting unless a case asks for it.
        set.SetRenderState(22, 1);
        set.SetRenderState(137, 0);
        for (const State& s : states)
            if (s.m_Stage == RS)
                set.SetRenderState(s.m_State, s.m_Value);
            else
                set.SetTextureStageState(s.m_Stage, s.m_State, s.m_Value);
        m_Engine->GetDispDev().ApplyStateSet(set);
        vb->Activate(0);
        vb->Draw(0, 1);
        std::vector<uint32_t> pixels;
        uint32_t width = 0, height = 0;
        if (!m_Engine->ReadBackBuffer(pixels, width, height))
            return 0;
        return pixels[size_t(height * y8 / 8) * width + width * x8 / 8];
    }

    qgEngineDx* m_Engine = nullptr;
    pfRenderTexture* m_Texture = nullptr;
    bool m_HadRender = false;
    std::string m_Render;
};

// Each channel within 2 of the expected.
testing::AssertionResult Near(uint32_t actual, uint32_t expected)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 2)
        {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X is not near 0x%08X", actual, expected);
            return testing::AssertionFailure() << text;
        }
    }
    return testing::AssertionSuccess();
}

} // namespace

TEST_F(qgGLDrawTest, StageOperationsAlphaTestAndBlendingGiveTheFixedPipelinesColours)
{
    const qgVBCtrl::Ref vb = Triangle(0x10121, 0.25f);
    m_Engine->GetDevice().SetTexture(0, m_Texture);
    const struct
    {
        const char* m_Name;
        std::vector<State> m_States;
        uint32_t m_Expected;
    } cases[] = {
        // Stage 0 modulates the texture with the diffuse colour and takes the texture's alpha by default.
        {"modulate", {}, 0x80202018},
        {"select 1", {{0, 1, 2}}, 0x80804020},
        {"select 2", {{0, 1, 3}, {0, 4, 3}}, 0xFF4080C0},
        {"add", {{0, 1, 7}}, 0x80C0C0E0},
        // A disabled first stage leaves the diffuse colour.
        {"disable", {{0, 1, 1}, {0, 4, 1}}, 0xFF4080C0},
        {"second stage", {{1, 1, 7}, {1, 2, 3}, {1, 3, 1}, {RS, 60, 0xFF101010}}, 0x80303028},
        {"alpha test fails", {{RS, 15, 1}, {RS, 24, 0x90}}, s_Clear},
        {"alpha test passes", {{RS, 15, 1}, {RS, 24, 0x70}}, 0x80202018},
        {"blend", {{RS, 19, 5}, {RS, 20, 6}}, 0xBF182024},
        {"colour writes", {{0, 1, 3}, {RS, 168, 1}}, 0xFF402030},
        {"depth test", {{RS, 23, 2}}, 0x80202018},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        EXPECT_TRUE(Near(Draw(c.m_States, vb), c.m_Expected));
    }
}

TEST_F(qgGLDrawTest, FogLightsAndTheClipPlaneReachThePicture)
{
    // Linear fog from 0 to 1 at depth 0.25: three quarters of the colour, a quarter of the fog's.
    const qgVBCtrl::Ref plain = Triangle(0x21, 0.25f);
    qgFog fog;
    fog.m_Enable = true;
    fog.m_Start = 0.0f;
    fog.m_End = 1.0f;
    fog.m_Color = 0xFFFF0000;
    m_Engine->GetDispDev().SetFog(fog);
    EXPECT_TRUE(Near(Draw({{RS, 28, 1}, {RS, 137, 0}, {0, 1, 3}}, plain), 0xFF706090));
    // The scene fog off: the flush switches the pass's fog off before the next pass.
    m_Engine->GetDispDev().SetFog(qgFog());
    EXPECT_TRUE(Near(Draw({{0, 1, 3}}, plain), 0xFF4080C0));

    // A directional light straight onto the normal lights the white material with its colour.
    const qgVBCtrl::Ref lit = Triangle(0x31, 0.25f);
    pfD3DMATERIAL9 material;
    for (int i = 0; i < 4; ++i)
        material.Values[i] = 1.0f;
    m_Engine->GetDevice().SetMaterial(material);
    lgtLightMdl light;
    light.SetType(lgtLightMdl::Directional);
    light.SetDiffuse(0xFF8040FF);
    light.SetAmbient(0xFF000000);
    light.SetDirection(0.0f, 0.0f, -1.0f);
    m_Engine->GetDispDev().ResetLights(true);
    m_Engine->GetDispDev().AddLight(&light, true);
    EXPECT_TRUE(Near(Draw({{0, 1, 3}, {0, 4, 3}, {RS, 137, 1}}, lit), 0xFF8040FF));
    // Lighting off: the vertex colour again.
    EXPECT_TRUE(Near(Draw({{0, 1, 3}, {0, 4, 3}, {RS, 137, 0}}, lit), 0xFF4080C0));
    m_Engine->GetDispDev().ResetLights(true);

    // The clip plane x >= 0 keeps the right half.
    const float plane[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    m_Engine->GetDispDev().SetClipPlane(0, plane);
    const std::vector<State> flat = {{RS, 137, 0}, {0, 1, 3}};
    EXPECT_TRUE(Near(Draw(flat, plain, 6, 4), 0xFF4080C0));
    EXPECT_TRUE(Near(Draw(flat, plain, 2, 4), s_Clear));
    m_Engine->GetDispDev().DisableClipPlanes();
    EXPECT_TRUE(Near(Draw(flat, plain, 2, 4), 0xFF4080C0));
}

TEST_F(qgGLDrawTest, IndexedDrawsAndDeclarationsAndAResetKeepDrawing)
{
    // Two triangles of a quad over the whole picture, from a declaration, through 16-bit indices.
    qgVBDeclaration d;
    d.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_POSITION);
    d.Add(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_COLOR);
    qgVBCtrl::Ref quad = m_Engine->GetVBCtrl().CreateVBFromDeclaration(4, 0x208, d, 4);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (uint32_t i = 0; i < 4; ++i)
    {
        quad->SetPosition(i, corners[i][0], corners[i][1], 0.5f);
        quad->SetColor(i, i < 2 ? 0xFF00FF00 : 0xFF0000FF);
    }
    quad->Unlock();
    qgIBDx ib;
    ASSERT_TRUE(ib.Create(6, 0, qgIBDx::FORMAT_INDEX16));
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    for (uint32_t i = 0; i < 6; ++i)
        ib.SetIndex(i, indices[i]);
    ib.Unlock();
    pfRenderDevice& device = m_Engine->GetDevice();
    auto drawQuad = [&]() {
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_Clear, 1.0f, 0);
        shdStateSet set;
        set.SetRenderState(22, 1);
        set.SetRenderState(137, 0);
        set.SetTextureStageState(0, 1, 3);
        set.SetTextureStageState(0, 4, 3);
        m_Engine->GetDispDev().ApplyStateSet(set);
        quad->Activate(0);
        ib.Activate();
        m_Engine->DrawIndexedPrimitive(0, 0, 4, 0, 2, 4);
        std::vector<uint32_t> pixels;
        uint32_t width = 0, height = 0;
        m_Engine->ReadBackBuffer(pixels, width, height);
        // Bottom row (the green vertices, y = -1) and top row (blue, y = 1).
        return std::make_pair(pixels[size_t(height - 2) * width + width / 2], pixels[size_t(1) * width + width / 2]);
    };
    auto [bottom, top] = drawQuad();
    EXPECT_TRUE(Near(bottom, 0xFF00FF00));
    EXPECT_TRUE(Near(top, 0xFF0000FF));
    EXPECT_EQ(m_Engine->GetPrimitiveCount(), 2u);

    // Across a reset the dynamic buffer gets a new, empty device buffer, which its owner fills again.
    ASSERT_EQ(m_Engine->ResetDevice(), pfD3D_OK);
    ASSERT_NE(quad->GetDeviceBuffer(), nullptr);
    ASSERT_NE(quad->Lock(0, 0, qgVBDx::LOCK_DISCARD), nullptr);
    for (uint32_t i = 0; i < 4; ++i)
    {
        quad->SetPosition(i, corners[i][0], corners[i][1], 0.5f);
        quad->SetColor(i, 0xFFFF0000);
    }
    quad->Unlock();
    std::tie(bottom, top) = drawQuad();
    EXPECT_TRUE(Near(bottom, 0xFFFF0000));
    EXPECT_TRUE(Near(top, 0xFFFF0000));
}

// The same cases in a window on an X server, run again in a child process that takes the display and the
// windowed mode from its settings. The engine makes its window after the render system looked at the machine
// through EGL; GLX refused the window's context (BadAccess) while the probe's context was still current.
TEST(qgGLDrawXvfbTest, TheSameDrawsPassInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("qgGLDrawTest.*", 3));
}
