// Picture tests of the GL device's texture stages in buffer draws: a cube texture sampled by direction, each
// face in Direct3D's order and layout, by a stage and by an effect's cube sampler, each picture within 2 of the
// one Direct3D draws.
#include "pfDirect3D.h"
#include "pfEffect.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t StagesW = 48, StagesH = 8; // the back buffer: six quads of 8 x 8 side by side

class pfGLTextureStagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string why;
        m_System = pfCreateGLDirect3D(&why);
        if (!m_System)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here: " << why;
        pfD3DPRESENT_PARAMETERS p;
        p.BackBufferWidth = StagesW;
        p.BackBufferHeight = StagesH;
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
        if (m_Device)
        {
            m_Device->SetStreamSource(0, nullptr, 0, 0);
            for (pfRenderBuffer* buffer : m_Buffers)
                m_Device->ReleaseBuffer(buffer);
        }
    }

    // The states the engine sets before it draws: no depth test, no culling, every colour written.
    void DrawStates()
    {
        m_Device->SetRenderState(pfD3DRS_ZENABLE, 0);
        m_Device->SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
        m_Device->SetRenderState(168, 0xF); // COLORWRITEENABLE
    }

    // Draws the floats (whole vertices of the format) as a triangle list from a vertex buffer.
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

    std::vector<uint32_t> Picture()
    {
        std::vector<uint32_t> pixels;
        pfRenderSurface* back = m_Device->GetBackBuffer(0, 0);
        pfD3DLOCKED_RECT locked;
        if (back == nullptr || back->LockRect(locked, nullptr, pfD3DLOCK_READONLY) != pfD3D_OK)
            return pixels;
        for (uint32_t y = 0; y < StagesH; ++y)
            for (uint32_t x = 0; x < StagesW; ++x)
                pixels.push_back(
                    static_cast<const uint32_t*>(locked.pBits)[size_t(y) * uint32_t(locked.Pitch) / 4 + x] & 0xFFFFFFu);
        back->UnlockRect();
        return pixels;
    }

    // The picture against the expected one, each channel within 2; the first pixels that differ are named.
    void ExpectPicture(const std::function<uint32_t(uint32_t x, uint32_t y)>& expected)
    {
        const std::vector<uint32_t> got = Picture();
        ASSERT_EQ(got.size(), size_t(StagesW) * StagesH);
        std::ostringstream wrong;
        uint32_t count = 0;
        for (uint32_t y = 0; y < StagesH; ++y)
            for (uint32_t x = 0; x < StagesW; ++x)
            {
                const uint32_t a = got[size_t(y) * StagesW + x], b = expected(x, y);
                bool near = true;
                for (uint32_t shift = 0; shift < 24; shift += 8)
                    near = near && std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) <= 2;
                if (!near && count++ < 5)
                    wrong << std::hex << " (" << std::dec << x << ", " << y << "): 0x" << std::hex << a << " not 0x"
                          << b;
            }
        EXPECT_EQ(count, 0u) << "pixels off:" << wrong.str();
    }

    std::unique_ptr<pfDirect3D> m_System;
    std::unique_ptr<pfRenderDevice> m_Device;
    std::vector<pfRenderBuffer*> m_Buffers;
};

// The texel (u, v) of a face, 2 x 2 texels a face: red tells the face, green the column, blue the row.
uint32_t CubeTexel(uint32_t face, uint32_t column, uint32_t row)
{
    return (uint32_t(0x20 + 0x20 * face) << 16) | (column != 0 ? 0xFF00u : 0x4000u) | (row != 0 ? 0xFFu : 0x40u);
}

// The direction that Direct3D's cube maps read at the face coordinates (s, t), each -1 to 1 from the face's
// top-left corner.
void CubeDirection(uint32_t face, float s, float t, float out[3])
{
    const float directions[6][3] = {{1, -t, -s}, {-1, -t, s}, {s, 1, t}, {s, -1, -t}, {s, -t, 1}, {-s, -t, -1}};
    std::memcpy(out, directions[face], sizeof(directions[face]));
}

