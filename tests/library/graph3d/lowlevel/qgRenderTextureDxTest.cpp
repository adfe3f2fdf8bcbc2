// Tests of render-target textures on the started null device: creation, rendering into them with their
// clears and viewports, loss and reset, copies and saves.
#include "qgRenderTextureDx.h"
#include "dispDev.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgColorType.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgRenderTargetDx.h"
#include "qgSurface.h"
#include "qgTextureCtrl.h"
#include "qgViewPort.h"
#include "qkMem.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// Runs render-target textures on a started null device and reads back the device's state and the
// pixels to see what a step did. The fixture gives the engine its machine, then starts Direct3D
// and the 3D mode before a texture is created. A test typically creates a texture, fills it
// through the clear in BeginRender or ClearColor, ends the rendering and then reads level 0. The
// last tests do this through the engine's own targets, which make their texture in Begin.
class qgRenderTextureDxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(m_Machine);
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
    }
    void TearDown() override { qgEngineDx::Destroy(); }

    pfRenderDevice& Device() { return m_Engine->GetDevice(); }
    // Copies level 0 into a list of 32-bit pixels, row after row, so it suits formats of four
    // bytes a pixel. A level that cannot be read gives an empty list.
    std::vector<uint32_t> LevelPixels(qgTextureDx& texture)
    {
        qgSurface level;
        if (!texture.ReadLevel(0, level))
            return {};
        std::vector<uint32_t> pixels(level.GetSize() / 4);
        std::memcpy(pixels.data(), level.GetData(), level.GetSize());
        return pixels;
    }

    // A test steers the running device through m_Control, as the reset test does with the
    // cooperative level.
    pfNullMachine m_Machine = pfDefaultNullMachine();
    qgEngineDx* m_Engine = nullptr;
};

} // namespace

TEST_F(qgRenderTextureDxTest, BeginRenderRedirectsTheDeviceAndClearsOnlyWhatTheTargetHas)
{
    struct Case
    {
        uint32_t m_DepthType;
        bool m_Target, m_Depth, m_Stencil;
        // Device clears expected from BeginRender; 0 means that no call is made at all, not one
        // with nothing to clear.
        uint32_t m_Clears;
    };
    const Case cases[] = {
        {0, false, true, true, 0}, // no depth surface: neither depth nor stencil is cleared
        {0, true, true, true, 1},   {5, false, true, false, 1}, {5, false, false, true, 1}, // D24S8 has a stencil
        {6, false, false, true, 0},                                                         // D24X8 has none
    };
    for (const Case& c : cases)
    {
        // Packs the case into one number: depth type 5 with depth alone is 5 x 100 + 2 = 502.
        SCOPED_TRACE(c.m_DepthType * 100 + c.m_Target * 4 + c.m_Depth * 2 + c.m_Stencil);
        qgRenderTextureDx texture("target");
        ASSERT_TRUE(texture.Create(64, 32, 10, c.m_DepthType));
        EXPECT_EQ(texture.GetDepthSurface() != nullptr, c.m_DepthType != 0);
        pfRenderSurface* back = nullptr;
        Device().GetRenderTarget(0, back);
        // The device's counter runs on over the cases, so the difference is compared.
        const uint32_t clears = Device().GetCounters().m_Clears;
        // The colour is set first because BeginRender does the clearing.
        texture.SetClearColor(0xFF336699u);
        texture.BeginRender(nullptr, c.m_Target, c.m_Depth, c.m_Stencil);
        EXPECT_TRUE(m_Engine->IsRenderToTexture());
        EXPECT_EQ(Device().GetCounters().m_Clears - clears, c.m_Clears);
        pfRenderSurface* current = nullptr;
        Device().GetRenderTarget(0, current);
        EXPECT_EQ(current, texture.GetSurface());
        // Without a viewport the whole texture is drawn into.
        pfD3DVIEWPORT9 viewport;
        Device().GetViewport(viewport);
        EXPECT_EQ(viewport.Width, 64u);
        EXPECT_EQ(viewport.Height, 32u);
        texture.EndRender();
        EXPECT_FALSE(m_Engine->IsRenderToTexture());
        Device().GetRenderTarget(0, current);
        EXPECT_EQ(current, back);
        Device().GetViewport(viewport);
        EXPECT_EQ(viewport.Width, m_Engine->GetWidth());
        // Without a colour clear this case does not determine the pixels, so they are not read.
        if (c.m_Target)
        {
            EXPECT_EQ(LevelPixels(texture)[0], 0xFF336699u);
        }
    }
}

