// Tests of the game frontiers: the settings, the inside test, the camera band, the drawn loops and the block.
#include "GameFrontiersModule.h"
#include "genCameraModule.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qkINI.h"
#include "qkStreamBin.h"
#include "tcTerrainController.h"
#include "vhTestPath.h"
#include "wdMinimapHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The sample settings: a band of 1000 west, 2000 east, 3000 north and 4000 south; camera bases of 100 per
// side for the Game camera (type 2) and a coefficient of 500.
const char* const s_Settings = "[WEST_FORBIDDEN_SIZE]\nSize=1000\n[EAST_FORBIDDEN_SIZE]\nSize=2000\n"
                               "[NORTH_FORBIDDEN_SIZE]\nSize=3000\n[SOUTH_FORBIDDEN_SIZE]\nSize=4000\n"
                               "[NORTH_FORBIDDEN_SIZE_CAM_GAME]\nSize=100\n[WEST_FORBIDDEN_SIZE_CAM_GAME]\nSize=100\n"
                               "[SOUTH_FORBIDDEN_SIZE_CAM_GAME]\nSize=100\n[EAST_FORBIDDEN_SIZE_CAM_GAME]\nSize=100\n"
                               "[COEF_ORIENT_CAM_GAME]\nSize=500\n";

// Gives each test an ignited terrain whose frontiers module has read the sample settings, and a
// camera of the Game type, the one those settings give bases for. Tests change the module's public
// fields, then ask for an answer, a clamped point, the recorded draws or the saved block. The
// drawing tests also create the engine and destroy it themselves.
class GameFrontiersModuleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Terrain = new tcTerrainController;
        m_Terrain->Ignite("");
        // The module belongs to the terrain controller and is used only until TearDown deletes it,
        // so it is not deleted separately.
        m_Frontiers = m_Terrain->GetFrontiersModule();
        qkINI settings;
        settings.Parse(qkString(s_Settings), false);
        m_Frontiers->ReadSettings(settings);
        m_Camera.SetCurrentCameraType(GCM_CAMERA_GAME);
    }
    void TearDown() override
    {
        m_Terrain->Shutdown();
        delete m_Terrain;
    }
    // The band depends on the direction from position to target, so both are set together.
    void Look(const P3f& from, const P3f& to)
    {
        m_Camera.SetCurrentCameraPosition(from);
        m_Camera.SetCurrentCameraTarget(to);
    }

    // No test hands this camera to the module, yet the camera band follows its type and direction.
    genCameraModule m_Camera{nullptr};
    tcTerrainController* m_Terrain = nullptr;
    GameFrontiersModule* m_Frontiers = nullptr;
};

// Copies the bytes out because the stream that owns the buffer ends with this function. The write
// is checked with EXPECT, since ASSERT cannot be used in a function that returns a value.
std::vector<uint8_t> Saved(GameFrontiersModule& frontiers)
{
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(frontiers.Serialize(out));
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
}

// Runs the same Serialize as Saved, with the stream in read mode. The result is returned unchecked
// because some tests expect a refusal, and empty input leaves the stream without data.
bool Read(GameFrontiersModule& frontiers, const std::vector<uint8_t>& bytes)
{
    qkStreamBin in;
    if (!bytes.empty())
        in.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    in.SetMode(qkSTREAM_MODE_READ);
    return frontiers.Serialize(in);
}

} // namespace

TEST_F(GameFrontiersModuleTest, InsideTheFixedBandEdgesIncluded)
{
    // West and south are measured from 0, and east and north back from the map's size, so y grows
    // to the north. The rows take each limit itself, which is inside, and a point one unit beyond
    // it.
    const float x = m_Terrain->GetWorldSizeX(), y = m_Terrain->GetWorldSizeY();
    struct Case
    {
        const char* m_Name;
        float m_X, m_Y;
        bool m_Inside;
    } cases[] = {
        {"the middle", x / 2, y / 2, true},         {"on the west edge", 1000.0f, y / 2, true},
        {"west of it", 999.0f, y / 2, false},       {"exactly on X - east", x - 2000.0f, y / 2, true},
        {"east of it", x - 1999.0f, y / 2, false},  {"on the south edge", x / 2, 4000.0f, true},
        {"south of it", x / 2, 3999.0f, false},     {"on the north edge", x / 2, y - 3000.0f, true},
        {"north of it", x / 2, y - 2999.0f, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_Name);
        EXPECT_EQ(m_Frontiers->IsInside(P3f(k.m_X, k.m_Y, 0.0f)), k.m_Inside);
    }
    // The map's own sizes, all 0: the whole map, edges included.
    std::memset(m_Frontiers->m_MapSizes, 0, sizeof m_Frontiers->m_MapSizes);
    // This flag chooses between the sizes read from the settings and the map's own. Without
    // clearing it the zeroed map sizes would have no effect.
    m_Frontiers->m_IniSizesFlag = 0;
    for (const P3f& p : {P3f(0, 0, 0), P3f(x, y, 0), P3f(0, y, 0), P3f(x, 0, 0)})
        EXPECT_TRUE(m_Frontiers->IsInside(p));
    EXPECT_FALSE(m_Frontiers->IsInside(P3f(-1.0f, 0.0f, 0.0f)));
}

