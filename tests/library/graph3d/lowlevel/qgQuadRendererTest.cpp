// Tests of the screen quad renderer: what each call writes and keeps on the null device (outlines, corners,
// the buffers' cursors and their discarding restarts), and on the GL device through EGL the pixels of an
// outline, a fill and a pixel-exact texture.
#include "qgQuadRenderer.h"

#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qgVBDx.h"
#include "qkMem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_Red = 0xFFFF0000u, s_Green = 0xFF00FF00u;

// The engine on one device kind, headless.
class QuadEngine
{
public:
    explicit QuadEngine(bool gl)
    {
        const char* render = std::getenv("VH_RENDER");
        m_HadRender = render != nullptr;
        m_Render = render != nullptr ? render : "";
        setenv("VH_RENDER", gl ? "gl" : "null", 1);
        setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Ready = m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr) &&
                  std::string(m_Engine->GetRenderSystemName()) == (gl ? "gl" : "null");
    }
    ~QuadEngine()
    {
        qgEngineDx::Destroy();
        pfWindowShutdown();
        if (m_HadRender)
            setenv("VH_RENDER", m_Render.c_str(), 1);
        else
            unsetenv("VH_RENDER");
    }
    bool IsReady() const { return m_Ready; }
    qgEngineDx& operator*() const { return *m_Engine; }
    qgEngineDx* operator->() const { return m_Engine; }

private:
    qgEngineDx* m_Engine = nullptr;
    bool m_Ready = false;
    bool m_HadRender = false;
    std::string m_Render;
};

std::vector<P3f> PointsOf(const qgDrawRecord& record)
{
    return record.m_Points;
}

} // namespace

TEST(qgQuadRenderer, AnOutlineRunsThroughTheLastPixelsInsideTheRectangle)
{
    QuadEngine engine(false);
    ASSERT_TRUE(engine.IsReady());
    qgQuadRenderer& quads = engine->GetQuadRenderer();
    ASSERT_TRUE(quads.HasDeviceObjects());
    engine->ClearDrawList();
    quads.DrawRect(qgScreenRect{10, 10, 5, 5}, 0.5f, s_Red, false);
    ASSERT_EQ(engine->GetDrawList().size(), 1u);
    EXPECT_EQ(engine->GetDrawList()[0].m_Kind, qgDrawRecord::Kind_RectFilledOutlined);
    EXPECT_TRUE(engine->GetDrawList()[0].m_Outlined);
    // Five points into the line buffer: four lines.
    EXPECT_EQ(quads.GetLineCursor(), 5u);
    EXPECT_EQ(quads.GetFanCursor(), 0u);

    // The strip the outline is made of, drawn as a strip of its own, is kept point by point.
    const std::vector<P2f> outline = {{10, 10}, {14, 10}, {14, 14}, {10, 14}, {10, 10}};
    EXPECT_EQ(quads.DrawLineStrip(outline, 0.5f, s_Red), 10u);
    const std::vector<P3f> kept = PointsOf(engine->GetDrawList().back());
    ASSERT_EQ(kept.size(), 5u);
    for (size_t i = 0; i < kept.size(); ++i)
    {
        EXPECT_EQ(kept[i].x, outline[i].x) << i;
        EXPECT_EQ(kept[i].y, outline[i].y) << i;
        EXPECT_EQ(kept[i].z, 0.5f) << i;
    }

    // Corners are both inside: (2, 3) to (5, 7) is 4 by 5. Fill and outline: the fill's four points, then the
    // outline's five.
    const uint32_t fill = s_Green;
    quads.DrawRectCornersFillOutline(P2f{2, 3}, P2f{5, 7}, 0.0f, &s_Red, &fill);
    const qgDrawRecord& both = engine->GetDrawList().back();
    EXPECT_EQ(both.m_Width, 4.0f);
    EXPECT_EQ(both.m_Height, 5.0f);
    EXPECT_TRUE(both.m_Filled && both.m_Outlined);
    EXPECT_EQ(quads.GetFanCursor(), 4u);
    EXPECT_EQ(quads.GetLineCursor(), 15u);
    // Neither colour: nothing at all.
    const size_t draws = engine->GetDrawList().size();
    quads.DrawRectFillOutline(qgScreenRect{0, 0, 9, 9}, 0.0f, nullptr, nullptr);
    EXPECT_EQ(engine->GetDrawList().size(), draws);
}

TEST(qgQuadRenderer, CallsThatCannotMakeAShapeDrawNothing)
{
    QuadEngine engine(false);
    ASSERT_TRUE(engine.IsReady());
    qgQuadRenderer& quads = engine->GetQuadRenderer();
    engine->ClearDrawList();
    quads.DrawLineStrip({{0, 0}}, 0.0f, s_Red);
    quads.DrawFan({{0, 0}, {1, 0}}, 0.0f, s_Red);
    quads.DrawFanColours({{0, 0}, {1, 0}, {1, 1}}, 0.0f, {s_Red, s_Green});
    EXPECT_TRUE(engine->GetDrawList().empty());
    EXPECT_EQ(quads.GetLineCursor() + quads.GetFanCursor(), 0u);
    quads.DrawFanColours({{0, 0}, {1, 0}, {1, 1}}, 0.0f, {s_Red, s_Green, s_Red});
    EXPECT_EQ(quads.GetFanCursor(), 3u);
}