TEST_F(qgRenderTextureDxTest, ATargetKeepsSizeTypeAndDepthAcrossAReset)
{
    boost::shared_ptr<qgRenderTextureDx> texture = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgRenderTextureDx, "kept");
    ASSERT_TRUE(texture->Create(128, 64, qgRenderTextureDx::DisplayColorType, 5));
    // Colour type 37 is the display's format.
    EXPECT_EQ(texture->GetTargetColorType(), qgColorTypeDx::ToColorType(pfD3DFMT_X8R8G8B8));
    m_Engine->GetTextureCtrl().SetTexture("kept", texture);
    // Taken before the loss, for comparison with the texture made anew.
    const uint32_t colourType = texture->GetColorType();

    // The device reports that it is lost but can be reset. Render-target memory does not survive
    // that, so the texture has to be made again with the same size, colour type and depth type.
    m_Machine.m_Control->m_CooperativeLevel = pfD3DERR_DEVICENOTRESET;
    m_Engine->CheckDevice();
    m_Engine->CheckDevice();
    // The device takes a reset only once every render-target texture is released.
    EXPECT_TRUE(m_Engine->IsDeviceReady());
    ASSERT_NE(texture->GetD3DTexture(), nullptr);
    EXPECT_EQ(texture->GetWidth(), 128u);
    EXPECT_EQ(texture->GetHeight(), 64u);
    EXPECT_EQ(texture->GetColorType(), colourType);
    EXPECT_NE(texture->GetDepthSurface(), nullptr);
    EXPECT_EQ(texture->GetDepthType(), 5u);
}

TEST_F(qgRenderTextureDxTest, CopiesAndSavesNeedASurface)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("qgRenderTextureDx"));
    qgRenderTextureDx texture("source");
    qgTextureDx destination("destination");
    ASSERT_TRUE(destination.Create(4, 4, 10, 1, false));
    // Before it is made the target copies and saves nothing.
    EXPECT_FALSE(texture.CopyTo(&destination, 0, nullptr, nullptr, 0));
    EXPECT_FALSE(texture.SaveSurfaceToFile((folder.Path() / "none.bmp").string().c_str(), nullptr));

    ASSERT_TRUE(texture.Create(4, 4, 10, 0));
    texture.SetClearColor(0xFF00FF00u);
    // Nothing is drawn between BeginRender and EndRender: the clear alone turns the texture green.
    texture.BeginRender(nullptr, true, false, false);
    texture.EndRender();
    EXPECT_FALSE(texture.CopyTo(nullptr, 0, nullptr, nullptr, 0));
    // A colour key of 0 means no key, so the green arrives unchanged. Pixel 5 is the second of the
    // second row, 4 + 1.
    ASSERT_TRUE(texture.CopyTo(&destination, 0, nullptr, nullptr, 0));
    EXPECT_EQ(LevelPixels(destination)[5], 0xFF00FF00u);
    // The colour key's pixels become transparent black.
    ASSERT_TRUE(texture.CopyTo(&destination, 0, nullptr, nullptr, 0xFF00FF00u));
    EXPECT_EQ(LevelPixels(destination)[5], 0u);
    for (const char* name : {"target.bmp", "target.dds", "target.png"})
    {
        const std::string path = (folder.Path() / name).string();
        EXPECT_TRUE(texture.SaveSurfaceToFile(path.c_str(), nullptr)) << name;
        EXPECT_GT(std::filesystem::file_size(path), 0u) << name;
    }
    EXPECT_TRUE(texture.SaveLevelAsBmp((folder.Path() / "level.bmp").string().c_str(), nullptr, 7));
    // A JPEG holds the colours in 24 bits, without the alpha.
    const std::string jpeg = (folder.Path() / "target.jpg").string();
    ASSERT_TRUE(texture.SaveSurfaceToFile(jpeg.c_str(), nullptr));
    qgImageClass back;
    ASSERT_TRUE(back.Load(jpeg.c_str()));
    EXPECT_EQ(back.GetColorType(), qgImageClass::PixelFormat_24);
    EXPECT_EQ(back.GetWidth(), 4u);
    // Three bytes a pixel, so this is the second pixel of row 2. JPEG is lossy, hence the limits
    // of 3 and 252 in place of exact values.
    const uint8_t* pixel = back.GetRow(2) + 3;
    EXPECT_LE(pixel[0], 3);
    EXPECT_GE(pixel[1], 252);
    EXPECT_LE(pixel[2], 3);
}

