// The composite shader's picture on the GL device, through EGL and again in a window on the test's own Xvfb: a
// quad over the picture drawn through the sample composite effect with a red and a blue texture at the blend
// position one half, lit by its self-illumination alone: every pixel is the two colours' mean, within 2.
#include "shdFXComposite.h"

#include "dispDev.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgPointerAttribute.h"
#include "qgRenderContext.h"
#include "qgVBCtrl.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "shdComposite.h"
#include "shdFXDefines.h"
#include "shdStateSet.h"
#include "shdStdmat.h"
#include "shdTexmapBitmap.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Starts the engine on the GL renderer, which is chosen through the environment, and puts the
// VH_RENDER variable back afterwards. The same fixture serves the headless run and the child
// process that has a window.
class shdFXCompositeGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* render = std::getenv("VH_RENDER");
        // Whether the variable was set is kept apart from its value, because an unset variable and
        // an empty one are restored differently. The value is copied into a string, since setenv
        // may invalidate the pointer from getenv.
        m_HadRender = render != nullptr;
        m_Render = render != nullptr ? render : "";
        setenv("VH_RENDER", "gl", 1);
        const bool windowed = vhXvfbRerun::IsChild();
        // The child process has a display of its own and must open a real window there, so only
        // the other run is made headless.
        if (!windowed)
            setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        // A started engine is not enough: the name of the render system is checked too, so that
        // the picture cannot be judged on another renderer.
        const bool made = m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr) &&
                          std::string(m_Engine->GetRenderSystemName()) == "gl";
        // In the child the display was started for this test, so a missing context is a failure.
        // Elsewhere the machine may simply have no OpenGL, and the test is skipped.
        if (!made && windowed)
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
    }
    void TearDown() override
    {
        // The engine goes before the window system on which its device was made.
        qgEngineDx::Destroy();
        pfWindowShutdown();
        if (m_HadRender)
            setenv("VH_RENDER", m_Render.c_str(), 1);
        else
            unsetenv("VH_RENDER");
    }

    qgEngineDx* m_Engine = nullptr;
    bool m_HadRender = false;
    std::string m_Render;
};

} // namespace

TEST_F(shdFXCompositeGLTest, TwoTexturesAtAHalfGiveTheirMean)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("shdFXCompositeGL"));
    // The colours are written as 0xRRGGBB, pure red and pure blue. They share no channel, so each
    // channel of the picture shows the share of one texture.
    const uint32_t colours[2] = {0xFF0000u, 0x0000FFu};
    shdStdmat material;
    auto composite = std::make_unique<shdComposite>();
    for (uint32_t i = 0; i < 2; ++i)
    {
        const std::string name = "c" + std::to_string(i) + ".bmp";
        ASSERT_TRUE(vhWriteBytes((folder.Path() / name).string(),
                                 vhMakeBmp24(4, 4, [&](uint32_t, uint32_t) { return colours[i]; })));
        auto bitmap = std::make_unique<shdTexmapBitmap>();
        // The path is a bare file name; the folder handed to LoadComposite completes it.
        bitmap->m_Path = qkString(name.c_str());
        composite->m_SubMaps.push_back(std::move(bitmap));
    }
    material.m_Slots[0].m_Map = std::move(composite);
    // A self-illumination of one: a quarter in the effect, which gives it back four times.
    material.m_UseColorD = true;
    std::fill(std::begin(material.m_ColorD), std::end(material.m_ColorD), 1.0f);
    const std::string effect = (std::filesystem::path(VH_DATA_DIR) / "Shader" / "Composite.fx").string();
    shdFXComposite shader;
    ASSERT_TRUE(shader.LoadComposite(&material, nullptr, effect.c_str(),
                                     qkString((folder.Path().string() + "/").c_str()), shdFXDefines()));
    ASSERT_EQ(shader.GetTextureCount(), 2u);

    qmMatrix identity;
    identity.SetIdentity();
    // With three identity matrices the corners at plus and minus one are already the edges of the
    // picture.
    m_Engine->SetWorldMatrix(identity, true);
    m_Engine->SetViewMatrix(identity, true);
    m_Engine->SetProjectionMatrix(identity, true);
    pfRenderDevice& device = m_Engine->GetDevice();
    // The ambient light is set to zero and the lights are reset, so that nothing adds to the
    // self-illumination. Culling and the depth test are switched off, so neither can remove the
    // quad.
    device.SetRenderState(139, 0); // AMBIENT
    device.SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
    device.SetRenderState(pfD3DRS_ZENABLE, 0);
    m_Engine->GetDispDev().ResetLights(true);
    // Position, normal and one set of two texture coordinates: a quad over the whole picture.
    qgVBCtrl::Ref vb = m_Engine->GetVBCtrl().CreateVB(4, 0, 0x10111, 5);
    ASSERT_TRUE(vb);
    // The corners run in a zigzag, so four vertices without indices cover the picture as a strip
    // of two triangles, 0-1-2 and 1-2-3.
    const float corners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};
    for (uint32_t i = 0; i < 4; ++i)
    {
        vb->SetPosition(i, corners[i][0], corners[i][1], 0.5f);
        vb->SetNormal(i, 0.0f, 0.0f, 1.0f);
        // Maps -1..1 to 0..1 and turns v round, so the top edge at y = 1 gets v = 0.
        vb->SetTexCoord(i, corners[i][0] * 0.5f + 0.5f, 0.5f - corners[i][1] * 0.5f, 0);
    }
    vb->Unlock();

    qgRenderContext context;
    context.SetNbAttributes(14);
    float position = 0.5f;
    boost::shared_ptr<qgPointerAttribute> blend = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgPointerAttribute);
    // The attribute keeps the address and not the number, so position must stay alive while the
    // context is used.
    blend->m_Pointer = &position;
    context.SetAttribute(blend);
    // The picture is cleared to full green. A pixel the quad missed would have 255 in its green
    // channel and fail the check below, so a gap cannot pass unseen.
    device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF00FF00u, 1.0f, 0);
    m_Engine->GetDispDev().ApplyStateSet(shdStateSet());
    ASSERT_GT(shader.Begin(&context), 0u);
    ASSERT_TRUE(shader.BeginPass(0));
    vb->Activate(0);
    vb->Draw(0, 2);
    shader.End();

    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
    uint32_t wrong = 0;
    // Every seventh pixel in both directions is enough to find a gap or a wrong blend.
    for (uint32_t y = 0; y < height; y += 7)
        for (uint32_t x = 0; x < width; x += 7)
        {
            const uint32_t pixel = pixels[size_t(y) * width + x];
            const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
            // The mean of 255 and 0 is 127.5, so red and blue may lie between 126 and 130, and
            // green may reach 2 at most.
            if (std::abs(r - 128) > 2 || g > 2 || std::abs(b - 128) > 2)
            {
                // Only the first three wrong pixels are printed, but all are counted for the final
                // check.
                if (++wrong < 4)
                    ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << pixel;
            }
        }
    EXPECT_EQ(wrong, 0u);
}

TEST(shdFXCompositeGLXvfbTest, TheSamePictureInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    // The filter names the fixture's tests and does not match this test's own suite, so the child
    // process does not start another child.
    EXPECT_TRUE(vhXvfbRerun::Run("shdFXCompositeGLTest.*", 1));
}
