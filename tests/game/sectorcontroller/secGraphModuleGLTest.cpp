// Tests of the sector graph drawn on the GL device: a grid of boxes seen from straight above, read back from the
// frame, matches the picture of their top faces on the clear colour.
#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "secGraphModule.h"
#include "secGraphicVH.h"
#include "secSectorController.h"
#include "sgMesh.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The settings the test changes, put back when it ends.
class KeptEnvironment
{
public:
    // The value is copied into a string because a later setenv may invalidate the pointer getenv
    // returned. m_Had tells a variable that was unset from one set to an empty string.
    explicit KeptEnvironment(const char* name) : m_Name(name)
    {
        const char* value = std::getenv(name);
        m_Had = value != nullptr;
        if (m_Had)
            m_Value = value;
    }
    // Runs on each way out of the test, a skip or a failed ASSERT included, since both return from
    // the body. A variable that was unset is removed again, not left empty.
    ~KeptEnvironment()
    {
        if (m_Had)
            setenv(m_Name.c_str(), m_Value.c_str(), 1);
        else
            unsetenv(m_Name.c_str());
    }

private:
    std::string m_Name;
    std::string m_Value;
    bool m_Had = false;
};

constexpr uint32_t kClear = 0x203040u;
constexpr uint32_t kTop = 0x00FF00u;

} // namespace

