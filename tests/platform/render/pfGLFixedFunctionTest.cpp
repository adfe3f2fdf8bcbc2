// Picture tests of the GL device's fixed-function programs for what the standard-material builder records: all
// eight stages, multiply-add, the signed dot product, lerp, the specular highlight of the lights, the spot's cone
// and the material sources of the lit colours, each colour within 2 of the one Direct3D draws.
#include "pfDirect3D.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Width and height of the back buffer in pixels. It is even, so Side / 2 names a pixel next to the
// middle, and the transforms and quads below fill the whole square.
constexpr uint32_t Side = 8;
// Values for a texture stage's argument states. CURRENT is the result of the stage before; in
// stage 0, which has none, Direct3D reads the diffuse colour for it.
constexpr uint32_t DIFFUSE = 0, CURRENT = 1, FACTOR = 3;
constexpr uint32_t COLORARG0 = 26, ALPHAARG0 = 27;
constexpr uint32_t TOP_ADD = 7, TOP_DOTPRODUCT3 = 24, TOP_MULTIPLYADD = 25, TOP_LERP = 26;
constexpr uint32_t RS_LIGHTING = 137, RS_SPECULARENABLE = 29, RS_TEXTUREFACTOR = 60, RS_COLORVERTEX = 141;
constexpr uint32_t RS_DIFFUSEMATERIALSOURCE = 145, RS_SPECULARMATERIALSOURCE = 146, RS_AMBIENT = 139;

// Fixture that gives each test its own system and device. A case runs Begin, sets its states,
// draws, calls EndScene and then compares Centre with the expected colour. Device states persist
// between the cases of one test, so a case has to set or undo whatever an earlier one may have
// changed.
class pfGLFixedFunctionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string why;
        m_System = pfCreateGLDirect3D(&why);
        // The skip returns from SetUp and the test body does not run, but TearDown still does,
        // with m_Device null.
        if (!m_System)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here: " << why;
        pfD3DPRESENT_PARAMETERS p;
        p.BackBufferWidth = Side;
        p.BackBufferHeight = Side;
        p.BackBufferFormat = pfD3DFMT_X8R8G8B8;
        p.EnableAutoDepthStencil = true;
        p.AutoDepthStencilFormat = pfD3DFMT_D24S8;
        p.Windowed = true;
        pfRenderDevice* device = nullptr;
        ASSERT_EQ(
            m_System->CreateDevice(0, pfD3DDEVTYPE_HAL, nullptr, pfD3DCREATE_HARDWARE_VERTEXPROCESSING, p, device),
            pfD3D_OK);
        m_Device.reset(device);
    }

    void TearDown() override
    {
        // Null after a skip or a failed CreateDevice, when no buffer can have been made either.
        if (m_Device)
        {
            // The stream is unbound first, so that the last buffer drawn from is not still bound
            // when it is released.
            m_Device->SetStreamSource(0, nullptr, 0, 0);
            for (pfRenderBuffer* buffer : m_Buffers)
                m_Device->ReleaseBuffer(buffer);
        }
    }

    // Draws the floats as a triangle list from a new buffer, which stays in m_Buffers until
    // TearDown. The stride must match the fvf: six vertices of 20 bytes make 120 bytes, and 120 /
    // 20 / 3 gives 2 triangles. A failed assertion here leaves this helper but not the test that
    // called it.
    void Draw(const std::vector<float>& floats, uint32_t fvf, uint32_t stride)
    {
        pfRenderBuffer* buffer = nullptr;
        const auto bytes = uint32_t(floats.size() * sizeof(float));
        ASSERT_EQ(m_Device->CreateVertexBuffer(bytes, 0, fvf, pfD3DPOOL_MANAGED, buffer), pfD3D_OK);
        m_Buffers.push_back(buffer);
        void* data = nullptr;
        ASSERT_EQ(buffer->Lock(0, 0, data, 0), pfD3D_OK);
        std::memcpy(data, floats.data(), bytes);
        buffer->Unlock();
        m_Device->SetFVF(fvf);
        m_Device->SetStreamSource(0, buffer, 0, stride);
        ASSERT_EQ(m_Device->DrawPrimitive(pfD3DPT_TRIANGLELIST, 0, bytes / stride / 3), pfD3D_OK);
    }

    // A pre-transformed quad over the whole buffer in one vertex colour.
    void DrawColouredQuad(uint32_t argb)
    {
        float colour;
        // The colour's bits are copied, not converted to a number, because the vertex format reads
        // these four bytes as a packed colour.
        std::memcpy(&colour, &argb, 4);
        // Direct3D 9 puts pixel centres at whole coordinates for pre-transformed vertices, so -0.5
        // to 7.5 covers exactly the pixels 0 to 7.
        const float x0 = -0.5f, x1 = float(Side) - 0.5f, y0 = -0.5f, y1 = float(Side) - 0.5f;
        Draw({x0, y0, 0, 1, colour, x1, y0, 0, 1, colour, x0, y1, 0, 1, colour,
              x1, y0, 0, 1, colour, x1, y1, 0, 1, colour, x0, y1, 0, 1, colour},
             pfD3DFVF_XYZRHW | pfD3DFVF_DIFFUSE, 20);
    }

    // The colour of the buffer's centre.
    uint32_t Centre()
    {
        pfRenderSurface* back = m_Device->GetBackBuffer(0, 0);
        pfD3DLOCKED_RECT locked;
        // On failure the returned value's low 24 bits, 0xADBEEF, are near no colour expected here,
        // so a failed read shows up as a failed comparison.
        if (back == nullptr || back->LockRect(locked, nullptr, pfD3DLOCK_READONLY) != pfD3D_OK)
            return 0xDEADBEEFu;
        // Pitch is in bytes and the index in pixels, hence the division by 4: with a pitch of 32
        // the pixel (4, 4) is at 4 x 32 / 4 + 4 = 36. It is read before UnlockRect because pBits
        // is valid only while the surface is locked.
        const uint32_t pixel =
            static_cast<const uint32_t*>(locked.pBits)[size_t(Side / 2) * uint32_t(locked.Pitch) / 4 + Side / 2];
        back->UnlockRect();
        return pixel & 0xFFFFFFu;
    }

    void Begin()
    {
        // The clear to black keeps the previous case's picture from passing for this one's if a
        // draw does nothing.
        m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        m_Device->BeginScene();
        m_Device->SetRenderState(pfD3DRS_ZENABLE, 0);
        m_Device->SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
        m_Device->SetRenderState(168, 0xF);
    }

    std::unique_ptr<pfDirect3D> m_System;
    // Declared after m_System, so it is destroyed before the system that created it.
    std::unique_ptr<pfRenderDevice> m_Device;
    // Plain pointers with no destructor to release them; TearDown hands each back to the device.
    std::vector<pfRenderBuffer*> m_Buffers;
};