// Six 8 x 8 quads side by side, face by face, each corner with the direction of its face's corner: the
// direction is linear in the face coordinates, so each pixel reads the texel under its centre. Pre-transformed
// corners (x, y, z, rhw) or, for a program, corners in clip space (x, y, z); then the three coordinates.
std::vector<float> CubeQuads(bool pretransformed)
{
    std::vector<float> floats;
    for (uint32_t face = 0; face < 6; ++face)
    {
        const float x0 = float(8 * face), x1 = x0 + 8, y0 = 0, y1 = 8;
        auto corner = [&](float x, float y, float s, float t) {
            float d[3];
            CubeDirection(face, s, t, d);
            if (pretransformed)
                floats.insert(floats.end(), {x - 0.5f, y - 0.5f, 0.0f, 1.0f});
            else
                floats.insert(floats.end(), {x / float(StagesW) * 2 - 1, 1 - y / float(StagesH) * 2, 0.0f});
            floats.insert(floats.end(), {d[0], d[1], d[2]});
        };
        corner(x0, y0, -1, -1), corner(x1, y0, 1, -1), corner(x0, y1, -1, 1);
        corner(x1, y0, 1, -1), corner(x1, y1, 1, 1), corner(x0, y1, -1, 1);
    }
    return floats;
}

// A cube of 2 x 2 texels a face, filled face by face in Direct3D's order (+X, -X, +Y, -Y, +Z, -Z).
pfRenderCubeTexture* MakeCube(pfRenderDevice& device)
{
    pfRenderCubeTexture* cube = nullptr;
    if (device.CreateCubeTexture(2, 1, 0, pfD3DFMT_X8R8G8B8, cube) != pfD3D_OK)
        return nullptr;
    for (uint32_t face = 0; face < 6; ++face)
    {
        pfD3DLOCKED_RECT locked;
        if (cube->LockRect(face, 0, locked, nullptr, 0) != pfD3D_OK)
            return cube;
        for (uint32_t row = 0; row < 2; ++row)
            for (uint32_t column = 0; column < 2; ++column)
                static_cast<uint32_t*>(locked.pBits)[size_t(row) * uint32_t(locked.Pitch) / 4 + column] =
                    CubeTexel(face, column, row);
        cube->UnlockRect(face, 0);
    }
    return cube;
}

} // namespace

