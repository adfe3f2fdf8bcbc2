// Tests of the sun's shadow pass on the GL device: the shadow map read back after the pass holds the casting
// boxes seen from the sun, where the light's texture matrix puts them, and not the box that casts nothing.
#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qgRenderTargetDx.h"
#include "qgRenderTextureDx.h"
#include "qgShadowMap.h"
#include "qgShadowMapCtrl.h"
#include "qgSurface.h"
#include "qkMem.h"
#include "secGeneralHooks.h"
#include "secGraphModule.h"
#include "secGraphicVH.h"
#include "secSectorController.h"
#include "sgLight.h"
#include "sgMesh.h"
#include "tcTerrainController.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Holds one environment variable's value from construction to destruction, so that the renderer
// chosen here does not leak into later tests.
class KeptShadowEnvironment
{
public:
    // Copies the text, since the pointer from getenv may not survive the setenv calls that follow.
    explicit KeptShadowEnvironment(const char* name) : m_Name(name)
    {
        const char* value = std::getenv(name);
        m_Had = value != nullptr;
        if (m_Had)
            m_Value = value;
    }
    // Unsets a variable that did not exist before, because an empty value is not the same as none.
    ~KeptShadowEnvironment()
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

// Static, so that the camera hook below can return its address without a capture and the address
// stays valid after the test body ends.
qgCamera s_ShadowGLCamera;

} // namespace

