// Tests of the render devices through their interface: the null device keeps states and real pixels, the
// GL device clears and draws Direct3D's screen vertices where Direct3D would put them.
#include "pfRenderDevice.h"
#include "pfDirect3D.h"
#include "pfGLDevice.h"
#include "pfRenderSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct ScreenVertex
{
    float x, y, z, rhw;
    uint32_t colour;
};

std::unique_ptr<pfRenderDevice> MakeSizedDevice(pfDirect3D& system, uint32_t width, uint32_t height)
{
    pfD3DPRESENT_PARAMETERS p;
    p.BackBufferWidth = width;
    p.BackBufferHeight = height;
    p.BackBufferFormat = pfD3DFMT_X8R8G8B8;
    p.Windowed = true;
    pfRenderDevice* device = nullptr;
    if (system.CreateDevice(0, pfD3DDEVTYPE_HAL, nullptr, pfD3DCREATE_HARDWARE_VERTEXPROCESSING, p, device) != pfD3D_OK)
        return nullptr;
    return std::unique_ptr<pfRenderDevice>(device);
}

std::vector<uint32_t> Read(pfRenderDevice& device, uint32_t& width, uint32_t& height)
{
    std::vector<uint32_t> pixels;
    pfRenderSurface* back = device.GetBackBuffer(0, 0);
    if (back == nullptr)
        return pixels;
    pfD3DSURFACE_DESC desc;
    back->GetDesc(desc);
    width = desc.Width;
    height = desc.Height;
    pfD3DLOCKED_RECT locked;
    if (back->LockRect(locked, nullptr, pfD3DLOCK_READONLY) != pfD3D_OK)
        return pixels;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            pixels.push_back(static_cast<const uint32_t*>(locked.pBits)[size_t(y) * uint32_t(locked.Pitch) / 4 + x]);
    back->UnlockRect();
    return pixels;
}

// Draws a quad of pre-transformed vertices over the pixels [x0, x1) x [y0, y1), Direct3D's way: corners
// at the pixel edges, which are half a pixel before the centres.
void DrawQuad(pfRenderDevice& device, float x0, float y0, float x1, float y1, uint32_t colour)
{
    const ScreenVertex quad[4] = {{x0 - 0.5f, y0 - 0.5f, 0.0f, 1.0f, colour},
                                  {x1 - 0.5f, y0 - 0.5f, 0.0f, 1.0f, colour},
                                  {x0 - 0.5f, y1 - 0.5f, 0.0f, 1.0f, colour},
                                  {x1 - 0.5f, y1 - 0.5f, 0.0f, 1.0f, colour}};
    device.SetFVF(pfD3DFVF_XYZRHW | pfD3DFVF_DIFFUSE);
    device.DrawPrimitiveUP(pfD3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex));
}

TEST(pfNullDeviceTest, KeepsStatesAndClearsRealPixelsInsideTheViewport)
{
    std::unique_ptr<pfDirect3D> system = pfCreateNullDirect3D(pfDefaultNullMachine());
    std::unique_ptr<pfRenderDevice> device = MakeSizedDevice(*system, 8, 4);
    ASSERT_TRUE(device);
    device->SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_CW);
    EXPECT_EQ(device->GetRenderState(pfD3DRS_CULLMODE), uint32_t(pfD3DCULL_CW));
    EXPECT_EQ(device->SetRenderState(300, 1), pfD3DERR_INVALIDCALL);
    device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF112233u, 1.0f, 0);
    device->SetViewport({2, 1, 3, 2, 0.0f, 1.0f});
    device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
    uint32_t w = 0, h = 0;
    const std::vector<uint32_t> pixels = Read(*device, w, h);
    ASSERT_EQ(pixels.size(), 32u);
    EXPECT_EQ(pixels[0], 0xFF112233u);
    EXPECT_EQ(pixels[1 * 8 + 2], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[2 * 8 + 4], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[2 * 8 + 5], 0xFF112233u);
    EXPECT_EQ(pixels[3 * 8 + 2], 0xFF112233u);
    // Scenes do not nest; a second begin is refused.
    EXPECT_EQ(device->BeginScene(), pfD3D_OK);
    EXPECT_EQ(device->BeginScene(), pfD3DERR_INVALIDCALL);
    EXPECT_EQ(device->EndScene(), pfD3D_OK);
    EXPECT_EQ(device->EndScene(), pfD3DERR_INVALIDCALL);
    EXPECT_EQ(device->GetCounters().m_Scenes, 1u);
}