// A cube of render-target usage drawn face by face: into each face, set as the target, four one-pixel quads of
// the colours that MakeCube would have stored; then the six quads look into the cube as above and see every face
// in its place, turned as the loaded faces are, and a read-only lock of a face reads what was drawn.
TEST_F(pfGLTextureStagesTest, ADrawnCubeFaceReadsAsALoadedOne)
{
    pfRenderCubeTexture* cube = nullptr;
    ASSERT_EQ(m_Device->CreateCubeTexture(2, 1, pfD3DUSAGE_RENDERTARGET, pfD3DFMT_A8R8G8B8, cube), pfD3D_OK);
    EXPECT_EQ(cube->GetCubeMapSurface(6, 0), nullptr);
    EXPECT_EQ(cube->GetCubeMapSurface(0, 1), nullptr);
    pfRenderSurface* back = nullptr;
    ASSERT_EQ(m_Device->GetRenderTarget(0, back), pfD3D_OK);
    m_Device->BeginScene();
    DrawStates();
    m_Device->SetTexture(0, nullptr);
    m_Device->SetTextureStageState(0, pfD3DTSS_COLOROP, pfD3DTOP_SELECTARG1);
    m_Device->SetTextureStageState(0, 2, 0); // COLORARG1: the diffuse colour
    m_Device->SetTextureStageState(1, pfD3DTSS_COLOROP, pfD3DTOP_DISABLE);
    for (uint32_t face = 0; face < 6; ++face)
    {
        pfRenderSurface* target = cube->GetCubeMapSurface(face, 0);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(cube->GetCubeMapSurface(face, 0), target) << "one surface a face";
        ASSERT_EQ(m_Device->SetRenderTarget(0, target), pfD3D_OK);
        const pfD3DVIEWPORT9 viewport{0, 0, 2, 2, 0.0f, 1.0f};
        m_Device->SetViewport(viewport);
        std::vector<float> floats;
        for (uint32_t row = 0; row < 2; ++row)
            for (uint32_t column = 0; column < 2; ++column)
            {
                float colour = 0.0f;
                const uint32_t argb = 0xFF000000u | CubeTexel(face, column, row);
                std::memcpy(&colour, &argb, 4);
                const float x0 = float(column) - 0.5f, x1 = x0 + 1, y0 = float(row) - 0.5f, y1 = y0 + 1;
                const float corners[6][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x1, y1}, {x0, y1}};
                for (const auto& corner : corners)
                    floats.insert(floats.end(), {corner[0], corner[1], 0.0f, 1.0f, colour});
            }
        Draw(floats, pfD3DFVF_XYZRHW | pfD3DFVF_DIFFUSE, 20);
    }
    ASSERT_EQ(m_Device->SetRenderTarget(0, back), pfD3D_OK);
    const pfD3DVIEWPORT9 full{0, 0, StagesW, StagesH, 0.0f, 1.0f};
    m_Device->SetViewport(full);
    m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    m_Device->SetTexture(0, cube);
    m_Device->SetTextureStageState(0, 2, 2); // COLORARG1: the texture
    m_Device->SetSamplerState(0, pfD3DSAMP_MAGFILTER, pfD3DTEXF_POINT);
    m_Device->SetSamplerState(0, pfD3DSAMP_MINFILTER, pfD3DTEXF_POINT);
    Draw(CubeQuads(true), pfD3DFVF_XYZRHW | pfD3DFVF_TEX1 | (1u << 16), 28);
    m_Device->EndScene();
    ExpectPicture([](uint32_t x, uint32_t y) { return CubeTexel(x / 8, x % 8 >= 4, y >= 4); });
    for (uint32_t face = 0; face < 6; ++face)
    {
        SCOPED_TRACE(face);
        pfD3DLOCKED_RECT locked;
        ASSERT_EQ(cube->LockRect(face, 0, locked, nullptr, pfD3DLOCK_READONLY), pfD3D_OK);
        for (uint32_t row = 0; row < 2; ++row)
            for (uint32_t column = 0; column < 2; ++column)
                EXPECT_EQ(
                    static_cast<const uint32_t*>(locked.pBits)[size_t(row) * uint32_t(locked.Pitch) / 4 + column] &
                        0xFFFFFFu,
                    CubeTexel(face, column, row))
                    << column << ", " << row;
        cube->UnlockRect(face, 0);
    }
    // A cube whose face is the target leaves the target when it goes.
    ASSERT_EQ(m_Device->SetRenderTarget(0, cube->GetCubeMapSurface(2, 0)), pfD3D_OK);
    m_Device->ReleaseCubeTexture(cube);
    pfRenderSurface* now = nullptr;
    m_Device->GetRenderTarget(0, now);
    EXPECT_EQ(now, back);
}

// Six quads each look into one face of a cube of 2 x 2 texels a face, filled face by face in Direct3D's order
// (+X, -X, +Y, -Y, +Z, -Z): every quad shows its face's four texels in their places, so that both the order of
// the faces and the layout of each one are Direct3D's.
TEST_F(pfGLTextureStagesTest, ACubeTextureShowsEachFaceInItsPlace)
{
    pfRenderCubeTexture* cube = MakeCube(*m_Device);
    ASSERT_NE(cube, nullptr);
    pfD3DSURFACE_DESC desc;
    cube->GetLevelDesc(0, desc);
    EXPECT_EQ(desc.Width, 2u);
    EXPECT_EQ(cube->GetLevelCount(), 1u);
    pfD3DLOCKED_RECT locked;
    EXPECT_NE(cube->LockRect(6, 0, locked, nullptr, 0), pfD3D_OK) << "there are six faces";
    EXPECT_NE(cube->UnlockRect(0, 0), pfD3D_OK) << "an unlock without a lock is refused";

    m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    m_Device->BeginScene();
    DrawStates();
    m_Device->SetTexture(0, cube);
    m_Device->SetTextureStageState(0, pfD3DTSS_COLOROP, pfD3DTOP_SELECTARG1);
    m_Device->SetTextureStageState(0, 2, 2); // COLORARG1: the texture
    m_Device->SetTextureStageState(1, pfD3DTSS_COLOROP, pfD3DTOP_DISABLE);
    m_Device->SetSamplerState(0, pfD3DSAMP_MAGFILTER, pfD3DTEXF_POINT);
    m_Device->SetSamplerState(0, pfD3DSAMP_MINFILTER, pfD3DTEXF_POINT);
    // One set of three coordinates (the size code 1 of set 0).
    Draw(CubeQuads(true), pfD3DFVF_XYZRHW | pfD3DFVF_TEX1 | (1u << 16), 28);
    m_Device->EndScene();
    ExpectPicture([](uint32_t x, uint32_t y) { return CubeTexel(x / 8, x % 8 >= 4, y >= 4); });

    // A cube that goes leaves its stage.
    m_Device->ReleaseCubeTexture(cube);
    EXPECT_EQ(m_Device->GetTexture(0), nullptr);
}

