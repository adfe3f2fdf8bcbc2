// Tests of the sun's shadows drawn on the GL device: three boxes on a ground plane that receives the shadow map
// through the shadow settings, seen from straight above, match the picture of their tops and the shadows the sun
// casts beside them, on the depth-buffer path (the casters' depth texture compared) and on the float-surface path
// (their depth written as an R32F map's colour, its border the float clear's far value), each with and without
// the trapezoidal projection; the boxes drawn through the water's reflection (the mirrored view, the water plane
// clipping, the half-size target) match the picture of the mirrored boxes drawn straight; headless through EGL and
// again in a window on the test's own Xvfb.
#include "pfEffect.h"
#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "pfWindowSystem.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qgRenderTargetDx.h"
#include "qgRenderTextureDx.h"
#include "qgShadowMap.h"
#include "qgShadowMapCtrl.h"
#include "qgSurface.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qkVString.h"
#include "secEnvironmentHooks.h"
#include "secGeneralHooks.h"
#include "secGraphModule.h"
#include "secGraphicVH.h"
#include "secLifeController.h"
#include "secSectorController.h"
#include "sgMesh.h"
#include "shdShadowSettings.h"
#include "tcTerrainController.h"
#include "vhKeptHooks.h"
#include "vhKeptSetting.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"
#include "wdSectorHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPictureWidth = 320, kPictureHeight = 240;
constexpr uint32_t kPictureTop = 0x00FF00u, kLit = 0xC0C0C0u, kShadowed = 0x606060u;
// The ground's level, the boxes' half side and height, their centres, the sun's slope (2 down for 1 along x).
constexpr float kPictureGround = 3750.0f, kHalf = 800.0f, kHeight3 = 800.0f;
const float kCentres[3] = {2000.0f, 5000.0f, 8000.0f};
constexpr float kCentreY = 5000.0f;
// The view: straight down on x 0..10000, y 1000..8500.
constexpr float kLeft = 0.0f, kBottom = 1000.0f, kSpanX = 10000.0f, kSpanY = 7500.0f;

// The ground's receiver: lit grey, half of it where the map holds a nearer caster (compared by its sampler).
const char* const s_Receiver = "parameter float4x4 WorldViewProj;\n"
                               "parameter float4x4 ShadowWorldViewProj;\n"
                               "parameter shadowtexture ShadowTex;\n"
                               "technique t { pass p {\n"
                               "    vertex { out vec4 vShadow; void main() {\n"
                               "        vec4 world = vec4(vh_Position.xyz, 1.0);\n"
                               "        gl_Position = WorldViewProj * world;\n"
                               "        vShadow = ShadowWorldViewProj * world; } }\n"
                               "    fragment { in vec4 vShadow; out vec4 c; void main() {\n"
                               "        vec3 p = vShadow.xyz / vShadow.w;\n"
                               "        float lit = texture(ShadowTex, vec3(p.xy, p.z - 0.002));\n"
                               "        c = vec4(vec3(0.75294) * (0.5 + 0.5 * lit), 1.0); } } } }\n";

// The float-surface path's receiver: the map holds the casters' depth as its colour, compared here.
const char* const s_FloatReceiver = "parameter float4x4 WorldViewProj;\n"
                                    "parameter float4x4 ShadowWorldViewProj;\n"
                                    "parameter texture ShadowTex;\n"
                                    "technique t { pass p {\n"
                                    "    vertex { out vec4 vShadow; void main() {\n"
                                    "        vec4 world = vec4(vh_Position.xyz, 1.0);\n"
                                    "        gl_Position = WorldViewProj * world;\n"
                                    "        vShadow = ShadowWorldViewProj * world; } }\n"
                                    "    fragment { in vec4 vShadow; out vec4 c; void main() {\n"
                                    "        vec3 p = vShadow.xyz / vShadow.w;\n"
                                    "        float lit = p.z - 0.002 <= texture(ShadowTex, p.xy).r ? 1.0 : 0.0;\n"
                                    "        c = vec4(vec3(0.75294) * (0.5 + 0.5 * lit), 1.0); } } } }\n";

