// Pictures of the carpet drawer on the GL device: twelve bordered carpets of four ground tiles on a flat ground
// with three boxes standing among them, drawn with the sample carpet effect and its tile textures, fog and the
// sun's shadows off and on, each matching its expected picture; headless through EGL and again in a window on the
// test's own Xvfb. VH_CARPET_PICTURES names a folder to write the pictures drawn into instead.
#include "cVirtualTable.h"
#include "pfEffect.h"
#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "pfWindowSystem.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "scaCarpetDesc.h"
#include "scaCarpetDraw.h"
#include "scaCarpetHooks.h"
#include "scaCarpetManager.h"
#include "secEnvironmentHooks.h"
#include "secGeneralHooks.h"
#include "secGraphModule.h"
#include "secGraphicVH.h"
#include "secSectorController.h"
#include "sgMesh.h"
#include "shdFXCarpet.h"
#include "tcTerrainController.h"
#include "vhBmpFile.h"
#include "vhKeptHooks.h"
#include "vhKeptSetting.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"
#include "wdControllerBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;
constexpr uint32_t kSky = 0x203040u;
// The flat ground's level; the carpets lie a little above it, so that their border skirts show along the edges
// that face the camera.
constexpr float kGround = 3750.0f, kLift = 250.0f;
// The boxes that cast the sun's shadows over the carpets beside them: half side and height.
constexpr float kBoxHalf = 300.0f, kBoxHeight = 1600.0f;

// One picture: its name among the expected pictures, and whether fog and shadows are on.
struct Picture
{
    const char* m_Name;
    bool m_Fog, m_Shadows;
};
const Picture kPictures[4] = {{"carpets_plain.bmp", false, false},
                              {"carpets_fog.bmp", true, false},
                              {"carpets_shadows.bmp", false, true},
                              {"carpets_fog_shadows.bmp", true, true}};

qgCamera s_Camera;
bool s_Fog = false;

// A 24-bit bottom-up BMP of the picture's size as rows top first of 0xRRGGBB; empty when it is not one.
std::vector<uint32_t> ReadBmp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto at32 = [&bytes](size_t o) {
        return uint32_t(bytes[o]) | uint32_t(bytes[o + 1]) << 8 | uint32_t(bytes[o + 2]) << 16 |
               uint32_t(bytes[o + 3]) << 24;
    };
    const uint32_t stride = ((kWidth * 24 + 31) / 32) * 4;
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || at32(18) != kWidth || at32(22) != kHeight ||
        bytes.size() < at32(10) + size_t(stride) * kHeight)
        return {};
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
        {
            const size_t o = at32(10) + size_t(kHeight - 1 - y) * stride + size_t(x) * 3;
            pixels[size_t(y) * kWidth + x] =
                uint32_t(bytes[o]) | uint32_t(bytes[o + 1]) << 8 | uint32_t(bytes[o + 2]) << 16;
        }
    return pixels;
}

void SetCamera(const P3f& eye, const P3f& target)
{
    s_Camera = qgCamera();
    s_Camera.m_Eye = eye;
    s_Camera.m_Target = target;
    s_Camera.m_Up = P3f(0, 0, 1);
    s_Camera.SetProjection(55.0f * 3.14159265f / 180.0f, float(kWidth) / float(kHeight), 100.0f, 300000.0f);
    s_Camera.UpdateMatrices();
}

qgEngineDx* StartEngine()
{
    qgEngineDx* engine = qgEngineDx::Create();
    if (engine == nullptr)
        return nullptr;
    engine->SetWindowed(true);
    engine->SetWindowRect(0, 0, int32_t(kWidth), int32_t(kHeight));
    engine->SetFullScreenSize(int32_t(kWidth), int32_t(kHeight));
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != "gl")
    {
        qgEngineDx::Destroy();
        return nullptr;
    }
    return engine;
}

