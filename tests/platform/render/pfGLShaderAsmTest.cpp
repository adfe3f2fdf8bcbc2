// Picture tests of assembled shaders and texture transforms on the GL device: each fixture pixel shader over
// four textured stages, a vertex shader with its constants, and a stage's coordinates moved by its texture
// transform or generated as a sphere map, each picture within 2 of the colours Direct3D draws.
#include "pfDirect3D.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Quad numbers run from 0 to 7, and the fixture test uses all of them; a ninth case would lie past
// x = 63 and need a wider back buffer.
constexpr uint32_t AsmW = 64, AsmH = 8; // eight quads of 8 x 8 side by side

using AsmV4 = std::array<float, 4>; // r, g, b, a

// Each test gets its own device, which SetUp makes and sets up for flat, unlit drawing. Texture
// and Draw record what they create, and TearDown releases it through the device. Shaders and cube
// textures are not recorded, so a test that makes one must release it itself.
class pfGLShaderAsmTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string why;
        m_System = pfCreateGLDirect3D(&why);
        // A skip leaves SetUp at once with m_Device still null; GoogleTest then passes over the
        // test body but still runs TearDown.
        if (!m_System)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here: " << why;
        pfD3DPRESENT_PARAMETERS p;
        p.BackBufferWidth = AsmW;
        p.BackBufferHeight = AsmH;
        p.BackBufferFormat = pfD3DFMT_X8R8G8B8;
        p.Windowed = true;
        pfRenderDevice* device = nullptr;
        ASSERT_EQ(
            m_System->CreateDevice(0, pfD3DDEVTYPE_HAL, nullptr, pfD3DCREATE_HARDWARE_VERTEXPROCESSING, p, device),
            pfD3D_OK);
        m_Device.reset(device);
        // The tests clear the colour target alone, so no picture may depend on what a depth buffer
        // holds.
        m_Device->SetRenderState(pfD3DRS_ZENABLE, 0);
        m_Device->SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
        // With lighting on, the fixed pipeline would compute the colour of untransformed vertices
        // from lights and a material.
        m_Device->SetRenderState(137, 0);   // LIGHTING
        m_Device->SetRenderState(168, 0xF); // COLORWRITEENABLE
    }
    void TearDown() override
    {
        // After a skip or a failed CreateDevice there is no device, and nothing was recorded that
        // needs a release.
        if (!m_Device)
            return;
        // The buffer of the last Draw is still bound to stream 0, so it is unbound before it is
        // released. The texture stages below follow the same order.
        m_Device->SetStreamSource(0, nullptr, 0, 0);
        for (pfRenderBuffer* buffer : m_Buffers)
            m_Device->ReleaseBuffer(buffer);
        for (uint32_t s = 0; s < 8; ++s)
            m_Device->SetTexture(s, nullptr);
        for (pfRenderTexture* texture : m_Textures)
            m_Device->ReleaseTexture(texture);
    }

    // Makes a texture one row high with a single level, a texel for each element: of n texels,
    // texel i covers u from i / n to (i + 1) / n. TearDown releases it, so callers must not. A
    // failed creation is reported and gives null, as a fatal assertion cannot be used in a
    // function that returns a value.
    pfRenderTexture* Texture(const std::vector<uint32_t>& texels)
    {
        pfRenderTexture* texture = nullptr;
        EXPECT_EQ(m_Device->CreateTexture(uint32_t(texels.size()), 1, 1, 0, pfD3DFMT_A8R8G8B8, texture), pfD3D_OK);
        if (texture == nullptr)
            return nullptr;
        m_Textures.push_back(texture);
        pfD3DLOCKED_RECT locked;
        EXPECT_EQ(texture->LockRect(0, locked, nullptr, 0), pfD3D_OK);
        // With only one row there is no step from row to row, so the pitch plays no part.
        std::memcpy(locked.pBits, texels.data(), texels.size() * 4);
        texture->UnlockRect(0);
        return texture;
    }

    // Draws whole vertices as a triangle list from a new buffer, which lives until TearDown. The
    // stride in bytes must match both the fvf and the layout of the floats. A failed assertion
    // here leaves only Draw, and the calling test goes on.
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
        // A Quad is 6 vertices of 13 floats: 312 bytes / 52 / 3 = 2 triangles.
        ASSERT_EQ(m_Device->DrawPrimitive(pfD3DPT_TRIANGLELIST, 0, bytes / stride / 3), pfD3D_OK);
    }

    // Quad q (8 x 8 pixels at x = 8q), pre-transformed, with a diffuse colour and four coordinate sets that run
    // from (0, 0) to (1, 1) over the quad.
    static void Quad(std::vector<float>& floats, uint32_t q, uint32_t diffuse)
    {
        // Direct3D 9 puts pixel centres at whole coordinates, so the half-pixel shift lays the
        // edges between pixels. Quad 1 runs from 7.5 to 15.5 and covers pixels 8 to 15, and its
        // pixel n is sampled at u = (n + 0.5) / 8.
        const float x0 = float(8 * q) - 0.5f, x1 = x0 + 8, y0 = -0.5f, y1 = 7.5f;
        float colour = 0;
        // The vertex wants the packed colour's bits, not its number. As a float those bits can be
        // a NaN, so the value may be copied but not calculated with.
        std::memcpy(&colour, &diffuse, 4);
        // Appends one vertex of 5 + 8 floats, which is where the callers' stride of 4 * (5 + 8)
        // bytes comes from. The four sets are equal, so each stage sees the same coordinates.
        auto corner = [&](float x, float y, float u, float v) {
            floats.insert(floats.end(), {x, y, 0.0f, 1.0f, colour});
            for (int set = 0; set < 4; ++set)
                floats.insert(floats.end(), {u, v});
        };
        corner(x0, y0, 0, 0), corner(x1, y0, 1, 0), corner(x0, y1, 0, 1);
        corner(x1, y0, 1, 0), corner(x1, y1, 1, 1), corner(x0, y1, 0, 1);
    }

    // Reads one pixel as 0x00RRGGBB, after EndScene. A back buffer that is missing or cannot be
    // locked gives a value with a non-zero top byte, which no pixel has once its upper byte is
    // masked off.
    uint32_t Pixel(uint32_t x, uint32_t y)
    {
        pfRenderSurface* back = m_Device->GetBackBuffer(0, 0);
        pfD3DLOCKED_RECT locked;
        if (back == nullptr || back->LockRect(locked, nullptr, pfD3DLOCK_READONLY) != pfD3D_OK)
            return 0xDEADBEEF;
        // The pitch counts bytes and may exceed the visible width; dividing by 4 turns the row's
        // offset into an index of pixels.
        const uint32_t pixel = static_cast<const uint32_t*>(locked.pBits)[size_t(y) * uint32_t(locked.Pitch) / 4 + x];
        back->UnlockRect();
        return pixel & 0xFFFFFFu;
    }

    // Packs a computed colour as Pixel returns it, dropping alpha. Shader results may be as low as
    // -1, so they are clamped to 0 to 1 first; 0.5 becomes 127.5 and rounds to 0x80.
    static uint32_t Rgb(const AsmV4& c)
    {
        auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        return (byte(c[0]) << 16) | (byte(c[1]) << 8) | byte(c[2]);
    }
    // Compares channel by channel, since a difference of the packed numbers would weigh red far
    // more than blue.
    static void ExpectNear(uint32_t got, uint32_t expected, const std::string& what)
    {
        bool near = true;
        for (uint32_t shift = 0; shift < 24; shift += 8)
            near = near && std::abs(int(got >> shift & 0xFF) - int(expected >> shift & 0xFF)) <= 2;
        EXPECT_TRUE(near) << what << ": 0x" << std::hex << got << " not 0x" << expected;
    }

    // Members are destroyed in reverse order, so the device goes before the system that created
    // it.
    std::unique_ptr<pfDirect3D> m_System;
    std::unique_ptr<pfRenderDevice> m_Device;
    std::vector<pfRenderBuffer*> m_Buffers;
    std::vector<pfRenderTexture*> m_Textures;
};