// With the trapezoid: the map's coordinates come through the whole chain to the trapezoid, then the map's
// viewport; the comparison as on the path.
std::string TrapezoidReceiver(bool floatPath)
{
    return std::string("parameter float4x4 WorldViewProj;\n"
                       "parameter float4x4 Tsm;\n"
                       "parameter float4x4 TsmViewport;\n"
                       "parameter float4x4 ShadowWorldViewProj;\n") +
           (floatPath ? "parameter texture ShadowTex;\n" : "parameter shadowtexture ShadowTex;\n") +
           "technique t { pass p {\n"
           "    vertex { out vec4 vShadow; void main() {\n"
           "        vec4 world = vec4(vh_Position.xyz, 1.0);\n"
           "        gl_Position = WorldViewProj * world;\n"
           "        vShadow = TsmViewport * (Tsm * world); } }\n"
           "    fragment { in vec4 vShadow; out vec4 c; void main() {\n"
           "        vec3 p = vShadow.xyz / vShadow.w;\n" +
           (floatPath ? "        float lit = p.z - 0.002 <= texture(ShadowTex, p.xy).r ? 1.0 : 0.0;\n"
                      : "        float lit = texture(ShadowTex, vec3(p.xy, p.z - 0.002));\n") +
           "        c = vec4(vec3(0.75294) * (0.5 + 0.5 * lit), 1.0); } } } }\n";
}

// The float-surface path's casters: their depth written as the map's colour.
const char* const s_FloatCaster =
    "parameter float4x4 WorldViewProj;\n"
    "technique t { pass p {\n"
    "    vertex { void main() { gl_Position = WorldViewProj * vec4(vh_Position.xyz, 1.0); } }\n"
    "    fragment { out vec4 c; void main() { c = vec4(gl_FragCoord.z); } } } }\n";

// How the pictures' shadows are drawn: the map's path, and whether through the trapezoid.
struct ShadowWay
{
    qgEShadowMapRenderingPath m_Path;
    bool m_Trapezoid;
    const char* m_Name;
};

ShadowWay s_Way{qgEShadowMapRenderingPath_DEPTH_BUFFER, false, "depth buffer"};

qgCamera s_PictureCamera;

// The three boxes drawn by the float-surface caster effect through the matrices the shadow pass set.
bool DrawFloatCasters(qgRenderContext&)
{
    qgEngineDx* engine = qgEngineDx::Get();
    pfRenderDevice& device = engine->GetDevice();
    pfEffect* caster = nullptr;
    if (pfEffect::Create(device, s_FloatCaster, uint32_t(std::strlen(s_FloatCaster)), "Caster.fx", nullptr, nullptr, 0,
                         caster, nullptr) != pfD3D_OK)
        return false;
    qmMatrix viewProjection;
    viewProjection.SetProduct(engine->GetProjectionMatrix(), engine->GetViewMatrix());
    caster->SetMatrix(caster->GetParameterByName(nullptr, "WorldViewProj"), viewProjection.GetElements());
    const uint16_t faces[36] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};
    float triangles[3][36][3];
    for (uint32_t box = 0; box < 3; ++box)
    {
        float corners[8][3];
        for (int i = 0; i < 8; ++i)
        {
            corners[i][0] = kCentres[box] + ((i & 1) != ((i >> 1) & 1) ? kHalf : -kHalf);
            corners[i][1] = kCentreY + ((i & 2) != 0 ? kHalf : -kHalf);
            corners[i][2] = kPictureGround + (i >= 4 ? kHeight3 : 0.0f);
        }
        for (int i = 0; i < 36; ++i)
            std::memcpy(triangles[box][i], corners[faces[i]], sizeof triangles[box][i]);
    }
    pfRenderBuffer* buffer = nullptr;
    if (device.CreateVertexBuffer(sizeof(triangles), 0, pfD3DFVF_XYZ, pfD3DPOOL_MANAGED, buffer) != pfD3D_OK)
        return false;
    void* data = nullptr;
    buffer->Lock(0, 0, data, 0);
    std::memcpy(data, triangles, sizeof(triangles));
    buffer->Unlock();
    device.SetFVF(pfD3DFVF_XYZ);
    device.SetStreamSource(0, buffer, 0, 12);
    uint32_t passes = 0;
    caster->Begin(&passes, 0);
    caster->BeginPass(0);
    device.DrawPrimitive(pfD3DPT_TRIANGLELIST, 0, 36);
    caster->EndPass();
    caster->End();
    device.SetStreamSource(0, nullptr, 0, 0);
    device.ReleaseBuffer(buffer);
    caster->Release();
    return true;
}