// Three boxes in the sector graph, each west of a carpet so that the sun (one along x for two down) lays its
// shadow over that carpet's western half.
void InsertBoxes(secGraphModule& module)
{
    const sgMesh::Vertex corners[8] = {{-kBoxHalf, -kBoxHalf, 0, 0xFF804020},
                                       {kBoxHalf, -kBoxHalf, 0, 0xFF804020},
                                       {kBoxHalf, kBoxHalf, 0, 0xFF804020},
                                       {-kBoxHalf, kBoxHalf, 0, 0xFF804020},
                                       {-kBoxHalf, -kBoxHalf, kBoxHeight, 0xFFD0C0A0},
                                       {kBoxHalf, -kBoxHalf, kBoxHeight, 0xFFD0C0A0},
                                       {kBoxHalf, kBoxHalf, kBoxHeight, 0xFFD0C0A0},
                                       {-kBoxHalf, kBoxHalf, kBoxHeight, 0xFFD0C0A0}};
    const uint16_t faces[36] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};
    const float places[3][2] = {{1200.0f, 2000.0f}, {4200.0f, 5000.0f}, {7200.0f, 8000.0f}};
    for (const auto& place : places)
    {
        secGraphicVH* box = qkNEW(sgNode::s_MemCategory, secGraphicVH);
        box->SetLocalPosition(place[0], place[1], kGround);
        sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
        EXPECT_TRUE(mesh->SetGeometry(corners, 8, faces, 36));
        mesh->SetShadowCast(true);
        mesh->SetFather(box);
        const qmSphere& sphere = mesh->GetBoundingSphere();
        box->SetBoundingSphere(sphere.m_Center.x, sphere.m_Center.y, sphere.m_Center.z, sphere.m_Radius);
        EXPECT_TRUE(module.InsertInQuadTree(box));
    }
}

// Twelve carpets in four rows of three, the ground tiles 0 to 3 in turn, each of a six-sided outline; each draws
// its border (a foundation tile) from the cosmetic stream, seeded so that every run draws the same ones.
void AddCarpets(scaCarpetManager& manager)
{
    qkGetRandom().Seed(2026);
    for (int i = 0; i < 12; ++i)
    {
        const float cx = 2000.0f + 3000.0f * float(i % 3), cy = 2000.0f + 3000.0f * float(i / 3);
        scaCarpetDesc desc;
        for (int k = 0; k < 6; ++k)
        {
            const float angle = float(k) * 6.2831853f / 6.0f + 0.3f;
            desc.m_Polygon.push_back(P2f(cx + 1250.0f * std::cos(angle), cy + 1000.0f * std::sin(angle)));
        }
        desc.m_Height = kGround + kLift;
        desc.m_Type = int32_t(i % 4);
        ASSERT_NE(manager.AddSurfaceCarpet(desc), nullptr) << i;
    }
}

// The ground over the whole view, one plain colour fogged as the carpets are (start, then the range's inverse).
const char* const s_Ground =
    "parameter float4x4 WorldViewProj;\n"
    "parameter float4 Fog = 100000 0 0 0;\n"
    "technique t { pass p {\n"
    "    vertex { out float vDepth; void main() {\n"
    "        gl_Position = WorldViewProj * vec4(vh_Position.xyz, 1.0); vDepth = gl_Position.w; } }\n"
    "    fragment { in float vDepth; out vec4 c; void main() {\n"
    "        float f = clamp((vDepth - Fog.x) * Fog.y, 0.0, 1.0);\n"
    "        c = vec4(mix(vec3(0.36, 0.42, 0.30), vec3(0.62, 0.68, 0.74), f), 1.0); } } } }\n";

void DrawGround(qgEngineDx& engine, const qmMatrix& viewProjection)
{
    pfRenderDevice& device = engine.GetDevice();
    pfEffect* effect = nullptr;
    std::string errors;
    ASSERT_EQ(pfEffect::Create(device, s_Ground, uint32_t(std::strlen(s_Ground)), "Ground.fx", nullptr, nullptr, 0,
                               effect, &errors),
              pfD3D_OK)
        << errors;
    const float ground[12] = {-40000.0f, -40000.0f, kGround, 60000.0f, -40000.0f, kGround,
                              -40000.0f, 60000.0f,  kGround, 60000.0f, 60000.0f,  kGround};
    pfRenderBuffer* buffer = nullptr;
    ASSERT_EQ(device.CreateVertexBuffer(sizeof(ground), 0, pfD3DFVF_XYZ, pfD3DPOOL_MANAGED, buffer), pfD3D_OK);
    void* data = nullptr;
    buffer->Lock(0, 0, data, 0);
    std::memcpy(data, ground, sizeof(ground));
    buffer->Unlock();
    device.SetFVF(pfD3DFVF_XYZ);
    device.SetStreamSource(0, buffer, 0, 12);
    effect->SetMatrix(effect->GetParameterByName(nullptr, "WorldViewProj"), viewProjection.GetElements());
    secDayEffectValues day;
    secGetEnvironmentHooks().m_GetDayEffect(day);
    const float fog[4] = {day.m_FogStart, 1.0f / (day.m_FogEnd - day.m_FogStart), 0.0f, 0.0f};
    effect->SetVector(effect->GetParameterByName(nullptr, "Fog"), fog);
    uint32_t passes = 0;
    effect->Begin(&passes, 0);
    effect->BeginPass(0);
    EXPECT_EQ(device.DrawPrimitive(pfD3DPT_TRIANGLESTRIP, 0, 2), pfD3D_OK);
    effect->EndPass();
    effect->End();
    device.SetStreamSource(0, nullptr, 0, 0);
    device.ReleaseBuffer(buffer);
    effect->Release();
}

