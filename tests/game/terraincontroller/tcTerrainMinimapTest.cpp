// Tests of the minimap's textures on the engine's null device: the terrain texture's sampling and height shading,
// the entity layer's colours by service, culture and resource, its dirty rectangles, and the colour settings read
// from good and bad INI values.
#include "pfDirect3D.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qkErrorManager.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "shdFXMinimap.h"
#include "shdFXMinimapFlash.h"
#include "tcHeightField.h"
#include "tcMinimapEntity.h"
#include "tcTerrainController.h"
#include "tcTerrainInfoMap.h"
#include "tcTerrainModule.h"
#include "tcTerrainShaderBase.h"
#include "tcTerrainShaderHooks.h"
#include "tcTerrainShaderModule.h"
#include "tcWaterModule.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Sets up a terrain on a null device, changes its heights or hands it made-up entities, and reads
// single texels of the two minimap textures back. The entities travel through a global hook: a
// test fills s_Entities, marks footprints or the whole map dirty, and the layer update then asks
// GiveEntities for the list. The fixture starts the device before the terrain and shuts them down
// in the opposite order. The tests outside the fixture cover the reading of colours, which needs
// just a terrain controller, and the two minimap effects, which start an engine of their own.
constexpr float s_MinimapCell = 100.0f;
std::vector<tcMinimapEntity> s_Entities;

// Ignores the requested rectangle and returns the whole list, so the painting code is also handed
// entities that lie outside the area it asked about.
void GiveEntities(const qmRect2f&, std::vector<tcMinimapEntity>& out)
{
    out = s_Entities;
}

// A building square of the side at the point (world units), axis-aligned.
tcMinimapEntity Building(float x, float y, float side, int32_t kind = tcMinimapEntity::KIND_BUILDING)
{
    tcMinimapEntity entity;
    entity.m_Kind = kind;
    // The point is a corner and not the centre: 1000 with a side of 200 covers 1000 to 1200.
    entity.m_Ground.m_Corner = P2f(x, y);
    entity.m_Ground.m_A = entity.m_Ground.m_B = side;
    return entity;
}

// No two keys share a colour, so a texel tells which key it was painted from: 0xFF280000 is 40 0
// 0, MINIMAP_ALL_AM.
const char* const s_Colours = "[MINIMAP_COLORS]\n"
                              "MINIMAP_LAND=10 10 10\nMINIMAP_SAFETY=255 0 0\nMINIMAP_NOVELTY=0 255 0\n"
                              "MINIMAP_EDUCATION=1 2 3\nMINIMAP_LUXURY=4 5 6\nMINIMAP_HEALTH=7 8 9\n"
                              "MINIMAP_PROCUREMENT=11 12 13\nMINIMAP_SUITS=20 0 0\nMINIMAP_PREPPY=30 0 0\n"
                              "MINIMAP_ALL_AM=40 0 0\nMINIMAP_LOW_LIFE=50 0 0\nMINIMAP_FRINGE=60 0 0\n"
                              "MINIMAP_BOBOS=70 0 0\nMINIMAP_NEUTRAL=80 80 80\n";

class tcTerrainMinimapTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        // The null machine has to be in place before InitDirect3D, which then needs no real
        // graphics adapter.
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        s_Entities.clear();
        tcGetTerrainShaderHooks().m_CollectMinimapEntities = &GiveEntities;
        m_Terrain = new tcTerrainController;
        m_Terrain->Ignite("");
        m_Shader = m_Terrain->GetShaderModule();
        qkINI set;
        set.Parse(qkString("[DEFAULT0]\nMinimapColor=200 100 50\n[MINIMAP_RESOURCE]\nColor=0 0 255\n"), false);
        m_Shader->LoadTerrainSetFrom(set, false);
        // The same colour as in the settings above, 200 100 50, written as 0xAARRGGBB: C8, 64, 32.
        m_Shader->GetLayer(0)->m_MinimapColor = 0xFFC86432u;
        qkINI colours;
        colours.Parse(qkString(s_Colours), false);
        m_Shader->ReadMinimapColors(&colours);
        SetMap(64);
    }
    // The hook is global and would outlive the fixture, so it is cleared here. The terrain goes
    // first, while the device is still running.
    void TearDown() override
    {
        m_Terrain->Shutdown();
        delete m_Terrain;
        tcGetTerrainShaderHooks().m_CollectMinimapEntities = nullptr;
        m_Engine->End3D();
        qgEngineDx::Destroy();
    }
    // Changes the cell counts and the cell size and keeps the other dimensions as they are. With
    // 100 units to a cell, world position 1000 is cell 10, and a map of 64 cells is 6400 units
    // wide.
    void SetMap(uint32_t size)
    {
        tcMapDimensions d = m_Terrain->GetDimensions();
        d.m_CellsX = d.m_CellsY = size;
        d.m_CellSize = s_MinimapCell;
        m_Terrain->SetMapDimensions(d);
    }
    // Returns a reference straight into the height grid. The terrain cannot notice a write through
    // it, so a test calls SetChanged before it updates the texture.
    uint16_t& Height(uint32_t x, uint32_t y) { return m_Terrain->GetHeightField()->GetHeights().At(x, y); }
    // A texel as 0xAARRGGBB.
    static uint32_t Texel(const qgTextureCtrl::Texture& texture, uint32_t x, uint32_t y)
    {
        void* bits = nullptr;
        int32_t pitch = 0;
        pfD3DSURFACE_DESC desc;
        // Returned when there is no texture or the lock fails. It differs from 0, which the tests
        // read as transparent, so a failed read cannot pass for an empty texel.
        uint32_t value = 0xDEADBEEFu;
        if (texture && texture->LockSurface(0, bits, pitch, desc))
        {
            // The pitch is the length of a row in bytes and may exceed width * 4, so rows are
            // stepped by it and not by the width.
            std::memcpy(&value, static_cast<uint8_t*>(bits) + size_t(y) * size_t(pitch) + x * 4, 4);
            texture->UnlockSurface();
        }
        return value;
    }
    // Returns nothing because ASSERT_TRUE leaves the function with a plain return, which a
    // function with a result could not compile.
    static void Poke(const qgTextureCtrl::Texture& texture, uint32_t x, uint32_t y, uint32_t value)
    {
        void* bits = nullptr;
        int32_t pitch = 0;
        pfD3DSURFACE_DESC desc;
        ASSERT_TRUE(texture && texture->LockSurface(0, bits, pitch, desc));
        std::memcpy(static_cast<uint8_t*>(bits) + size_t(y) * size_t(pitch) + x * 4, &value, 4);
        texture->UnlockSurface();
    }

    qgEngineDx* m_Engine = nullptr;
    tcTerrainController* m_Terrain = nullptr;
    // Obtained from m_Terrain and not deleted here; it must not be used after the terrain is gone.
    tcTerrainShaderModule* m_Shader = nullptr;
};

} // namespace

