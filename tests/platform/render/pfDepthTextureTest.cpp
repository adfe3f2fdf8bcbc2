// Tests of the devices' depth textures: which textures of depth formats both devices make, the GL one's depth
// drawn through a colour target, read back, sampled as depth and compared through a shadow sampler.
#include "pfDirect3D.h"
#include "pfEffect.h"
#include "pfNullDevice.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Makes a small windowed device, or gives null so that the test can stop with an ASSERT. The
// caller owns the device; the tests declare it after its system, so it is destroyed first.
std::unique_ptr<pfRenderDevice> MakeDevice(pfDirect3D& system)
{
    pfD3DPRESENT_PARAMETERS p;
    p.BackBufferWidth = 16;
    p.BackBufferHeight = 16;
    p.BackBufferFormat = pfD3DFMT_X8R8G8B8;
    p.Windowed = true;
    pfRenderDevice* device = nullptr;
    if (system.CreateDevice(0, pfD3DDEVTYPE_HAL, nullptr, pfD3DCREATE_HARDWARE_VERTEXPROCESSING, p, device) != pfD3D_OK)
        return nullptr;
    return std::unique_ptr<pfRenderDevice>(device);
}

// The textures asked for and whether a device makes them; both devices answer alike.
void CheckCreation(pfRenderDevice& device, const char* name)
{
    // The four accepted rows pair a depth format with depth-stencil usage alone. The refused ones
    // have a colour format, no depth usage, render target usage as well, or the format D15S1.
    const struct Case
    {
        uint32_t m_Usage, m_Format;
        bool m_Made;
    } cases[] = {
        {pfD3DUSAGE_DEPTHSTENCIL, pfD3DFMT_D24S8, true},
        {pfD3DUSAGE_DEPTHSTENCIL, pfD3DFMT_D24X8, true},
        {pfD3DUSAGE_DEPTHSTENCIL, pfD3DFMT_D16, true},
        {pfD3DUSAGE_DEPTHSTENCIL, pfD3DFMT_D32, true},
        {pfD3DUSAGE_DEPTHSTENCIL, pfD3DFMT_A8R8G8B8, false},
        {0, pfD3DFMT_D24S8, false},
        {pfD3DUSAGE_RENDERTARGET | pfD3DUSAGE_DEPTHSTENCIL, pfD3DFMT_D24S8, false},
        {pfD3DUSAGE_DEPTHSTENCIL, pfD3DFMT_D15S1, false},
    };
    for (const Case& c : cases)
    {
        pfRenderTexture* texture = nullptr;
        // A level count of 0 asks Direct3D for the full chain, which would be six levels for 32 by
        // 32 (32, 16, 8, 4, 2, 1), so the check for a single level below is a real one.
        const pfHRESULT result = device.CreateTexture(32, 32, 0, c.m_Usage, c.m_Format, texture);
        EXPECT_EQ(result == pfD3D_OK, c.m_Made) << name << ": usage " << c.m_Usage << ", format " << c.m_Format;
        // A refused texture leaves the pointer null, and there is nothing more to check or
        // release.
        if (texture == nullptr)
            continue;
        // A depth texture has one level, whatever was asked.
        EXPECT_EQ(texture->GetLevelCount(), 1u) << name;
        pfD3DSURFACE_DESC desc;
        texture->GetSurfaceLevel(0)->GetDesc(desc);
        EXPECT_EQ(desc.Format, c.m_Format) << name;
        // Only the depth-stencil bit is compared, so the description may carry other usage bits.
        EXPECT_EQ(desc.Usage & pfD3DUSAGE_DEPTHSTENCIL, uint32_t(pfD3DUSAGE_DEPTHSTENCIL)) << name;
        // Set as the depth surface, it is let go with its texture.
        EXPECT_EQ(device.SetDepthStencilSurface(texture->GetSurfaceLevel(0)), pfD3D_OK);
        pfRenderSurface* depth = nullptr;
        device.GetDepthStencilSurface(depth);
        EXPECT_EQ(depth, texture->GetSurfaceLevel(0)) << name;
        device.ReleaseTexture(texture);
        // Releasing the texture must also unset its surface in the device, or the device would go
        // on naming a surface that is gone.
        device.GetDepthStencilSurface(depth);
        EXPECT_EQ(depth, nullptr) << name << ": the depth surface went with its texture";
    }
}