// What the picture holds at a ground point: a box's top, its shadow (the top's square pushed along the sun by
// half the height), or lit ground; `margin` tells how near an edge the point lies.
uint32_t Expected(float x, float y, float& margin)
{
    margin = 1e9f;
    uint32_t colour = kLit;
    const float dy = std::fabs(y - kCentreY);
    for (float cx : kCentres)
    {
        const float dx = x - cx;
        margin = std::min(
            {margin, std::fabs(std::fabs(dx) - kHalf), std::fabs(dy - kHalf), std::fabs(dx - kHalf - kHeight3 / 2.0f)});
        if (dy < kHalf && std::fabs(dx) < kHalf)
            return colour = kPictureTop;
        if (dy < kHalf && dx > -kHalf && dx < kHalf + kHeight3 / 2.0f)
            colour = kShadowed;
    }
    return colour;
}

// Draws the scene and reads the frame; false where no GL context can be made.
bool DrawShadowedBoxes(std::vector<uint32_t>& pixels)
{
    qgEngineDx* engine = qgEngineDx::Create();
    if (engine == nullptr)
        return false;
    engine->SetWindowed(true);
    engine->SetWindowRect(0, 0, int32_t(kPictureWidth), int32_t(kPictureHeight));
    engine->SetFullScreenSize(int32_t(kPictureWidth), int32_t(kPictureHeight));
    // The folder above the sample data is searched, as the program's own folder is: the post-effect engine loads
    // the float-surface clear of Data/Shader at the start.
    qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
    const bool started = engine->InitDirect3D() && engine->Begin3D(nullptr);
    qkGetSearchFolders().pop_back();
    if (!started || std::string(engine->GetRenderSystemName()) != "gl")
    {
        qgEngineDx::Destroy();
        return false;
    }
    engine->GetShadowMapCtrl().SetRenderingPath(s_Way.m_Path);
    EXPECT_EQ(engine->GetShadowMapCtrl().GetRenderingPath(), s_Way.m_Path);
    {
        tcTerrainController terrain;
        secSectorController controller;
        controller.Ignite("");
        secGraphModule& module = *secGraphModule::Get();
        const sgMesh::Vertex corners[8] = {
            {-kHalf, -kHalf, 0, 0xFFFF0000},        {kHalf, -kHalf, 0, 0xFFFF0000},
            {kHalf, kHalf, 0, 0xFFFF0000},          {-kHalf, kHalf, 0, 0xFFFF0000},
            {-kHalf, -kHalf, kHeight3, 0xFF00FF00}, {kHalf, -kHalf, kHeight3, 0xFF00FF00},
            {kHalf, kHalf, kHeight3, 0xFF00FF00},   {-kHalf, kHalf, kHeight3, 0xFF00FF00}};
        const uint16_t faces[36] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                    1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};
        for (float cx : kCentres)
        {
            secGraphicVH* box = qkNEW(sgNode::s_MemCategory, secGraphicVH);
            box->SetLocalPosition(cx, kCentreY, kPictureGround);
            sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
            EXPECT_TRUE(mesh->SetGeometry(corners, 8, faces, 36));
            mesh->SetShadowCast(true);
            mesh->SetFather(box);
            const qmSphere& sphere = mesh->GetBoundingSphere();
            box->SetBoundingSphere(sphere.m_Center.x, sphere.m_Center.y, sphere.m_Center.z, sphere.m_Radius);
            EXPECT_TRUE(module.InsertInQuadTree(box));
        }
        s_PictureCamera = qgCamera();
        s_PictureCamera.m_Eye = P3f(5000, 5000, 20000);
        s_PictureCamera.m_Target = P3f(5000, 5001, kPictureGround);
        s_PictureCamera.m_Up = P3f(0, 0, 1);
        s_PictureCamera.SetProjection(60.0f * 3.14159265f / 180.0f, 4.0f / 3.0f, 100.0f, 300000.0f);
        s_PictureCamera.UpdateMatrices();
        secGeneralHooks& general = secGetGeneralHooks();
        general.m_GetShadowsOn = [] { return true; };
        general.m_GetCurrentCamera = []() -> qgCamera* { return &s_PictureCamera; };
        general.m_GetCameraShadowSettings = [](secCameraShadowSettings& current, secCameraShadowSettings&,
                                               float& blend) {
            current.m_ShadowDistance = 20000.0f;
            current.m_Switches[0] = true;
            current.m_Switches[1] = true;
            current.m_Switches[2] = true;
            blend = 1.0f;
            return false;
        };
        // The sun: one along x for two down.
        secGetEnvironmentHooks().m_GetDayEffect = [](secDayEffectValues& day) {
            day.m_SunDirection[0] = 1.0f;
            day.m_SunDirection[1] = 0.0f;
            day.m_SunDirection[2] = -2.0f;
            return true;
        };
        general.m_GetShadowOptions = [](secShadowOptions& options) {
            options.m_Trapezoid = s_Way.m_Trapezoid;
            return true;
        };
        if (s_Way.m_Path == qgEShadowMapRenderingPath_FLOAT_SURFACE)
            secGetEnvironmentHooks().m_DrawShadowCasters = DrawFloatCasters;
        pfRenderDevice& device = engine->GetDevice();
        device.SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
        module.RenderShadowPass();
        // The float path's casters are drawn by the hook, the depth path's by the graphics themselves: the three
        // boxes, and the life controller's plane and flocks, which cast like any graphic and which, never moved
        // by an update, stand at the world's origin inside this sun's volume (their models are not loaded here,
        // so they draw nothing into the map).
        const uint32_t flyers = 1u + secLifeController::FLOCK_COUNT;
        EXPECT_EQ(module.GetShadowCasterCount(),
                  s_Way.m_Path == qgEShadowMapRenderingPath_FLOAT_SURFACE ? 0u : 3u + flyers);
        EXPECT_EQ(module.IsTrapezoidBuilt() || !s_Way.m_Trapezoid, true) << "the trapezoid of this view is built";
        if (s_Way.m_Path == qgEShadowMapRenderingPath_FLOAT_SURFACE)
        {
            // The map's border keeps the float clear's far value.
            const boost::shared_ptr<qgShadowMap>& map = engine->GetShadowMapCtrl().GetLastMap();
            pfD3DLOCKED_RECT locked;
            if (map && map->GetTexture()->LockRect(0, locked, nullptr, pfD3DLOCK_READONLY) == pfD3D_OK)
            {
                float corner = 0.0f;
                std::memcpy(&corner, locked.pBits, 4);
                map->GetTexture()->UnlockRect(0);
                EXPECT_EQ(corner, 1.8446743e19f);
            }
            else
                ADD_FAILURE() << "the float map is read back";
        }

        // The receiver takes the map and its matrix from the shadow attribute the pass left in the context.
        shdShadowSettings settings;
        EXPECT_TRUE(settings.Update(&module.GetRenderContext()));
        pfEffect* receiver = nullptr;
        std::string errors;
        const bool floatPath = s_Way.m_Path == qgEShadowMapRenderingPath_FLOAT_SURFACE;
        const std::string text = s_Way.m_Trapezoid ? TrapezoidReceiver(floatPath)
                                 : floatPath       ? std::string(s_FloatReceiver)
                                                   : std::string(s_Receiver);
        EXPECT_EQ(pfEffect::Create(device, text.c_str(), uint32_t(text.size()), "Receiver.fx", nullptr, nullptr, 0,
                                   receiver, &errors),
                  pfD3D_OK)
            << errors;
        if (receiver == nullptr)
        {
            controller.Shutdown();
            qgEngineDx::Destroy();
            return true;
        }
        const char* const names[4] = {"AtiShadowBias", "ShadowCasterPos", "ShadowWorldViewProj", "ShadowTex"};
        settings.ApplyByNames(*receiver, names, qmMatrix());
        EXPECT_EQ(receiver->GetTexture(receiver->GetParameterByName(nullptr, "ShadowTex")),
                  engine->GetShadowMapCtrl().GetTexture());

        qmMatrix view, projection, viewProjection;
        view.LookAtRH(P3f(kLeft + kSpanX / 2, kBottom + kSpanY / 2, 50000),
                      P3f(kLeft + kSpanX / 2, kBottom + kSpanY / 2, 0), P3f(0, 1, 0));
        projection.OrthoRH(kSpanX, kSpanY, 100.0f, 100000.0f);
        viewProjection.SetProduct(projection, view);
        engine->SetViewMatrix(view, true);
        engine->SetProjectionMatrix(projection, true);
        device.SetTransform(pfD3DTS_VIEW, view.GetElements());
        device.SetTransform(pfD3DTS_PROJECTION, projection.GetElements());
        device.SetRenderState(pfD3DRS_ZENABLE, 1);
        device.SetRenderState(pfD3DRS_ZWRITEENABLE, 1);
        device.SetRenderState(pfD3DRS_ZFUNC, pfD3DCMP_LESSEQUAL);
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        device.BeginScene();
        module.Render();
        // The ground over the whole view.
        const float ground[12] = {
            kLeft, kBottom,          kPictureGround, kLeft + kSpanX, kBottom,          kPictureGround,
            kLeft, kBottom + kSpanY, kPictureGround, kLeft + kSpanX, kBottom + kSpanY, kPictureGround};
        pfRenderBuffer* buffer = nullptr;
        EXPECT_EQ(device.CreateVertexBuffer(sizeof(ground), 0, pfD3DFVF_XYZ, pfD3DPOOL_MANAGED, buffer), pfD3D_OK);
        void* data = nullptr;
        buffer->Lock(0, 0, data, 0);
        std::memcpy(data, ground, sizeof(ground));
        buffer->Unlock();
        device.SetRenderState(168, 0xF);
        device.SetFVF(pfD3DFVF_XYZ);
        device.SetStreamSource(0, buffer, 0, 12);
        receiver->SetMatrix(receiver->GetParameterByName(nullptr, "WorldViewProj"), viewProjection.GetElements());
        uint32_t passes = 0;
        receiver->Begin(&passes, 0);
        receiver->BeginPass(0);
        EXPECT_EQ(device.DrawPrimitive(pfD3DPT_TRIANGLESTRIP, 0, 2), pfD3D_OK);
        receiver->EndPass();
        receiver->End();
        device.EndScene();
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(engine->ReadBackBuffer(pixels, w, h));
        EXPECT_EQ(w, kPictureWidth);
        EXPECT_EQ(h, kPictureHeight);
        device.SetStreamSource(0, nullptr, 0, 0);
        device.ReleaseBuffer(buffer);
        receiver->Release();
        controller.Shutdown();
    }
    engine->End3D();
    qgEngineDx::Destroy();
    pfWindowShutdown();
    return true;
}