TEST_F(tcTerrainMinimapTest, ALargeMapIsSampledEverySecondSampleAndShadedByHeightAboveTheWater)
{
    SetMap(512);
    const uint16_t water = m_Terrain->GetWaterModule()->GetWaterLevel();
    // Even samples are land at 40000 or above, odd ones under water: only land is read.
    for (uint32_t y = 0; y < 512; ++y)
        for (uint32_t x = 0; x < 512; ++x)
            Height(x, y) = (x % 2 == 1 || y % 2 == 1) ? 0 : uint16_t(x < 256 ? 40000 : 50000);
    // One texel of the water level itself, one half-way up.
    Height(2, 2) = water;
    // Texel (x, y) reads sample (2x, 2y), so this height shows at texel (2, 1). Brightness rises
    // from 0.4 at the water level to 1 at 40000, so half-way gives 0.4 + 0.6 / 2 = 0.7.
    Height(4, 2) = uint16_t(water + (40000 - water) / 2);
    m_Shader->SetChanged();
    ASSERT_TRUE(m_Shader->UpdateMinimapTexture());
    ASSERT_TRUE(m_Shader->GetMinimapTexture());
    EXPECT_EQ(m_Shader->GetMinimapTexture()->GetWidth(), 256u);
    EXPECT_EQ(m_Shader->GetMinimapTexture()->GetHeight(), 256u);
    EXPECT_EQ(Texel(m_Shader->GetMinimapTexture(), 0, 0), 0xFFC86432u) << "40000: full colour";
    // Reads sample (400, 18). Heights above 40000 get no brighter than the full colour.
    EXPECT_EQ(Texel(m_Shader->GetMinimapTexture(), 200, 9), 0xFFC86432u) << "50000: full colour";
    // Each component is scaled by itself: 200, 100 and 50 become 80, 40 and 20, or 50, 28 and 14
    // in hex.
    EXPECT_EQ(Texel(m_Shader->GetMinimapTexture(), 1, 1), 0xFF502814u) << "at the water level: land at 0.4";
    const uint32_t half = Texel(m_Shader->GetMinimapTexture(), 2, 1);
    // A difference of 1 is allowed because the integer division of the height and the conversion
    // to a byte both round.
    EXPECT_NEAR(int((half >> 16) & 0xFF), int(200 * 0.7f), 1) << std::hex << half;
    // Below the water.
    Height(6, 6) = uint16_t(water - 1);
    m_Shader->SetChanged();
    EXPECT_TRUE(m_Shader->UpdateMinimapTexture());
    // One step below the level is enough for the water colour, while the level itself still
    // counted as land at texel (1, 1).
    EXPECT_EQ(Texel(m_Shader->GetMinimapTexture(), 3, 3), 0xFF788ABEu);
    EXPECT_FALSE(m_Shader->UpdateMinimapTexture()) << "nothing changed";
}