testing::AssertionResult Near(uint32_t actual, uint32_t expected)
{
    // Steps through blue, green and red and ignores the top byte. The casts to int let a
    // difference go negative before abs, where unsigned values would wrap.
    for (uint32_t shift = 0; shift < 24; shift += 8)
        if (std::abs(int(actual >> shift & 0xFF) - int(expected >> shift & 0xFF)) > 2)
            return testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    return testing::AssertionSuccess();
}

} // namespace

TEST_F(pfGLFixedFunctionTest, ThreeArgumentOperationsTheDotProductAndAllEightStages)
{
    struct Stage
    {
        // The three-argument operations use arg0 as follows: multiply-add is arg0 + arg1 x arg2,
        // and lerp is arg0 x arg1 + (1 - arg0) x arg2. In the lerp case FACTOR is both arg0 and
        // arg2, so red is 0.251 x 255 + 0.749 x 64 = 112 (0x70) and green is 0.749 x 64 = 48
        // (0x30).
        uint32_t op, arg1, arg2, arg0;
    };
    struct Case
    {
        const char* what;
        uint32_t diffuse, factor;
        std::vector<Stage> stages;
        uint32_t expected;
    };
    // The dot product is 4 x the sum of (a - 0.5) x (b - 0.5), clamped to 0 to 1 and copied to all
    // channels. For the half case red gives 4 x 0.249 x 0.5 = 0.498, or 127, within the tolerance
    // of 0x7E. In the last case seven additions of 0x10 make 0x70; one lost stage would leave 0x60
    // and fail.
    const Case cases[] = {
        // diffuse + factor x factor
        {"multiply-add", 0xFF402010u, 0xFF808080u, {{TOP_MULTIPLYADD, FACTOR, FACTOR, DIFFUSE}}, 0x806050u},
        // factor x diffuse + (1 - factor) x current, with the current colour the diffuse one
        {"lerp", 0xFFFF0000u, 0xFF404040u, {{TOP_LERP, DIFFUSE, FACTOR, FACTOR}}, 0x703030u},
        // (1, 0, 0) . (1, 0, 0) = 1 and (0, 0, 0) . (1, 0, 0) = 0.5 - 0.5, turned signed first
        {"dot product, parallel", 0xFFFF8080u, 0xFFFF8080u, {{TOP_DOTPRODUCT3, DIFFUSE, FACTOR, 0}}, 0xFFFFFFu},
        {"dot product, half", 0xFFBF8080u, 0xFFFF8080u, {{TOP_DOTPRODUCT3, DIFFUSE, FACTOR, 0}}, 0x7E7E7Eu},
        {"dot product, opposed", 0xFF008080u, 0xFFFF8080u, {{TOP_DOTPRODUCT3, DIFFUSE, FACTOR, 0}}, 0x000000u},
        // The diffuse colour and seven stages that each add the factor.
        {"eight stages",
         0xFF000000u,
         0xFF101010u,
         {{pfD3DTOP_SELECTARG1, DIFFUSE, 0, 0},
          {TOP_ADD, CURRENT, FACTOR, 0},
          {TOP_ADD, CURRENT, FACTOR, 0},
          {TOP_ADD, CURRENT, FACTOR, 0},
          {TOP_ADD, CURRENT, FACTOR, 0},
          {TOP_ADD, CURRENT, FACTOR, 0},
          {TOP_ADD, CURRENT, FACTOR, 0},
          {TOP_ADD, CURRENT, FACTOR, 0}},
         0x707070u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Begin();
        m_Device->SetRenderState(RS_TEXTUREFACTOR, c.factor);
        // All eight stages are written for each case, so none keeps an operation from the case
        // before. Direct3D stops at the first stage whose colour operation is disabled.
        for (uint32_t s = 0; s < 8; ++s)
        {
            const bool used = s < c.stages.size();
            m_Device->SetTextureStageState(s, pfD3DTSS_COLOROP, used ? c.stages[s].op : pfD3DTOP_DISABLE);
            m_Device->SetTextureStageState(s, 2, used ? c.stages[s].arg1 : CURRENT);
            m_Device->SetTextureStageState(s, 3, used ? c.stages[s].arg2 : CURRENT);
            m_Device->SetTextureStageState(s, COLORARG0, used ? c.stages[s].arg0 : CURRENT);
            // The used stages pass the current alpha on unchanged, so the cases differ in their
            // colour operations alone.
            m_Device->SetTextureStageState(s, 4, used ? pfD3DTOP_SELECTARG1 : pfD3DTOP_DISABLE);
            m_Device->SetTextureStageState(s, 5, CURRENT);
            m_Device->SetTextureStageState(s, ALPHAARG0, CURRENT);
        }
        DrawColouredQuad(c.diffuse);
        m_Device->EndScene();
        EXPECT_TRUE(Near(Centre(), c.expected));
    }
}

// A lit quad facing the camera far away under a directional light from behind the camera: the highlight is the
// material's (or the vertex colour's) specular colour times the light's, added after the stages.
TEST_F(pfGLFixedFunctionTest, TheLightsHighlightTakesTheSpecularColourFromItsMaterialSource)
{
    struct Case
    {
        const char* what;
        bool specular;
        uint32_t source; // 0 the material, 1 the vertex colour
        uint32_t expected;
    };
    // The material's 0.5 and 0.25 become 0x80 and 0x40. The first case expects black, which shows
    // that no diffuse or ambient light adds to the highlight in the other two.
    const Case cases[] = {
        {"off", false, 0, 0x000000u},
        {"material", true, 0, 0x804000u},
        {"vertex colour", true, 1, 0x00FF00u},
    };
    // Row vectors: the projection maps x and y of 0.1 at a distance of 10 to the buffer's edges.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float a = 100.0f / 99.0f, b = -100.0f / 99.0f;
    // At z = 10, w is 10 and x is 0.1 x 100 = 10, so x / w is 1, the edge. Depth is (10a + b) /
    // 10, about 0.909, inside the 0 to 1 range.
    const float projection[16] = {100, 0, 0, 0, 0, 100, 0, 0, 0, 0, a, 1, 0, 0, b, 0};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Begin();
        m_Device->SetTransform(pfD3DTS_WORLD, identity);
        m_Device->SetTransform(pfD3DTS_VIEW, identity);
        m_Device->SetTransform(pfD3DTS_PROJECTION, projection);
        m_Device->SetRenderState(RS_LIGHTING, 1);
        m_Device->SetRenderState(RS_AMBIENT, 0);
        m_Device->SetRenderState(RS_SPECULARENABLE, c.specular ? 1 : 0);
        m_Device->SetRenderState(RS_COLORVERTEX, 1);
        // The diffuse colour comes from the material, so the vertices' green can reach the picture
        // only through the specular source.
        m_Device->SetRenderState(RS_DIFFUSEMATERIALSOURCE, 0);
        m_Device->SetRenderState(RS_SPECULARMATERIALSOURCE, c.source);
        pfD3DMATERIAL9 material;
        const float specular[4] = {0.5f, 0.25f, 0.0f, 1.0f};
        // The material is four colours of four floats, then the specular power: the specular
        // colour starts at 8 and the power is at 16.
        std::memcpy(material.Values + 8, specular, sizeof(specular));
        material.Values[16] = 8.0f;
        m_Device->SetMaterial(material);
        pfD3DLIGHT9 light;
        light.Type = pfD3DLIGHT_DIRECTIONAL;
        // The light travels along +z and the normals point along -z, so the quad faces it
        // squarely. Seen from 10 units away, the half vector stays within half a degree of the
        // normal, and even the eighth power leaves the highlight at nearly full strength.
        light.Direction[2] = 1.0f;
        for (float& channel : light.Specular)
            channel = 1.0f;
        m_Device->SetLight(0, light);
        m_Device->LightEnable(0, true);
        m_Device->SetTextureStageState(0, pfD3DTSS_COLOROP, pfD3DTOP_SELECTARG1);
        m_Device->SetTextureStageState(0, 2, DIFFUSE);
        m_Device->SetTextureStageState(1, pfD3DTSS_COLOROP, pfD3DTOP_DISABLE);
        const uint32_t green = 0xFF00FF00u;
        float colour;
        std::memcpy(&colour, &green, 4);
        const float h = 0.1f, z = 10.0f;
        // Position, normal towards the camera, vertex colour.
        Draw({-h, -h, z, 0, 0, -1, colour, h, -h, z, 0, 0, -1, colour, -h, h, z, 0, 0, -1, colour,
              h,  -h, z, 0, 0, -1, colour, h, h,  z, 0, 0, -1, colour, -h, h, z, 0, 0, -1, colour},
             pfD3DFVF_XYZ | 0x010 /* normal */ | pfD3DFVF_DIFFUSE, 28);
        m_Device->EndScene();
        EXPECT_TRUE(Near(Centre(), c.expected));
        // Light and lighting are switched off again because Begin does not reset them.
        m_Device->LightEnable(0, false);
        m_Device->SetRenderState(RS_LIGHTING, 0);
    }
}