TEST(qgQuadRenderer, BuffersStartAgainWithADiscardWhenTheNextCallWouldNotFit)
{
    QuadEngine engine(false);
    ASSERT_TRUE(engine.IsReady());
    qgQuadRenderer& quads = engine->GetQuadRenderer();
    qgTextureDx* texture = qkNEW(qkMEM_CAT_DEFAULT, qgTextureDx, "quads");
    ASSERT_TRUE(texture->CreateWithData(8, 8, pfD3DFMT_A8R8G8B8, 1, nullptr));
    const qgVBDx& quadBuffer = *quads.GetQuadBuffer();
    for (uint32_t i = 0; i < qgQuadRenderer::MAX_QUADS; ++i)
    {
        quads.DrawTexturedRectWH(qgScreenRect{0, 0, 8, 8}, 0.0f, *texture, true, nullptr);
        EXPECT_EQ(quadBuffer.GetLastLockFlags(), i == 0 ? qgVBDx::LOCK_DISCARD : qgVBDx::LOCK_NOOVERWRITE) << i;
    }
    EXPECT_EQ(quads.GetQuadCount(), 128u);
    // The 129th quad starts the buffer again.
    quads.DrawTexturedRectWH(qgScreenRect{0, 0, 8, 8}, 0.0f, *texture, true, nullptr);
    EXPECT_EQ(quadBuffer.GetLastLockFlags(), qgVBDx::LOCK_DISCARD);
    EXPECT_EQ(quads.GetQuadCount(), 1u);

    // A line strip of 600 points goes in two draws that join, the second from a discarding restart.
    std::vector<P2f> strip;
    for (int i = 0; i < 600; ++i)
        strip.push_back(P2f{float(i), 0.0f});
    quads.DrawLineStrip(strip, 0.0f, s_Red);
    EXPECT_EQ(quads.GetLineBuffer()->GetLastLockFlags(), qgVBDx::LOCK_DISCARD);
    EXPECT_EQ(quads.GetLineCursor(), 600u - 511u + 1u);
    // Lines fill the buffer behind each other until the next would reach its end.
    const uint32_t before = quads.GetLineCursor();
    quads.DrawLine(P2f{0, 0}, P2f{1, 1}, 0.0f, s_Red);
    EXPECT_EQ(quads.GetLineCursor(), before + 2u);
    EXPECT_EQ(quads.GetLineBuffer()->GetLastLockFlags(), qgVBDx::LOCK_NOOVERWRITE);
    qkDELETE(texture);
}

TEST(qgQuadRendererGL, OutlinesFillsAndPixelExactTexturesOnThePicture)
{
    QuadEngine engine(true);
    if (!engine.IsReady())
        GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
    qgQuadRenderer& quads = engine->GetQuadRenderer();
    pfRenderDevice& device = engine->GetDevice();

    // A 64 x 64 texture whose every texel differs from its neighbours.
    std::vector<uint32_t> texels(64 * 64);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            texels[y * 64 + x] = 0xFF000000u | (x * 4u) << 16 | (y * 4u) << 8 | ((x + y) % 2 != 0 ? 0xFFu : 0u);
    qgTextureDx* texture = qkNEW(qkMEM_CAT_DEFAULT, qgTextureDx, "quads");
    ASSERT_TRUE(texture->CreateWithData(64, 64, pfD3DFMT_A8R8G8B8, 1, texels.data()));

    engine->BeginScene();
    device.Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    quads.DrawTexturedRect(P2f{100, 100}, P2f{163, 163}, 0.0f, *texture, true, nullptr);
    quads.DrawRect(qgScreenRect{10, 10, 5, 5}, 0.0f, s_Red, false);
    quads.DrawRect(qgScreenRect{20, 20, 4, 3}, 0.0f, s_Green, true);
    engine->EndScene();
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(engine->ReadBackBuffer(pixels, width, height));
    ASSERT_GE(width, 200u);
    ASSERT_GE(height, 200u);
    auto at = [&](uint32_t x, uint32_t y) { return pixels[size_t(y) * width + x] & 0xFFFFFFu; };

    // One texel a pixel.
    uint32_t wrong = 0;
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            wrong += at(100 + x, 100 + y) != (texels[y * 64 + x] & 0xFFFFFFu) ? 1u : 0u;
    EXPECT_EQ(wrong, 0u) << "first texel at (100, 100) is " << std::hex << at(100, 100);
    EXPECT_EQ(at(99, 100), 0u);
    EXPECT_EQ(at(164, 163), 0u);

    // The outline: the pixels of the four lines through (10, 10), (14, 10), (14, 14), (10, 14), none inside.
    for (uint32_t i = 10; i <= 14; ++i)
    {
        EXPECT_EQ(at(i, 10), 0xFF0000u) << i;
        EXPECT_EQ(at(i, 14), 0xFF0000u) << i;
        EXPECT_EQ(at(10, i), 0xFF0000u) << i;
        EXPECT_EQ(at(14, i), 0xFF0000u) << i;
    }
    EXPECT_EQ(at(12, 12), 0u);
    EXPECT_EQ(at(15, 10), 0u);
    EXPECT_EQ(at(10, 15), 0u);

    // The fill covers its 4 by 3 pixels exactly.
    uint32_t filled = 0;
    for (uint32_t y = 18; y < 26; ++y)
        for (uint32_t x = 18; x < 26; ++x)
            filled += at(x, y) == 0x00FF00u ? 1u : 0u;
    EXPECT_EQ(filled, 12u);
    EXPECT_EQ(at(20, 20), 0x00FF00u);
    EXPECT_EQ(at(23, 22), 0x00FF00u);
    qkDELETE(texture);
}