// An effect's cube texture parameter is a cube sampler: the same quads drawn through a program that samples the
// cube by the direction of the coordinates show the same faces.
TEST_F(pfGLTextureStagesTest, AnEffectsCubeTextureSamplesTheCubeOfItsStage)
{
    pfRenderCubeTexture* cube = MakeCube(*m_Device);
    ASSERT_NE(cube, nullptr);
    const char* const text =
        "parameter cubetexture Sky;\n"
        "technique t { pass p {\n"
        "    vertex { out vec3 direction;\n"
        "        void main() { direction = vh_TexCoord0.xyz; gl_Position = vec4(vh_Position.xyz, 1); } }\n"
        "    fragment { in vec3 direction; out vec4 c;\n"
        "        void main() { c = texture(Sky, direction); } } } }\n";
    pfEffect* effect = nullptr;
    std::string errors;
    ASSERT_EQ(
        pfEffect::Create(*m_Device, text, uint32_t(std::strlen(text)), "Sky.fx", nullptr, nullptr, 0, effect, &errors),
        pfD3D_OK)
        << errors;
    m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    m_Device->BeginScene();
    DrawStates();
    m_Device->SetSamplerState(0, pfD3DSAMP_MAGFILTER, pfD3DTEXF_POINT);
    EXPECT_EQ(effect->SetTexture(effect->GetParameterByName(nullptr, "Sky"), cube), pfD3D_OK);
    uint32_t passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), pfD3D_OK);
    ASSERT_EQ(effect->BeginPass(0), pfD3D_OK);
    Draw(CubeQuads(false), pfD3DFVF_XYZ | pfD3DFVF_TEX1 | (1u << 16), 24);
    EXPECT_EQ(effect->EndPass(), pfD3D_OK);
    EXPECT_EQ(effect->End(), pfD3D_OK);
    m_Device->EndScene();
    ExpectPicture([](uint32_t x, uint32_t y) { return CubeTexel(x / 8, x % 8 >= 4, y >= 4); });
    effect->Release();
    m_Device->ReleaseCubeTexture(cube);
}

namespace {

// The texel (column, row) of a 2 x 2 texture of a stage: half or full channels, so that products stay exact.
uint32_t StageTexel(uint32_t stage, uint32_t column, uint32_t row)
{
    const uint32_t half = 0x80, full = 0xFF;
    switch (stage)
    {
    case 0:
        return 0xFF000000u | full << 16 | (column != 0 ? half : full) << 8 | (row != 0 ? half : full);
    case 1:
        return 0xFF000000u | (column != 0 ? full : half) << 16 | full << 8 | full;
    default:
        return 0xFF000000u | (row != 0 ? half : full) << 16 | full << 8 | (column != 0 ? 0x40u : full);
    }
}

} // namespace

