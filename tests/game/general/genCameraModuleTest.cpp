// Tests of the camera module: its cameras by name, the current and controlled camera, the frame's smoothing,
// changed sets given again, the toggles, CenterOn, and the situation block read whole or refused whole.
#include "genCameraTestWorld.h"
#include "qkStreamBin.h"
#include "qmRay.h"

#include <cmath>
#include <cstring>

namespace {

class genCameraModuleTest : public genCameraModuleFixture
{
protected:
    std::vector<uint8_t> Write()
    {
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        EXPECT_TRUE(m_Module.Serialize(out));
        return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    }
    bool Read(const std::vector<uint8_t>& bytes)
    {
        qkStreamBin in;
        EXPECT_TRUE(in.CreateCopy(bytes.data(), uint32_t(bytes.size())));
        in.SetMode(qkSTREAM_MODE_READ);
        return m_Module.Serialize(in);
    }
    static void PutS32(std::vector<uint8_t>& bytes, size_t at, int32_t value)
    {
        std::memcpy(bytes.data() + at, &value, 4);
    }
};

TEST_F(genCameraModuleTest, IgniteMakesTheDefaultAndSecondViewportCameras)
{
    EXPECT_EQ(m_Module.GetCameraCount(), 2u);
    genCameraEx* main = m_Module.FindCamera("genDefaultCamera");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(m_Module.GetCurrentCamera(), main);
    EXPECT_EQ(m_Module.GetControlledCamera(), main);
    EXPECT_TRUE(main->IsActive());
    EXPECT_EQ(main->GetController(), m_Module.GetTerrainBoundController());
    genCameraEx* second = m_Module.FindCamera("2ndVP_Camera");
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->IsActive());
    EXPECT_STREQ(second->GetController()->GetName(), "2nd viewport");
    EXPECT_STREQ(m_Module.GetFreeRoamController()->GetName(), "Free-Roam");
    EXPECT_EQ(m_Module.GetCurrentCameraType(), GCM_CAMERA_GAME);
    // The eye stands above the ground at the Game set's altitude.
    EXPECT_FLOAT_EQ(main->GetGoalPosition().z, Set(GCM_CAMERA_GAME).GetAltitude() + 200.0f);
    EXPECT_EQ(m_Module.AddCamera("genDefaultCamera"), nullptr);
    genCameraEx* added = m_Module.AddCamera("Extra", second);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetController(), second->GetController());
    m_Module.SetCurrentCameraByName("Extra");
    EXPECT_TRUE(added->IsActive());
    EXPECT_FALSE(main->IsActive());
    m_Module.SetCurrentCameraByName("Missing");
    EXPECT_EQ(m_Module.GetCurrentCamera(), added);
}

TEST_F(genCameraModuleTest, AFrameOfTwoSecondsMovesLikeOneOf33Milliseconds)
{
    struct Row
    {
        float m_Seconds;
        float m_Covered;
    };
    const Row rows[] = {
        {2.0f, 1.0f - std::exp(-0.033f * 10.0f)}, {0.1f, 1.0f - std::exp(-1.0f)}, {1.0f, 1.0f - std::exp(-10.0f)}};
    for (const Row& row : rows)
    {
        genCameraEx* camera = m_Module.FindCamera("2ndVP_Camera");
        camera->SetPosition(P3f(0.0f, 0.0f, 0.0f), true);
        camera->SetPosition(P3f(1000.0f, 0.0f, 0.0f), false);
        genCameraTestWorld::s_Seconds = row.m_Seconds;
        m_Module.Process();
        EXPECT_NEAR(camera->GetPosition().x, 1000.0f * row.m_Covered, 0.05f) << row.m_Seconds;
    }
}

// PrepareRender runs after the frame's Process: the view it gives is the camera as that Process left it, field of
// view included; once a frame gives its own view (simrun), that view stays.
TEST_F(genCameraModuleTest, PrepareRenderGivesTheViewOfTheCameraAsItStandsNow)
{
    genCameraEx* camera = m_Module.GetCurrentCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetPosition(P3f(5000.0f, -3000.0f, 4000.0f), true);
    camera->SetTarget(P3f(5000.0f, 2000.0f, 0.0f), true);
    camera->SetValue(0, 1.0f);
    camera->SetGoalFov(0.5f);
    camera->Update(10.0f);
    m_Module.PrepareRender();
    EXPECT_FLOAT_EQ(m_Module.GetCurrentCameraPosition().x, 5000.0f);
    EXPECT_FLOAT_EQ(m_Module.GetCurrentCameraPosition().y, -3000.0f);
    EXPECT_FLOAT_EQ(camera->GetRenderCamera().m_Fov, 0.5f);
    // The ray through the screen's middle runs from the eye toward the look-at point.
    qmRay ray;
    ASSERT_TRUE(m_Module.GetWorldRay(512.0f, 384.0f, 1024.0f, 768.0f, ray));
    const P3f direction = ray.m_Direction.Normalized();
    EXPECT_NEAR(direction.x, 0.0f, 1e-3f);
    EXPECT_NEAR(direction.y, 5000.0f / std::sqrt(5000.0f * 5000.0f + 4000.0f * 4000.0f), 1e-3f);
    // A frame's own view is kept.
    qmMatrix view(true), projection(true);
    m_Module.SetView(view, projection);
    camera->SetPosition(P3f(0.0f, 0.0f, 9000.0f), true);
    m_Module.PrepareRender();
    EXPECT_FLOAT_EQ(m_Module.GetCurrentCameraPosition().x, 5000.0f);
}

