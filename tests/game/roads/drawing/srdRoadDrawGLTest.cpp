// Tests of the road drawing on the GL device, headless through EGL: the four effects of the roads and the placement
// compile under every set of definitions they are loaded with, the road shadow follows the shadow map's extent and
// depth range, the fixture roads (straight, bend, T, X, boulevard, dead end) on flat ground look as the road atlas
// says from three cameras (the Mappy one without the markings), and a valid and an invalid placement decal show
// their colours.
#include "cVirtualTable.h"
#include "genCameraModule.h"
#include "pfDirect3D.h"
#include "pfEffect.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgVBCtrl.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "qkString.h"
#include "shdFXPosing.h"
#include "shdFXRoad.h"
#include "srdMeshSegment.h"
#include "srdRoadDraw.h"
#include "srdRoadDrawBatch.h"
#include "srdRoadManager.h"
#include "srdTestGround.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

// The includes of the sample effects, read from the data's shader folder; counts what is still open.
class DataInclude : public pfEffectInclude
{
public:
    // On success the caller gets a pointer into a string kept in m_Texts, so this object must
    // outlive the compile that uses it. A missing file returns before the count goes up, so a
    // failed Open needs no Close.
    int32_t Open(const char* name, const void*& data, uint32_t& bytes) override
    {
        std::ifstream in(std::filesystem::path(VH_DATA_DIR) / "Shader" / name, std::ios::binary);
        if (!in)
            return pfD3DERR_NOTAVAILABLE;
        m_Texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        data = m_Texts.back().data();
        bytes = uint32_t(m_Texts.back().size());
        ++m_Open;
        return pfD3D_OK;
    }
    // Only the count drops; the text stays in m_Texts until the object itself goes.
    void Close(const void*) override { --m_Open; }
    // A list, because appending to it does not move the strings already there: an include opened
    // inside another must not invalidate the outer one's data pointer.
    std::list<std::string> m_Texts;
    int m_Open = 0;
};

TEST(srdRoadEffectsGLTest, TheFourEffectsCompileUnderEveryDefinitionSet)
{
    std::string why;
    // Declared before the device's owner below, so the device is destroyed first and the system
    // that made it after.
    std::unique_ptr<pfDirect3D> system = pfCreateGLDirect3D(&why);
    if (!system)
        GTEST_SKIP() << "no OpenGL 3.3 core context can be made here: " << why;
    pfD3DPRESENT_PARAMETERS p;
    p.BackBufferWidth = 8;
    p.BackBufferHeight = 8;
    p.BackBufferFormat = pfD3DFMT_X8R8G8B8;
    p.Windowed = true;
    pfRenderDevice* made = nullptr;
    ASSERT_EQ(system->CreateDevice(0, pfD3DDEVTYPE_HAL, nullptr, pfD3DCREATE_HARDWARE_VERTEXPROCESSING, p, made),
              pfD3D_OK);
    std::unique_ptr<pfRenderDevice> device(made);
    // The flag defines marks the effect that is compiled under the shadow and fog definitions;
    // both marks the effects that must hold a technique t1 beside t0.
    const struct
    {
        const char* name;
        bool defines;
        bool both;
    } files[] = {{"Road_2.fx", true, true},
                 {"RoadDyn.fx", false, false},
                 {"Posing.fx", false, true},
                 {"PosingInfluence.fx", false, true}};
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.name);
        std::ifstream in(std::filesystem::path(VH_DATA_DIR) / "Shader" / file.name, std::ios::binary);
        ASSERT_TRUE(in);
        // The extra parentheses around the first iterator keep the line from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const char* const shadows[] = {nullptr, "_NV_SHADOW", "_ATI_SHADOW"};
        // Road_2.fx runs through 2 receive settings × 3 shadow paths = 6 compiles, while the other
        // three files compile once each with an empty set, 9 compiles in all.
        for (int receive = 0; receive < (file.defines ? 2 : 1); ++receive)
            for (const char* shadowPath : shadows)
            {
                // Without definitions the shadow path would change nothing, so the loop's two
                // named paths are passed over and the nullptr round does the single compile.
                if (!file.defines && shadowPath != nullptr)
                    continue;
                std::vector<pfEffectDefine> defines;
                if (file.defines)
                {
                    if (receive != 0)
                        defines.push_back({"_B_SHADOW_RECEIVE", "1"});
                    if (shadowPath != nullptr)
                        defines.push_back({shadowPath, "1"});
                    defines.push_back({"_FOG_D", "1"});
                }
                // The null pair ends the list. Create gets a bare pointer and no count, so it is
                // needed even when no definition comes before it.
                defines.push_back({nullptr, nullptr});
                // Made anew for each compile, so that m_Open starts at 0 and an include left open
                // is charged to the definition set that caused it.
                DataInclude include;
                pfEffect* effect = nullptr;
                std::string errors;
                // EXPECT lets the include count below be checked even when the compile fails; the
                // ASSERT on the pointer then stops the test before effect is used.
                EXPECT_EQ(pfEffect::Create(*device, text.data(), uint32_t(text.size()), file.name, defines.data(),
                                           &include, 0, effect, &errors),
                          pfD3D_OK)
                    << errors;
                EXPECT_EQ(include.m_Open, 0);
                ASSERT_NE(effect, nullptr) << errors;
                EXPECT_NE(effect->GetTechniqueByName("t0"), nullptr);
                if (file.both)
                {
                    EXPECT_NE(effect->GetTechniqueByName("t1"), nullptr);
                }
                // Released inside the loop, while the device it was created on still exists.
                effect->Release();
            }
    }
}