TEST_F(tcTerrainMinimapTest, TheEntityLayerPaintsServicesCulturesAndResourcesAndIsTransparentElsewhere)
{
    ASSERT_TRUE(m_Shader->UpdateMinimapEntityLayer()) << "the first update paints the whole layer";
    const qgTextureCtrl::Texture& layer = m_Shader->GetEntityLayerTexture();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->GetWidth(), 64u);
    EXPECT_EQ(Texel(layer, 10, 10), 0u) << "no entities: transparent";

    tcMinimapEntity house = Building(1000, 1000, 200, tcMinimapEntity::KIND_STANDING);
    // Cultures count from 0 in the order MINIMAP_SUITS, MINIMAP_PREPPY, MINIMAP_ALL_AM, so culture
    // 2 is the third.
    house.m_HasInhabitants = true;
    house.m_InhabitantCulture = 2;
    tcMinimapEntity hospital = Building(3000, 1000, 200);
    hospital.m_HasService = true;
    hospital.m_ServiceFlags[5] = 1;
    // A second flag, to show that the lowest index decides: 5 is painted and 9 has no effect.
    hospital.m_ServiceFlags[9] = 1;
    tcMinimapEntity decoration = Building(1000, 3000, 200, tcMinimapEntity::KIND_DECORATION);
    decoration.m_HasService = true;
    // This flag would call for a service colour, but the decoration must still get the resource
    // colour: its kind comes before its services.
    decoration.m_ServiceFlags[0] = 1;
    tcMinimapEntity ignored = Building(3000, 3000, 200);
    // An ignored entity still adds a dirty rectangle, which makes four below, but it paints
    // nothing.
    ignored.m_Ignored = true;
    s_Entities = {house, hospital, decoration, ignored};
    for (const tcMinimapEntity& e : s_Entities)
        m_Shader->AddDirtyFootprint(e);
    ASSERT_EQ(m_Shader->GetDirtyRects().size(), 4u);
    EXPECT_EQ(m_Shader->GetDirtyRects()[0].m_X0, 10);
    EXPECT_EQ(m_Shader->GetDirtyRects()[0].m_X1, 13) << "trunc(1200 / 100) + 1";
    // The house also paints texel 7, which its own rectangle from 10 to 13 does not cover. Marking
    // the whole map brings such texels into the update.
    m_Shader->MarkMinimapAllDirty();
    ASSERT_TRUE(m_Shader->UpdateMinimapEntityLayer());
    struct Case
    {
        const char* m_What;
        // A position in texels of 100 units. The house starts at 1000 and its 400 units of
        // surroundings reach down to 600, so texel 7 (700 to 800) is painted and texel 5 (500 to
        // 600) is not.
        uint32_t m_X, m_Y, m_Colour;
    } cases[] = {
        {"a house of culture 2: MINIMAP_ALL_AM", 11, 11, 0xFF280000u},
        {"400 units around its ground", 7, 11, 0xFF280000u},
        {"beyond them", 5, 11, 0u},
        {"the first service flag set: MINIMAP_HEALTH", 31, 11, 0xFF070809u},
        {"a decoration: the resource colour", 11, 31, 0xFF0000FFu},
        {"an ignored building", 31, 31, 0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texel(layer, c.m_X, c.m_Y), c.m_Colour) << c.m_What;
    // Nothing dirty: nothing written.
    Poke(layer, 50, 50, 0x12345678u);
    EXPECT_FALSE(m_Shader->UpdateMinimapEntityLayer());
    // The poked value has survived, so the update did not merely return false but left the texture
    // alone.
    EXPECT_EQ(Texel(layer, 50, 50), 0x12345678u);
}

TEST_F(tcTerrainMinimapTest, FootprintsOfGroupsForestsAndEntitiesWithoutNodesAddNothingAndTheListMergesWhenFull)
{
    tcMinimapEntity group = Building(100, 100, 100, tcMinimapEntity::KIND_GROUP);
    tcMinimapEntity forest = Building(100, 100, 100, tcMinimapEntity::KIND_FOREST);
    tcMinimapEntity hidden = Building(100, 100, 100);
    hidden.m_HasNode = false;
    for (const tcMinimapEntity& e : {group, forest, hidden, Building(100, 100, 100, tcMinimapEntity::KIND_13)})
        m_Shader->AddDirtyFootprint(e);
    EXPECT_TRUE(m_Shader->GetDirtyRects().empty());
    // A footprint off the map is clamped to its edge.
    m_Shader->AddDirtyFootprint(Building(-5000, 9000, 100));
    ASSERT_EQ(m_Shader->GetDirtyRects().size(), 1u);
    EXPECT_EQ(m_Shader->GetDirtyRects()[0].m_X0, 0);
    // The far edge is (9000 + 100) / 100 + 1 = 92, cut to 63, the last cell of a 64-cell map.
    EXPECT_EQ(m_Shader->GetDirtyRects()[0].m_Y1, 63);
    // Starts at 1 because the footprint off the map is already in the list. Equal footprints are
    // not joined, so the list ends exactly at its limit.
    for (uint32_t i = 1; i < tcTerrainShaderModule::MAX_DIRTY_RECTS; ++i)
        m_Shader->AddDirtyFootprint(Building(500, 500, 100));
    EXPECT_EQ(m_Shader->GetDirtyRects().size(), size_t(tcTerrainShaderModule::MAX_DIRTY_RECTS));
    m_Shader->AddDirtyFootprint(Building(500, 500, 100));
    ASSERT_EQ(m_Shader->GetDirtyRects().size(), 1u) << "beyond the limit: the whole map";
    EXPECT_EQ(m_Shader->GetDirtyRects()[0].m_X1, 63);
}

