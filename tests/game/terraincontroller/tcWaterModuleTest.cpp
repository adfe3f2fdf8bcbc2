// Tests of the water module: its saved block across versions and bad blocks, its wave offsets, its plane,
// its reflection plane, its drawing paths on the engine's null device and its property set.
#include "tcWaterModule.h"

#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "qmPlane.h"
#include "qpIterator.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpVariable.h"
#include "shdBank.h"
#include "shdFXWater.h"
#include "shdQKWaterReflection.h"
#include "tcFoam.h"
#include "tcTerrainController.h"
#include "tcWaterShaderLoader.h"
#include "tcWaterSurface.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"
#include "wdGeneralHooks.h"
#include "wdProgramHooks.h"
#include "wdSituation.h"
#include "wdTerrainHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A block written by hand: the version word, then the parts given.
class Block
{
public:
    Block& U32(uint32_t v) { return Raw(&v, 4); }
    Block& U16(uint16_t v) { return Raw(&v, 2); }
    Block& U8(uint8_t v) { return Raw(&v, 1); }
    Block& Text(const std::string& s) { return U32(uint32_t(s.size())).Raw(s.data(), s.size()); }
    Block& Raw(const void* data, size_t n)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + n);
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

class tcWaterModuleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Terrain = new tcTerrainController;
        m_Terrain->Ignite("");
        m_Water = m_Terrain->GetWaterModule();
        wdSetLoadedVersion(wdDATA_VERSION);
    }
    void TearDown() override
    {
        m_Terrain->Shutdown();
        delete m_Terrain;
        wdSetLoadedVersion(wdDATA_VERSION);
    }
    // Reads the block; the bytes left over are given back.
    bool Read(const Block& block, uint32_t& left)
    {
        qkStreamBin stream;
        stream.CreateCopy(block.Bytes().data(), uint32_t(block.Bytes().size()));
        stream.SetMode(qkSTREAM_MODE_READ);
        stream.Seek(0, 0);
        const bool ok = m_Water->Serialize(stream);
        left = stream.GetRemaining();
        return ok;
    }
    std::vector<uint8_t> Save()
    {
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        EXPECT_TRUE(m_Water->Serialize(stream));
        return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
    }

    tcTerrainController* m_Terrain = nullptr;
    tcWaterModule* m_Water = nullptr;
};

} // namespace

// A loader after the water's that makes a shader for every name.
class MakesEverything : public shdLoader
{
public:
    MakesEverything() : shdLoader(nullptr) {}
    void Load(Ref& result, const qkString&, uint32_t, const shdContext*) override { CreateShader(result); }
    bool Accepts(const qkString&) override { return true; }
};

TEST(tcWaterShaderLoader, TheTerrainRegistersTheWaterLoaderWhichLeavesEveryNameToTheNextLoader)
{
    vhKeptHooks kept;
    EXPECT_FALSE(wdGetProgramHooks().m_CreateTerrainTextureLoader.IsFilled());
    tcTerrainController::Register();
    shdLoader* made = wdGetProgramHooks().m_CreateTerrainTextureLoader();
    ASSERT_NE(dynamic_cast<tcWaterShaderLoader*>(made), nullptr);
    const boost::shared_ptr<shdLoader> water = qkAdoptShared(made);

    shdLoader::Ref result = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdShader);
    water->Load(result, qkString("Data/Shader/Road_2.fx"), 0, nullptr);
    EXPECT_FALSE(result);
    EXPECT_FALSE(water->Accepts(qkString("Data/Shader/Road_2.fx")));
    EXPECT_FALSE(water->MustRebuild(nullptr));

    // First in the bank's list, it passes every name on; an additional object goes to the accepting loader.
    shdBank bank;
    bank.AddLoader(water);
    const boost::shared_ptr<MakesEverything> next(new MakesEverything);
    bank.AddLoader(next);
    shdBank::Ref shader;
    EXPECT_NE(bank.Get(shader, "Data/Game.shd", shdBank::CONTEXT_MAIN, 0, false, nullptr).get(),
              bank.GetDefaultShader().get());
    EXPECT_NE(bank.Get(shader, "x.shd", shdBank::CONTEXT_ADD, 0, false, nullptr).get(), bank.GetDefaultShader().get());
}