qgEngineDx* StartPictureEngine()
{
    qgEngineDx* engine = qgEngineDx::Create();
    if (engine == nullptr)
        return nullptr;
    engine->SetWindowed(true);
    engine->SetWindowRect(0, 0, int32_t(kPictureWidth), int32_t(kPictureHeight));
    engine->SetFullScreenSize(int32_t(kPictureWidth), int32_t(kPictureHeight));
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != "gl")
    {
        qgEngineDx::Destroy();
        return nullptr;
    }
    return engine;
}

// The boxes of the water picture: three on the water at the ground's level and one sunk under it, green on top.
// Mirrored, they are drawn straight with their heights turned down (and the sunk one left out: the water clips
// it from the reflection).
void InsertWaterBoxes(secGraphModule& module, bool mirrored)
{
    const float top = mirrored ? -kHeight3 : kHeight3;
    const sgMesh::Vertex corners[8] = {{-kHalf, -kHalf, 0, 0xFFFF0000},   {kHalf, -kHalf, 0, 0xFFFF0000},
                                       {kHalf, kHalf, 0, 0xFFFF0000},     {-kHalf, kHalf, 0, 0xFFFF0000},
                                       {-kHalf, -kHalf, top, 0xFF00FF00}, {kHalf, -kHalf, top, 0xFF00FF00},
                                       {kHalf, kHalf, top, 0xFF00FF00},   {-kHalf, kHalf, top, 0xFF00FF00}};
    const uint16_t faces[36] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};
    for (int i = 0; i < (mirrored ? 3 : 4); ++i)
    {
        secGraphicVH* box = qkNEW(sgNode::s_MemCategory, secGraphicVH);
        // The fourth stands under the water: its top at the water's level.
        if (i < 3)
            box->SetLocalPosition(kCentres[i], kCentreY, kPictureGround);
        else
            box->SetLocalPosition(5000.0f, 8000.0f, kPictureGround - kHeight3 - 10.0f);
        sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
        EXPECT_TRUE(mesh->SetGeometry(corners, 8, faces, 36));
        mesh->SetFather(box);
        const qmSphere& sphere = mesh->GetBoundingSphere();
        box->SetBoundingSphere(sphere.m_Center.x, sphere.m_Center.y, sphere.m_Center.z, sphere.m_Radius);
        EXPECT_TRUE(module.InsertInQuadTree(box));
    }
}