TEST_F(GameFrontiersModuleTest, ACameraLookingNorthWidensTheNorthBand)
{
    const float x = m_Terrain->GetWorldSizeX(), y = m_Terrain->GetWorldSizeY();
    // On the ground this looks along (0, 1), due north. The coefficient of 500 is added on the
    // side looked at and taken off the opposite one: north 100 + 500 = 600, south 100 - 500 =
    // -400, while east and west keep 100.
    Look(P3f(5000, 5000, 9000), P3f(5000, 8000, 0));
    P3f point(-50.0f, 1e9f, 0.0f);
    m_Frontiers->ClampToCameraBand(point);
    // Points into the module's own table, so the later checks see the values of the next update
    // without fetching it again.
    const float* band = m_Frontiers->m_CameraBand[GCM_CAMERA_GAME];
    EXPECT_FLOAT_EQ(band[GameFrontiersModule::CAM_NORTH], 600.0f);
    EXPECT_FLOAT_EQ(band[GameFrontiersModule::CAM_SOUTH], -400.0f);
    EXPECT_FLOAT_EQ(band[GameFrontiersModule::CAM_EAST], 100.0f);
    EXPECT_FLOAT_EQ(band[GameFrontiersModule::CAM_WEST], 100.0f);
    EXPECT_FLOAT_EQ(point.x, 100.0f);
    EXPECT_FLOAT_EQ(point.y, y - 600.0f);
    P3f south(x / 2, -1e9f, 0.0f);
    m_Frontiers->ClampToCameraBand(south);
    // A negative band lies outside the map, so the point may go 400 units past the south edge.
    EXPECT_FLOAT_EQ(south.y, -400.0f);

    // Looking straight down leaves the bases as they are.
    Look(P3f(5000, 5000, 9000), P3f(5000, 5000, 0));
    m_Frontiers->UpdateCameraBand(GCM_CAMERA_GAME);
    for (int side = 0; side < 4; ++side)
        EXPECT_FLOAT_EQ(band[side], 100.0f);

    // The mapped view takes its own sizes whatever the direction.
    const float mapped[4] = {11.0f, 22.0f, 33.0f, 44.0f}; // north, east, south, west
    std::memcpy(m_Frontiers->m_MappedViewSizes, mapped, sizeof mapped);
    m_Camera.SetCurrentCameraType(GCM_CAMERA_MAPPY);
    Look(P3f(0, 0, 9000), P3f(3000, 1000, 0));
    P3f corner(0.0f, 0.0f, 0.0f);
    m_Frontiers->ClampToCameraBand(corner);
    // The west size limits x and the south size limits y; the camera's slanted direction adds
    // nothing here.
    EXPECT_FLOAT_EQ(corner.x, 44.0f);
    EXPECT_FLOAT_EQ(corner.y, 33.0f);
    EXPECT_FLOAT_EQ(m_Frontiers->m_CameraBand[GCM_CAMERA_MAPPY][GameFrontiersModule::CAM_EAST], 22.0f);
}