TEST_F(tcWaterModuleTest, BlocksOfEveryVersionAreReadWholeAndOlderOnesResetTheLevel)
{
    struct Case
    {
        const char* m_Name;
        Block m_Block;
        uint16_t m_Level;
    };
    const Case cases[] = {
        {"version 0: no body", Block().U32(0), 3750},
        {"version 2: the level, reset", Block().U32(2).U16(4200), 3750},
        {"version 4: two strings and the level", Block().U32(4).Text("sea").Text("").U16(4200), 3750},
        {"version 5: no foam data", Block().U32(5).Text("").Text("x").U16(4200), 3750},
        {"version 6: a foam without mesh", Block().U32(6).U8(1).Text("").Text("").U16(5000), 3750},
        {"version 7: the level kept", Block().U32(7).U8(1).Text("").Text("").U16(4200), 4200},
        {"version 8: no body, the level stays", Block().U32(8), 1234},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        m_Water->SetWaterLevel(1234);
        uint32_t left = 1;
        EXPECT_TRUE(Read(c.m_Block, left));
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(m_Water->GetWaterLevel(), c.m_Level);
    }
}

TEST_F(tcWaterModuleTest, ABlockOfDataVersion8HasNoFoamFlag)
{
    wdSetLoadedVersion(8);
    // Without the flag byte the foam reads a mesh, which this block does not hold: the block is refused.
    uint32_t left = 0;
    m_Water->SetWaterLevel(4000);
    EXPECT_FALSE(Read(Block().U32(7).Text("").Text("").U16(4200), left));
    EXPECT_EQ(m_Water->GetWaterLevel(), 4000);
}

TEST_F(tcWaterModuleTest, TruncatedBlocksAndOverlongStringsAreRefusedAndKeepTheLevel)
{
    const Block cases[] = {
        Block(),        Block().U32(4).U32(1000000).Raw("abc", 3), Block().U32(4).Text("ab").Text(""),
        Block().U32(7), Block().U32(3).U32(0xFFFFFFFFu),
    };
    for (const Block& block : cases)
    {
        m_Water->SetWaterLevel(4100);
        uint32_t left = 0;
        EXPECT_FALSE(Read(block, left));
        EXPECT_EQ(m_Water->GetWaterLevel(), 4100);
    }
}

TEST_F(tcWaterModuleTest, ASaveIsVersion7WithTheLevelAndReadsBackTheSame)
{
    m_Water->SetWaterLevel(4321);
    const std::vector<uint8_t> saved = Save();
    // Version, the foam's flag (no mesh without a device), two empty strings, the level.
    ASSERT_EQ(saved.size(), 4u + 1u + 8u + 2u);
    uint32_t version = 0;
    std::memcpy(&version, saved.data(), 4);
    EXPECT_EQ(version, 7u);
    EXPECT_EQ(saved[4], 1u);
    m_Water->SetWaterLevel(100);
    Block block;
    block.Raw(saved.data(), saved.size());
    uint32_t left = 1;
    ASSERT_TRUE(Read(block, left));
    EXPECT_EQ(m_Water->GetWaterLevel(), 4321);
    EXPECT_EQ(Save(), saved);
    EXPECT_FLOAT_EQ(m_Water->GetWaterHeight(), 4321.0f);
    EXPECT_FLOAT_EQ(m_Terrain->GetWaterHeight(), 4321.0f);
}

TEST_F(tcWaterModuleTest, WaveOffsetsScrollAtTheirSpeedsAndWrapAt4000)
{
    m_Water->AdvanceWaves(10.0f);
    EXPECT_FLOAT_EQ(m_Water->GetWaveOffsetA()[0], 0.0f);
    EXPECT_FLOAT_EQ(m_Water->GetWaveOffsetA()[1], 0.333f);
    EXPECT_FLOAT_EQ(m_Water->GetWaveOffsetB()[0], 1.0f);
    EXPECT_FLOAT_EQ(m_Water->GetWaveOffsetB()[1], 0.466f);
    // Offset B's x passes 4000 after 40000 seconds and goes on from the remainder.
    m_Water->AdvanceWaves(40000.0f);
    EXPECT_NEAR(m_Water->GetWaveOffsetB()[0], 1.0f, 0.01f);
    EXPECT_LT(m_Water->GetWaveOffsetB()[0], tcWaterModule::WRAP);
}

