// Tests of the impostors: editing by name, the ring, the blend, the cameras that see them, single shots, the
// picture list and the save block with its limits.
#include "envImpostor.h"
#include "envImpostorModule.h"
#include "envTestSupport.h"
#include "envWeatherHooks.h"
#include "envWeatherModule.h"
#include "genCameraModule.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkVString.h"
#include "qmMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Checks the impostors through the weather module that owns them, on a null device whose counters
// and render states stand in for looking at pixels. The fixture builds the engine, cameras and
// weather module in that order for each test, and a file-level quality value feeds the texture
// quality hook. The tests edit impostors by name, then read back their fields, the draw calls they
// cause, the shot names they request or the bytes they save. The save tests pass those bytes to a
// second weather module, so that nothing held by the first can make a read look right.
constexpr float s_ImpostorPi = 3.14159265f;

// A captureless lambda in SetUp reads this, so a test can change the quality between two calls.
// SetUp puts it back to 0, because the value outlives each fixture.
int32_t s_ImpostorQuality = 0;

// The null device's engine, a camera module and the weather module that owns the impostors.
class envImpostorTest : public envPresetTest
{
protected:
    void SetUp() override
    {
        envPresetTest::SetUp();
        m_Engine = qgEngineDx::Create();
        // The null machine has to be chosen before InitDirect3D, which creates the device on it.
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        s_ImpostorQuality = 0;
        envGetWeatherHooks().m_GetTextureQuality = []() { return s_ImpostorQuality; };
        m_Cameras = std::make_unique<genCameraModule>(nullptr);
        // The free camera is one that sees the impostors, so a test that sets no camera can still
        // count draws.
        m_Cameras->SetCurrentCameraType(GCM_CAMERA_FREE);
        m_Weather = std::make_unique<envWeatherModule>();
        m_Weather->GetImpostors().Init();
    }
    void TearDown() override
    {
        // Taken down in the reverse of SetUp: the weather module and its impostors go while the
        // engine still exists. The hook is cleared because it is shared by the whole process.
        m_Weather.reset();
        m_Cameras.reset();
        envGetWeatherHooks().m_GetTextureQuality = nullptr;
        qgEngineDx::Destroy();
        envPresetTest::TearDown();
    }
    envImpostorModule& Impostors() { return m_Weather->GetImpostors(); }
    void Set(const char* name, const char* texture = "hills")
    {
        // Several tests rely on these numbers: x 1 for the world matrix check, z 3 and yaw 0.5 for
        // the lookup, height scale 3 for the save block.
        Impostors().SetImpostor(qkString(name), qkString(texture), P3f(1.0f, 2.0f, 3.0f), 0.5f, 0.25f, 2.0f, 3.0f);
    }
    uint32_t DrawCalls()
    {
        // The device counter keeps running, so the calls of this one Draw are the difference
        // between two readings.
        const uint32_t before = m_Engine->GetDeviceCounters().m_DrawCalls;
        Impostors().Draw();
        return m_Engine->GetDeviceCounters().m_DrawCalls - before;
    }

    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<genCameraModule> m_Cameras;
    std::unique_ptr<envWeatherModule> m_Weather;
};

TEST_F(envImpostorTest, NamesAreStoredInLowerCaseAndAnEmptyNameDoesNothing)
{
    Impostors().SetImpostor(qkString(""), qkString("hills"), P3f(0, 0, 0), 0, 0, 1, 1);
    EXPECT_EQ(Impostors().GetCount(), 0u);
    Set("Hill_North");
    ASSERT_EQ(Impostors().GetCount(), 1u);
    EXPECT_STREQ(Impostors().GetAt(0).m_Name.c_str(), "hill_north");
    EXPECT_TRUE(Impostors().IsModified());
    qkString texture;
    P3f position;
    float yaw = 0, pitch = 0, width = 0, height = 0;
    // The lookup folds case too, so the capitals find the entry stored as hill_north.
    ASSERT_TRUE(Impostors().GetImpostor(qkString("HILL_NORTH"), texture, position, yaw, pitch, width, height));
    EXPECT_STREQ(texture.c_str(), "hills");
    EXPECT_FLOAT_EQ(position.z, 3.0f);
    EXPECT_FLOAT_EQ(yaw, 0.5f);
    EXPECT_FLOAT_EQ(height, 3.0f);
    EXPECT_TRUE(Impostors().GetAt(0).m_QuadBuilt);
    // Setting it again changes the one impostor.
    Impostors().SetModified(false);
    // The name and texture stay and only the placement changes. The position is taken over at
    // once, yet the modified flag cleared just before stays down.
    Impostors().SetImpostor(qkString("hill_north"), qkString("hills"), P3f(9, 9, 9), 0, 0, 1, 1);
    EXPECT_EQ(Impostors().GetCount(), 1u);
    EXPECT_FALSE(Impostors().IsModified());
    EXPECT_FLOAT_EQ(Impostors().GetAt(0).m_Position.x, 9.0f);
    EXPECT_FALSE(Impostors().GetImpostor(qkString("other"), texture, position, yaw, pitch, width, height));
    Impostors().RemoveImpostor(qkString("Hill_North"));
    EXPECT_EQ(Impostors().GetCount(), 0u);
    EXPECT_EQ(Impostors().Find(qkString("hill_north")), nullptr);
}