TEST_F(genCameraModuleTest, AChangedSetIsGivenAgainOnlyToTheControllersOfItsType)
{
    m_Controller->SetParams(&Set(GCM_CAMERA_NEIGHBOUR));
    m_Controller->SetParams(&Set(GCM_CAMERA_GAME));
    genCameraTestWorld::s_Seconds = 0.0f;
    m_Module.Process();
    Set(GCM_CAMERA_STREET).SetFov(0.9f);
    m_Module.Process();
    EXPECT_EQ(m_Controller->GetPreviousParams(), &Set(GCM_CAMERA_NEIGHBOUR));
    EXPECT_FALSE(Set(GCM_CAMERA_STREET).IsChanged());
    Set(GCM_CAMERA_GAME).SetFov(0.8f);
    m_Module.Process();
    EXPECT_EQ(m_Controller->GetPreviousParams(), &Set(GCM_CAMERA_GAME));
    EXPECT_FLOAT_EQ(m_Controller->GetWorkingCopy().GetFov(), 0.8f);
    EXPECT_FALSE(Set(GCM_CAMERA_GAME).IsChanged());
}

TEST_F(genCameraModuleTest, TheTogglesInstallTheFreeAndFpsSetsAndGiveBackTheType)
{
    m_Module.SetCameraType(GCM_CAMERA_HIGH_GAME, true);
    m_Module.ToggleFreeCamera(true);
    EXPECT_EQ(m_Module.GetCurrentCameraType(), GCM_CAMERA_FREE);
    m_Module.ToggleFpsCamera(true);
    EXPECT_EQ(m_Module.GetCurrentCameraType(), GCM_CAMERA_FPS);
    m_Module.ToggleFpsCamera(false);
    EXPECT_EQ(m_Module.GetCurrentCameraType(), GCM_CAMERA_HIGH_GAME);
}

TEST_F(genCameraModuleTest, CenterOnKeepsTheOffsetAndTheTypeLooksFromTheSouth)
{
    m_Camera->Update(genCameraEx::AtOnce);
    const P3f offset = m_Camera->GetPosition() - m_Camera->GetTarget();
    m_Module.CenterOn(P3f(30000.0f, 30000.0f, 0.0f));
    EXPECT_NEAR(m_Camera->GetGoalTarget().x, 30000.0f, 0.5f);
    EXPECT_NEAR(m_Camera->GetGoalPosition().x - 30000.0f, offset.x, 0.5f);
    EXPECT_NEAR(m_Camera->GetGoalPosition().y - 30000.0f, offset.y, 0.5f);
    m_Module.SetCameraTypeAndLookAt(GCM_CAMERA_NEIGHBOUR, P3f(20000.0f, 20000.0f, 0.0f));
    EXPECT_EQ(m_Module.GetCurrentCameraType(), GCM_CAMERA_NEIGHBOUR);
    EXPECT_NEAR(m_Camera->GetPosition().x, 20000.0f, 0.5f);
    EXPECT_NEAR(20000.0f - m_Camera->GetPosition().y, Set(GCM_CAMERA_NEIGHBOUR).GetRotationDist(), 0.5f);
}