// Draws one picture on the running engine and reads it back: the boxes, the ground and the carpets seen from
// the south-west above, with the sun's shadow pass run first when shadows are on.
void DrawPicture(qgEngineDx& engine, const Picture& picture, std::vector<uint32_t>& pixels)
{
    tcTerrainController terrain;
    tcMapDimensions dimensions = terrain.GetDimensions();
    dimensions.m_CellsX = dimensions.m_CellsY = 64;
    terrain.SetMapDimensions(dimensions);
    secSectorController controller;
    controller.Ignite("");
    secGraphModule& module = *secGraphModule::Get();
    InsertBoxes(module);

    // The sun's map is fitted to the camera of the shadow pass: one straight above the carpets, so that the map
    // covers all of them; the picture is then seen from the south-west above.
    SetCamera(P3f(5000.0f, 6500.0f, kGround + 16000.0f), P3f(5000.0f, 6501.0f, kGround));
    s_Fog = picture.m_Fog;
    secGeneralHooks& general = secGetGeneralHooks();
    general.m_GetShadowsOn = [] { return true; };
    general.m_GetCurrentCamera = []() -> qgCamera* { return &s_Camera; };
    general.m_GetCameraShadowSettings = [](secCameraShadowSettings& current, secCameraShadowSettings&, float& blend) {
        current.m_ShadowDistance = 30000.0f;
        current.m_Switches[0] = true;
        current.m_Switches[1] = true;
        current.m_Switches[2] = true;
        blend = 1.0f;
        return false;
    };
    // The sun one along x for two down, half the light in the shadows; fog from 8,000 to 20,000 in front of the
    // eye when on, beyond the picture when off.
    secGetEnvironmentHooks().m_GetDayEffect = [](secDayEffectValues& day) {
        day.m_SunDirection[0] = 1.0f;
        day.m_SunDirection[1] = 0.0f;
        day.m_SunDirection[2] = -2.0f;
        day.m_Shadow = 0.5f;
        if (s_Fog)
        {
            day.m_FogStart = 8000.0f;
            day.m_FogEnd = 20000.0f;
        }
        return true;
    };
    scaGetCarpetHooks().m_IsTerrainPatchVisible = [](int32_t, int32_t) { return true; };

    pfRenderDevice& device = engine.GetDevice();
    device.SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
    if (picture.m_Shadows)
    {
        module.RenderShadowPass();
        EXPECT_EQ(module.GetShadowCasterCount(), 3u);
    }
    SetCamera(P3f(500.0f, -4500.0f, kGround + 7500.0f), P3f(5000.0f, 5500.0f, kGround));
    // The effect receives the sun's shadow map only when loaded while shadows are on.
    general.m_GetShadowsOn = [] { return false; };
    if (picture.m_Shadows)
        general.m_GetShadowsOn = [] { return true; };

    wdControllerBase sectors;
    scaCarpetManager manager(&sectors);
    manager.Ignite("");
    manager.PostIgnite();
    AddCarpets(manager);
    scaCarpetDraw& draw = *manager.GetDraw();
    ASSERT_NE(draw.GetEffect(), nullptr);
    ASSERT_TRUE(draw.GetEffect()->LoadEffect((std::string(VH_DATA_DIR) + "/Shader/Carpet_2.fx").c_str()));
    EXPECT_EQ(draw.GetEffect()->GetDefines().GetCount(), picture.m_Shadows ? 3u : 2u);
    for (uint32_t tile : {0u, 1u, 2u, 3u, 18u, 19u, 20u, 21u})
        EXPECT_TRUE(draw.GetEffect()->GetTexture(tile)) << "tile " << tile;
    draw.RebuildDirty();

    engine.SetViewMatrix(s_Camera.m_View, true);
    engine.SetProjectionMatrix(s_Camera.m_Projection, true);
    device.SetTransform(pfD3DTS_VIEW, s_Camera.m_View.GetElements());
    device.SetTransform(pfD3DTS_PROJECTION, s_Camera.m_Projection.GetElements());
    device.SetRenderState(pfD3DRS_ZENABLE, 1);
    device.SetRenderState(pfD3DRS_ZWRITEENABLE, 1);
    device.SetRenderState(pfD3DRS_ZFUNC, pfD3DCMP_LESSEQUAL);
    device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u | kSky, 1.0f, 0);
    device.BeginScene();
    module.Render();
    qmMatrix viewProjection;
    viewProjection.SetProduct(s_Camera.m_Projection, s_Camera.m_View);
    DrawGround(engine, viewProjection);
    draw.Render(&module.GetRenderContext());
    device.EndScene();
    uint32_t w = 0, h = 0;
    EXPECT_TRUE(engine.ReadBackBuffer(pixels, w, h));
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    for (uint32_t& pixel : pixels)
        pixel &= 0xFFFFFFu;
    manager.Shutdown();
    controller.Shutdown();
}