TEST(secGraphModuleGL, TheGridOfBoxesSeenFromAboveIsTheirTopFaces)
{
    // Both are built before the setenv calls below, so that they record the values from outside
    // the test.
    KeptEnvironment render("VH_RENDER");
    KeptEnvironment window("VH_WINDOW");
    setenv("VH_RENDER", "gl", 1);
    setenv("VH_WINDOW", "headless", 1);
    vhKeptHooks kept;
    qgEngineDx* engine = qgEngineDx::Create();
    ASSERT_NE(engine, nullptr);
    // With the 32000 x 24000 view below, a pixel covers 100 x 100 units, so a top face is 8 x 8
    // pixels.
    const uint32_t width = 320, height = 240;
    engine->SetWindowed(true);
    engine->SetWindowRect(0, 0, int32_t(width), int32_t(height));
    engine->SetFullScreenSize(int32_t(width), int32_t(height));
    // The name check skips the test too when the engine started with another renderer. The engine
    // exists by now, so it is destroyed before the skip returns.
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != "gl")
    {
        qgEngineDx::Destroy();
        GTEST_SKIP() << "no OpenGL context can be made here";
    }

    secSectorController controller;
    controller.Ignite("");
    secGraphModule& module = *GetSecGraphModule();
    // Boxes of 800 x 800 x 400, their top faces green and their sides red, 3800 apart from (1900, 1900).
    const sgMesh::Vertex corners[8] = {{-400, -400, 0, 0xFFFF0000},   {400, -400, 0, 0xFFFF0000},
                                       {400, 400, 0, 0xFFFF0000},     {-400, 400, 0, 0xFFFF0000},
                                       {-400, -400, 400, 0xFF00FF00}, {400, -400, 400, 0xFF00FF00},
                                       {400, 400, 400, 0xFF00FF00},   {-400, 400, 400, 0xFF00FF00}};
    // Two triangles each for the bottom, the top and the four sides. The top uses only corners 4
    // to 7, all green, so its colour is even.
    const uint16_t faces[36] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};
    for (int row = 0; row < 40; ++row)
        for (int column = 0; column < 40; ++column)
        {
            secGraphicVH* box = qkNEW(sgNode::s_MemCategory, secGraphicVH);
            box->SetLocalPosition(1900.0f + 3800.0f * float(column), 1900.0f + 3800.0f * float(row), 3750.0f);
            sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
            ASSERT_TRUE(mesh->SetGeometry(corners, 8, faces, 36));
            mesh->SetFather(box);
            const qmSphere& sphere = mesh->GetBoundingSphere();
            box->SetBoundingSphere(sphere.m_Center.x, sphere.m_Center.y, sphere.m_Center.z, sphere.m_Radius);
            ASSERT_TRUE(module.InsertInQuadTree(box));
        }

    // Straight down on a 32000 x 24000 window of the map whose lower left corner is (20000, 30000).
    const float left = 20000.0f, bottom = 30000.0f, spanX = 32000.0f, spanY = 24000.0f;
    qmMatrix view;
    // Y is the up vector because the view runs along -Z; a Z up would be parallel to it and fix no
    // orientation.
    view.LookAtRH(P3f(left + spanX / 2, bottom + spanY / 2, 50000), P3f(left + spanX / 2, bottom + spanY / 2, 0),
                  P3f(0, 1, 0));
    qmMatrix projection;
    projection.OrthoRH(spanX, spanY, 100.0f, 100000.0f);
    engine->SetViewMatrix(view, true);
    engine->SetProjectionMatrix(projection, true);
    pfRenderDevice& device = engine->GetDevice();
    device.SetTransform(pfD3DTS_VIEW, view.GetElements());
    device.SetTransform(pfD3DTS_PROJECTION, projection.GetElements());
    // Without culling the winding of the index list does not matter, but the red bottoms are drawn
    // too: the depth test keeps the tops, 45850 from the camera, over the bottoms at 46250.
    device.SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
    device.SetRenderState(pfD3DRS_ZENABLE, 1);
    device.SetRenderState(pfD3DRS_ZWRITEENABLE, 1);
    device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u | kClear, 1.0f, 0);
    device.BeginScene();
    module.Render();
    device.EndScene();

    std::vector<uint32_t> pixels;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(engine->ReadBackBuffer(pixels, w, h));
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    // Each pixel's centre on the ground; pixels within a pixel and a half of a face's edge are not compared.
    const float perPixelX = spanX / float(width), perPixelY = spanY / float(height);
    uint32_t compared = 0, green = 0, wrong = 0;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
        {
            const float wx = left + (float(x) + 0.5f) * perPixelX;
            // Row 0 is the top of the picture, so the world Y falls as y grows: row 0 lies at
            // 54000 - 50 = 53950.
            const float wy = bottom + spanY - (float(y) + 0.5f) * perPixelY;
            // Distance from the nearest box centre along each axis, as the centres repeat every
            // 3800 from 1900. Column 0 is at 20050, which leaves 1050 after the fmod, so dx is
            // 850: outside the face and 4.5 pixels from its edge.
            const float dx = std::fabs(std::fmod(wx, 3800.0f) - 1900.0f);
            const float dy = std::fabs(std::fmod(wy, 3800.0f) - 1900.0f);
            const float edgeX = std::fabs(dx - 400.0f) / perPixelX, edgeY = std::fabs(dy - 400.0f) / perPixelY;
            const bool insideX = dx < 400.0f, insideY = dy < 400.0f;
            // A pixel in line with an edge but well away from the box along the other axis is
            // still compared; only the frame around each face is left out.
            if ((edgeX < 1.5f && (insideY || edgeY < 1.5f)) || (edgeY < 1.5f && (insideX || edgeX < 1.5f)))
                continue;
            const uint32_t expected = insideX && insideY ? kTop : kClear;
            const uint32_t actual = pixels[size_t(y) * w + x] & 0xFFFFFFu;
            ++compared;
            green += expected == kTop;
            // Each colour channel may be off by 2 to allow for rounding; the break counts a pixel
            // once however many channels differ.
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 2)
                {
                    ++wrong;
                    break;
                }
        }
    // These two keep the last check from passing on nothing. The view holds 9 x 6 whole faces with
    // 6 x 6 compared pixels each, so 1944 green ones are expected.
    EXPECT_GT(compared, w * h / 2);
    EXPECT_GT(green, 1000u);
    EXPECT_EQ(wrong, 0u);
    controller.Shutdown();
    qgEngineDx::Destroy();
}