// Draws the boxes into the engine's half-size target, through the water's reflection or (mirrored) straight, the
// way the world draws its reflection; the target's pixels read back.
void DrawWaterPicture(qgEngineDx& engine, bool mirrored, std::vector<uint32_t>& pixels, uint32_t& width)
{
    tcTerrainController terrain;
    secSectorController controller;
    controller.Ignite("");
    secGraphModule& module = *secGraphModule::Get();
    InsertWaterBoxes(module, mirrored);
    s_PictureCamera = qgCamera();
    s_PictureCamera.m_Eye = P3f(5000, -9000, 12000);
    s_PictureCamera.m_Target = P3f(5000, 5000, kPictureGround);
    s_PictureCamera.m_Up = P3f(0, 0, 1);
    s_PictureCamera.SetProjection(50.0f * 3.14159265f / 180.0f, 4.0f / 3.0f, 100.0f, 100000.0f);
    s_PictureCamera.UpdateMatrices();
    secGetGeneralHooks().m_GetCurrentCamera = []() -> qgCamera* { return &s_PictureCamera; };
    const qmMatrix& view = s_PictureCamera.m_View;
    engine.SetViewMatrix(view, true);
    engine.SetProjectionMatrix(s_PictureCamera.m_Projection, true);
    pfRenderDevice& device = engine.GetDevice();
    device.SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
    device.SetRenderState(pfD3DRS_ZENABLE, 1);
    device.SetRenderState(pfD3DRS_ZWRITEENABLE, 1);
    device.SetRenderState(pfD3DRS_ZFUNC, pfD3DCMP_LESSEQUAL);

    engine.BeginScene();
    qgRenderTargetDx& target = engine.GetScaledRenderTarget(0.5f, 0xFF203040u);
    EXPECT_TRUE(target.Begin());
    // The world draws its sky first; here the target is cleared to the colour.
    device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, target.GetClearColour(), 1.0f, 0);
    if (mirrored)
        module.Render();
    else
    {
        // The water plane z = ground level, facing up; the view reflected through it.
        const qmPlane plane(0.0f, 0.0f, 1.0f, -kPictureGround);
        qmMatrix reflection;
        reflection.Reflect(plane);
        qmMatrix reflectedView(false);
        reflectedView.SetProduct(view, reflection);
        qmMatrix inverse;
        inverse.Inverse(reflectedView);
        engine.SetViewMatrix(reflectedView, true);
        engine.SetClipPlane(0, plane);
        wdGetSectorHooks().m_SetSectorReflectionCamera(reflectedView, inverse);
        engine.SetReflection(true);
        wdGetSectorHooks().m_RenderSectorReflection();
        engine.SetReflection(false);
        engine.DisableClipPlanes();
    }
    target.End();
    engine.SetViewMatrix(view, true);
    engine.EndScene();
    device.Finish();
    width = target.GetWidth();
    qgSurface level;
    ASSERT_NE(target.GetRenderTexture(), nullptr);
    ASSERT_TRUE(target.GetRenderTexture()->ReadLevel(0, level));
    pixels.assign(level.GetSize() / 4, 0);
    std::memcpy(pixels.data(), level.GetData(), level.GetSize());
    controller.Shutdown();
}

} // namespace