TEST_F(envImpostorTest, ASecondRingReplacesTheFirstOnlyAndFacesTheCentre)
{
    Set("single");
    Impostors().CreateOctagon(qkString("hills"), 1.0f, 1.0f, 500.0f);
    // Hills and hills fold to the same ring, so these eight replace the earlier eight: 1 single +
    // 8 = 9, where keeping both rings would give 17.
    Impostors().CreateOctagon(qkString("Hills"), 2.0f, 1.5f, 700.0f);
    ASSERT_EQ(Impostors().GetCount(), 9u);
    EXPECT_STREQ(Impostors().GetAt(0).m_Name.c_str(), "single");
    qkVString names;
    Impostors().ListImpostorNames(names);
    ASSERT_EQ(names.size(), 9u);
    EXPECT_STREQ(names[1].c_str(), "hills_nord");
    EXPECT_STREQ(names[8].c_str(), "hills_nordouest");
    // The default map: 192 cells of 800 each way, its centre at 76800.
    const float distance = 2.0f * 51200.0f * 0.5f / std::tan(0.3926991f);
    // The distance is about 123608, the apothem of a regular octagon with sides of 102400. For i =
    // 2 the angle is a quarter turn, so the member stands at x = 76800 + 123608 = 200408 and y =
    // 76800, with a yaw of 3/2 pi.
    for (uint32_t i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        const envImpostor& ring = Impostors().GetAt(i + 1);
        const float angle = float(i) * s_ImpostorPi / 4.0f;
        EXPECT_TRUE(ring.m_RingMember);
        EXPECT_NEAR(ring.m_Position.x, 76800.0f + distance * std::sin(angle), 1.0f);
        EXPECT_NEAR(ring.m_Position.y, 76800.0f + distance * std::cos(angle), 1.0f);
        EXPECT_FLOAT_EQ(ring.m_Position.z, 700.0f);
        // The yaw turns against the angle. The first member is expected at 0 and not at a full
        // turn, which would be the same direction but would miss the tolerance.
        EXPECT_NEAR(ring.m_Yaw, i == 0 ? 0.0f : 2.0f * s_ImpostorPi - angle, 1e-5f);
        EXPECT_FLOAT_EQ(ring.m_WidthScale, 2.0f);
        EXPECT_FLOAT_EQ(ring.m_HeightScale, 1.5f);
        EXPECT_FLOAT_EQ(ring.m_Sizes[0][0], 512.0f);
    }
}

TEST_F(envImpostorTest, TheBlendIsClampedToAByte)
{
    const struct
    {
        float t;
        // The product with 255 is cut, not rounded: 0.5 gives 127.5 and so 127. 1.5 would give 382
        // and stops at 255. NAN compares false with everything, so a plain pair of limit checks
        // can let it through; it has to end at 0.
        int32_t blend;
    } cases[] = {{1.5f, 255}, {-0.2f, 0}, {0.5f, 127}, {1.0f, 255}, {NAN, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.t);
        Impostors().Update(2, 3, c.t);
        EXPECT_EQ(Impostors().GetBlend(), c.blend);
        // The two phases are stored as given even when the blend had to be clamped.
        EXPECT_EQ(Impostors().GetPhaseA(), 2);
        EXPECT_EQ(Impostors().GetPhaseB(), 3);
    }
}

