// Tests of the map rendering on the engine's null device: a map drawn into a dynamic texture and the Land map's
// alpha texture, the two map effects and the territory effect with their passes and handles, the layer quad and
// its draw record, the device's loss and reset, a layer command shown over the view, and the three sample
// effects compiled on the GL device.
#include "pfDirect3D.h"
#include "pfEffect.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qgVBDx.h"
#include "qkINI.h"
#include "shdFXMapRender.h"
#include "shdFXMapRenderQuad.h"
#include "shdFXTerritoryQuad.h"
#include "shdPass.h"
#include "simMapHooks.h"
#include "simMapManagerModule.h"
#include "simMapRenderCtrl.h"
#include "simRawSimulationMap.h"
#include "simTerritoryHooks.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The render states of a pass, as the device answers them after a draw.
constexpr uint32_t s_ZEnable = 7, s_ZWriteEnable = 14, s_SrcBlend = 19, s_DestBlend = 20, s_CullMode = 22,
                   s_AlphaBlendEnable = 27;

// Each test gets its own engine on the null machine, a fixed world extent and a working folder
// holding the sample files. The working folder belongs to the whole process, so two of these tests
// can't share a process at the same time.
class simMapRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The null machine is handed over before InitDirect3D, because the device is made there
        // and in Begin3D. Both calls must succeed, since the tests use m_Engine and its device
        // without checking them again.
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        // The world is 64 by 32 cells of 100 units, that is 6400 by 3200. Maps take their size
        // from it: a cell size of 200 gives 6400 / 200 = 32 columns and 3200 / 200 = 16 rows.
        simGetTerritoryHooks().m_GetMapExtent = [](uint32_t& x, uint32_t& y, float& size) {
            x = 64;
            y = 32;
            size = 100.0f;
            return true;
        };
        // The sample effects and textures, read from the working folder as the effect bank is given them.
        ASSERT_TRUE(m_Folder.Make("simMapRenderTest"));
        for (const char* name : {"SimMapRender.fx", "SimMapRenderQuad.fx", "TerritoryQuad.fx"})
            std::filesystem::copy_file(std::filesystem::path(VH_DATA_DIR) / "Shader" / name, m_Folder.Path() / name);
        for (const char* name : {"DiscMap.png", "TerritoryFill.tga"})
            std::filesystem::copy_file(std::filesystem::path(VH_DATA_DIR) / "Textures" / name, m_Folder.Path() / name);
        // The old working folder has to be read before the next line changes it, as TearDown
        // returns to it.
        m_Kept = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path());
    }
    void TearDown() override
    {
        // The process leaves the temporary folder first, since m_Folder is destroyed after
        // TearDown and should not still be the working folder then. End3D comes before Destroy,
        // which ends the engine m_Engine points to.
        std::filesystem::current_path(m_Kept);
        m_Engine->End3D();
        qgEngineDx::Destroy();
    }
    // Counts the recorded calls of one kind; each comparison adds 0 or 1. The device must have
    // been told to record beforehand with RecordCalls(true).
    static uint32_t Count(const pfRenderDevice& device, uint32_t kind)
    {
        uint32_t n = 0;
        for (const pfDeviceCall& call : device.GetCalls())
            n += call.m_Kind == kind;
        return n;
    }

    // Built before SetUp and destroyed after TearDown, so its lifetime spans every hook that SetUp
    // or a test body replaces.
    vhKeptHooks m_KeptHooks;
    // Not owned through this pointer: the engine is ended by qgEngineDx::Destroy.
    qgEngineDx* m_Engine = nullptr;
    vhTempFolder m_Folder;
    std::filesystem::path m_Kept;
};