TEST_F(GameFrontiersModuleTest, BothLoopsAreDrawnOnTheGroundAndOnTheMinimap)
{
    qgEngineDx* engine = qgEngineDx::Create();
    // The rectangle is left, top, width and height in screen pixels.
    m_Frontiers->m_MinimapRect[0] = 10.0f;
    m_Frontiers->m_MinimapRect[1] = 20.0f;
    m_Frontiers->m_MinimapRect[2] = 100.0f;
    m_Frontiers->m_MinimapRect[3] = 200.0f;
    m_Frontiers->m_GlobalBandFlag = 1;
    m_Frontiers->m_CameraBandFlag = 1;
    // Looking straight down keeps the four camera sizes at 100, which makes the yellow corners
    // easy to foretell.
    Look(P3f(0, 0, 9000), P3f(0, 0, 0));
    m_Frontiers->UpdateCameraBand(GCM_CAMERA_GAME);
    // Emptied just before Draw so that the count below holds this call's draws alone.
    engine->ClearDrawList();
    m_Frontiers->Draw(0.5f);
    const std::vector<qgDrawRecord>& draws = engine->GetDrawList();
    // Two bands, each drawn once on the ground and once on the minimap, with the fixed band first.
    ASSERT_EQ(draws.size(), 4u);
    const float x = m_Terrain->GetWorldSizeX(), y = m_Terrain->GetWorldSizeY();
    // The fixed band in red, 1000 above the ground, starting at its north-west corner and closed.
    EXPECT_EQ(draws[0].m_Kind, qgDrawRecord::Kind_LineStrip);
    EXPECT_EQ(draws[0].m_Colour, GameFrontiersModule::RED);
    ASSERT_EQ(draws[0].m_Points.size(), 5u);
    EXPECT_EQ(draws[0].m_Points[0], P3f(1000.0f, y - 3000.0f, 4096.0f + 1000.0f));
    // The corners run from north-west through south-west to south-east, so the third one combines
    // the east and south sizes. The fifth repeats the first to close the loop.
    EXPECT_EQ(draws[0].m_Points[2], P3f(x - 2000.0f, 4000.0f, 4096.0f + 1000.0f));
    EXPECT_EQ(draws[0].m_Points[4], draws[0].m_Points[0]);
    // Its minimap loop in screen pixels, y turned downwards, at the depth given.
    EXPECT_EQ(draws[1].m_Kind, qgDrawRecord::Kind_ScreenLines);
    EXPECT_EQ(draws[1].m_Colour, GameFrontiersModule::RED);
    // The position's share of the map is scaled to the rectangle: a corner a quarter of the way
    // across would land at 10 + 0.25 * 100 = 35.
    EXPECT_FLOAT_EQ(draws[1].m_Points[1].x, 10.0f + 1000.0f / x * 100.0f);
    // Screen rows count downwards, so the share is taken from the north edge: a corner a quarter
    // of the way up would land at 20 + 0.75 * 200 = 170.
    EXPECT_FLOAT_EQ(draws[1].m_Points[1].y, 20.0f + (y - 4000.0f) / y * 200.0f);
    EXPECT_FLOAT_EQ(draws[1].m_Points[1].z, 0.5f);
    // The camera band in yellow, 2000 above the ground.
    EXPECT_EQ(draws[2].m_Colour, GameFrontiersModule::YELLOW);
    EXPECT_EQ(draws[2].m_Points[1], P3f(100.0f, 100.0f, 4096.0f + 2000.0f));
    EXPECT_EQ(draws[3].m_Kind, qgDrawRecord::Kind_ScreenLines);
    EXPECT_EQ(draws[3].m_Colour, GameFrontiersModule::YELLOW);
    qgEngineDx::Destroy();
}

// The overlay's minimap reaches the loops through its hooks table, which the terrain fills at Ignite.
TEST_F(GameFrontiersModuleTest, TheMinimapsHookDrawsTheLoopsAtItsDepth)
{
    qgEngineDx* engine = qgEngineDx::Create();
    m_Frontiers->m_MinimapRect[2] = 100.0f;
    m_Frontiers->m_MinimapRect[3] = 100.0f;
    m_Frontiers->m_GlobalBandFlag = 1;
    engine->ClearDrawList();
    // Called through the table and not on the module, so a hook left unfilled or tied to something
    // else would fail here.
    wdGetMinimapHooks().m_DrawMinimapFrontiers(0.25f);
    const std::vector<qgDrawRecord>& draws = engine->GetDrawList();
    // The camera band's flag is not set in this test, so just the fixed band's ground and minimap
    // loops are expected.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].m_Kind, qgDrawRecord::Kind_ScreenLines);
    EXPECT_EQ(draws[1].m_Colour, GameFrontiersModule::RED);
    ASSERT_EQ(draws[1].m_Points.size(), 5u);
    EXPECT_FLOAT_EQ(draws[1].m_Points[0].z, 0.25f);
    qgEngineDx::Destroy();
}