// Moves alpha from the top byte to the last place: 0x803399CC gives {0.2, 0.6, 0.8, 0.502}.
AsmV4 AsmOf(uint32_t argb)
{
    return {float(argb >> 16 & 0xFF) / 255.0f, float(argb >> 8 & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f,
            float(argb >> 24) / 255.0f};
}

// The pixel shaders' arithmetic of version 1.1: every result within [-1, 1].
AsmV4 AsmClamp(AsmV4 a, float lo = -1.0f, float hi = 1.0f)
{
    for (float& v : a)
        v = std::clamp(v, lo, hi);
    return a;
}
AsmV4 AsmAdd(AsmV4 a, AsmV4 b)
{
    return AsmClamp({a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3]});
}
AsmV4 AsmSub(AsmV4 a, AsmV4 b)
{
    return AsmClamp({a[0] - b[0], a[1] - b[1], a[2] - b[2], a[3] - b[3]});
}
// The scale stands for a shader's result modifier and applies before the clamp: 0.6 * 0.6 * 4 =
// 1.44 ends as 1.
AsmV4 AsmMul(AsmV4 a, AsmV4 b, float scale = 1.0f)
{
    return AsmClamp({a[0] * b[0] * scale, a[1] * b[1] * scale, a[2] * b[2] * scale, a[3] * b[3] * scale});
}
// Only the sum is clamped, not the product on its own.
AsmV4 AsmMad(AsmV4 a, AsmV4 b, AsmV4 c)
{
    return AsmClamp({a[0] * b[0] + c[0], a[1] * b[1] + c[1], a[2] * b[2] + c[2], a[3] * b[3] + c[3]});
}
// A factor of 1 gives a, and 0 gives b, channel by channel, alpha included.
AsmV4 AsmLrp(AsmV4 f, AsmV4 a, AsmV4 b)
{
    AsmV4 r;
    for (int i = 0; i < 4; ++i)
        r[i] = f[i] * a[i] + (1.0f - f[i]) * b[i];
    return AsmClamp(r);
}
// Alpha takes no part in the sum, but the result is copied into all four channels.
AsmV4 AsmDp3(AsmV4 a, AsmV4 b, float scale = 1.0f)
{
    const float d = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) * scale;
    return AsmClamp({d, d, d, d});
}
// There is no clamp here: an input of -1 would give 2, so callers pass values already within 0 to
// 1.
AsmV4 AsmComplement(AsmV4 a)
{
    return {1 - a[0], 1 - a[1], 1 - a[2], 1 - a[3]};
}
AsmV4 AsmAlpha(AsmV4 a)
{
    return {a[3], a[3], a[3], a[3]};
}

