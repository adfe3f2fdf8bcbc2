// Tests of the copy of images straight into the back buffer of the engine started on the null device.
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgSurface.h"
#include "qgTextureUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

class qgEngineDxImageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        pfRenderSurface* back = m_Engine->GetDevice().GetBackBuffer(0, 0);
        ASSERT_NE(back, nullptr);
        back->GetDesc(m_Desc);
    }
    void TearDown() override
    {
        qgEngineDx::Destroy();
        pfWindowShutdown();
    }

    uint32_t BackPixel(uint32_t x, uint32_t y)
    {
        pfRenderSurface* back = m_Engine->GetDevice().GetBackBuffer(0, 0);
        pfD3DLOCKED_RECT locked;
        EXPECT_EQ(back->LockRect(locked, nullptr, pfD3DLOCK_READONLY), pfD3D_OK);
        uint32_t pixel = 0;
        std::memcpy(&pixel, static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch + x * 4, 4);
        back->UnlockRect();
        return pixel;
    }

    qgEngineDx* m_Engine = nullptr;
    pfD3DSURFACE_DESC m_Desc;
};

} // namespace

TEST_F(qgEngineDxImageTest, AnImageWiderThanTheBackBufferIsClippedOnBothSides)
{
    // Each pixel holds its own column number.
    const uint32_t width = m_Desc.Width + 20;
    qgImageClass image;
    ASSERT_TRUE(image.SetSize(width, 2, qgImageClass::PixelFormat_24));
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            uint8_t* p = image.GetRow(y) + x * 3;
            p[0] = uint8_t(x);
            p[1] = uint8_t(x >> 8);
            p[2] = uint8_t(y + 1);
        }
    // Another colour type than the back buffer's: nothing.
    m_Engine->CopyImageToBackBuffer(image, 0, 0);
    EXPECT_EQ(BackPixel(0, 0) & 0xFFFFFF, 0u);

    ASSERT_TRUE(m_Engine->ConvertToBackBufferFormat(image));
    ASSERT_EQ(image.GetBytesPerPixel(), 4u);
    m_Engine->CopyImageToBackBuffer(image, -10, 3);
    // From the eleventh column on, cut at the right edge; the rows below and above are untouched.
    EXPECT_EQ(BackPixel(0, 3) & 0xFFFFFF, 0x01000Au);
    const uint32_t last = m_Desc.Width - 1;
    EXPECT_EQ(BackPixel(last, 4) & 0xFFFFFF, 0x020000u | (last + 10));
    EXPECT_EQ(BackPixel(0, 2) & 0xFFFFFF, 0u);
    EXPECT_EQ(BackPixel(0, 5) & 0xFFFFFF, 0u);

    // Wholly above, at the back buffer's edge, or inside a scene: nothing.
    m_Engine->CopyImageToBackBuffer(image, 0, -2);
    m_Engine->CopyImageToBackBuffer(image, int32_t(m_Desc.Width), 0);
    m_Engine->BeginScene();
    m_Engine->CopyImageToBackBuffer(image, 0, 0);
    m_Engine->EndScene();
    EXPECT_EQ(BackPixel(0, 0) & 0xFFFFFF, 0u);
}

TEST_F(qgEngineDxImageTest, TheBackBufferIsCopiedIntoAScratchSurface)
{
    qgImageClass image;
    ASSERT_TRUE(image.SetSize(3, 1, qgImageClass::PixelFormat_32));
    const uint8_t pixels[12] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0};
    std::memcpy(image.GetRow(0), pixels, sizeof(pixels));
    m_Engine->CopyImageToBackBuffer(image, 5, 7);
    qgTextureUtils::Surface copy = qgTextureUtils::CopyBackBuffer();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetWidth(), m_Desc.Width);
    EXPECT_EQ(copy->GetHeight(), m_Desc.Height);
    EXPECT_EQ(copy->GetPixel(6, 7) & 0xFFFFFF, 0x060504u);
    // The copy is the engine's own: the back buffer changing later leaves it.
    m_Engine->CopyImageToBackBuffer(image, 4, 7);
    EXPECT_EQ(copy->GetPixel(6, 7) & 0xFFFFFF, 0x060504u);
}