// A cube's face is a surface of its own that a clear as the target fills, and the target goes with its cube.
TEST(pfNullDeviceTest, ACubeFaceIsATargetUntilItsCubeGoes)
{
    std::unique_ptr<pfDirect3D> system = pfCreateNullDirect3D(pfDefaultNullMachine());
    std::unique_ptr<pfRenderDevice> device = MakeSizedDevice(*system, 8, 4);
    ASSERT_TRUE(device);
    pfRenderCubeTexture* cube = nullptr;
    ASSERT_EQ(device->CreateCubeTexture(4, 1, pfD3DUSAGE_RENDERTARGET, pfD3DFMT_A8R8G8B8, cube), pfD3D_OK);
    EXPECT_EQ(cube->GetCubeMapSurface(6, 0), nullptr);
    pfRenderSurface* face = cube->GetCubeMapSurface(3, 0);
    ASSERT_NE(face, nullptr);
    EXPECT_NE(face, cube->GetCubeMapSurface(2, 0));
    pfD3DSURFACE_DESC desc;
    face->GetDesc(desc);
    EXPECT_EQ(desc.Width, 4u);
    ASSERT_EQ(device->SetRenderTarget(0, face), pfD3D_OK);
    pfRenderSurface* target = nullptr;
    device->GetRenderTarget(0, target);
    EXPECT_EQ(target, face);
    device->ReleaseCubeTexture(cube);
    device->GetRenderTarget(0, target);
    EXPECT_EQ(target, device->GetBackBuffer(0, 0));
}

TEST(pfNullDeviceTest, TheSettingChoosesTheRenderSystem)
{
    const char* old = std::getenv("VH_RENDER");
    const std::string kept = old != nullptr ? old : "";
    setenv("VH_RENDER", "null", 1);
    std::string warning;
    std::unique_ptr<pfDirect3D> system = pfCreateDirect3D(&warning);
    ASSERT_TRUE(system);
    EXPECT_STREQ(system->GetName(), "null");
    EXPECT_TRUE(warning.empty());
    if (old != nullptr)
        setenv("VH_RENDER", kept.c_str(), 1);
    else
        unsetenv("VH_RENDER");
}

class pfGLDeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string why;
        m_System = pfCreateGLDirect3D(&why);
        if (!m_System)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here: " << why;
    }
    std::unique_ptr<pfDirect3D> m_System;
};

TEST_F(pfGLDeviceTest, DescribesOneHardwareAdapterThatRendersInAWindow)
{
    EXPECT_STREQ(m_System->GetName(), "gl");
    EXPECT_EQ(m_System->GetAdapterCount(), 1u);
    pfD3DADAPTER_IDENTIFIER9 id;
    ASSERT_EQ(m_System->GetAdapterIdentifier(0, 0, id), pfD3D_OK);
    EXPECT_NE(id.Description[0], 0);
    pfD3DDISPLAYMODE desktop;
    ASSERT_EQ(m_System->GetAdapterDisplayMode(0, desktop), pfD3D_OK);
    EXPECT_EQ(m_System->CheckDeviceType(0, pfD3DDEVTYPE_HAL, desktop.Format, desktop.Format, true), pfD3D_OK);
    EXPECT_NE(m_System->CheckDeviceType(0, pfD3DDEVTYPE_REF, desktop.Format, desktop.Format, true), pfD3D_OK);
    EXPECT_GT(m_System->GetAdapterModeCount(0, pfD3DFMT_X8R8G8B8), 0u);
    pfD3DCAPS9 caps;
    ASSERT_EQ(m_System->GetDeviceCaps(0, pfD3DDEVTYPE_HAL, caps), pfD3D_OK);
    EXPECT_EQ(caps.PixelShaderVersion, 0xFFFF0200u);
    EXPECT_GE(caps.MaxTextureWidth, 1024u);
}