// Uses EXPECT because an ASSERT cannot stand in a function that returns a value. A failed compile
// prints its errors and is left to the caller, which must test for null; the caller also releases
// the effect.
pfEffect* MakeEffect(pfRenderDevice& device, const char* text)
{
    pfEffect* effect = nullptr;
    std::string errors;
    EXPECT_EQ(
        pfEffect::Create(device, text, uint32_t(std::strlen(text)), "Depth.fx", nullptr, nullptr, 0, effect, &errors),
        pfD3D_OK)
        << errors;
    return effect;
}

// Draws with pass 0 from the buffer, target and states that are set at the time. A failed ASSERT
// leaves only this helper, so the calling test goes on to its pixel checks.
void DrawWith(pfRenderDevice& device, pfEffect& effect)
{
    uint32_t passes = 0;
    ASSERT_EQ(effect.Begin(&passes, 0), pfD3D_OK);
    ASSERT_EQ(effect.BeginPass(0), pfD3D_OK);
    // Two triangles in a strip take four vertices, which are the 12 floats of each buffer.
    EXPECT_EQ(device.DrawPrimitive(pfD3DPT_TRIANGLESTRIP, 0, 2), pfD3D_OK);
    effect.EndPass();
    effect.End();
}

// Gives the red part of one back buffer pixel, 0 to 255. A failed lock gives 0xFFFFFFFF, which no
// red value can equal, so the comparison in the test fails too.
uint32_t Red(pfRenderDevice& device, uint32_t x, uint32_t y)
{
    pfRenderSurface* back = device.GetBackBuffer(0, 0);
    pfD3DLOCKED_RECT locked;
    if (back == nullptr || back->LockRect(locked, nullptr, pfD3DLOCK_READONLY) != pfD3D_OK)
        return 0xFFFFFFFFu;
    // The pitch is in bytes, so a quarter of it is the step between rows in 32-bit pixels. Red
    // lies in bits 16 to 23: 0xFF800000 gives 0x80, or 128.
    const uint32_t value = static_cast<const uint32_t*>(locked.pBits)[size_t(y) * uint32_t(locked.Pitch) / 4 + x];
    back->UnlockRect();
    return (value >> 16) & 0xFF;
}

} // namespace

TEST(pfDepthTextureTest, BothDevicesMakeTheDepthFormatsAsOneLevelDepthStencilTextures)
{
    // The null device comes first, so its half of the test still runs where no GL context can be
    // made.
    pfNullMachine machine = pfDefaultNullMachine();
    std::unique_ptr<pfDirect3D> null = pfCreateNullDirect3D(machine);
    std::unique_ptr<pfRenderDevice> device = MakeDevice(*null);
    ASSERT_TRUE(device);
    CheckCreation(*device, "null");
    std::string why;
    std::unique_ptr<pfDirect3D> gl = pfCreateGLDirect3D(&why);
    if (!gl)
        GTEST_SKIP() << "no OpenGL 3.3 core context can be made here: " << why;
    std::unique_ptr<pfRenderDevice> glDevice = MakeDevice(*gl);
    ASSERT_TRUE(glDevice);
    CheckCreation(*glDevice, "gl");
}