// Pixels of the two pictures further apart than 2 in a channel.
uint32_t CountDifferent(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    uint32_t different = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)) > 2)
            {
                ++different;
                break;
            }
    return different;
}

} // namespace

TEST(scaCarpetPicturesGL, TwelveBorderedCarpetsMatchTheirPicturesWithFogAndShadowsOffAndOn)
{
    const vhKeptSetting render("VH_RENDER"), window("VH_WINDOW");
    setenv("VH_RENDER", "gl", 1);
    if (!vhXvfbRerun::IsChild())
        setenv("VH_WINDOW", "headless", 1);
    scaGetCarpetHooks();
    vhKeptHooks kept;
    qgEngineDx* engine = StartEngine();
    if (engine == nullptr)
    {
        if (vhXvfbRerun::IsChild())
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        GTEST_SKIP() << "no OpenGL context can be made here";
    }
    // The carpet settings and tile textures of the sample data, found by name as the program finds them.
    cVirtualTable::Create()->AddFolder(qkString(VH_DATA_DIR));
    std::vector<std::vector<uint32_t>> drawn(4);
    for (size_t p = 0; p < 4; ++p)
    {
        SCOPED_TRACE(kPictures[p].m_Name);
        DrawPicture(*engine, kPictures[p], drawn[p]);
    }
    cVirtualTable::Destroy();
    engine->End3D();
    qgEngineDx::Destroy();
    pfWindowShutdown();
    for (const std::vector<uint32_t>& pixels : drawn)
        ASSERT_EQ(pixels.size(), size_t(kWidth) * kHeight);

    if (const char* folder = std::getenv("VH_CARPET_PICTURES"))
    {
        for (size_t p = 0; p < 4; ++p)
        {
            const std::vector<uint32_t>& pixels = drawn[p];
            EXPECT_TRUE(vhWriteBytes(std::string(folder) + "/" + kPictures[p].m_Name,
                                     vhMakeBmp24(kWidth, kHeight, [&pixels](uint32_t x, uint32_t y) {
                                         return pixels[size_t(y) * kWidth + x];
                                     })));
        }
        return;
    }
    // Fog and shadows each change a part of the picture.
    EXPECT_GT(CountDifferent(drawn[0], drawn[1]), kWidth * kHeight / 10) << "fog";
    EXPECT_GT(CountDifferent(drawn[0], drawn[2]), 300u) << "shadows";
    EXPECT_GT(CountDifferent(drawn[1], drawn[3]), 300u) << "shadows in the fog";
    const auto near = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2)
                return false;
        return true;
    };
    for (size_t p = 0; p < 4; ++p)
    {
        const std::string path = std::string(vhTestPath("VH_FIXTURES_DIR")) + "/carpets/" + kPictures[p].m_Name;
        const std::vector<uint32_t> expected = ReadBmp(path);
        ASSERT_EQ(expected.size(), drawn[p].size()) << path;
        // Every pixel is its expected one within 2 per channel, or (on an edge) one of its neighbours'.
        uint32_t wrong = 0, covered = 0;
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x)
            {
                const uint32_t got = drawn[p][size_t(y) * kWidth + x];
                covered += got != kSky;
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx)
                    {
                        const int nx = int(x) + dx, ny = int(y) + dy;
                        if (nx >= 0 && ny >= 0 && nx < int(kWidth) && ny < int(kHeight))
                            found = near(got, expected[size_t(ny) * kWidth + size_t(nx)]);
                    }
                if (!found && ++wrong < 5)
                    ADD_FAILURE() << kPictures[p].m_Name << " pixel " << x << ", " << y << ": " << std::hex << got;
            }
        EXPECT_GT(covered, kWidth * kHeight / 2) << kPictures[p].m_Name;
        EXPECT_EQ(wrong, 0u) << kPictures[p].m_Name;
    }
}

TEST(scaCarpetPicturesXvfb, TheSamePicturesPassInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture case only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("scaCarpetPicturesGL.*", 1));
}