TEST_F(envImpostorTest, OnlyCamerasNearTheGroundSeeThem)
{
    Set("a");
    Set("b");
    const struct
    {
        E_GCM_CameraParam camera;
        // Two impostors are held, so a camera that sees them costs one draw call for each, and one
        // that does not costs none.
        uint32_t draws;
    } cases[] = {{GCM_CAMERA_STREET, 0},       {GCM_CAMERA_GAME, 0},         {GCM_CAMERA_MAPPY, 0},
                 {GCM_CAMERA_FIRST_PERSON, 2}, {GCM_CAMERA_SEVEN_DOLLAR, 2}, {GCM_CAMERA_POSTAL_CARD, 2},
                 {GCM_CAMERA_FREE, 2},         {GCM_CAMERA_THIRD_PERSON, 2}, {GCM_CAMERA_HIGH_GAME, 0},
                 {GCM_CAMERA_FPS, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.camera);
        m_Cameras->SetCurrentCameraType(c.camera);
        EXPECT_EQ(DrawCalls(), c.draws);
    }
    // Each is drawn in its place as a strip of two triangles, the blend in the factor's alpha, and the world
    // matrix is given back.
    m_Cameras->SetCurrentCameraType(GCM_CAMERA_FREE);
    Impostors().Update(0, 1, 0.5f);
    qmMatrix identity;
    identity.SetIdentity();
    // A known matrix goes in first. Both impostors stand at x 1, so a world matrix left behind by
    // the drawing would show 1 in element 12 and not 0.
    m_Engine->SetWorldMatrix(identity, true);
    EXPECT_EQ(DrawCalls(), 2u);
    EXPECT_EQ(m_Engine->GetLastDraw()[2], 2u);
    // A blend of 127 moved up 24 bits is 0x7F000000: the alpha byte is set and the three colour
    // bytes are zero.
    EXPECT_EQ(m_Engine->GetRenderState(60), 127u << 24);
    EXPECT_FLOAT_EQ(m_Engine->GetWorldMatrix()[12], 0.0f);
    // At the Low quality nothing is drawn, and a new impostor gets no pictures.
    s_ImpostorQuality = 2;
    // The quality is looked at when drawing as well, so impostors made at a higher quality vanish
    // too.
    EXPECT_EQ(DrawCalls(), 0u);
    Set("c", "other");
    EXPECT_FLOAT_EQ(Impostors().Find(qkString("c"))->m_Sizes[0][0], 0.0f);
}

TEST_F(envImpostorTest, ASingleShotSavesPhasesThreeToZeroWithTheSkyHidden)
{
    // Setting the phase starts the series, which counts down to 0. Six frames are run for four
    // pictures so that the last two show that it stops by itself.
    Impostors().m_ShotPhase = 3;
    Impostors().m_ShotName = "temp";
    std::vector<int32_t> forced;
    std::vector<std::string> names;
    for (int frame = 0; frame < 6; ++frame)
    {
        // Clears the request of the frame before, so that a pending screenshot after TakeShot can
        // only come from this frame.
        m_Engine->RequestScreenshot(nullptr, nullptr, 0);
        Impostors().PrepareShot();
        // Read between the two calls, while the phase to be shot is in force; -1 means that no day
        // effect is forced.
        forced.push_back(m_Weather->GetForcedDayEffect());
        if (Impostors().m_ShotPhase >= 0)
        {
            EXPECT_FALSE(m_Weather->IsSkyBoxEnabled());
        }
        Impostors().TakeShot();
        if (m_Engine->IsScreenShotPending())
            names.push_back(m_Engine->GetScreenShotName().c_str());
    }
    EXPECT_EQ(forced, (std::vector<int32_t>{3, 2, 1, 0, -1, -1}));
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "..\\Data\\environment\\impostors\\temp_3.bmp");
    EXPECT_EQ(names[3], "..\\Data\\environment\\impostors\\temp_0.bmp");
    EXPECT_TRUE(m_Weather->IsSkyBoxEnabled());
}

// Without a world to draw, or for a size the target cannot take, the shooting writes nothing and leaves the camera,
// the forced day effect and the shooting flag as they were.
TEST_F(envImpostorTest, ShootingWithoutAWorldOrWithABadSizeWritesNothing)
{
    m_Cameras->SetCurrentCameraPosition(P3f(1.0f, 2.0f, 3.0f));
    // 64 x 32 is an acceptable size, so that row is refused for the lack of a world alone.
    const struct
    {
        int32_t m_Width;
        int32_t m_Height;
    } sizes[] = {{64, 32}, {0, 32}, {64, -1}, {4097, 32}};
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(testing::Message() << size.m_Width << " x " << size.m_Height);
        EXPECT_FALSE(Impostors().ShootImpostors(qkString((m_Folder.Path() / "ring").string().c_str()), size.m_Width,
                                                size.m_Height, 1.0f, 0.0f));
        EXPECT_FALSE(Impostors().IsShooting());
        EXPECT_EQ(m_Weather->GetForcedDayEffect(), -1);
        EXPECT_EQ(m_Cameras->GetCurrentCameraType(), GCM_CAMERA_FREE);
        EXPECT_EQ(m_Cameras->GetCurrentCameraPosition().x, 1.0f);
    }
    EXPECT_FALSE(std::filesystem::exists(m_Folder.Path() / "ring_nord_0.tga"));
}