TEST_F(qgRenderTextureDxTest, TheEngineTargetsRenderIntoTexturesOfTheirSize)
{
    qgRenderTargetDx& scaled = m_Engine->GetScaledRenderTarget(0.5f, 0xFF0000FFu);
    // The target's texture exists from here on; before the first Begin there is none.
    ASSERT_TRUE(scaled.Begin());
    ASSERT_NE(scaled.GetRenderTexture(), nullptr);
    EXPECT_EQ(scaled.GetRenderTexture()->GetWidth(), m_Engine->GetWidth() / 2);
    EXPECT_EQ(scaled.GetTexture(), scaled.GetRenderTexture()->GetD3DTexture());
    pfRenderSurface* current = nullptr;
    Device().GetRenderTarget(0, current);
    EXPECT_EQ(current, scaled.GetRenderTexture()->GetSurface());
    m_Engine->ClearColor();
    scaled.End();
    EXPECT_EQ(LevelPixels(*scaled.GetRenderTexture())[0], m_Engine->GetBackgroundColor());
    Device().GetRenderTarget(0, current);
    EXPECT_EQ(current, Device().GetBackBuffer(0, 0));
}

// A holder of the target's counted texture (the shader set's reflection) keeps a whole texture when the target
// lets its own go: at a size change the target makes a new one, at a device loss it has none until its next
// Begin.
TEST_F(qgRenderTextureDxTest, ACountedHolderKeepsTheTargetsTextureWhenTheTargetLetsItGo)
{
    qgRenderTargetDx& scaled = m_Engine->GetScaledRenderTarget(0.5f, 0xFF0000FFu);
    boost::shared_ptr<qgTextureDx> held;
    // The answer comes through the reference, and held stays empty while there is no texture.
    scaled.GetSharedTexture(held);
    EXPECT_FALSE(held) << "no texture before the first Begin";

    ASSERT_TRUE(scaled.Begin());
    scaled.End();
    scaled.GetSharedTexture(held);
    ASSERT_TRUE(held);
    EXPECT_EQ(held.get(), static_cast<qgTextureDx*>(scaled.GetRenderTexture()));
    const uint32_t width = held->GetWidth();

    scaled.SetUp(scaled.GetWidth() / 2, scaled.GetHeight() / 2, scaled.GetClearColour());
    // The size change shows here: after this Begin the target has a texture of the new size and
    // has given up the old one.
    ASSERT_TRUE(scaled.Begin());
    m_Engine->ClearColor();
    scaled.End();
    ASSERT_NE(scaled.GetRenderTexture(), nullptr);
    EXPECT_NE(held.get(), static_cast<qgTextureDx*>(scaled.GetRenderTexture()));
    // The target's count is gone, so held alone keeps the old texture alive, with its device
    // texture and old width.
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_NE(held->GetD3DTexture(), nullptr);
    EXPECT_EQ(held->GetWidth(), width);

    boost::shared_ptr<qgTextureDx> second;
    scaled.GetSharedTexture(second);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetWidth(), width / 2);
    scaled.ReleaseTexture();
    EXPECT_EQ(scaled.GetRenderTexture(), nullptr);
    EXPECT_EQ(second.use_count(), 1);
    // A fresh pointer, because held and second still own textures.
    boost::shared_ptr<qgTextureDx> none;
    scaled.GetSharedTexture(none);
    EXPECT_FALSE(none);
}