// The road shadow of the shared road code on the GL device, by the shadow map's coordinates of a point: a map
// whose every texel holds the depth 0.5, half the light in the shadow. A point outside the map, or beyond its depth
// range (depth 1 and more, past the farthest caster), is in the sun; before the map's depth it is lit, behind it
// shadowed. Its own suite, so its own process.
TEST(srdRoadShadowGLTest, ARoadOutsideTheMapOrBeyondItsDepthRangeIsInTheSun)
{
    std::string why;
    std::unique_ptr<pfDirect3D> system = pfCreateGLDirect3D(&why);
    if (!system)
        GTEST_SKIP() << "no OpenGL 3.3 core context can be made here: " << why;
    pfD3DPRESENT_PARAMETERS p;
    p.BackBufferWidth = 8;
    p.BackBufferHeight = 8;
    p.BackBufferFormat = pfD3DFMT_X8R8G8B8;
    p.Windowed = true;
    pfRenderDevice* made = nullptr;
    ASSERT_EQ(system->CreateDevice(0, pfD3DDEVTYPE_HAL, nullptr, pfD3DCREATE_HARDWARE_VERTEXPROCESSING, p, made),
              pfD3D_OK);
    std::unique_ptr<pfRenderDevice> device(made);
    pfRenderTexture* map = nullptr;
    // Four by four texels with a single level, so every lookup inside the map can meet just the
    // one stored depth.
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, pfD3DFMT_A8R8G8B8, map), pfD3D_OK);
    pfD3DLOCKED_RECT locked;
    ASSERT_EQ(map->LockRect(0, locked, nullptr, 0), pfD3D_OK);
    // 0x80 is 128 / 255, about 0.502. The probes at depth 0.3 and 0.8 lie far enough to either
    // side that the rounding does not matter.
    for (uint32_t i = 0; i < 16; ++i)
        static_cast<uint32_t*>(locked.pBits)[i] = 0xFF808080u;
    ASSERT_EQ(map->UnlockRect(0), pfD3D_OK);
    // The vertex stage passes the positions on as clip coordinates, and the fragment stage writes
    // the RoadShadow result for the parameter Probe to red. The probe does not depend on the
    // pixel, so the whole target gets one value and reading a single pixel is enough.
    const char* const text = "#include \"RoadCommon.fxh\"\n"
                             "parameter texture ShadowTex;\n"
                             "parameter float ShadowDensity = 0.5;\n"
                             "parameter float4 AtiShadowBias = 0.002 0 0 0;\n"
                             "parameter float4 Probe = 0.5 0.5 0 1;\n"
                             "technique t { pass p {\n"
                             "    vertex { void main() { gl_Position = vec4(vh_Position.xyz, 1.0); } }\n"
                             "    fragment { out vec4 c; void main() { c = vec4(RoadShadow(Probe), 0, 0, 1); } } } }\n";
    // Shadow receiving together with one shadow path; with the null pair as the end mark, as
    // Create takes no count.
    const pfEffectDefine defines[] = {{"_B_SHADOW_RECEIVE", "1"}, {"_NV_SHADOW", "1"}, {nullptr, nullptr}};
    DataInclude include;
    pfEffect* effect = nullptr;
    std::string errors;
    ASSERT_EQ(pfEffect::Create(*device, text, uint32_t(std::strlen(text)), "RoadShadow.fx", defines, &include, 0,
                               effect, &errors),
              pfD3D_OK)
        << errors;
    ASSERT_NE(effect, nullptr);
    effect->SetTexture(effect->GetParameterByName(nullptr, "ShadowTex"), map);
    effect->SetFloat(effect->GetParameterByName(nullptr, "ShadowDensity"), 0.5f);
    // Four corners in strip order, x and y from -1 to 1 at depth 0: two triangles that fill the
    // target.
    const float whole[12] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
    pfRenderBuffer* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(sizeof(whole), 0, pfD3DFVF_XYZ, pfD3DPOOL_MANAGED, buffer), pfD3D_OK);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, data, 0), pfD3D_OK);
    std::memcpy(data, whole, sizeof(whole));
    buffer->Unlock();
    // The third case is the second one scaled by w: 1.0 / 2 = 0.5 and 1.6 / 2 = 0.8. It must
    // therefore be shadowed as well, which holds only if the lookup divides by w.
    const struct
    {
        const char* name;
        float probe[4];
        bool lit;
    } cases[] = {
        {"before the map's depth", {0.5f, 0.5f, 0.3f, 1.0f}, true},
        {"behind it", {0.5f, 0.5f, 0.8f, 1.0f}, false},
        {"behind it, w = 2", {1.0f, 1.0f, 1.6f, 2.0f}, false},
        {"at the end of the depth range", {0.5f, 0.5f, 1.0f, 1.0f}, true},
        {"beyond the depth range", {0.25f, 0.75f, 1.5f, 1.0f}, true},
        {"outside the map", {1.5f, 0.5f, 0.8f, 1.0f}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        device->BeginScene();
        // With culling and the depth test off, neither the winding of the strip nor what an
        // earlier case left in the depth buffer can drop the quad.
        device->SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
        device->SetRenderState(pfD3DRS_ZENABLE, 0);
        // Cleared to red 0, a value that fits neither expectation below, so a draw that leaves the
        // target untouched fails in the lit and in the shadowed cases alike.
        device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        // All four channels written (the colour write mask).
        device->SetRenderState(168, 0xF);
        device->SetFVF(pfD3DFVF_XYZ);
        // The stride of 12 bytes is three floats, matching the position-only vertex format set
        // just before.
        device->SetStreamSource(0, buffer, 0, 12);
        // Set before the pass begins, so that the pass starts with this case's probe and not the
        // previous one's.
        effect->SetVector(effect->GetParameterByName(nullptr, "Probe"), c.probe);
        uint32_t passes = 0;
        ASSERT_EQ(effect->Begin(&passes, 0), pfD3D_OK);
        ASSERT_EQ(effect->BeginPass(0), pfD3D_OK);
        EXPECT_EQ(device->DrawPrimitive(pfD3DPT_TRIANGLESTRIP, 0, 2), pfD3D_OK);
        effect->EndPass();
        effect->End();
        device->EndScene();
        pfRenderSurface* back = device->GetBackBuffer(0, 0);
        ASSERT_NE(back, nullptr);
        pfD3DLOCKED_RECT pixels;
        ASSERT_EQ(back->LockRect(pixels, nullptr, pfD3DLOCK_READONLY), pfD3D_OK);
        // Row 4, column 4 of the 8 × 8 target, near its middle; red sits in bits 16 to 23 of the
        // pixel.
        const uint32_t red = (static_cast<const uint32_t*>(pixels.pBits)[4 * 8 + 4] >> 16) & 0xFF;
        back->UnlockRect();
        if (c.lit)
        {
            EXPECT_EQ(red, 255u);
        }
        else
        {
            // A density of 0.5 leaves half the light: 0.5 × 255 = 127.5, and the tolerance of 2
            // takes up the rounding.
            EXPECT_NEAR(double(red), 128.0, 2.0);
        }
    }
    // The stream is unbound before its buffer is released, and the effect goes before the texture
    // that was set on it.
    device->SetStreamSource(0, nullptr, 0, 0);
    device->ReleaseBuffer(buffer);
    effect->Release();
    device->ReleaseTexture(map);
}