TEST_F(simMapRenderTest, AMapDrawsItsCellsIntoADynamicTextureRowByRow)
{
    simRawSimulationMap map;
    // The first colour is the one for values above 0 and the second for values below 0, as the
    // checks on cells (3, 2) and (4, 2) show.
    ASSERT_TRUE(map.Init(200.0f, 0x00FF0000u, 0x000000FFu));
    map.m_Id = 1;
    ASSERT_EQ(map.GetWidth(), 32u);
    ASSERT_EQ(map.GetHeight(), 16u);
    map.SetValueAtCell(3, 2, 1.0f);
    map.SetValueAtCell(4, 2, -1.0f);
    qgTextureDx texture("map");
    ASSERT_TRUE(texture.CreateDynamic(32, 16, 1));
    EXPECT_TRUE(texture.IsDynamic());
    ASSERT_TRUE(map.RenderToTexture(texture));
    qkVector<uint32_t> surface;
    // Draw gives the expected picture as a tightly packed array, row after row, so cell (3, 2) is
    // at index 2 * 32 + 3 = 67.
    map.Draw(surface);
    void* bits = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(texture.Lock(bits, pitch));
    // The texture's rows are pitch bytes apart, which may be more than 32 * 4 = 128, so the row
    // offset must use the pitch. Cell (3, 2) is read at 2 * pitch + 12.
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 32; ++x)
        {
            uint32_t pixel = 0;
            std::memcpy(&pixel, static_cast<const uint8_t*>(bits) + size_t(y) * size_t(pitch) + 4 * x, 4);
            ASSERT_EQ(pixel, surface[y * 32 + x]) << x << "," << y;
        }
    texture.Unlock();
    // The mask drops the alpha byte, so these two checks concern the colour alone; the alpha is
    // looked at for the empty cell below.
    EXPECT_EQ(surface[2 * 32 + 3] & 0x00FFFFFFu, 0x00FF0000u);
    EXPECT_EQ(surface[2 * 32 + 4] & 0x00FFFFFFu, 0x000000FFu);
    EXPECT_EQ(surface[0] >> 24, 0u) << "a value of 0 shows nothing";

    // An 8 by 8 texture can't hold the 32 by 16 map. The map is cropped and not scaled: cell (3,
    // 2) must still be at texel (3, 2), where scaling by 4 and 2 would have moved it to (0, 1).
    qgTextureDx small("small");
    ASSERT_TRUE(small.CreateDynamic(8, 8, 1));
    ASSERT_TRUE(map.RenderToTexture(small)) << "a smaller texture takes the map's corner";
    ASSERT_TRUE(small.Lock(bits, pitch));
    uint32_t corner = 0;
    // The second Lock has written a new pitch for the small texture, so the offset is worked out
    // from that one and not from the larger texture's.
    std::memcpy(&corner, static_cast<const uint8_t*>(bits) + 2 * size_t(pitch) + 4 * 3, 4);
    small.Unlock();
    EXPECT_EQ(corner, surface[2 * 32 + 3]);
}

TEST_F(simMapRenderTest, TheAlphaTextureIsMadeOnceAndKeptWhileItsSizeHolds)
{
    simRawSimulationMap map;
    ASSERT_TRUE(map.Init(200.0f, 0x00FFFFFFu, 0x00FFFFFFu));
    map.m_Id = 0;
    map.SetValueAtCell(1, 1, 1.0f);
    // Starts empty and is passed by reference: the first call has to fill it, and later calls find
    // the earlier texture in it.
    boost::shared_ptr<qgTextureDx> texture;
    ASSERT_TRUE(map.BuildAlphaTexture(texture, 1.0f));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), 32u);
    EXPECT_EQ(texture->GetHeight(), 16u);
    // A plain address kept for comparison. The second call changes the alpha from 1.0 to 0.5 but
    // not the size, so the same object must come back; a replacement made while the old texture is
    // held would have another address.
    qgTextureDx* first = texture.get();
    ASSERT_TRUE(map.BuildAlphaTexture(texture, 0.5f));
    EXPECT_EQ(texture.get(), first);
}