TEST(tcTerrainMinimapColours, MissingKeysBadComponentCountsAndWordsReadAsWhiteWithAlphaForced)
{
    struct Case
    {
        const char* m_Value;
        // Components left out stay 255, so "12" gives 0C FF FF, and a fourth one is dropped since
        // alpha is always FF. Five components, words or commas spoil the whole value and give
        // white. A component above 255 keeps its low byte: 300 - 256 = 44, or 2C.
        uint32_t m_Colour;
    } cases[] = {
        {nullptr, 0xFFFFFFFFu},      {"12", 0xFF0CFFFFu},        {"12 34", 0xFF0C22FFu},     {"12 34 56", 0xFF0C2238u},
        {"12 34 56 0", 0xFF0C2238u}, {"1 2 3 4 5", 0xFFFFFFFFu}, {"red green", 0xFFFFFFFFu}, {"12 x 56", 0xFFFFFFFFu},
        {"", 0xFFFFFFFFu},           {"12,34,56", 0xFFFFFFFFu},  {"300 0 0", 0xFF2C0000u},
    };
    tcTerrainController terrain;
    terrain.Ignite("");
    tcTerrainShaderModule* shader = terrain.GetShaderModule();
    for (const Case& c : cases)
    {
        std::string text = "[MINIMAP_COLORS]\nMINIMAP_NEUTRAL=80 80 80\n";
        // A null value leaves the key out of the text altogether, which is a different case from a
        // key with nothing after the equals sign.
        if (c.m_Value != nullptr)
            text += std::string("MINIMAP_HEALTH=") + c.m_Value + "\n";
        qkINI ini;
        ini.Parse(qkString(text.c_str()), false);
        // One module reads all the cases in turn, so a bad value after a good one must also
        // replace the colour that the good one left behind.
        shader->ReadMinimapColors(&ini);
        ASSERT_EQ(shader->GetMinimapColors().size(), 22u);
        EXPECT_EQ(shader->GetMinimapColors()[5], c.m_Colour) << (c.m_Value ? c.m_Value : "missing");
        EXPECT_EQ(shader->GetMinimapColors()[21], 0xFF505050u) << "the other keys are read whatever the bad one";
        EXPECT_EQ(shader->GetMinimapColors()[0], 0xFFFFFFFFu) << "MINIMAP_LAND is missing";
    }
    terrain.Shutdown();
}

TEST(tcTerrainMinimapColours, TheSampleSettingsAndMinimapColoursGiveEveryColourAKeyOfItsOwn)
{
    tcTerrainController terrain;
    terrain.Ignite("");
    tcTerrainShaderModule* shader = terrain.GetShaderModule();
    // Both files go into the same module. A key missing from the second would still be noticed,
    // because it is read as white and does not keep the colour from the first.
    for (const char* name : {"DefaultGlobal.INI", "MinimapColors.ini"})
    {
        qkINI ini;
        ASSERT_TRUE(ini.Load(qkString((std::string(VH_DATA_DIR) + "/" + name).c_str()), false, false)) << name;
        shader->ReadMinimapColors(&ini);
        for (uint32_t i = 0; i < 22; ++i)
            EXPECT_NE(shader->GetMinimapColors()[i], 0xFFFFFFFFu) << name << " colour " << i;
        // Several of the 22 entries share a key, so a changed key can move more than one colour.
        EXPECT_EQ(shader->GetMinimapColors()[13], shader->GetMinimapColors()[21]) << "both MINIMAP_NEUTRAL";
        EXPECT_EQ(shader->GetMinimapColors()[7], shader->GetMinimapColors()[15]) << "both MINIMAP_SUITS";
    }
    terrain.Shutdown();
}