constexpr uint32_t s_Width = 256;
constexpr uint32_t s_Height = 256;
// Red 32, green 64, blue 16: the difference of 32 between red and green fails IsGrey at tolerance
// 12, and the mean of 37 is below the asphalt's lower bound of 60. Bare ground can therefore not
// pass for a road.
constexpr uint32_t s_Clear = 0xFF204010;

// The road network and its renderer on the GL device, the effects compiled through the engine's effect bank from
// a copy of the data's shader folder, the textures found through the virtual file table.
class srdRoadDrawGLTest : public testing::Test
{
protected:
    // The environment, the working folder and the virtual file table are set up before the engine
    // is created and started. When no GL context can be made the test body is skipped, but
    // TearDown still runs, so it has to cope with m_Roads being empty.
    void SetUp() override
    {
        const char* render = std::getenv("VH_RENDER");
        m_HadRender = render != nullptr;
        // Copied into a string at once, because the setenv below may invalidate the pointer that
        // getenv returned.
        m_Render = render != nullptr ? render : "";
        setenv("VH_RENDER", "gl", 1);
        setenv("VH_WINDOW", "headless", 1);
        ASSERT_TRUE(m_Folder.Make("srdRoadDrawGLTest"));
        std::filesystem::create_directories(m_Folder.Path() / "data" / "shader");
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VH_DATA_DIR) / "Shader"))
            std::filesystem::copy_file(entry.path(), m_Folder.Path() / "data" / "shader" / entry.path().filename());
        // Kept for TearDown, since the test works from inside the temporary folder from here on.
        m_Kept = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path());
        cVirtualTable* files = cVirtualTable::Create();
        files->AddFolder(qkString((m_Folder.Path() / "data" / "shader").string().c_str()));
        files->AddFolder(qkString((std::string(VH_DATA_DIR) + "/Textures/Roads").c_str()));
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, int32_t(s_Width), int32_t(s_Height));
        // The conditions are tested in order, so Begin3D runs only after InitDirect3D succeeded.
        // An engine that started on another render system than GL leads to the skip too.
        if (!m_Engine->InitDirect3D() || !m_Engine->Begin3D(nullptr) ||
            std::string(m_Engine->GetRenderSystemName()) != "gl")
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
    }
    void TearDown() override
    {
        // The roads go first, while the engine they draw with still exists. The working folder is
        // put back before the members are destroyed, so the process is no longer inside the
        // temporary folder when m_Folder goes.
        m_Roads.reset();
        qgEngineDx::Destroy();
        pfWindowShutdown();
        cVirtualTable::Destroy();
        std::filesystem::current_path(m_Kept);
        // A variable that was not set before is removed again instead of being left behind as an
        // empty string.
        if (m_HadRender)
            setenv("VH_RENDER", m_Render.c_str(), 1);
        else
            unsetenv("VH_RENDER");
    }
    // A view from above over the square [x0, x0 + side] × [y0, y0 + side]; heights -5000 to 5000 as depth.
    void LookDown(float x0, float y0, float side)
    {
        // Laid out for row vectors, with the translation in the last row: x becomes 2 (x - x0) /
        // side - 1. With x0 = 8000 and side = 8000 the ground x 12000 gives 3 - 3 = 0, the middle
        // of the view. Depth is 0.5 - z / 10000, so higher points are nearer and the flat ground
        // lies at 0.5.
        const float projection[16] = {2.0f / side,
                                      0,
                                      0,
                                      0,
                                      0,
                                      2.0f / side,
                                      0,
                                      0,
                                      0,
                                      0,
                                      -1.0f / 10000.0f,
                                      0,
                                      -1.0f - 2.0f * x0 / side,
                                      -1.0f - 2.0f * y0 / side,
                                      0.5f,
                                      1.0f};
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // The view stays the identity because the projection already holds the whole mapping from
        // ground to screen.
        m_Engine->GetDevice().SetTransform(pfD3DTS_VIEW, identity);
        m_Engine->GetDevice().SetTransform(pfD3DTS_PROJECTION, projection);
        // At needs the same square to turn ground points into pixels, so it answers for the latest
        // LookDown.
        m_X0 = x0, m_Y0 = y0, m_Side = side;
    }
    // The pixel over a ground point.
    uint32_t At(const std::vector<uint32_t>& pixels, float x, float y) const
    {
        // In the view from (8000, 16000) with side 8000, the point (9000, 20000) falls on column
        // 1000 / 8000 × 256 = 32 and row 0.5 × 256 = 128. Rows run downwards while y runs upwards,
        // hence the 1 - in the row.
        const int32_t px = int32_t((x - m_X0) / m_Side * float(s_Width));
        const int32_t py = int32_t((1.0f - (y - m_Y0) / m_Side) * float(s_Height));
        // A point outside the view takes the nearest border pixel: x = 16500 in that same view
        // gives column 272, held at 255.
        return pixels[size_t(std::clamp(py, 0, int32_t(s_Height) - 1)) * s_Width +
                      size_t(std::clamp(px, 0, int32_t(s_Width) - 1))];
    }
    std::vector<uint32_t> Draw()
    {
        // Colour and depth are cleared together, so nothing of the previous camera's frame shows
        // through or hides the new one.
        m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_Clear, 1.0f, 0);
        m_Roads->Render();
        std::vector<uint32_t> pixels;
        uint32_t width = 0, height = 0;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to
        // return the pixels.
        EXPECT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
        EXPECT_EQ(width, s_Width);
        return pixels;
    }

    vhKeptHooks m_Hooks;
    vhTempFolder m_Folder;
    std::filesystem::path m_Kept;
    qgEngineDx* m_Engine = nullptr;
    // Tells a VH_RENDER that was unset from one that was set to an empty string; m_Render is empty
    // in both cases.
    bool m_HadRender = false;
    std::string m_Render;
    // 193 samples make 192 cells of 800 units, 153600 along each side, so the test roads lie well
    // inside the ground.
    srdTestGround m_Ground{193, 800.0f, 1.0f, [](float, float) { return 0.0f; }};
    std::unique_ptr<srdRoadManager> m_Roads;
    float m_X0 = 0.0f, m_Y0 = 0.0f, m_Side = 1.0f;
};