TEST_F(simMapRenderTest, TheMapEffectsLoadTheirPassesTexturesAndHandles)
{
    shdFXMapRender discs;
    // FILE is looked up from the working folder, which is why SetUp copies the samples there.
    ASSERT_TRUE(discs.LoadFile(shdFXMapRender::FILE));
    EXPECT_NE(discs.GetDiscTexHandle(), nullptr);
    EXPECT_NE(discs.GetTerrainSizeHandle(), nullptr);
    EXPECT_TRUE(discs.GetDiscTexture());
    EXPECT_EQ(discs.GetPassCount(), 1u);
    // 3 * 4 + 2 * 4 + 4 = 24 bytes for each vertex. The quad effect below also comes to 24, but as
    // 4 * 4 + 2 * 4, so equal sizes don't make the two layouts interchangeable.
    EXPECT_EQ(discs.GetLayout().GetStreamSize(0), 24u) << "3 floats, 2 floats and a colour";

    shdFXMapRenderQuad quad;
    ASSERT_TRUE(quad.LoadFile(shdFXMapRenderQuad::FILE));
    EXPECT_NE(quad.GetLayerTexHandle(), nullptr);
    EXPECT_NE(quad.GetWindowSizeHandle(), nullptr);
    EXPECT_EQ(quad.GetLayout().GetStreamSize(0), 24u) << "4 floats and 2 floats";

    // Taken before the load so that the check afterwards can show pushes and pops balance; a
    // leftover option would apply to textures loaded later.
    const uint32_t depth = m_Engine->GetTextureCtrl().GetLoadOptionDepth();
    shdFXTerritoryQuad territory;
    ASSERT_TRUE(territory.LoadFile(shdFXTerritoryQuad::FILE));
    // HandleCount is one past the last valid index: every index below it must give a handle, and
    // HandleCount itself must give null.
    for (uint32_t i = 0; i < shdFXTerritoryQuad::HandleCount; ++i)
        EXPECT_NE(territory.GetHandle(i), nullptr) << shdFXTerritoryQuad::HANDLE_NAMES[i];
    EXPECT_EQ(territory.GetHandle(shdFXTerritoryQuad::HandleCount), nullptr);
    EXPECT_TRUE(territory.GetFillTexture());
    EXPECT_EQ(m_Engine->GetTextureCtrl().GetLoadOptionDepth(), depth) << "the full-quality option is popped";
    // Copy carries over the handles and the texture pointer themselves. The comparisons are by
    // address, so a texture loaded a second time would fail here even with the same picture.
    auto copy = std::make_unique<shdFXTerritoryQuad>();
    copy->Copy(territory);
    EXPECT_EQ(copy->GetHandle(shdFXTerritoryQuad::Color), territory.GetHandle(shdFXTerritoryQuad::Color));
    EXPECT_EQ(copy->GetFillTexture().get(), territory.GetFillTexture().get());
}

TEST_F(simMapRenderTest, TheTerritoryPassLaysItsQuadsWithoutDepthAndBlendedByAlpha)
{
    shdFXTerritoryQuad territory;
    ASSERT_TRUE(territory.LoadFile(shdFXTerritoryQuad::FILE));
    pfRenderDevice& device = m_Engine->GetDevice();
    device.RecordCalls(true);
    // The order matters: Begin opens the effect, the parameters and colour are set, ActivateBuffer
    // follows, and EndPass comes before End. The states are read after End, so they are what the
    // pass left on the device.
    ASSERT_TRUE(territory.Begin(nullptr));
    territory.SetParameters(nullptr);
    territory.SetColor(0x80FF0000u);
    territory.ActivateBuffer(nullptr);
    territory.EndPass();
    territory.End();
    EXPECT_EQ(device.GetRenderState(s_ZEnable), 0u);
    EXPECT_EQ(device.GetRenderState(s_ZWriteEnable), 0u);
    EXPECT_EQ(device.GetRenderState(s_AlphaBlendEnable), 1u);
    // In Direct3D 9 terms this pair is source alpha and inverse source alpha. The colour's alpha
    // of 0x80 is 128 / 255, so about half the fill and half the view would be mixed.
    EXPECT_EQ(device.GetRenderState(s_SrcBlend), 5u);
    EXPECT_EQ(device.GetRenderState(s_DestBlend), 6u);
    EXPECT_EQ(device.GetRenderState(s_CullMode), 1u);
}