TEST_F(pfGLDeviceTest, ClearsAndDrawsScreenQuadsWhereDirect3DWould)
{
    std::unique_ptr<pfRenderDevice> device = MakeSizedDevice(*m_System, 64, 32);
    ASSERT_TRUE(device);
    device->Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF204060u, 1.0f, 0);
    device->BeginScene();
    DrawQuad(*device, 10, 4, 20, 12, 0xFFFF0000u);
    device->EndScene();
    uint32_t w = 0, h = 0;
    const std::vector<uint32_t> pixels = Read(*device, w, h);
    ASSERT_EQ(w, 64u);
    ASSERT_EQ(h, 32u);
    ASSERT_EQ(pixels.size(), 64u * 32u);
    auto at = [&](uint32_t x, uint32_t y) { return pixels[size_t(y) * w + x] & 0x00FFFFFFu; };
    // Row 0 is the top row; the quad covers exactly its pixels.
    EXPECT_EQ(at(0, 0), 0x204060u);
    EXPECT_EQ(at(10, 4), 0xFF0000u);
    EXPECT_EQ(at(19, 11), 0xFF0000u);
    EXPECT_EQ(at(9, 4), 0x204060u);
    EXPECT_EQ(at(20, 4), 0x204060u);
    EXPECT_EQ(at(10, 3), 0x204060u);
    EXPECT_EQ(at(10, 12), 0x204060u);

    // A clear inside a viewport leaves the rest.
    device->SetViewport({0, 16, 64, 16, 0.0f, 1.0f});
    device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
    const std::vector<uint32_t> after = Read(*device, w, h);
    EXPECT_EQ(after[size_t(15) * w] & 0xFFFFFFu, 0x204060u);
    EXPECT_EQ(after[size_t(16) * w] & 0xFFFFFFu, 0x00FF00u);
}

// A vertex format set after a declaration is the one drawn with: the quad's colour comes from its vertices,
// not from a declaration that has no colour (which would draw it white).
TEST_F(pfGLDeviceTest, AVertexFormatReplacesTheDeclarationSetBeforeIt)
{
    std::unique_ptr<pfRenderDevice> device = MakeSizedDevice(*m_System, 32, 16);
    ASSERT_TRUE(device);
    const pfD3DVERTEXELEMENT9 elements[] = {
        {0, 0, pfD3DDECLTYPE_FLOAT4, 0, pfD3DDECLUSAGE_POSITIONT, 0},
        {255, 0, pfD3DDECLTYPE_UNUSED, 0, 0, 0},
    };
    pfRenderVertexDeclaration* declaration = nullptr;
    ASSERT_EQ(device->CreateVertexDeclaration(elements, declaration), pfD3D_OK);
    ASSERT_EQ(device->SetVertexDeclaration(declaration), pfD3D_OK);
    EXPECT_EQ(device->GetVertexDeclaration(), declaration);
    device->Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    device->BeginScene();
    DrawQuad(*device, 4, 4, 12, 12, 0xFF00FF00u);
    device->EndScene();
    EXPECT_EQ(device->GetVertexDeclaration(), nullptr);
    uint32_t w = 0, h = 0;
    const std::vector<uint32_t> pixels = Read(*device, w, h);
    ASSERT_EQ(pixels.size(), 32u * 16u);
    EXPECT_EQ(pixels[size_t(8) * w + 8] & 0xFFFFFFu, 0x00FF00u);
    // A declaration set again wins over the format, and the format 0 leaves it alone.
    ASSERT_EQ(device->SetVertexDeclaration(declaration), pfD3D_OK);
    EXPECT_EQ(device->GetFVF(), 0u);
    device->SetFVF(0);
    EXPECT_EQ(device->GetVertexDeclaration(), declaration);
    device->ReleaseVertexDeclaration(declaration);
}