TEST_F(tcWaterModuleTest, ThePlaneCoversTheMapAtTheWaterLevelAndRepeatsEvery8Samples)
{
    tcMapDimensions d = m_Terrain->GetDimensions();
    d.m_CellsX = 64;
    d.m_CellsY = 32;
    m_Terrain->SetMapDimensions(d);
    m_Water->SetWaterLevel(4000);
    m_Water->RebuildGeometry();
    const std::vector<tcWaterModule::PlaneVertex>& v = m_Water->GetPlaneVertices();
    ASSERT_EQ(v.size(), 4u);
    const float x = 63.0f * d.m_CellSize, y = 31.0f * d.m_CellSize;
    const float expected[4][4] = {{0, y, 0, 0}, {0, 0, 0, 4}, {x, y, 8, 0}, {x, 0, 8, 4}};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(v[i].m_Position[0], expected[i][0]);
        EXPECT_FLOAT_EQ(v[i].m_Position[1], expected[i][1]);
        EXPECT_FLOAT_EQ(v[i].m_Position[2], 4000.0f);
        EXPECT_FLOAT_EQ(v[i].m_UV[0], expected[i][2]);
        EXPECT_FLOAT_EQ(v[i].m_UV[1], expected[i][3]);
        EXPECT_FLOAT_EQ(v[i].m_Binormal[1], -1.0f);
        EXPECT_EQ(v[i].m_Colour, 0xFFFFFFFFu);
    }
    qmPlane plane;
    EXPECT_FALSE(m_Water->GetReflectionPlane(plane)) << "no surface without a capable device";
    EXPECT_FALSE(m_Water->IsSetUp()) << "ignited without an engine";
    EXPECT_FALSE(m_Water->SetUp());
    EXPECT_FALSE(m_Water->IsSetUp());
}

namespace {

// The controller on an engine of a null device with pixel shaders 2.0 and half-float textures.
class tcWaterModuleDrawTest : public tcWaterModuleTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
        pfNullMachine machine = pfDefaultNullMachine();
        for (pfNullAdapter& adapter : machine.m_Adapters)
        {
            adapter.m_Caps.PixelShaderVersion = 0xFFFF0200u;
            adapter.m_TextureFormats.push_back(pfD3DFMT_A16B16G16R16F);
        }
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(machine);
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        tcWaterModuleTest::SetUp();
    }
    void TearDown() override
    {
        tcWaterModuleTest::TearDown();
        wdGetGeneralHooks().m_IsWaterQualityHigh = nullptr;
        m_Engine->End3D();
        qgEngineDx::Destroy();
        qpPropertyManager::Stop();
    }
    std::vector<pfDeviceCall> DrawsOfWater()
    {
        pfRenderDevice& device = m_Engine->GetDevice();
        device.RecordCalls(true);
        device.ClearCalls();
        wdGetTerrainHooks().m_RenderWater();
        std::vector<pfDeviceCall> draws;
        for (const pfDeviceCall& call : device.GetCalls())
            if (call.m_Kind == pfDeviceCall::Draw)
                draws.push_back(call);
        device.RecordCalls(false);
        return draws;
    }
    qgEngineDx* m_Engine = nullptr;
};

} // namespace

TEST_F(tcWaterModuleDrawTest, BelowHighQualityThePlaneIsDrawnEvenWithASurfaceAndAboveItTheSurface)
{
    ASSERT_NE(m_Water->GetEffect(), nullptr);
    ASSERT_NE(m_Water->GetSurface(), nullptr);
    ASSERT_NE(m_Water->GetFoam(), nullptr);
    const std::filesystem::path shaders = std::filesystem::path(VH_DATA_DIR) / "Shader";
    ASSERT_TRUE(m_Water->GetEffect()->Load((shaders / "water.fx").string().c_str()));
    m_Water->GetSurface()->GetShader()->SetFxFileName((shaders / "QKWaterReflection.fx").string().c_str());
    EXPECT_EQ(m_Water->GetEffect()->GetPassCount(), 1u);
    // A second water shader shares the bank's effect of the file, and draws its own technique.
    shdFXWater* other = shdFXWater::Create();
    EXPECT_TRUE(other->Load((shaders / "water.fx").string().c_str()));
    EXPECT_EQ(other->GetEffect(), m_Water->GetEffect()->GetEffect());
    EXPECT_EQ(other->GetTechniqueHandle(), m_Water->GetEffect()->GetTechniqueHandle());
    qkDELETE(other);
    const float x = m_Terrain->GetWorldSizeX();
    // The first geometry rebuild moved the surface to the map and the water level.
    EXPECT_FLOAT_EQ(m_Water->GetSurface()->GetWidthDepth()[0], x);
    EXPECT_FLOAT_EQ(m_Water->GetSurface()->GetTranslation()[2], 3750.0f);
    std::vector<pfDeviceCall> draws = DrawsOfWater();
    // The wave map's three quads, then the plane.
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws.back().m_A, 5u);
    EXPECT_EQ(draws.back().m_C, 2u);

    wdGetGeneralHooks().m_IsWaterQualityHigh = [] { return true; };
    draws = DrawsOfWater();
    ASSERT_GE(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_A, 4u);
    EXPECT_EQ(draws[0].m_C, 32u * 32u * 2u);
    // The world's reflection asks for the plane at the water level, moved by the clip bias.
    EXPECT_TRUE(wdGetTerrainHooks().m_IsWaterVisible());
    m_Water->GetSurface()->SetClipBias(50.0f);
    qmPlane plane;
    ASSERT_TRUE(wdGetTerrainHooks().m_GetWaterPlane(plane));
    EXPECT_FLOAT_EQ(plane.z, 1.0f);
    EXPECT_FLOAT_EQ(plane.w, -3750.0f + 50.0f);
    EXPECT_FALSE(tcWaterModule::UsesFixedFunction());
}