// Runs the shadow pass alone, with no picture of the scene, then projects each box with the
// light's own matrices and looks up the depth stored at that spot.
TEST(secGraphModuleShadowGL, TheShadowMapHoldsTheCastersSeenFromTheSun)
{
    KeptShadowEnvironment render("VH_RENDER");
    KeptShadowEnvironment window("VH_WINDOW");
    setenv("VH_RENDER", "gl", 1);
    setenv("VH_WINDOW", "headless", 1);
    vhKeptHooks kept;
    qgEngineDx* engine = qgEngineDx::Create();
    ASSERT_NE(engine, nullptr);
    engine->SetWindowed(true);
    engine->SetWindowRect(0, 0, 320, 240);
    engine->SetFullScreenSize(320, 240);
    // The conditions run in order, so Begin3D is tried only after a successful InitDirect3D, and
    // the renderer's name is read only once both have worked.
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != "gl")
    {
        qgEngineDx::Destroy();
        GTEST_SKIP() << "no OpenGL context can be made here";
    }
    {
        // The inner block destroys the controllers before End3D and Destroy take the engine down;
        // the sector controller, declared last, goes first.
        tcTerrainController terrain;
        secSectorController controller;
        controller.Ignite("");
        secGraphModule& module = *secGraphModule::Get();

        // Four boxes of 1600 x 1600 x 800 in a row under the camera, green on top; the last casts nothing.
        const sgMesh::Vertex corners[8] = {{-800, -800, 0, 0xFFFF0000},   {800, -800, 0, 0xFFFF0000},
                                           {800, 800, 0, 0xFFFF0000},     {-800, 800, 0, 0xFFFF0000},
                                           {-800, -800, 800, 0xFF00FF00}, {800, -800, 800, 0xFF00FF00},
                                           {800, 800, 800, 0xFF00FF00},   {-800, 800, 800, 0xFF00FF00}};
        const uint16_t faces[36] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                    1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};
        // The casters stand 3000 apart along X, which leaves gaps of 1400 between them. The fourth
        // box is 3000 further along Y, clear of the others.
        const P3f places[4] = {P3f(2000, 5000, 3750), P3f(5000, 5000, 3750), P3f(8000, 5000, 3750),
                               P3f(5000, 8000, 3750)};
        for (int i = 0; i < 4; ++i)
        {
            secGraphicVH* box = qkNEW(sgNode::s_MemCategory, secGraphicVH);
            box->SetLocalPosition(places[i].x, places[i].y, places[i].z);
            sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
            ASSERT_TRUE(mesh->SetGeometry(corners, 8, faces, 36));
            mesh->SetShadowCast(i < 3);
            mesh->SetFather(box);
            const qmSphere& sphere = mesh->GetBoundingSphere();
            box->SetBoundingSphere(sphere.m_Center.x, sphere.m_Center.y, sphere.m_Center.z, sphere.m_Radius);
            ASSERT_TRUE(module.InsertInQuadTree(box));
        }
        // Starts from a fresh camera, as the static one would keep its state if the test ran again
        // in the same process.
        s_ShadowGLCamera = qgCamera();
        s_ShadowGLCamera.m_Eye = P3f(5000, 5000, 20000);
        // The target is one unit off in Y, so that the view is almost straight down but not
        // parallel to the Z up vector, which would leave the camera's right axis undefined.
        s_ShadowGLCamera.m_Target = P3f(5000, 5001, 3750);
        s_ShadowGLCamera.m_Up = P3f(0, 0, 1);
        s_ShadowGLCamera.SetProjection(60.0f * 3.14159265f / 180.0f, 4.0f / 3.0f, 100.0f, 300000.0f);
        s_ShadowGLCamera.UpdateMatrices();
        secGeneralHooks& general = secGetGeneralHooks();
        general.m_GetShadowsOn = [] { return true; };
        general.m_GetCurrentCamera = []() -> qgCamera* { return &s_ShadowGLCamera; };
        // Only the current settings are filled in; the second set is left as the caller passed it.
        // The shadow distance of 20000 exceeds the 15450 from the eye down to the box tops.
        general.m_GetCameraShadowSettings = [](secCameraShadowSettings& current, secCameraShadowSettings&,
                                               float& blend) {
            current.m_ShadowDistance = 20000.0f;
            current.m_Switches[2] = true;
            blend = 1.0f;
            return false;
        };
        pfRenderDevice& device = engine->GetDevice();
        device.SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
        module.RenderShadowPass();
        // Three of the four boxes: the one with shadow casting switched off must not be counted.
        EXPECT_EQ(module.GetShadowCasterCount(), 3u);
        // The device finishes the pass before the map is read back.
        device.Finish();

        // The map is the casters' depth (the depth-buffer path), read back in Direct3D's layout: the depth in
        // the top 24 bits of each 32-bit texel, 1 (all ones) where nothing was drawn.
        const boost::shared_ptr<qgShadowMap>& map = engine->GetShadowMapCtrl().GetLastMap();
        ASSERT_TRUE(map && map->GetTexture() != nullptr);
        // The shift by 8 further down relies on this format, with the depth above the 8 unused
        // bits.
        ASSERT_EQ(map->GetDesc().Format, uint32_t(pfD3DFMT_D24X8));
        pfD3DLOCKED_RECT locked;
        ASSERT_EQ(map->GetTexture()->LockRect(0, locked, nullptr, pfD3DLOCK_READONLY), pfD3D_OK);
        std::vector<uint32_t> pixels(1024 * 1024);
        // Copied row by row because the locked pitch may be larger than the 4096 bytes of 1024
        // texels.
        for (uint32_t row = 0; row < 1024; ++row)
            std::memcpy(&pixels[size_t(row) * 1024],
                        static_cast<const uint8_t*>(locked.pBits) + size_t(row) * uint32_t(locked.Pitch), 4096);
        map->GetTexture()->UnlockRect(0);
        // Each box's middle, through the light camera, in the map's pixels; the map's own corner is clear.
        const qgCamera* light = module.GetLightCamera();
        ASSERT_NE(light, nullptr);
        qmMatrix texture;
        // Built from the same light camera as the pass, so it leads from world space to the map's
        // 0 to 1 coordinates.
        module.GetSunLight()->GetModel().ComputeShadowTextureMatrix(light->m_View, light->m_OrthoDistance, texture);
        for (int i = 0; i < 4; ++i)
        {
            // The middle of the top face, 800 above the box's origin: (2000, 5000, 4550) for the
            // first box.
            const P3f uv = qmTransformPoint(places[i] + P3f(0, 0, 800), texture);
            ASSERT_GT(uv.x, 0.0f);
            ASSERT_LT(uv.x, 1.0f);
            // Scales to whole texels: a coordinate of 0.25 gives texel 256, and one below 1 stays
            // at 1023 or less.
            const uint32_t x = uint32_t(uv.x * 1024.0f), y = uint32_t(uv.y * 1024.0f);
            const uint32_t depth = pixels[size_t(y) * 1024 + x] >> 8;
            // A caster must have left a depth nearer than the cleared 1. The exact depth is not
            // checked, only that something was drawn there.
            if (i < 3)
                EXPECT_LT(depth, 0xFFFFFFu) << "caster " << i << " at " << x << ", " << y;
            else
                EXPECT_EQ(depth, 0xFFFFFFu) << "the box that casts nothing is not in the map";
        }
        // The corner shows that the map was cleared and not filled all over; a map of zeros would
        // otherwise satisfy the three caster checks.
        EXPECT_EQ(pixels[0] >> 8, 0xFFFFFFu);
        // Shut down inside the block, while the engine and its device still exist.
        controller.Shutdown();
    }
    engine->End3D();
    qgEngineDx::Destroy();
}