TEST_F(pfGLDeviceTest, TexturedQuadsModulateTheirColourAndResetResizes)
{
    std::unique_ptr<pfRenderDevice> device = MakeSizedDevice(*m_System, 16, 16);
    ASSERT_TRUE(device);
    pfRenderTexture* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(2, 1, 1, 0, pfD3DFMT_A8R8G8B8, texture), pfD3D_OK);
    pfD3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, locked, nullptr, 0), pfD3D_OK);
    static_cast<uint32_t*>(locked.pBits)[0] = 0xFF0000FFu;
    static_cast<uint32_t*>(locked.pBits)[1] = 0xFFFFFF00u;
    ASSERT_EQ(texture->UnlockRect(0), pfD3D_OK);
    struct TexturedVertex
    {
        float x, y, z, rhw;
        uint32_t colour;
        float u, v;
    };
    const TexturedVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 0, 0},
                                    {15.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 1, 0},
                                    {-0.5f, 15.5f, 0, 1, 0xFFFFFFFFu, 0, 1},
                                    {15.5f, 15.5f, 0, 1, 0xFFFFFFFFu, 1, 1}};
    device->SetTexture(0, texture);
    device->SetSamplerState(0, pfD3DSAMP_MAGFILTER, pfD3DTEXF_POINT);
    device->SetFVF(pfD3DFVF_XYZRHW | pfD3DFVF_DIFFUSE | pfD3DFVF_TEX1);
    device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    ASSERT_EQ(device->DrawPrimitiveUP(pfD3DPT_TRIANGLESTRIP, 2, quad, sizeof(TexturedVertex)), pfD3D_OK);
    uint32_t w = 0, h = 0;
    std::vector<uint32_t> pixels = Read(*device, w, h);
    ASSERT_EQ(pixels.size(), 256u);
    EXPECT_EQ(pixels[3] & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(pixels[12] & 0xFFFFFFu, 0xFFFF00u);
    device->ReleaseTexture(texture);

    pfD3DPRESENT_PARAMETERS p;
    p.BackBufferWidth = 40;
    p.BackBufferHeight = 20;
    p.BackBufferFormat = pfD3DFMT_X8R8G8B8;
    ASSERT_EQ(device->Reset(p), pfD3D_OK);
    pixels = Read(*device, w, h);
    EXPECT_EQ(w, 40u);
    EXPECT_EQ(pixels.size(), 800u);
}

} // namespace

TEST_F(pfGLDeviceTest, AWritableLockOfTheBackBufferSendsItsRectangleBackAtTheUnlock)
{
    std::unique_ptr<pfRenderDevice> device = MakeSizedDevice(*m_System, 32, 16);
    ASSERT_TRUE(device);
    device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF204060u, 1.0f, 0);
    pfRenderSurface* back = device->GetBackBuffer(0, 0);
    ASSERT_NE(back, nullptr);
    const pfRECT rect{4, 2, 10, 7};
    pfD3DLOCKED_RECT locked;
    ASSERT_EQ(back->LockRect(locked, &rect, 0), pfD3D_OK);
    // A second lock before the unlock is refused.
    pfD3DLOCKED_RECT again;
    EXPECT_NE(back->LockRect(again, nullptr, pfD3DLOCK_READONLY), pfD3D_OK);
    for (int32_t y = 0; y < rect.bottom - rect.top; ++y)
        for (int32_t x = 0; x < rect.right - rect.left; ++x)
            static_cast<uint32_t*>(locked.pBits)[size_t(y) * uint32_t(locked.Pitch) / 4 + size_t(x)] =
                0xFF000000u | uint32_t(x << 16) | uint32_t(y << 8) | 0x80u;
    ASSERT_EQ(back->UnlockRect(), pfD3D_OK);

    uint32_t w = 0, h = 0;
    const std::vector<uint32_t> pixels = Read(*device, w, h);
    ASSERT_EQ(pixels.size(), 32u * 16u);
    auto at = [&](uint32_t x, uint32_t y) { return pixels[size_t(y) * w + x] & 0x00FFFFFFu; };
    EXPECT_EQ(at(4, 2), 0x000080u);
    EXPECT_EQ(at(9, 6), 0x050480u);
    EXPECT_EQ(at(5, 3), 0x010180u);
    for (const auto& outside : {std::pair{3u, 2u}, {10u, 2u}, {4u, 1u}, {4u, 7u}, {0u, 0u}, {31u, 15u}})
        EXPECT_EQ(at(outside.first, outside.second), 0x204060u) << outside.first << "," << outside.second;

    // What a read-only lock changes stays in memory.
    ASSERT_EQ(back->LockRect(locked, nullptr, pfD3DLOCK_READONLY), pfD3D_OK);
    static_cast<uint32_t*>(locked.pBits)[0] = 0xFFFFFFFFu;
    ASSERT_EQ(back->UnlockRect(), pfD3D_OK);
    EXPECT_EQ(Read(*device, w, h)[0] & 0xFFFFFFu, 0x204060u);
    // A rectangle outside the buffer is refused.
    const pfRECT outside{30, 0, 40, 4};
    EXPECT_NE(back->LockRect(locked, &outside, 0), pfD3D_OK);
}