// Four stages: stage 0 selects its texture, stage 1 modulates its own, stage 2 passes the colour on without a
// texture, and stage 3 modulates its texture read through the second coordinate set, which runs right to left;
// stage 4 ends the cascade, so that stage 5's texture is not read. Each pixel is the product of the three
// textures under it.
TEST_F(pfGLTextureStagesTest, TheFourthStageModulatesItsTextureReadThroughItsCoordinateSet)
{
    // The patterns of stages 0, 1 and 3, and a black texture for stage 5, past the cascade.
    pfRenderTexture* textures[4] = {};
    for (uint32_t i = 0; i < 4; ++i)
    {
        ASSERT_EQ(m_Device->CreateTexture(2, 2, 1, 0, pfD3DFMT_A8R8G8B8, textures[i]), pfD3D_OK);
        pfD3DLOCKED_RECT locked;
        ASSERT_EQ(textures[i]->LockRect(0, locked, nullptr, 0), pfD3D_OK);
        for (uint32_t row = 0; row < 2; ++row)
            for (uint32_t column = 0; column < 2; ++column)
                static_cast<uint32_t*>(locked.pBits)[size_t(row) * uint32_t(locked.Pitch) / 4 + column] =
                    i == 3 ? 0xFF000000u : StageTexel(i == 2 ? 3 : i, column, row);
        textures[i]->UnlockRect(0);
    }
    const float x0 = -0.5f, x1 = float(StagesW) - 0.5f, y0 = -0.5f, y1 = float(StagesH) - 0.5f;
    // Position (x, y, z, rhw), set 0 (u, v), set 1 (1 - u, v).
    const std::vector<float> floats = {x0, y0, 0, 1, 0, 0, 1, 0, x1, y0, 0, 1, 1, 0, 0, 0, x0, y1, 0, 1, 0, 1, 1, 1,
                                       x1, y0, 0, 1, 1, 0, 0, 0, x1, y1, 0, 1, 1, 1, 0, 1, x0, y1, 0, 1, 0, 1, 1, 1};
    m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    m_Device->BeginScene();
    DrawStates();
    const uint32_t texture = 2, current = 1;
    const uint32_t stages[6][4] = {
        // colour operation, first and second argument, coordinate set
        {pfD3DTOP_SELECTARG1, texture, current, 0}, {pfD3DTOP_MODULATE, texture, current, 0},
        {pfD3DTOP_SELECTARG1, current, texture, 0}, {pfD3DTOP_MODULATE, texture, current, 1},
        {pfD3DTOP_DISABLE, texture, current, 0},    {pfD3DTOP_SELECTARG1, texture, current, 0},
    };
    pfRenderTexture* bound[6] = {textures[0], textures[1], nullptr, textures[2], nullptr, textures[3]};
    for (uint32_t s = 0; s < 6; ++s)
    {
        m_Device->SetTexture(s, bound[s]);
        m_Device->SetTextureStageState(s, pfD3DTSS_COLOROP, stages[s][0]);
        m_Device->SetTextureStageState(s, 2, stages[s][1]);
        m_Device->SetTextureStageState(s, 3, stages[s][2]);
        m_Device->SetTextureStageState(s, 4, pfD3DTOP_DISABLE); // the alpha passes on
        m_Device->SetTextureStageState(s, pfD3DTSS_TEXCOORDINDEX, stages[s][3]);
        m_Device->SetSamplerState(s, pfD3DSAMP_MAGFILTER, pfD3DTEXF_POINT);
    }
    Draw(floats, pfD3DFVF_XYZRHW | 0x200 /* two coordinate sets */, 32);
    m_Device->EndScene();
    ExpectPicture([](uint32_t x, uint32_t y) {
        const uint32_t column = x >= StagesW / 2, mirrored = 1 - column, row = y >= StagesH / 2;
        const uint32_t a = StageTexel(0, column, row), b = StageTexel(1, column, row), d = StageTexel(3, mirrored, row);
        uint32_t colour = 0;
        for (uint32_t shift = 0; shift < 24; shift += 8)
        {
            const double product = double(a >> shift & 0xFF) * double(b >> shift & 0xFF) * double(d >> shift & 0xFF);
            colour |= uint32_t(product / (255.0 * 255.0) + 0.5) << shift;
        }
        return colour;
    });
    for (uint32_t s = 0; s < 6; ++s)
        m_Device->SetTexture(s, nullptr);
    for (pfRenderTexture* t : textures)
        m_Device->ReleaseTexture(t);
}