TEST_F(tcWaterModuleDrawTest, BelowHighQualityTheWaveMapIsBlittedSummedAndTurnedIntoNormalsBeforeThePlane)
{
    const std::filesystem::path shaders = std::filesystem::path(VH_DATA_DIR) / "Shader";
    ASSERT_TRUE(m_Water->GetEffect()->Load((shaders / "water.fx").string().c_str()));
    wdGetTerrainHooks().m_PrepareWater();
    EXPECT_EQ(m_Water->GetWaveTextureSide(), 0u) << "nothing is made before the water is drawn";
    const std::vector<pfDeviceCall> draws = DrawsOfWater();
    // The blit, the sum and the normals, one quad each, then the plane's strip.
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[3].m_A, 5u);
    EXPECT_EQ(draws[3].m_C, 2u);
    EXPECT_EQ(m_Water->GetWaveTextureSide(), 256u);
    ASSERT_NE(m_Water->GetWaveNormalMap(), nullptr);
    EXPECT_EQ(m_Water->GetEffect()->GetNormalMap(), m_Water->GetWaveNormalMap());
}

// A module not set up (made, not ignited on the engine) is set up later: the effect, the surface and the foam are
// made and the surface takes the map's size and the water level.
TEST_F(tcWaterModuleDrawTest, AModuleNotSetUpIsSetUpLaterAndItsSurfaceTakesTheMapAndTheWaterLevel)
{
    EXPECT_TRUE(m_Water->IsSetUp()) << "ignited on the engine";
    tcWaterModule water(m_Terrain);
    EXPECT_FALSE(water.IsSetUp());
    EXPECT_EQ(water.GetSurface(), nullptr);
    water.SetWaterLevel(4000);
    ASSERT_TRUE(water.SetUp());
    EXPECT_TRUE(water.IsSetUp());
    ASSERT_NE(water.GetEffect(), nullptr);
    ASSERT_NE(water.GetSurface(), nullptr);
    EXPECT_NE(water.GetFoam(), nullptr);
    EXPECT_FLOAT_EQ(water.GetSurface()->GetWidthDepth()[0], m_Terrain->GetWorldSizeX());
    EXPECT_FLOAT_EQ(water.GetSurface()->GetTranslation()[2], 4000.0f);
    qmPlane plane;
    ASSERT_TRUE(water.GetReflectionPlane(plane));
    EXPECT_FLOAT_EQ(plane.w, -4000.0f);
    // Set up again, nothing is made twice.
    const tcWaterSurface* surface = water.GetSurface();
    ASSERT_TRUE(water.SetUp());
    EXPECT_EQ(water.GetSurface(), surface);
    water.Shutdown();
    EXPECT_FALSE(water.IsSetUp());
}

// The module's property set holds the reflecting surface's properties under "Surface"; a value written through
// the module's variable reaches the surface. A module without a surface binds nothing there.
TEST_F(tcWaterModuleDrawTest, TheModulesPropertiesHoldTheSurfaceUnderSurface)
{
    ASSERT_NE(m_Water->GetSurface(), nullptr);
    qpPropertySet<tcWaterModule>* table = tcWaterModule::GetPropertyTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(tcWaterModule::GetPropertyTable(), table) << "made once";
    qpIterator it = m_Water->GetIterator();
    it.Reset();
    ASSERT_TRUE(it.IsValid());
    EXPECT_STREQ(it.GetName(), "Surface");
    for (const char* path : {"Surface/WidthDepth", "Surface/Subdivision", "Surface/Translation"})
    {
        qpProperty* node = table->FindProperty(path);
        ASSERT_NE(node, nullptr) << path;
        EXPECT_NE(node->GetVariable(m_Water), nullptr) << path;
    }
    qpProperty* bias = table->FindProperty("Surface/ClipBias");
    ASSERT_NE(bias, nullptr);
    qpVariable* variable = bias->GetVariable(m_Water);
    ASSERT_NE(variable, nullptr);
    ASSERT_TRUE(variable->FromString(qkString("25")));
    EXPECT_FLOAT_EQ(m_Water->GetSurface()->GetClipBias(), 25.0f);

    tcWaterModule bare(m_Terrain);
    ASSERT_EQ(bare.GetSurface(), nullptr);
    EXPECT_EQ(bias->GetVariable(&bare), nullptr);
}