TEST_F(envImpostorTest, ThePictureListGivesEachBaseOnceInLowerCase)
{
    const std::filesystem::path root = m_Folder.Path();
    std::filesystem::create_directories(root / "program");
    std::filesystem::create_directories(root / "DATA" / "environment" / "impostors");
    // The first two differ in case and number but share the base hills, and the text file must not
    // be listed: four files give two names.
    for (const char* name : {"Hills_0.tga", "hills_1.tga", "sea_2.tga", "notes.txt"})
        std::ofstream(root / "DATA" / "environment" / "impostors" / name) << "x";
    // The pictures are looked for relative to the current folder, hence the sibling folders
    // program and DATA. The current folder belongs to the whole process, so it is put back before
    // the first assertion that could leave the test.
    const std::filesystem::path kept = std::filesystem::current_path();
    std::filesystem::current_path(root / "program");
    qkVString names;
    Impostors().ListTextureNames(names);
    std::filesystem::current_path(kept);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_STREQ(names[0].c_str(), "hills");
    EXPECT_STREQ(names[1].c_str(), "sea");
}

// The impostors written and read back into a new weather module.
TEST_F(envImpostorTest, TheSaveBlockKeepsEveryImpostorAndRefusesWhatIsOutOfBounds)
{
    Set("Alpha", "hills");
    Impostors().CreateOctagon(qkString("hills"), 1.0f, 1.0f, 100.0f);
    const std::vector<uint8_t> bytes = envSaved(Impostors());
    envWeatherModule other;
    ASSERT_TRUE(envRead(other.GetImpostors(), bytes));
    ASSERT_EQ(other.GetImpostors().GetCount(), 9u);
    EXPECT_STREQ(other.GetImpostors().GetAt(0).m_Name.c_str(), "alpha");
    EXPECT_FLOAT_EQ(other.GetImpostors().GetAt(0).m_HeightScale, 3.0f);
    EXPECT_TRUE(other.GetImpostors().GetAt(3).m_RingMember);
    EXPECT_TRUE(other.GetImpostors().GetAt(3).m_QuadBuilt);
    // Saving what was read must give the same bytes, which also covers the fields not compared one
    // by one.
    EXPECT_EQ(envSaved(other.GetImpostors()), bytes);

    // A count beyond 256, or beyond what the bytes hold, reads nothing.
    for (uint32_t count : {257u, 9u})
    {
        SCOPED_TRACE(count);
        // The first eight bytes are kept and the count is written after them. 257 is one past the
        // limit; 9 is within it, but no impostor follows.
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 8);
        envPut32(cut, count);
        qkMemReportCatcher reports({qkERR_CORRUPT_DATA, qkERR_FAILED, qkERR_WARNING});
        EXPECT_FALSE(envRead(other.GetImpostors(), cut));
        // A refused read leaves the list empty, even though nine impostors were held before the
        // first one.
        EXPECT_EQ(other.GetImpostors().GetCount(), 0u);
    }
}

// The weather module's situation block carries the impostors; a block before version 6 leaves none.
TEST_F(envImpostorTest, TheSituationBlockCarriesTheImpostorsFromVersionSix)
{
    Set("Alpha");
    Set("beta");
    std::vector<uint8_t> bytes = envSaved(*m_Weather);
    envWeatherModule other;
    // This one must be gone after the read: the block replaces the list and does not add to it.
    other.GetImpostors().SetImpostor(qkString("old"), qkString("x"), P3f(0, 0, 0), 0, 0, 1, 1);
    ASSERT_TRUE(envRead(other, bytes));
    ASSERT_EQ(other.GetImpostors().GetCount(), 2u);
    EXPECT_STREQ(other.GetImpostors().GetAt(1).m_Name.c_str(), "beta");
    // A damaged block keeps the impostors held.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
    {
        qkMemReportCatcher reports({qkERR_CORRUPT_DATA, qkERR_FAILED, qkERR_WARNING});
        EXPECT_FALSE(envRead(other, cut));
    }
    // Unlike a read of the impostors' own block, which empties the list on failure, a failed
    // situation read leaves the two held.
    EXPECT_EQ(other.GetImpostors().GetCount(), 2u);
}

// Separators, a colon, a double dot and control characters are refused, so a name cannot lead out
// of the pictures' folder. The double dot is refused even inside a name, as in a..b, and an empty
// name counts as plain.
TEST(envImpostor, OnlyPlainPictureNamesLoad)
{
    const struct
    {
        const char* name;
        bool plain;
    } cases[] = {{"hills", true},    {"hills_b", true}, {"../hills", false},  {"a/b", false}, {"a\\b", false},
                 {"c:hills", false}, {"a..b", false},   {"tab\there", false}, {"", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(envImpostor::IsPlainName(qkString(c.name)), c.plain);
    }
}

} // namespace