// Its own suite, so its own process: two GL context cycles in one process trip the leak checker at exit.
TEST(pfGLDepthTextureTest, TheGLDepthTextureTakesATargetsDepthAndIsReadOrCompared)
{
    std::string why;
    std::unique_ptr<pfDirect3D> system = pfCreateGLDirect3D(&why);
    if (!system)
        GTEST_SKIP() << "no OpenGL 3.3 core context can be made here: " << why;
    std::unique_ptr<pfRenderDevice> device = MakeDevice(*system);
    ASSERT_TRUE(device);
    pfRenderTexture* colour = nullptr;
    pfRenderTexture* depth = nullptr;
    ASSERT_EQ(device->CreateTexture(16, 16, 1, pfD3DUSAGE_RENDERTARGET, pfD3DFMT_A8R8G8B8, colour), pfD3D_OK);
    ASSERT_EQ(device->CreateTexture(16, 16, 1, pfD3DUSAGE_DEPTHSTENCIL, pfD3DFMT_D24S8, depth), pfD3D_OK);

    // A quad over the middle half of the target at depth 0.5 (Direct3D's depth range), in clip space.
    const float quad[12] = {-0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    const float whole[12] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
    pfRenderBuffer* buffers[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        // Both arrays hold 12 floats, so the size of the first serves for either buffer.
        ASSERT_EQ(device->CreateVertexBuffer(sizeof(quad), 0, pfD3DFVF_XYZ, pfD3DPOOL_MANAGED, buffers[i]), pfD3D_OK);
        void* data = nullptr;
        ASSERT_EQ(buffers[i]->Lock(0, 0, data, 0), pfD3D_OK);
        std::memcpy(data, i == 0 ? quad : whole, sizeof(quad));
        buffers[i]->Unlock();
    }
    pfEffect* plain = MakeEffect(*device, "technique t { pass p {\n"
                                          "    vertex { void main() { gl_Position = vec4(vh_Position.xyz, 1.0); } }\n"
                                          "    fragment { out vec4 c; void main() { c = vec4(0, 1, 0, 1); } } } }\n");
    // The map read as depth into red, and compared with 0.75 (1 where 0.75 is at or before the stored depth).
    pfEffect* read =
        MakeEffect(*device, "parameter texture Map;\n"
                            "technique t { pass p {\n"
                            "    vertex { void main() { gl_Position = vec4(vh_Position.xyz, 1.0); } }\n"
                            "    fragment { out vec4 c; void main() {\n"
                            "        c = vec4(texture(Map, gl_FragCoord.xy / 16.0).r, 0, 0, 1); } } } }\n");
    // A shadowtexture is sampled with three coordinates, the third being the value to compare, and
    // the result is 0 or 1 instead of the stored depth.
    pfEffect* compare =
        MakeEffect(*device, "parameter shadowtexture Map;\n"
                            "technique t { pass p {\n"
                            "    vertex { void main() { gl_Position = vec4(vh_Position.xyz, 1.0); } }\n"
                            "    fragment { out vec4 c; void main() {\n"
                            "        c = vec4(texture(Map, vec3(gl_FragCoord.xy / 16.0, 0.75)), 0, 0, 1); } } } }\n");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(compare, nullptr);

    device->BeginScene();
    device->SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
    device->SetRenderState(168, 0xF);
    device->SetRenderState(pfD3DRS_ZENABLE, 1);
    device->SetRenderState(pfD3DRS_ZWRITEENABLE, 1);
    device->SetRenderState(pfD3DRS_ZFUNC, pfD3DCMP_LESSEQUAL);
    device->SetFVF(pfD3DFVF_XYZ);
    ASSERT_EQ(device->SetRenderTarget(0, colour->GetSurfaceLevel(0)), pfD3D_OK);
    ASSERT_EQ(device->SetDepthStencilSurface(depth->GetSurfaceLevel(0)), pfD3D_OK);
    // Depth is cleared to 1, the far end, so the quad at 0.5 passes the less-or-equal test and is
    // written.
    device->Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    // A vertex is three floats, so the stride is 12 bytes.
    device->SetStreamSource(0, buffers[0], 0, 12);
    DrawWith(*device, *plain);
    device->EndScene();

    // Only read: the depth in the top 24 bits, 0.5 under the quad and the cleared 1 around it.
    pfD3DLOCKED_RECT locked;
    EXPECT_EQ(depth->LockRect(0, locked, nullptr, 0), pfD3DERR_INVALIDCALL);
    ASSERT_EQ(depth->LockRect(0, locked, nullptr, pfD3DLOCK_READONLY), pfD3D_OK);
    // Sixteen pixels of four bytes make 64 bytes to a row, so the words can be indexed by row
    // times 16 plus column.
    EXPECT_EQ(locked.Pitch, 64);
    const auto* words = static_cast<const uint32_t*>(locked.pBits);
    // The quad covers pixels 4 to 11 in both directions, so (8, 8) lies inside and (1, 1) outside
    // whichever way up the rows run. The shift drops the low eight bits below the depth. With
    // OpenGL's usual range of -1 to 1, a position at 0.5 would have been stored as 0.75, so this
    // also checks the conversion of the range.
    EXPECT_NEAR(double(words[8 * 16 + 8] >> 8) / double(0xFFFFFF), 0.5, 1e-4);
    EXPECT_EQ(words[1 * 16 + 1] >> 8, 0xFFFFFFu);
    depth->UnlockRect(0);

    // Sampled into the back buffer.
    device->BeginScene();
    ASSERT_EQ(device->SetRenderTarget(0, device->GetBackBuffer(0, 0)), pfD3D_OK);
    // The depth texture must no longer be the depth surface when it is sampled; reading a texture
    // that is also attached for drawing is undefined in OpenGL.
    device->SetDepthStencilSurface(nullptr);
    // With the depth test off, the full-size quad covers every pixel of the back buffer.
    device->SetRenderState(pfD3DRS_ZENABLE, 0);
    // Target and texture are both 16 by 16, so with point filtering a pixel reads just the one
    // texel at its own place.
    device->SetSamplerState(0, pfD3DSAMP_MAGFILTER, pfD3DTEXF_POINT);
    device->SetStreamSource(0, buffers[1], 0, 12);
    read->SetTexture(read->GetParameterByName(nullptr, "Map"), depth);
    DrawWith(*device, *read);
    device->EndScene();
    // 0.5 times 255 is 127.5, which may be stored as 127 or 128, hence the tolerance of 1.
    EXPECT_NEAR(double(Red(*device, 8, 8)), 128.0, 1.0) << "the depth read";
    EXPECT_EQ(Red(*device, 1, 1), 255u);

    device->BeginScene();
    compare->SetTexture(compare->GetParameterByName(nullptr, "Map"), depth);
    DrawWith(*device, *compare);
    device->EndScene();
    // The comparison asks whether 0.75 is at most the stored depth: false for 0.5, giving 0, and
    // true for 1, giving full red.
    EXPECT_EQ(Red(*device, 8, 8), 0u) << "0.75 lies behind the quad's 0.5";
    EXPECT_EQ(Red(*device, 1, 1), 255u) << "and before the cleared 1";

    // Read again as depth: the comparison belongs to the sampler, not to the texture.
    device->BeginScene();
    // The read effect still holds the depth texture from before. A comparison mode left on the
    // texture would spoil this plain read, so the value must be the same as in the first pass.
    DrawWith(*device, *read);
    device->EndScene();
    EXPECT_NEAR(double(Red(*device, 8, 8)), 128.0, 1.0);

    // The buffer is taken off the stream first, so the device does not keep a released buffer as
    // its vertex source.
    device->SetStreamSource(0, nullptr, 0, 0);
    for (pfRenderBuffer* b : buffers)
        device->ReleaseBuffer(b);
    // The effects go before the depth texture that two of them still have set. Nothing else owns
    // these raw pointers, so they are all released here, while the device still exists.
    plain->Release();
    read->Release();
    compare->Release();
    device->ReleaseTexture(depth);
    device->ReleaseTexture(colour);
}