// Tilts the spot instead of the quad. The light still reaches the quad along its normal, so the
// diffuse term stays near 1 and the cone's factor alone sets the brightness.
TEST_F(pfGLFixedFunctionTest, ASpotLightsOnlyWithinItsConeAndFadesBetweenItsTwoAngles)
{
    constexpr float Degrees = 3.14159265f / 180.0f;
    struct Case
    {
        const char* what;
        float tilt; // degrees between the spot's direction and the ray to the quad
        float falloff;
        uint32_t expected;
        // Largest difference allowed per channel. From the quad's middle to its left or right edge
        // the angle changes by about 0.6 degrees, which between the two cone angles moves the
        // factor by about 0.057, or some 3.6 levels per pixel.
        int tolerance;
    };
    // Inner cone 40 degrees, outer 60: half angles of 20 and 30. At 25 degrees the cone's factor is
    // (cos 25 - cos 30) / (cos 20 - cos 30), about 0.548, and its square with a falloff of 2.
    const Case cases[] = {
        {"on the axis", 0.0f, 1.0f, 0xFFFFFFu, 2},
        {"inside the inner angle", 15.0f, 1.0f, 0xFFFFFFu, 2},
        {"between the angles", 25.0f, 1.0f, 0x8C8C8Cu, 4},
        {"between the angles, falloff 2", 25.0f, 2.0f, 0x4D4D4Du, 4},
        {"outside the outer angle", 35.0f, 1.0f, 0x000000u, 2},
    };
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float a = 100.0f / 99.0f, b = -100.0f / 99.0f;
    const float projection[16] = {100, 0, 0, 0, 0, 100, 0, 0, 0, 0, a, 1, 0, 0, b, 0};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Begin();
        m_Device->SetTransform(pfD3DTS_WORLD, identity);
        m_Device->SetTransform(pfD3DTS_VIEW, identity);
        m_Device->SetTransform(pfD3DTS_PROJECTION, projection);
        m_Device->SetRenderState(RS_LIGHTING, 1);
        m_Device->SetRenderState(RS_AMBIENT, 0);
        m_Device->SetRenderState(RS_SPECULARENABLE, 0);
        m_Device->SetRenderState(RS_COLORVERTEX, 1);
        // The white vertex colour is the diffuse colour, so the grey in the picture is the cone's
        // factor times 255: 0.548 gives about 140, 0x8C.
        m_Device->SetRenderState(RS_DIFFUSEMATERIALSOURCE, 1);
        m_Device->SetMaterial(pfD3DMATERIAL9{});
        // Position is not set here, so the tilts hold only while a default-constructed light sits
        // at the origin, from where the quad lies straight along +z.
        pfD3DLIGHT9 light;
        light.Type = pfD3DLIGHT_SPOT;
        // Sine and cosine give a unit vector, turned from +z towards +x by the tilt.
        light.Direction[0] = std::sin(c.tilt * Degrees);
        light.Direction[2] = std::cos(c.tilt * Degrees);
        for (float& channel : light.Diffuse)
            channel = 1.0f;
        // The quad, 10 units away, is well within the range, and the constant attenuation of 1
        // leaves the light undimmed at that distance.
        light.Range = 100.0f;
        light.Attenuation0 = 1.0f;
        // Theta and Phi are whole cone angles in radians, so the tilt is compared with half of
        // each.
        light.Theta = 40.0f * Degrees;
        light.Phi = 60.0f * Degrees;
        light.Falloff = c.falloff;
        m_Device->SetLight(0, light);
        m_Device->LightEnable(0, true);
        m_Device->SetTextureStageState(0, pfD3DTSS_COLOROP, pfD3DTOP_SELECTARG1);
        m_Device->SetTextureStageState(0, 2, DIFFUSE);
        m_Device->SetTextureStageState(1, pfD3DTSS_COLOROP, pfD3DTOP_DISABLE);
        const uint32_t white = 0xFFFFFFFFu;
        float colour;
        std::memcpy(&colour, &white, 4);
        const float h = 0.1f, z = 10.0f;
        Draw({-h, -h, z, 0, 0, -1, colour, h, -h, z, 0, 0, -1, colour, -h, h, z, 0, 0, -1, colour,
              h,  -h, z, 0, 0, -1, colour, h, h,  z, 0, 0, -1, colour, -h, h, z, 0, 0, -1, colour},
             pfD3DFVF_XYZ | 0x010 /* normal */ | pfD3DFVF_DIFFUSE, 28);
        m_Device->EndScene();
        // Compared channel by channel because Near's tolerance is fixed at 2.
        const uint32_t got = Centre();
        for (uint32_t shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(int(got >> shift & 0xFF), int(c.expected >> shift & 0xFF), c.tolerance) << std::hex << got;
        m_Device->LightEnable(0, false);
        m_Device->SetRenderState(RS_LIGHTING, 0);
    }
}