namespace {

std::vector<std::string> s_MinimapReports;

// The handler is a plain function without any state of its own, so the messages go to
// s_MinimapReports, which a test has to clear before it installs this.
bool CatchReport(const qkErrorInfo& info)
{
    s_MinimapReports.push_back(info.m_Message);
    return false;
}

// The technique and pass count the minimap effect takes on a null machine of the pixel-shader version.
std::string MinimapOn(uint32_t pixelShader, uint32_t& passes)
{
    pfNullMachine machine = pfDefaultNullMachine();
    // The version is set on every adapter, and before the engine is given the machine, so it holds
    // whichever adapter is picked.
    for (pfNullAdapter& adapter : machine.m_Adapters)
        adapter.m_Caps.PixelShaderVersion = pixelShader;
    qgEngineDx* engine = qgEngineDx::Create();
    engine->UseNullMachine(machine);
    // The result also names the step that failed: it stays "no device" if the engine does not
    // start and becomes "not loaded" if the effect file does not load.
    std::string name = "no device";
    passes = 0;
    if (engine->InitDirect3D() && engine->Begin3D(nullptr))
    {
        shdFXMinimap effect;
        const std::string path = std::string(VH_DATA_DIR) + "/Shader/Minimap.fx";
        name = effect.Load(path.c_str()) ? effect.GetEffect()->GetTechniqueName(effect.GetTechnique()) : "not loaded";
        passes = effect.GetPassCount();
        engine->End3D();
    }
    qgEngineDx::Destroy();
    return name;
}

} // namespace

TEST(tcTerrainMinimapEffects, TheMinimapEffectTakesItsTechniqueAndPassesByThePixelShaderVersion)
{
    uint32_t passes = 0;
    // 0xFFFF0101 is Direct3D's code for pixel shader 1.1, and 0xFFFF0000 below stands for no pixel
    // shader support at all.
    EXPECT_EQ(MinimapOn(0xFFFF0101u, passes), "t0");
    EXPECT_EQ(passes, 1u);
    EXPECT_EQ(MinimapOn(0xFFFF0000u, passes), "t1");
    EXPECT_EQ(passes, 2u) << "the two fixed-function passes";
}

TEST(tcTerrainMinimapEffects, TheFlashEffectReportsMissingFilesAndKeepsItsTextureInACopy)
{
    qgEngineDx* engine = qgEngineDx::Create();
    engine->UseNullMachine(pfDefaultNullMachine());
    ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    s_MinimapReports.clear();
    // SetHandler returns the handler it replaces. It is kept so that the end of the test can put
    // it back; otherwise later tests would report into this list.
    const qkErrorHandler kept = qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", CatchReport});
    {
        shdFXMinimapFlash flash;
        EXPECT_FALSE(flash.Load("NoSuchFlash.fx", "NoSuchFlash.tga"));
        // Both messages are expected, in this order: the missing effect file does not stop the
        // search for the texture.
        EXPECT_EQ(s_MinimapReports, (std::vector<std::string>{"Can't find fx file", "Can't find texture file"}));
        EXPECT_FALSE(flash.GetTexture());
        EXPECT_EQ(flash.GetPassCount(), 1u) << "loading goes on";
        // With a texture of its own, a copy shares it.
        engine->GetTextureCtrl().CreateColorTexture(const_cast<qgTextureCtrl::Texture&>(flash.GetTexture()),
                                                    0xFFFFFFFFu);
        // The failed load left flash without a texture, so one was created directly in its member,
        // and that is what the copy takes over.
        shdFXMinimapFlash copy;
        copy.Copy(flash);
        // Equal pointers mean that the copy refers to the same texture and has not made a second
        // one.
        EXPECT_EQ(copy.GetTexture().get(), flash.GetTexture().get());
        copy.SetParameters();
        EXPECT_NE(engine->GetTexture(0), nullptr) << "activated on stage 0";
    }
    qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", kept});
    // The inner block has ended by now, so both effects let go of their textures while the device
    // was still running.
    engine->End3D();
    qgEngineDx::Destroy();
}