// The GL device drops the states, bindings and uniforms already in force, but a texture's upload binds that
// texture by GL's rule, a released buffer's address may come back with a new buffer, and a new sampler state
// changes the texture's own parameters: each of these is drawn as set.
TEST_F(pfGLDeviceTest, ABufferDrawAfterAnUploadOrAReleaseDrawsWhatIsSetAndDropsWhatIsInForce)
{
    std::unique_ptr<pfRenderDevice> device = MakeSizedDevice(*m_System, 16, 8);
    ASSERT_TRUE(device);
    auto* gl = dynamic_cast<pfGLDevice*>(device.get());
    ASSERT_NE(gl, nullptr);
    auto texture = [&](uint32_t left, uint32_t right) {
        pfRenderTexture* made = nullptr;
        EXPECT_EQ(device->CreateTexture(2, 1, 1, 0, pfD3DFMT_A8R8G8B8, made), pfD3D_OK);
        pfD3DLOCKED_RECT locked;
        if (made != nullptr && made->LockRect(0, locked, nullptr, 0) == pfD3D_OK)
        {
            static_cast<uint32_t*>(locked.pBits)[0] = left;
            static_cast<uint32_t*>(locked.pBits)[1] = right;
            made->UnlockRect(0);
        }
        return made;
    };
    pfRenderTexture* red = texture(0xFFFF0000u, 0xFFFF0000u);
    pfRenderTexture* other = texture(0xFF0000FFu, 0xFF0000FFu);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(other, nullptr);
    struct Vertex
    {
        float x, y, z, rhw;
        uint32_t colour;
        float u, v;
    };
    // Two quads of two triangles each over the halves that start at the two columns, the texture's coordinates
    // running from 0 to u1 over each.
    std::vector<Vertex> v;
    auto quads = [&](float u1, float first, float second) {
        v.clear();
        for (float x0 : {first, second})
        {
            const Vertex a{x0 - 0.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 0, 0}, b{x0 + 7.5f, -0.5f, 0, 1, 0xFFFFFFFFu, u1, 0};
            const Vertex c{x0 - 0.5f, 7.5f, 0, 1, 0xFFFFFFFFu, 0, 1}, d{x0 + 7.5f, 7.5f, 0, 1, 0xFFFFFFFFu, u1, 1};
            v.insert(v.end(), {a, b, c, b, d, c});
        }
        pfRenderBuffer* buffer = nullptr;
        const uint32_t fvf = pfD3DFVF_XYZRHW | pfD3DFVF_DIFFUSE | pfD3DFVF_TEX1;
        EXPECT_EQ(device->CreateVertexBuffer(uint32_t(v.size() * sizeof(Vertex)), 0, fvf, pfD3DPOOL_MANAGED, buffer),
                  pfD3D_OK);
        void* bytes = nullptr;
        if (buffer != nullptr && buffer->Lock(0, 0, bytes, 0) == pfD3D_OK)
        {
            std::memcpy(bytes, v.data(), v.size() * sizeof(Vertex));
            buffer->Unlock();
        }
        device->SetFVF(fvf);
        device->SetStreamSource(0, buffer, 0, sizeof(Vertex));
        return buffer;
    };
    uint32_t w = 0, h = 0;
    auto at = [&](uint32_t x, uint32_t y) { return Read(*device, w, h)[size_t(y) * 16 + x] & 0xFFFFFFu; };

    pfRenderBuffer* buffer = quads(1.0f, 0.0f, 8.0f);
    // The device starts with Direct3D's states zero: every colour is written, the stage selects the texture.
    device->SetRenderState(168, 0xF);
    device->SetTextureStageState(0, pfD3DTSS_COLOROP, pfD3DTOP_SELECTARG1);
    device->SetTextureStageState(0, 2, 2);
    device->SetTexture(0, red);
    device->SetSamplerState(0, pfD3DSAMP_MAGFILTER, pfD3DTEXF_POINT);
    device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    device->BeginScene();
    ASSERT_EQ(device->DrawPrimitive(pfD3DPT_TRIANGLELIST, 0, 2), pfD3D_OK);
    // A screen draw binds the first unit alone; the buffer draw after it binds the red texture there again and
    // leaves that unit active.
    device->SetTexture(0, other);
    ASSERT_EQ(device->DrawPrimitiveUP(pfD3DPT_TRIANGLELIST, 2, v.data() + 6, sizeof(Vertex)), pfD3D_OK);
    device->SetTexture(0, red);
    device->SetStreamSource(0, buffer, 0, sizeof(Vertex));
    ASSERT_EQ(device->DrawPrimitive(pfD3DPT_TRIANGLELIST, 0, 2), pfD3D_OK);
    // The other texture's upload binds it on the active unit; the stage still names the red one.
    pfD3DLOCKED_RECT locked;
    ASSERT_EQ(other->LockRect(0, locked, nullptr, 0), pfD3D_OK);
    static_cast<uint32_t*>(locked.pBits)[0] = static_cast<uint32_t*>(locked.pBits)[1] = 0xFF00FF00u;
    ASSERT_EQ(other->UnlockRect(0), pfD3D_OK);
    ASSERT_EQ(device->DrawPrimitive(pfD3DPT_TRIANGLELIST, 6, 2), pfD3D_OK);
    EXPECT_EQ(at(2, 4), 0xFF0000u);
    EXPECT_EQ(at(12, 4), 0xFF0000u);

    // The same draw again sends nothing but the draw (the read-back above bound a framebuffer of its own, which
    // the first one binds again).
    ASSERT_EQ(device->DrawPrimitive(pfD3DPT_TRIANGLELIST, 6, 2), pfD3D_OK);
    const uint64_t sent = gl->GetStateShadow().GetSent();
    ASSERT_EQ(device->DrawPrimitive(pfD3DPT_TRIANGLELIST, 6, 2), pfD3D_OK);
    EXPECT_EQ(gl->GetStateShadow().GetSent(), sent);
    device->SetTexture(0, other);
    ASSERT_EQ(device->DrawPrimitive(pfD3DPT_TRIANGLELIST, 6, 2), pfD3D_OK);
    EXPECT_GT(gl->GetStateShadow().GetSent(), sent);
    EXPECT_EQ(at(12, 4), 0x00FF00u);
    EXPECT_EQ(at(2, 4), 0xFF0000u);

    // A new buffer (perhaps at the released one's address) is drawn from its own vertices: its first quad is
    // the right half.
    device->ReleaseBuffer(buffer);
    buffer = quads(1.0f, 8.0f, 0.0f);
    device->SetTexture(0, red);
    device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    ASSERT_EQ(device->DrawPrimitive(pfD3DPT_TRIANGLELIST, 0, 2), pfD3D_OK);
    EXPECT_EQ(at(12, 4), 0xFF0000u);
    EXPECT_EQ(at(2, 4), 0x000000u);
    // A sampler state reaches the texture: coordinates from 0 to 2 over a texture of a blue and a yellow texel
    // wrap to blue at pixel 5 (1.375), and clamp to the last texel, yellow.
    pfRenderTexture* halves = texture(0xFF0000FFu, 0xFFFFFF00u);
    ASSERT_NE(halves, nullptr);
    device->ReleaseBuffer(buffer);
    buffer = quads(2.0f, 0.0f, 8.0f);
    device->SetTexture(0, halves);
    device->SetSamplerState(0, pfD3DSAMP_ADDRESSU, pfD3DTADDRESS_WRAP);
    ASSERT_EQ(device->DrawPrimitive(pfD3DPT_TRIANGLELIST, 0, 2), pfD3D_OK);
    EXPECT_EQ(at(5, 4), 0x0000FFu);
    device->SetSamplerState(0, pfD3DSAMP_ADDRESSU, pfD3DTADDRESS_CLAMP);
    ASSERT_EQ(device->DrawPrimitive(pfD3DPT_TRIANGLELIST, 0, 2), pfD3D_OK);
    EXPECT_EQ(at(5, 4), 0xFFFF00u);
    device->EndScene();
    device->ReleaseBuffer(buffer);
    for (pfRenderTexture* t : {red, other, halves})
        device->ReleaseTexture(t);
}