int Grey(uint32_t c)
{
    // The mean of the three channels with the fraction cut off; alpha is left out.
    return (int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF)) / 3;
}

bool IsGrey(uint32_t c, int tolerance)
{
    // Green is compared with red and with blue, and blue may be 8 further off: at tolerance 12,
    // red and green may differ by 12, green and blue by 20.
    const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
    return std::abs(r - g) <= tolerance && std::abs(g - b) <= tolerance + 8;
}

TEST_F(srdRoadDrawGLTest, TheFixtureRoadsShowTheirCarriagewayPavementAndMarkingsFromThreeCameras)
{
    m_Roads = std::make_unique<srdRoadManager>();
    m_Roads->LateIgnite();
    ASSERT_NE(m_Roads->GetRoadDraw()->GetEffect()->GetEffect(), nullptr);
    // The type is a state of the manager and no argument of AddStraightRoad, so it is set before
    // each road is added.
    auto road = [&](float x0, float y0, float x1, float y1, int32_t type) {
        m_Roads->SetCurrentRoadType(type);
        m_Roads->AddStraightRoad(PosingRoadPiece{P3f(x0, y0, 0), P3f(x1, y1, 0)}, false, false, false);
    };
    // A straight road with a dead end, a bend, a T and an X of medium roads, and a boulevard.
    road(4000, 4000, 20000, 4000, 1);
    // Starts where the first road ends, which makes the bend. The next road starts at (12000,
    // 4000) on the first one, the T, and the two after it cross at (12000, 20000), the X. The
    // first road's start at (4000, 4000) touches nothing and is the dead end.
    road(20000, 4000, 26000, 10000, 1);
    road(12000, 4000, 12000, 12000, 1);
    road(4000, 20000, 20000, 20000, 1);
    road(12000, 14000, 12000, 26000, 1);
    road(24000, 14000, 24000, 28000, 3);
    // Runs once after the whole network is in place, before the first frame is drawn.
    m_Roads->Process();
    genCameraModule camera(nullptr);
    struct View
    {
        E_GCM_CameraParam type;
        float x0, y0, side;
    };
    // The first view covers the whole network at about 117 units to a pixel. The other two centre
    // on the X at 31.25 units to a pixel, fine enough to find the stripes.
    const View views[] = {{GCM_CAMERA_GAME, 0.0f, 0.0f, 30000.0f},
                          {GCM_CAMERA_STREET, 8000.0f, 16000.0f, 8000.0f},
                          {GCM_CAMERA_MAPPY, 8000.0f, 16000.0f, 8000.0f}};
    for (const View& view : views)
    {
        SCOPED_TRACE(int(view.type));
        camera.SetCurrentCameraType(view.type);
        LookDown(view.x0, view.y0, view.side);
        const std::vector<uint32_t> pixels = Draw();
        // Far from every road: the ground colour.
        EXPECT_EQ(At(pixels, 16500.0f, 16500.0f), s_Clear);
        // The carriageway of the straight road halfway between the X's arms: dark grey asphalt.
        const uint32_t asphalt = At(pixels, 9000.0f, 20000.0f);
        EXPECT_TRUE(IsGrey(asphalt, 12)) << std::hex << asphalt;
        EXPECT_GT(Grey(asphalt), 60) << std::hex << asphalt;
        EXPECT_LT(Grey(asphalt), 150) << std::hex << asphalt;
        // Its pavement, 800 beside the axis: the stones of the pavement band, set apart from the asphalt.
        const uint32_t pavement = At(pixels, 9000.0f, 20800.0f);
        // The difference is taken without its sign, so the pavement may be lighter or darker than
        // the asphalt.
        EXPECT_GT(std::abs(Grey(pavement) - Grey(asphalt)), 30) << std::hex << pavement;
        EXPECT_NE(pavement, s_Clear);
        if (view.type == GCM_CAMERA_GAME)
        {
            // The dead end, the bend, the T and the boulevard are paved too.
            for (const P2f& p : {P2f(5000, 4000), P2f(23000, 7000), P2f(12000, 8000), P2f(24000, 21000)})
                EXPECT_NE(At(pixels, p.x, p.y), s_Clear) << p.x << ", " << p.y;
            // The stripe count below is left to the two close views.
            continue;
        }
        // In the middle of the X: the crossing's white stripes, none in the Mappy camera.
        uint32_t white = 0;
        // 40 × 40 = 1600 samples, 25 units apart. That is less than a pixel's 31.25 units, so no
        // pixel of the square is missed but some are counted more than once: the count is of
        // samples, not of pixels.
        for (float y = 19500.0f; y < 20500.0f; y += 25.0f)
            for (float x = 11500.0f; x < 12500.0f; x += 25.0f)
                white += Grey(At(pixels, x, y)) > 200 && IsGrey(At(pixels, x, y), 12);
        if (view.type == GCM_CAMERA_MAPPY)
        {
            EXPECT_EQ(white, 0u);
        }
        else
        {
            EXPECT_GT(white, 20u);
        }
    }
}