TEST_F(simMapRenderTest, TheControlDrawsALayerAsOneStripOfTwoTrianglesAddedToTheView)
{
    simMapRenderCtrl control;
    ASSERT_TRUE(control.Init());
    ASSERT_NE(control.GetMapEffect(), nullptr);
    ASSERT_NE(control.GetQuadEffect(), nullptr);
    ASSERT_NE(control.GetQuadBuffer(), nullptr);
    EXPECT_EQ(control.GetQuadBuffer()->GetVertexCount(), 4u);
    // A null texture is refused, and this refused call doesn't count as a draw: GetDrawCount is
    // still 1 after the successful one below.
    EXPECT_FALSE(control.DrawLayer(nullptr));

    qgTextureDx texture("layer");
    ASSERT_TRUE(texture.CreateDynamic(16, 8, 1));
    pfRenderDevice& device = m_Engine->GetDevice();
    device.RecordCalls(true);
    ASSERT_TRUE(control.DrawLayer(&texture));
    ASSERT_EQ(Count(device, pfDeviceCall::Draw), 1u);
    for (const pfDeviceCall& call : device.GetCalls())
    {
        if (call.m_Kind == pfDeviceCall::Draw)
        {
            // A triangle strip from vertex 0 with 2 primitives. A strip of n triangles needs n + 2
            // vertices, which matches the 4 in the quad buffer.
            EXPECT_EQ(call, (pfDeviceCall{pfDeviceCall::Draw, 5, 0, 2}));
        }
    }
    // Both factors are one in Direct3D 9 terms, so the layer is added to the view, and black
    // texels leave it as it was.
    EXPECT_EQ(device.GetRenderState(s_SrcBlend), 2u);
    EXPECT_EQ(device.GetRenderState(s_DestBlend), 2u);
    EXPECT_EQ(device.GetRenderState(s_ZEnable), 0u);
    EXPECT_EQ(device.GetTexture(0), texture.GetD3DTexture());
    EXPECT_EQ(control.GetDrawCount(), 1u);

    // The engine passes the loss on to the control, which gives up its buffer and refuses to draw
    // until the reset makes a new one. A pointer from GetQuadBuffer must therefore not be kept
    // across a loss.
    m_Engine->OnLostDevice();
    EXPECT_EQ(control.GetQuadBuffer(), nullptr);
    EXPECT_FALSE(control.DrawLayer(&texture));
    m_Engine->OnResetDevice();
    ASSERT_NE(control.GetQuadBuffer(), nullptr);
    EXPECT_TRUE(control.DrawLayer(&texture));
    control.Shutdown();
    EXPECT_FALSE(control.IsRunning());
    m_Engine->OnLostDevice();
    EXPECT_FALSE(control.DrawLayer(&texture)) << "no longer listening nor running";
}

// Lives at namespace scope so that the hook's lambda can write it without a capture. It borrows
// the texture that the map module holds.
qgTextureDx* s_ShownTexture = nullptr;

TEST_F(simMapRenderTest, ALayerCommandShowsItsSampleMapOverTheView)
{
    simGetMapHooks().m_ShowMapTexture = [](qgTextureDx* texture) { s_ShownTexture = texture; };
    s_ShownTexture = nullptr;
    simMapManagerModule maps(nullptr);
    qkINI ini;
    // ID=1 is the number used for GetLayer and RunLayerCommand below, and SizeCell=200 gives a map
    // of 32 by 16 cells.
    ini.Parse(qkString("[MAP_SAFETY]\nID=1\nSizeCell=200\nRenderByMap=1\n"), true);
    maps.LoadMaps(ini, "test");
    simRawSimulationMap* safety = maps.GetLayer(1);
    ASSERT_NE(safety, nullptr);
    // The centre falls in cell 1600 / 200 = 8 both ways, and 600 units reach 600 / 200 = 3 cells.
    // These are the 8, 8, 3 given to CountDiscCells below. Cells 5 to 11 lie inside the 32 by 16
    // map, so no edge cuts the disc.
    safety->AddDisc(1600.0f, 1600.0f, 0.5f, 300.0f, 600.0f);
    simMapManagerModule::RunLayerCommand(1);
    maps.RefreshDisplay();
    const boost::shared_ptr<qgTextureDx>& texture = maps.GetLayerTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), safety->GetWidth());
    EXPECT_EQ(s_ShownTexture, texture.get());
    // A cell is lit when its alpha byte isn't 0. The disc's cell count is an upper bound, as a
    // cell in reach may still come out with no alpha.
    uint32_t lit = 0;
    for (uint32_t pixel : maps.GetSurface())
        lit += (pixel >> 24) != 0;
    EXPECT_GT(lit, 0u);
    EXPECT_LE(lit, safety->CountDiscCells(8, 8, 3)) << "the disc's cells only";

    simMapRenderCtrl control;
    ASSERT_TRUE(control.Init());
    pfRenderDevice& device = m_Engine->GetDevice();
    device.RecordCalls(true);
    ASSERT_TRUE(control.DrawLayer(texture.get()));
    EXPECT_EQ(Count(device, pfDeviceCall::Draw), 1u);
    EXPECT_EQ(device.GetTexture(0), texture->GetD3DTexture());
}