// A frame that draws from more buffers than a fixed bound of vertex arrays keeps an array for each: the next
// frame binds them again rather than specifying every input anew (which a bound of 4,096 did in each frame of a
// city).
TEST_F(pfGLDeviceTest, EveryBufferOfAFrameKeepsItsVertexArrayForTheNext)
{
    std::unique_ptr<pfRenderDevice> device = MakeSizedDevice(*m_System, 8, 8);
    ASSERT_TRUE(device);
    auto* gl = dynamic_cast<pfGLDevice*>(device.get());
    ASSERT_NE(gl, nullptr);
    const uint32_t fvf = pfD3DFVF_XYZRHW | pfD3DFVF_DIFFUSE;
    const ScreenVertex triangle[3] = {{0, 0, 0, 1, 0xFFFFFFFFu}, {4, 0, 0, 1, 0xFFFFFFFFu}, {0, 4, 0, 1, 0xFFFFFFFFu}};
    constexpr uint32_t count = 4200;
    std::vector<pfRenderBuffer*> buffers;
    for (uint32_t i = 0; i < count; ++i)
    {
        pfRenderBuffer* buffer = nullptr;
        ASSERT_EQ(device->CreateVertexBuffer(sizeof(triangle), 0, fvf, pfD3DPOOL_MANAGED, buffer), pfD3D_OK);
        void* bytes = nullptr;
        ASSERT_EQ(buffer->Lock(0, 0, bytes, 0), pfD3D_OK);
        std::memcpy(bytes, triangle, sizeof(triangle));
        buffer->Unlock();
        buffers.push_back(buffer);
    }
    device->SetFVF(fvf);
    device->BeginScene();
    for (int frame = 0; frame < 2; ++frame)
        for (pfRenderBuffer* buffer : buffers)
        {
            device->SetStreamSource(0, buffer, 0, sizeof(ScreenVertex));
            ASSERT_EQ(device->DrawPrimitive(pfD3DPT_TRIANGLELIST, 0, 1), pfD3D_OK);
        }
    device->EndScene();
    EXPECT_EQ(gl->GetVertexInputCount(), size_t(count));
    // Released, they take their arrays along.
    for (pfRenderBuffer* buffer : buffers)
        device->ReleaseBuffer(buffer);
    EXPECT_EQ(gl->GetVertexInputCount(), 0u);
}