TEST(secShadowPicturesGL, TheWaterMirrorsTheBoxesThroughItsPlane)
{
    const vhKeptSetting render("VH_RENDER"), window("VH_WINDOW");
    setenv("VH_RENDER", "gl", 1);
    if (!vhXvfbRerun::IsChild())
        setenv("VH_WINDOW", "headless", 1);
    vhKeptHooks kept;
    qgEngineDx* engine = StartPictureEngine();
    if (engine == nullptr)
    {
        if (vhXvfbRerun::IsChild())
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        GTEST_SKIP() << "no OpenGL context can be made here";
    }
    std::vector<uint32_t> reflected, expected;
    uint32_t width = 0, expectedWidth = 0;
    DrawWaterPicture(*engine, false, reflected, width);
    DrawWaterPicture(*engine, true, expected, expectedWidth);
    engine->End3D();
    qgEngineDx::Destroy();
    pfWindowShutdown();
    // The half-size target.
    ASSERT_EQ(width, kPictureWidth / 2);
    ASSERT_EQ(expectedWidth, width);
    ASSERT_EQ(reflected.size(), size_t(kPictureWidth / 2) * (kPictureHeight / 2));
    ASSERT_EQ(expected.size(), reflected.size());
    const uint32_t height = uint32_t(reflected.size() / width);
    const auto near = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2)
                return false;
        return true;
    };
    // Every pixel is the mirrored picture's within 2 per channel, or (on an edge) one of its neighbours'.
    uint32_t wrong = 0, boxes = 0;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t got = reflected[size_t(y) * width + x] & 0xFFFFFFu;
            boxes += (expected[size_t(y) * width + x] & 0xFFFFFFu) != 0x203040u;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                {
                    const int nx = int(x) + dx, ny = int(y) + dy;
                    if (nx >= 0 && ny >= 0 && nx < int(width) && ny < int(height))
                        found = near(got, expected[size_t(ny) * width + size_t(nx)] & 0xFFFFFFu);
                }
            if (!found && ++wrong < 5)
                ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << got;
        }
    EXPECT_GT(boxes, width * height / 40) << "the mirrored boxes cover a part of the picture";
    EXPECT_EQ(wrong, 0u);
}