TEST_F(srdRoadDrawGLTest, ColourViewThreeTintsTheEmptyRoadsGreen)
{
    m_Roads = std::make_unique<srdRoadManager>();
    m_Roads->LateIgnite();
    m_Roads->SetCurrentRoadType(1);
    m_Roads->AddStraightRoad(PosingRoadPiece{P3f(4000, 20000, 0), P3f(20000, 20000, 0)}, false, false, false);
    m_Roads->Process();
    genCameraModule camera(nullptr);
    LookDown(8000.0f, 16000.0f, 8000.0f);
    EXPECT_FALSE(m_Roads->GetRoadDraw()->ShouldDrawOverlay());
    // The untinted colour of the same spot is the reference that the tinted frame is measured
    // against.
    const uint32_t plain = At(Draw(), 10000.0f, 20000.0f);
    // The mode is followed by another Process before the overlay is asked for and the next frame
    // is drawn.
    m_Roads->SetRoadColorMode(3);
    m_Roads->Process();
    EXPECT_TRUE(m_Roads->GetRoadDraw()->ShouldDrawOverlay());
    const uint32_t tinted = At(Draw(), 10000.0f, 20000.0f);
    // The changes of the two channels are compared, not their values, so a mere brightening of the
    // road, which raises both alike, does not count as green.
    const int green = int((tinted >> 8) & 0xFF) - int((plain >> 8) & 0xFF);
    const int red = int((tinted >> 16) & 0xFF) - int((plain >> 16) & 0xFF);
    EXPECT_GT(green, red + 30) << std::hex << plain << " " << tinted;
    // Off the road the ground keeps its colour.
    EXPECT_EQ(At(Draw(), 10000.0f, 23000.0f), s_Clear);
}