TEST_F(genCameraModuleTest, TheBlockIsReadBackAndTheDefaultCameraIsCurrentAndControlled)
{
    m_Module.SetCameraType(GCM_CAMERA_HIGH_GAME, true);
    genCameraEx* extra = m_Module.AddCamera("Extra");
    extra->SetPosition(P3f(1.0f, 2.0f, 3.0f), true);
    m_Module.SetCurrentCamera(extra);
    m_Module.SetControlledCamera(extra);
    const std::vector<uint8_t> bytes = Write();
    ASSERT_TRUE(Read(bytes));
    EXPECT_EQ(m_Module.GetCameraCount(), 3u);
    EXPECT_EQ(m_Module.GetCurrentCamera(), m_Module.FindCamera("genDefaultCamera"));
    EXPECT_EQ(m_Module.GetControlledCamera(), m_Module.FindCamera("genDefaultCamera"));
    EXPECT_TRUE(m_Module.GetCurrentCamera()->IsActive());
    EXPECT_FALSE(m_Module.FindCamera("Extra")->IsActive());
    EXPECT_EQ(m_Module.FindCamera("Extra")->GetPosition(), P3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(m_Module.FindCamera("Extra")->GetController(), m_Module.GetTerrainBoundController());
    EXPECT_EQ(m_Module.FindCamera("2ndVP_Camera")->GetController(), m_Module.GetSecondViewportController());
    EXPECT_EQ(m_Module.GetCurrentCameraType(), GCM_CAMERA_HIGH_GAME);
    // Read back, the block is written again to the same bytes.
    const std::vector<uint8_t> again = Write();
    ASSERT_TRUE(Read(again));
    EXPECT_EQ(Write(), again);
}

TEST_F(genCameraModuleTest, OlderBlocksAreReadAndUnknownVersionsRefused)
{
    std::vector<uint8_t> bytes = Write();
    // Version 103 holds an s32 and a count more before the end.
    std::vector<uint8_t> older = bytes;
    PutS32(older, 0, int32_t(0x80000000u | 103u));
    older.insert(older.end() - 2, 8, 0);
    EXPECT_TRUE(Read(older));
    EXPECT_NE(m_Module.FindCamera("2ndVP_Camera"), nullptr);
    for (uint32_t version : {101u, 105u})
    {
        std::vector<uint8_t> unknown = bytes;
        PutS32(unknown, 0, int32_t(0x80000000u | version));
        genCameraEx* before = m_Module.GetDefaultCamera();
        EXPECT_FALSE(Read(unknown)) << version;
        EXPECT_EQ(m_Module.GetDefaultCamera(), before);
    }
}

TEST_F(genCameraModuleTest, ADamagedBlockLeavesTheCamerasAsTheyWere)
{
    m_Module.AddCamera("Extra");
    m_Module.AddCamera("Extrb");
    const std::vector<uint8_t> bytes = Write();
    // The first camera's name: a length word and the text after the count.
    const size_t count = 6;
    struct Row
    {
        const char* m_Name;
        std::vector<uint8_t> m_Bytes;
    };
    std::vector<Row> rows;
    {
        std::vector<uint8_t> many = bytes;
        PutS32(many, count, 65);
        rows.push_back({"65 cameras", many});
    }
    {
        std::vector<uint8_t> negative = bytes;
        PutS32(negative, count, -1);
        rows.push_back({"a negative count", negative});
    }
    {
        // "Extrb", read after "Extra", renamed to a second "Extra".
        std::vector<uint8_t> twice = bytes;
        const std::string from = "Extrb", to = "Extra";
        auto at = std::search(twice.begin(), twice.end(), from.begin(), from.end());
        ASSERT_NE(at, twice.end());
        std::copy(to.begin(), to.end(), at);
        rows.push_back({"a name twice", twice});
    }
    {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(bytes.size() / 2));
        rows.push_back({"cut in half", cut});
    }
    {
        std::vector<uint8_t> badType = bytes;
        // The Terrain-Bound block's type lies before its end tag and the block's end tag.
        PutS32(badType, badType.size() - 8, 12);
        rows.push_back({"a controller type of 12", badType});
    }
    {
        std::vector<uint8_t> notFinite = bytes;
        // The default camera's record holds its eye: put a NaN where the eye's x is.
        genCameraEx* main = m_Module.GetDefaultCamera();
        const float x = main->GetPosition().x;
        auto at = std::search(notFinite.begin(), notFinite.end(), reinterpret_cast<const uint8_t*>(&x),
                              reinterpret_cast<const uint8_t*>(&x) + 4);
        ASSERT_NE(at, notFinite.end());
        const float nan = std::nanf("");
        std::copy(reinterpret_cast<const uint8_t*>(&nan), reinterpret_cast<const uint8_t*>(&nan) + 4, at);
        rows.push_back({"a NaN eye", notFinite});
    }
    for (const Row& row : rows)
    {
        genCameraEx* main = m_Module.GetDefaultCamera();
        const P3f eye = main->GetPosition();
        genCameraTestWorld::s_Reports.clear();
        EXPECT_FALSE(Read(row.m_Bytes)) << row.m_Name;
        EXPECT_FALSE(genCameraTestWorld::s_Reports.empty()) << row.m_Name;
        EXPECT_EQ(m_Module.GetDefaultCamera(), main) << row.m_Name;
        EXPECT_EQ(main->GetPosition(), eye) << row.m_Name;
        EXPECT_EQ(m_Module.GetCameraCount(), 4u) << row.m_Name;
        EXPECT_EQ(m_Module.GetControlledCamera(), main) << row.m_Name;
    }
}

TEST_F(genCameraModuleTest, ABlockWithoutTheDefaultCamerasMakesThemAgain)
{
    genCameraModule other(nullptr);
    other.AddCamera("Only");
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(other.Serialize(out));
    const std::vector<uint8_t> bytes(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    ASSERT_TRUE(Read(bytes));
    EXPECT_EQ(m_Module.GetCameraCount(), 3u);
    ASSERT_NE(m_Module.GetDefaultCamera(), nullptr);
    EXPECT_EQ(m_Module.GetControlledCamera(), m_Module.GetDefaultCamera());
    EXPECT_EQ(m_Module.GetDefaultCamera()->GetController(), m_Module.GetTerrainBoundController());
    EXPECT_EQ(m_Module.FindCamera("2ndVP_Camera")->GetController(), m_Module.GetSecondViewportController());
}

} // namespace