static void CheckShadowedBoxes()
{
    const vhKeptSetting render("VH_RENDER"), window("VH_WINDOW");
    setenv("VH_RENDER", "gl", 1);
    if (!vhXvfbRerun::IsChild())
        setenv("VH_WINDOW", "headless", 1);
    vhKeptHooks kept;
    std::vector<uint32_t> pixels;
    if (!DrawShadowedBoxes(pixels))
    {
        if (vhXvfbRerun::IsChild())
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        GTEST_SKIP() << "no OpenGL context can be made here";
    }
    ASSERT_EQ(pixels.size(), size_t(kPictureWidth) * kPictureHeight);
    // Each pixel's centre on the ground; within two pixels of an edge (a map texel is near one) nothing is compared.
    const float perPixelX = kSpanX / float(kPictureWidth), perPixelY = kSpanY / float(kPictureHeight);
    uint32_t compared = 0, shadowed = 0, wrong = 0;
    for (uint32_t y = 0; y < kPictureHeight; ++y)
        for (uint32_t x = 0; x < kPictureWidth; ++x)
        {
            float margin = 0.0f;
            const uint32_t expected = Expected(kLeft + (float(x) + 0.5f) * perPixelX,
                                               kBottom + kSpanY - (float(y) + 0.5f) * perPixelY, margin);
            if (margin < 2.0f * perPixelX)
                continue;
            const uint32_t actual = pixels[size_t(y) * kPictureWidth + x] & 0xFFFFFFu;
            ++compared;
            shadowed += expected == kShadowed;
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 2)
                {
                    ++wrong;
                    if (wrong < 5)
                        ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << actual << " for "
                                      << expected;
                    break;
                }
        }
    EXPECT_GT(compared, kPictureWidth * kPictureHeight / 2);
    EXPECT_GT(shadowed, 300u);
    EXPECT_EQ(wrong, 0u);
}

// On each rendering path, with and without the trapezoid, the same picture.
TEST(secShadowPicturesGL, ThreeBoxesCastTheirShadowsOnTheGround)
{
    const ShadowWay kWays[] = {{qgEShadowMapRenderingPath_DEPTH_BUFFER, false, "depth buffer"},
                               {qgEShadowMapRenderingPath_FLOAT_SURFACE, false, "float surface"},
                               {qgEShadowMapRenderingPath_DEPTH_BUFFER, true, "depth buffer, trapezoid"},
                               {qgEShadowMapRenderingPath_FLOAT_SURFACE, true, "float surface, trapezoid"}};
    for (const ShadowWay& way : kWays)
    {
        SCOPED_TRACE(way.m_Name);
        s_Way = way;
        CheckShadowedBoxes();
        if (testing::Test::IsSkipped())
            return;
    }
}

TEST(secShadowPicturesXvfb, TheSamePicturesPassInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture cases only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("secShadowPicturesGL.*", 2));
}