TEST_F(srdRoadDrawGLTest, AValidPlacementDecalIsGreenAndAnInvalidOneRed)
{
    // A local of the test body, so it is gone before TearDown destroys the engine.
    shdFXPosing decal;
    ASSERT_TRUE(decal.Load((m_Folder.Path() / "data" / "shader" / "Posing.fx").string().c_str()));
    qgVBDeclaration declaration;
    declaration.Add(2, 0);
    LookDown(0.0f, 0.0f, 4000.0f);
    // Two triangles that cover 1000 to 3000 in x and y, the middle half of the 4000 wide view:
    // columns 64 to 192 of the 256.
    const float quad[6][3] = {{1000, 1000, 0}, {3000, 1000, 0}, {3000, 3000, 0},
                              {1000, 1000, 0}, {3000, 3000, 0}, {1000, 3000, 0}};
    boost::shared_ptr<qgVBDx> buffer = m_Engine->GetVBCtrl().CreateVBFromDeclarationStream(6, 8, declaration, 0, 4);
    // The new buffer is already locked, so the vertices can be copied without a Lock call, but it
    // must be unlocked before it is drawn.
    ASSERT_TRUE(buffer && buffer->GetLockedPointer() != nullptr);
    std::memcpy(buffer->GetLockedPointer(), quad, sizeof(quad));
    buffer->Unlock();
    for (bool valid : {true, false})
    {
        SCOPED_TRACE(valid);
        // Black this time, so the red and green measured at the centre come from the decal alone.
        m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        shdPosingState state;
        state.m_bValid = valid;
        // The state is handed over before Begin, so both rounds draw the same quad and differ only
        // in m_bValid.
        decal.SetParameters(state);
        ASSERT_TRUE(decal.Begin(nullptr));
        decal.BeginPass(0);
        m_Engine->GetDevice().SetVertexDeclaration(declaration.GetD3DDeclaration());
        buffer->Activate(0);
        m_Engine->DrawPrimitive(4, 0, 2);
        decal.EndPass();
        decal.End();
        std::vector<uint32_t> pixels;
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
        const uint32_t centre = At(pixels, 2000.0f, 2000.0f);
        const int r = int((centre >> 16) & 0xFF), g = int((centre >> 8) & 0xFF);
        if (valid)
        {
            EXPECT_GT(g, r + 40) << std::hex << centre;
        }
        else
        {
            EXPECT_GT(r, g + 60) << std::hex << centre;
        }
        // The point (500, 500) falls on column 32, outside the quad, and must keep the clear
        // colour: the decal tints its own area and nothing beside it.
        EXPECT_EQ(At(pixels, 500.0f, 500.0f), 0xFF000000u);
    }
    // Buffer and declaration are given back here, while the engine and its device still exist.
    m_Engine->GetVBCtrl().Destroy(buffer);
    declaration.ReleaseD3DDeclaration();
}

} // namespace