TEST_F(GameFrontiersModuleTest, TheBlockReadsBackInEachVersion)
{
    m_Frontiers->m_IniSizesFlag = 0;
    // Unusual numbers in single slots, so that a read that shifts or mixes up the tables is
    // noticed.
    m_Frontiers->m_MapSizes[GameFrontiersModule::SOUTH] = 777.0f;
    m_Frontiers->m_CameraBases[1][10][GameFrontiersModule::CAM_EAST] = 55.0f;
    m_Frontiers->m_MapCameraSizesFlag = 0;
    // The block comes to 218 bytes, the sum of the parts checked below.
    const std::vector<uint8_t> saved = Saved(*m_Frontiers);
    // Header word, start tag, 16 + 32 floats with a flag, a flag and 4 floats, end tag.
    ASSERT_EQ(saved.size(), 4u + 2u + 64u + 1u + 128u + 1u + 16u + 2u);

    // A second terrain, so that the values found after reading come from the block and not from
    // the module that wrote it.
    tcTerrainController other;
    other.Ignite("");
    GameFrontiersModule& loaded = *other.GetFrontiersModule();
    ASSERT_TRUE(Read(loaded, saved));
    EXPECT_EQ(loaded.m_IniSizesFlag, 0);
    EXPECT_EQ(loaded.m_MapCameraSizesFlag, 0);
    EXPECT_FLOAT_EQ(loaded.m_MapSizes[GameFrontiersModule::SOUTH], 777.0f);
    EXPECT_FLOAT_EQ(loaded.m_CameraBases[1][10][GameFrontiersModule::CAM_EAST], 55.0f);
    EXPECT_EQ(Saved(loaded), saved);

    // Version 0: the flag and the map sizes only.
    std::vector<uint8_t> v0 = {0x00, 0x00, 0x00, 0x80, 0xBE, 0xBE, 0x00};
    const float sizes[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    const auto* p = reinterpret_cast<const uint8_t*>(sizes);
    v0.insert(v0.end(), p, p + 16);
    v0.insert(v0.end(), {0xED, 0xED});
    // Set to 1 because the block read before left it 0; it still being 1 after this read shows
    // that version 0 does not touch it.
    loaded.m_MapCameraSizesFlag = 1;
    ASSERT_TRUE(Read(loaded, v0));
    EXPECT_EQ(loaded.m_IniSizesFlag, 0);
    EXPECT_EQ(loaded.m_MapCameraSizesFlag, 1);
    // North is the third of the four sizes, so it receives 3.
    EXPECT_FLOAT_EQ(loaded.m_MapSizes[GameFrontiersModule::NORTH], 3.0f);
    // Still the 55 of the earlier block, since version 0 carries no camera bases.
    EXPECT_FLOAT_EQ(loaded.m_CameraBases[1][10][GameFrontiersModule::CAM_EAST], 55.0f);

    // A block cut short or closed with a wrong tag changes nothing.
    const std::vector<uint8_t> before = Saved(loaded);
    std::vector<uint8_t> wrongTag = saved;
    // Damages just the last byte of the end tag. The fault shows up after the other fields have
    // been read, so the reader may not store them before it has checked the tag.
    wrongTag.back() = 0;
    for (const std::vector<uint8_t>& bad :
         {std::vector<uint8_t>(saved.begin(), saved.begin() + 40), wrongTag, std::vector<uint8_t>{}})
    {
        EXPECT_FALSE(Read(loaded, bad));
        // The saved form is compared because it covers the sizes, bases and flags at once. The
        // module now holds 1 to 4 as map sizes while the bad blocks carry 777, so a partial read
        // would differ.
        EXPECT_EQ(Saved(loaded), before);
    }
    // The fixture takes down its own terrain and knows nothing of this one.
    other.Shutdown();
}

TEST_F(GameFrontiersModuleTest, TheSampleSettingsGiveEveryCameraTypeItsBand)
{
    // Reads the sample file from the data folder, so the numbers below have to be kept in step
    // with that file.
    std::ifstream file(std::string(VH_DATA_DIR) + "/GameFrontiers.ini", std::ios::binary);
    ASSERT_TRUE(file.good());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    qkINI settings;
    settings.Parse(qkString(text.c_str()), false);
    // Read on top of the settings from SetUp, whose sizes of 1000 to 4000 must be replaced by 4000
    // on each side.
    m_Frontiers->ReadSettings(settings);
    for (int side = 0; side < 4; ++side)
        EXPECT_FLOAT_EQ(m_Frontiers->m_IniSizes[side], 4000.0f);
    EXPECT_FLOAT_EQ(m_Frontiers->m_CameraBases[0][GCM_CAMERA_GAME][GameFrontiersModule::CAM_NORTH], 4000.0f);
    EXPECT_FLOAT_EQ(m_Frontiers->m_Coefficients[1][GCM_CAMERA_GAME], 3000.0f);
    // Every type has its sections; the free camera has no band.
    for (int type = 0; type < GameFrontiersModule::CAMERA_TYPES; ++type)
        EXPECT_NE(m_Frontiers->m_Coefficients[0][type], 50000.0f) << type;
    EXPECT_FLOAT_EQ(m_Frontiers->m_CameraBases[1][GCM_CAMERA_FREE][GameFrontiersModule::CAM_EAST], 0.0f);
}