// Reads the whole text unchanged. A file that cannot be opened gives an empty string with no error
// of its own, so look at the path first if the shader's creation then fails.
std::string AsmFixture(const char* name)
{
    std::ifstream in(std::filesystem::path(VH_FIXTURES_DIR) / "shaderasm" / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// Every fixture text over the same four stages, diffuse colour and constants: each quad shows the colour the
// text computes.
TEST_F(pfGLShaderAsmTest, EveryFixturePixelShaderDrawsItsColour)
{
    // Two texels have an alpha below one, which the luminance blur turns into visible colour.
    const uint32_t texels[4] = {0xFFCC6633u, 0x803399CCu, 0xFF666666u, 0x40FF0080u};
    const uint32_t diffuse = 0xFF808080u;
    const AsmV4 c[5] = {{0.5f, 0.25f, 0.75f, 0.5f},
                        {0.25f, 0.5f, 0.125f, 1.0f},
                        {0.1f, 0.2f, 0.3f, 0.4f},
                        {0.2f, 0.1f, 0.05f, 0.5f},
                        {0.5f, 0.5f, 0.5f, 0.5f}};
    // A texture of one texel gives the same colour at each coordinate, so neither filtering nor
    // the position in the quad affects the result.
    for (uint32_t s = 0; s < 4; ++s)
        m_Device->SetTexture(s, Texture({texels[s]}));
    // The first argument selects the pixel shader's constants; the vertex shader test passes
    // false.
    for (uint32_t r = 0; r < 5; ++r)
        m_Device->SetShaderConstantF(true, r, c[r].data(), 1);
    const AsmV4 t0 = AsmOf(texels[0]), t1 = AsmOf(texels[1]), t2 = AsmOf(texels[2]), t3 = AsmOf(texels[3]),
                v0 = AsmOf(diffuse);
    // A case's place in the table is also its quad's number. Its colour is computed only when the
    // pixels are compared, from the values captured by reference above.
    struct Case
    {
        const char* m_Name;
        std::function<AsmV4()> m_Colour;
    } const cases[] = {
        {"fxLayerPixelShader.psh", [&] { return t0; }},
        {"GrayScaleTint.psh", [&] { return AsmMul(AsmDp3(t0, v0), c[0], 4.0f); }},
        {"GrayScaleTintInv.psh",
         [&] { return AsmComplement(AsmClamp(AsmMul(AsmDp3(t0, v0), c[0], 4.0f), 0.0f, 1.0f)); }},
        {"fxBlurPixelShader.psh",
         [&] { return AsmMul(AsmLrp(c[0], AsmLrp(c[0], t0, t1), AsmLrp(c[0], t2, t3)), c[1], 4.0f); }},
        {"fxLuminanceBlurPixelShader.psh",
         [&] {
             // The blended alpha is about 0.69: halfway between 0.751 from stages 0 and 1 and
             // 0.625 from stages 2 and 3. It then scales each channel.
             const AsmV4 r0 = AsmLrp(c[0], AsmLrp(c[0], t0, t1), AsmLrp(c[0], t2, t3));
             return AsmMul(AsmMul(r0, AsmAlpha(r0), 4.0f), c[1]);
         }},
        {"fxStreaksPixelShader.psh",
         [&] { return AsmMad(t3, c[3], AsmMad(t2, c[2], AsmMad(t1, c[1], AsmMul(t0, c[0])))); }},
        {"fxGrayscaleToNormalMap.psh",
         [&] {
             // Differences keep their sign: green is 0.4 - 0.6 = -0.2. It ends at about -0.045,
             // which Rgb turns into 0.
             AsmV4 r0 = AsmSub(t0, t1);
             AsmV4 r1 = AsmSub(t3, t2);
             // The product is taken before r0 is overwritten by the sum that uses it.
             const AsmV4 m0 = AsmMul(r0, c[0]);
             r0 = AsmMad(r1, c[1], m0);
             const AsmV4 m1 = AsmMul(r0, r0, 2.0f);
             r1 = AsmDp3(AsmComplement(m1), c[2], 0.5f);
             r0 = AsmAdd(r0, c[3]);
             return AsmMad(r1, c[4], r0);
         }},
        {"fxWaterHeightSum.psh", [&] { return AsmAdd(t0, t1); }},
    };
    m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    m_Device->BeginScene();
    std::vector<pfRenderShader*> shaders;
    constexpr uint32_t fvf = pfD3DFVF_XYZRHW | pfD3DFVF_DIFFUSE | 0x400; // four coordinate sets
    for (uint32_t q = 0; q < 8; ++q)
    {
        SCOPED_TRACE(cases[q].m_Name);
        pfRenderShader* shader = nullptr;
        std::string log;
        ASSERT_EQ(m_Device->CreateShaderFromText(AsmFixture(cases[q].m_Name).c_str(), shader, log), pfD3D_OK) << log;
        shaders.push_back(shader);
        m_Device->SetPixelShader(shader);
        std::vector<float> floats;
        Quad(floats, q, diffuse);
        Draw(floats, fvf, 4 * (5 + 8));
    }
    // The scene ends before Pixel locks the back buffer.
    m_Device->EndScene();
    m_Device->SetPixelShader(nullptr);
    for (uint32_t q = 0; q < 8; ++q)
        ExpectNear(Pixel(8 * q + 4, 4), Rgb(cases[q].m_Colour()), cases[q].m_Name);
    // The shaders live until all quads are drawn and none of them is bound any more.
    for (pfRenderShader* shader : shaders)
        m_Device->ReleaseShader(shader);
}

// A vertex shader places the quad through its matrix constants and colours it through a constant; the
// fixed-function pixel stage draws it.
TEST_F(pfGLShaderAsmTest, AVertexShaderPlacesAndColoursAQuad)
{
    pfRenderShader* shader = nullptr;
    std::string log;
    ASSERT_EQ(m_Device->CreateShaderFromText("vs.1.1\ndcl_position v0\ndcl_color v1\nm4x4 oPos, v0, c0\n"
                                             "mul oD0, v1, c4\n",
                                             shader, log),
              pfD3D_OK)
        << log;
    // Rows of the matrix: x halved and moved right by a half, y and z kept.
    const float constants[20] = {0.5f, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0.5f, 1.0f, 0.25f, 1.0f};
    // Five registers of four floats: c0 to c3 are the matrix rows and c4 is the colour. m4x4 takes
    // the dot product of the position with each row, so x becomes 0.5x + 0.5 and the range -1 to 1
    // becomes 0 to 1, the target's right half.
    m_Device->SetShaderConstantF(false, 0, constants, 5);
    // Stage 0 hands on the diffuse colour alone, which is the oD0 that the shader wrote.
    m_Device->SetTextureStageState(0, pfD3DTSS_COLOROP, pfD3DTOP_SELECTARG1);
    m_Device->SetTextureStageState(0, 2, 0); // COLORARG1 = DIFFUSE
    m_Device->SetVertexShader(shader);
    const uint32_t white = 0xFFFFFFFFu;
    float colour = 0;
    std::memcpy(&colour, &white, 4);
    // A quad over the whole target in clip space.
    const std::vector<float> floats = {-1, 1, 0.5f, colour, 1, 1,  0.5f, colour, -1, -1, 0.5f, colour,
                                       1,  1, 0.5f, colour, 1, -1, 0.5f, colour, -1, -1, 0.5f, colour};
    m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    m_Device->BeginScene();
    // The stride of 16 bytes is three floats of position and the packed colour.
    Draw(floats, pfD3DFVF_XYZ | pfD3DFVF_DIFFUSE, 16);
    m_Device->EndScene();
    m_Device->SetVertexShader(nullptr);
    // White times c4 is (0.5, 1, 0.25), or 0x80FF40 in bytes.
    ExpectNear(Pixel(48, 4), 0x80FF40u, "the right half, coloured by c4");
    ExpectNear(Pixel(16, 4), 0x000000u, "the left half stays clear");
    m_Device->ReleaseShader(shader);
}

// Stage 0 reads a texture of four texels across: with a texture transform the quads show the texel the moved
// coordinates reach, and a sphere map of a quad facing the viewer reads the map's centre.
TEST_F(pfGLShaderAsmTest, TextureTransformsMoveAndGeneratedCoordinatesReadTheStage)
{
    m_Device->SetTexture(0, Texture({0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}));
    // Point filtering keeps neighbouring texels from mixing, so each quad shows one pure colour at
    // the pixel read.
    m_Device->SetSamplerState(0, 5, 1); // MAGFILTER point
    m_Device->SetSamplerState(0, 6, 1); // MINFILTER point
    m_Device->SetTextureStageState(0, pfD3DTSS_COLOROP, pfD3DTOP_SELECTARG1);
    m_Device->SetTextureStageState(0, 2, 2); // COLORARG1 = TEXTURE
    struct Case
    {
        const char* m_Name;
        // 0 turns the transform off, 2 keeps two transformed coordinates, and 256 also divides by
        // the last of them.
        uint32_t m_Flags;
        // Row by row, for row vectors. Two coordinates enter as (u, v, 1), so an offset stands in
        // the third row: 0.1875 + 0.5 = 0.6875 falls in texel 2, blue. The projected case makes
        // the second coordinate 0.5, and 0.1875 / 0.5 = 0.375 falls in texel 1, green.
        float m_Matrix[16];
        uint32_t m_Expected; // at the quad's pixel (1, 4): u = 3 / 16 before the transform
    } const cases[] = {
        {"no transform", 0, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0xFF0000u},
        {"offset by a half", 2, {1, 0, 0, 0, 0, 1, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1}, 0x0000FFu},
        {"scaled by 2", 2, {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0x00FF00u},
        {"projected by a half", 2 | 256, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 1, 0, 0, 0, 0, 1}, 0x00FF00u},
    };
    m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    m_Device->BeginScene();
    constexpr uint32_t fvf = pfD3DFVF_XYZRHW | pfD3DFVF_DIFFUSE | 0x400;
    for (uint32_t q = 0; q < 4; ++q)
    {
        // The matrix and flags change between draws of one scene, so each draw must use the values
        // current when it is made.
        m_Device->SetTransform(pfD3DTS_TEXTURE0, cases[q].m_Matrix);
        m_Device->SetTextureStageState(0, pfD3DTSS_TEXTURETRANSFORMFLAGS, cases[q].m_Flags);
        std::vector<float> floats;
        Quad(floats, q, 0xFFFFFFFFu);
        Draw(floats, fvf, 4 * (5 + 8));
    }
    m_Device->EndScene();
    for (uint32_t q = 0; q < 4; ++q)
        ExpectNear(Pixel(8 * q + 1, 4), cases[q].m_Expected, cases[q].m_Name);
}

// A quad facing the viewer with its normals towards the eye, in the middle of an identity view: the sphere
// map (through the stage's sphere-map transform) reads the middle of the map at the quad's centre, and the
// camera-space reflection vector looks back along -z into the cube's -Z face.
TEST_F(pfGLShaderAsmTest, GeneratedCoordinatesReadTheSphereMapAndTheCube)
{
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Halves x and y, turns y over, and adds half of the third coordinate to both.
    const float sphere[16] = {0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0, 1};
    // With all three matrices identity, the corners at -1 and 1 are clip-space corners and the
    // quad fills the target.
    for (uint32_t t : {uint32_t(pfD3DTS_WORLD), 2u /*VIEW*/, 3u /*PROJECTION*/})
        m_Device->SetTransform(t, identity);
    m_Device->SetTextureStageState(0, pfD3DTSS_COLOROP, pfD3DTOP_SELECTARG1);
    m_Device->SetTextureStageState(0, 2, 2); // COLORARG1 = TEXTURE
    m_Device->SetSamplerState(0, 5, 1);
    m_Device->SetSamplerState(0, 6, 1);
    // Position (x, y, 0.5) and the normal (0, 0, -1), towards the eye.
    std::vector<float> floats;
    // Six floats a vertex, hence the stride of 24 in both draws. No texture coordinates are
    // stored, so the stage has to generate them.
    auto corner = [&](float x, float y) { floats.insert(floats.end(), {x, y, 0.5f, 0.0f, 0.0f, -1.0f}); };
    corner(-1, 1), corner(1, 1), corner(-1, -1), corner(1, 1), corner(1, -1), corner(-1, -1);
    constexpr uint32_t fvf = pfD3DFVF_XYZ | 0x010; // NORMAL

    // An odd number of texels puts the middle of the map inside a texel: u = 0.5 lies in the
    // second of three, not on a border.
    m_Device->SetTexture(0, Texture({0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}));
    m_Device->SetTextureStageState(0, pfD3DTSS_TEXCOORDINDEX, 0x40000); // SPHEREMAP
    m_Device->SetTextureStageState(0, pfD3DTSS_TEXTURETRANSFORMFLAGS, 2);
    m_Device->SetTransform(pfD3DTS_TEXTURE0, sphere);
    m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    m_Device->BeginScene();
    Draw(floats, fvf, 24);
    m_Device->EndScene();
    ExpectNear(Pixel(AsmW / 2, AsmH / 2), 0x00FF00u, "the sphere map's middle");

    pfRenderCubeTexture* cube = nullptr;
    // One texel a face makes the result depend only on which face the direction meets. The fixture
    // does not record the cube, so this test releases it.
    ASSERT_EQ(m_Device->CreateCubeTexture(1, 1, 0, pfD3DFMT_X8R8G8B8, cube), pfD3D_OK);
    const uint32_t faces[6] = {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFF00u, 0x00FFFFu, 0xFF00FFu};
    for (uint32_t face = 0; face < 6; ++face)
    {
        pfD3DLOCKED_RECT locked;
        ASSERT_EQ(cube->LockRect(face, 0, locked, nullptr, 0), pfD3D_OK);
        *static_cast<uint32_t*>(locked.pBits) = faces[face];
        cube->UnlockRect(face, 0);
    }
    m_Device->SetTexture(0, cube);
    m_Device->SetTextureStageState(0, pfD3DTSS_TEXCOORDINDEX, 0x30000); // CAMERASPACEREFLECTIONVECTOR
    // A cube is read by a direction, so three coordinates are kept instead of two. The identity
    // set next replaces the sphere matrix, which would bend that direction.
    m_Device->SetTextureStageState(0, pfD3DTSS_TEXTURETRANSFORMFLAGS, 3);
    m_Device->SetTransform(pfD3DTS_TEXTURE0, identity);
    // Clearing again keeps the first draw's picture from being taken for the second's.
    m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    m_Device->BeginScene();
    Draw(floats, fvf, 24);
    m_Device->EndScene();
    // The pixel lies just off the centre, so the reflected vector has small x and y parts, but z
    // remains the largest and picks the face.
    ExpectNear(Pixel(AsmW / 2, AsmH / 2), faces[5], "the cube's -Z face");
    m_Device->SetTexture(0, nullptr);
    m_Device->ReleaseCubeTexture(cube);
}