// The three sample effects compile on the GL device.
TEST(simMapRenderGLTest, TheSampleEffectsCompile)
{
    std::string why;
    // A machine without a suitable OpenGL context gives null with the reason in why, and the test
    // is then skipped, not failed. The system is declared before the device and so outlives it.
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
    for (const char* name : {"SimMapRender.fx", "SimMapRenderQuad.fx", "TerritoryQuad.fx"})
    {
        SCOPED_TRACE(name);
        std::ifstream in(std::filesystem::path(VH_DATA_DIR) / "Shader" / name, std::ios::binary);
        ASSERT_TRUE(in);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The list of defines ends with a null pair, so this one holds no defines at all.
        const pfEffectDefine none[] = {{nullptr, nullptr}};
        pfEffect* effect = nullptr;
        std::string errors;
        EXPECT_EQ(
            pfEffect::Create(*device, text.data(), uint32_t(text.size()), name, none, nullptr, 0, effect, &errors),
            pfD3D_OK)
            << errors;
        ASSERT_NE(effect, nullptr) << errors;
        EXPECT_NE(effect->GetTechniqueByName("t0"), nullptr);
        // Released in each round, while the device that made it still exists.
        effect->Release();
    }
}

// A map drawn into a texture and laid over the view by the quad effect on the GL device: the lit column of
// cells shows red over its quarter of the view and the rest stays black.
TEST(simMapRenderGLTest, TheQuadEffectLaysAMapOverTheView)
{
    std::string why;
    std::unique_ptr<pfDirect3D> system = pfCreateGLDirect3D(&why);
    if (!system)
        GTEST_SKIP() << "no OpenGL 3.3 core context can be made here: " << why;
    pfD3DPRESENT_PARAMETERS p;
    p.BackBufferWidth = 16;
    p.BackBufferHeight = 16;
    p.BackBufferFormat = pfD3DFMT_X8R8G8B8;
    p.Windowed = true;
    pfRenderDevice* made = nullptr;
    ASSERT_EQ(system->CreateDevice(0, pfD3DDEVTYPE_HAL, nullptr, pfD3DCREATE_HARDWARE_VERTEXPROCESSING, p, made),
              pfD3D_OK);
    std::unique_ptr<pfRenderDevice> device(made);

    vhKeptHooks kept;
    // 4 by 4 cells of 100 units and a map cell size of 100 give one map cell for each world cell,
    // so the map is 4 by 4.
    simGetTerritoryHooks().m_GetMapExtent = [](uint32_t& x, uint32_t& y, float& size) {
        x = 4;
        y = 4;
        size = 100.0f;
        return true;
    };
    simRawSimulationMap map;
    ASSERT_TRUE(map.Init(100.0f, 0x00FF0000u, 0x000000FFu));
    map.m_Id = 1;
    ASSERT_EQ(map.GetWidth(), 4u);
    // Column 1 is lit in every row, so the expected picture depends on x alone.
    for (uint32_t row = 0; row < 4; ++row)
        map.SetValueAtCell(1, row, 1.0f);
    qkVector<uint32_t> surface;
    ASSERT_TRUE(map.Draw(surface));
    pfRenderTexture* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, pfD3DFMT_A8R8G8B8, texture), pfD3D_OK);
    pfD3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, locked, nullptr, 0), pfD3D_OK);
    // Copies row by row because the locked pitch may exceed the 4 * 4 = 16 bytes of a row, while
    // surface is packed without gaps.
    for (uint32_t row = 0; row < 4; ++row)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(row) * uint32_t(locked.Pitch), &surface[row * 4], 16);
    ASSERT_EQ(texture->UnlockRect(0), pfD3D_OK);

    std::ifstream in(std::filesystem::path(VH_DATA_DIR) / "Shader" / "SimMapRenderQuad.fx", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pfEffect* effect = nullptr;
    std::string errors;
    ASSERT_EQ(pfEffect::Create(*device, text.data(), uint32_t(text.size()), "SimMapRenderQuad.fx", nullptr, nullptr, 0,
                               effect, &errors),
              pfD3D_OK)
        << errors;
    // The control's corners, their clip-space w left to the attribute's default of 1.
    float quad[4][5];
    // Five floats make 12 bytes of position and 8 of texture coordinates, 20 in all, which is what
    // the XYZ and TEX1 format describes and the stream stride sizeof(quad[0]) states. Copying w as
    // well would shift u and v.
    for (int i = 0; i < 4; ++i)
    {
        const simMapRenderCtrl::QuadVertex& v = simMapRenderCtrl::QUAD[i];
        quad[i][0] = v.x, quad[i][1] = v.y, quad[i][2] = v.z, quad[i][3] = v.u, quad[i][4] = v.v;
    }
    pfRenderBuffer* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(sizeof(quad), 0, pfD3DFVF_XYZ | pfD3DFVF_TEX1, pfD3DPOOL_MANAGED, buffer),
              pfD3D_OK);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, data, 0), pfD3D_OK);
    std::memcpy(data, quad, sizeof(quad));
    buffer->Unlock();

    device->Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    device->BeginScene();
    device->SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
    device->SetRenderState(168, 0xF);
    // Point sampling keeps the cells' edges sharp: each texel covers 16 / 4 = 4 pixels, and linear
    // filtering would spread red into the neighbouring columns and break the exact comparison.
    device->SetSamplerState(0, pfD3DSAMP_MAGFILTER, pfD3DTEXF_POINT);
    device->SetSamplerState(0, pfD3DSAMP_MINFILTER, pfD3DTEXF_POINT);
    device->SetFVF(pfD3DFVF_XYZ | pfD3DFVF_TEX1);
    device->SetStreamSource(0, buffer, 0, sizeof(quad[0]));
    EXPECT_EQ(effect->SetTexture(effect->GetParameterByName(nullptr, "LayerTex"), texture), pfD3D_OK);
    uint32_t passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), pfD3D_OK);
    ASSERT_EQ(effect->BeginPass(0), pfD3D_OK);
    EXPECT_EQ(device->DrawPrimitive(pfD3DPT_TRIANGLESTRIP, 0, 2), pfD3D_OK);
    effect->EndPass();
    effect->End();
    device->EndScene();

    pfRenderSurface* back = device->GetBackBuffer(0, 0);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->LockRect(locked, nullptr, pfD3DLOCK_READONLY), pfD3D_OK);
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
        {
            // The pitch is in bytes but the index counts 32-bit pixels, hence the division by 4.
            // The alpha byte is masked off, so only the colour is compared.
            const uint32_t pixel =
                static_cast<const uint32_t*>(locked.pBits)[size_t(y) * uint32_t(locked.Pitch) / 4 + x] & 0x00FFFFFFu;
            // x / 4 is 1 for x from 4 to 7, the quarter covered by map column 1; pixels 3 and 8
            // must already be black.
            EXPECT_EQ(pixel, x / 4 == 1 ? 0x00FF0000u : 0u) << x << "," << y;
        }
    back->UnlockRect();
    // The buffer is unbound from the stream before it is released, so the device isn't left
    // pointing at it.
    device->SetStreamSource(0, nullptr, 0, 0);
    device->ReleaseBuffer(buffer);
    device->ReleaseTexture(texture);
    effect->Release();
}

} // namespace
