// Tests of the camera: its smoothing toward the goals, the hold time, the values it hands the render camera,
// its saved record read back, cut or holding values that are not finite, and its published properties.
#include "genCameraEx.h"
#include "qkErrorManager.h"
#include "qkStreamBin.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> s_CameraReports;

bool CatchCameraReport(const qkErrorInfo& info)
{
    s_CameraReports.emplace_back(info.m_Message);
    return true;
}

std::vector<uint8_t> WriteCamera(genCameraEx& camera)
{
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(camera.Serialize(out));
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
}

bool ReadCamera(genCameraEx& camera, const std::vector<uint8_t>& bytes)
{
    qkStreamBin in;
    EXPECT_TRUE(in.CreateCopy(bytes.data(), uint32_t(bytes.size())));
    in.SetMode(qkSTREAM_MODE_READ);
    return camera.Serialize(in);
}

class genCameraExTest : public testing::Test
{
protected:
    genCameraExTest()
    {
        s_CameraReports.clear();
        m_Kept = qkErrorManager::Get()->SetDefaultHandler(CatchCameraReport);
    }
    ~genCameraExTest() override { qkErrorManager::Get()->SetDefaultHandler(m_Kept); }

    qkErrorHandler m_Kept = nullptr;
    genCameraEx m_Camera;
};

TEST_F(genCameraExTest, StartsAtTheDefaults)
{
    EXPECT_FLOAT_EQ(m_Camera.GetValue(0), 1.0471976f);
    EXPECT_FLOAT_EQ(m_Camera.GetGoalFov(), 1.0471976f);
    EXPECT_FLOAT_EQ(m_Camera.GetValue(1), 1.3333334f);
    EXPECT_FLOAT_EQ(m_Camera.GetValue(2), 100.0f);
    EXPECT_FLOAT_EQ(m_Camera.GetValue(3), 110000.0f);
    EXPECT_FLOAT_EQ(m_Camera.GetValue(4), 10.0f);
    EXPECT_EQ(m_Camera.GetUp().z, 1.0f);
    EXPECT_FALSE(m_Camera.IsActive());
    EXPECT_EQ(m_Camera.GetController(), nullptr);
    // The render camera is set up apart from the camera's own values.
    EXPECT_FLOAT_EQ(m_Camera.GetRenderCamera().m_Fov, 0.5f);
    EXPECT_FLOAT_EQ(m_Camera.GetRenderCamera().m_Far, 1000.0f);
    EXPECT_EQ(m_Camera.GetType(), sgNode::Type_Node);
    EXPECT_STREQ(m_Camera.GetClassName(), "genCameraEx");
}

TEST_F(genCameraExTest, CurrentValuesApproachTheGoalsAtTheInertiaRate)
{
    struct Row
    {
        float m_Inertia;
        float m_Seconds;
        float m_Fraction;
    };
    const Row rows[] = {
        {10.0f, 0.1f, 0.63212056f},         {10.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.63212056f}, {10.0f, 0.5f, 0.99326205f},
        {10.0f, genCameraEx::AtOnce, 1.0f}, {0.0f, 5.0f, 0.0f},
    };
    for (const Row& row : rows)
    {
        genCameraEx camera;
        camera.SetValue(4, row.m_Inertia);
        camera.SetPosition(P3f(1000.0f, -2000.0f, 500.0f), false);
        camera.SetTarget(P3f(100.0f, 0.0f, 0.0f), false);
        camera.SetGoalFov(0.5f);
        camera.Update(row.m_Seconds);
        const float f = row.m_Fraction;
        EXPECT_NEAR(camera.GetPosition().x, 1000.0f * f, 1e-2f) << row.m_Inertia << " " << row.m_Seconds;
        EXPECT_NEAR(camera.GetPosition().y, -2000.0f * f, 1e-2f);
        EXPECT_NEAR(camera.GetPosition().z, 500.0f * f, 1e-2f);
        EXPECT_NEAR(camera.GetTarget().x, 100.0f * f, 1e-3f);
        EXPECT_NEAR(camera.GetFov(), 1.0471976f + (0.5f - 1.0471976f) * f, 1e-5f);
        // The goals stay where they were set.
        EXPECT_EQ(camera.GetGoalPosition().y, -2000.0f);
    }
}

TEST_F(genCameraExTest, AtOnceSetsTheCurrentValueAndTheGoal)
{
    m_Camera.SetPosition(P3f(1.0f, 2.0f, 3.0f), true);
    m_Camera.SetTarget(P3f(4.0f, 5.0f, 6.0f), true);
    EXPECT_EQ(m_Camera.GetPosition().y, 2.0f);
    EXPECT_EQ(m_Camera.GetGoalPosition().y, 2.0f);
    EXPECT_EQ(m_Camera.GetTarget().z, 6.0f);
    EXPECT_EQ(m_Camera.GetGoalTarget().z, 6.0f);
    // A step of any size then leaves them where they are.
    m_Camera.Update(0.25f);
    EXPECT_EQ(m_Camera.GetPosition().x, 1.0f);
}

TEST_F(genCameraExTest, AHoldTimeOnlyRunsDownAndNothingMoves)
{
    m_Camera.SetPosition(P3f(100.0f, 0.0f, 0.0f), false);
    m_Camera.SetHoldTime(0.3f);
    m_Camera.Update(0.2f);
    EXPECT_EQ(m_Camera.GetPosition().x, 0.0f);
    EXPECT_NEAR(m_Camera.GetHoldTime(), 0.1f, 1e-6f);
    // The step that ends the hold does not move either, and the time does not go below 0.
    m_Camera.Update(0.5f);
    EXPECT_EQ(m_Camera.GetHoldTime(), 0.0f);
    EXPECT_EQ(m_Camera.GetPosition().x, 0.0f);
    m_Camera.Update(0.1f);
    EXPECT_NEAR(m_Camera.GetPosition().x, 63.212056f, 1e-3f);
    m_Camera.SetHoldTime(-4.0f);
    EXPECT_EQ(m_Camera.GetHoldTime(), 0.0f);
}

TEST_F(genCameraExTest, ValuesGoToTheRenderCameraAndAnUnknownIndexChangesNothing)
{
    m_Camera.SetValue(0, 0.9f);
    m_Camera.SetValue(1, 1.5f);
    m_Camera.SetValue(2, 50.0f);
    m_Camera.SetValue(3, 90000.0f);
    m_Camera.SetValue(4, 3.0f);
    m_Camera.SetValue(5, 77.0f);
    m_Camera.SetValue(-1, 77.0f);
    const qgCamera& render = m_Camera.GetRenderCamera();
    EXPECT_FLOAT_EQ(render.m_Fov, 0.9f);
    EXPECT_FLOAT_EQ(render.m_Aspect, 1.5f);
    EXPECT_FLOAT_EQ(render.m_Near, 50.0f);
    EXPECT_FLOAT_EQ(render.m_Far, 90000.0f);
    EXPECT_FLOAT_EQ(m_Camera.GetValue(4), 3.0f);
    EXPECT_EQ(m_Camera.GetValue(5), 0.0f);
    // The goal field of view is apart from the current one.
    EXPECT_FLOAT_EQ(m_Camera.GetGoalFov(), 1.0471976f);
}

TEST_F(genCameraExTest, ApplyHandsTheCurrentViewToTheRenderCamera)
{
    m_Camera.SetValue(0, 1.0f);
    m_Camera.SetValue(1, 1.0f);
    m_Camera.SetPosition(P3f(0.0f, -1000.0f, 1000.0f), true);
    m_Camera.SetTarget(P3f(0.0f, 0.0f, 0.0f), true);
    m_Camera.SetPosition(P3f(5000.0f, 5000.0f, 5000.0f), false);
    m_Camera.Apply();
    qgCamera& render = m_Camera.GetRenderCamera();
    EXPECT_EQ(render.m_Eye.y, -1000.0f);
    EXPECT_EQ(render.m_Target.x, 0.0f);
    EXPECT_EQ(render.m_Up.z, 1.0f);
    // Seen from the south, a point east of the target is on the screen's right, a point above it higher up.
    const P3f centre = render.ProjectToScreen(P3f(0.0f, 0.0f, 0.0f));
    const P3f east = render.ProjectToScreen(P3f(100.0f, 0.0f, 0.0f));
    const P3f up = render.ProjectToScreen(P3f(0.0f, 0.0f, 100.0f));
    EXPECT_NEAR(centre.x, 0.5f, 1e-4f);
    EXPECT_GT(east.x, centre.x);
    EXPECT_LT(up.y, centre.y);
    // The cursor ray through the viewport's centre runs from the eye toward the target.
    qgCamera::Ray ray;
    m_Camera.ComputeCursorRay(ray, 50.0f, 50.0f, qgCamera::Rect{0.0f, 0.0f, 100.0f, 100.0f});
    EXPECT_NEAR(ray.m_Direction.y, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(ray.m_Direction.z, -std::sqrt(0.5f), 1e-3f);
}

TEST_F(genCameraExTest, ResetDefaultsKeepsTheHoldTimeAndTheRenderCamera)
{
    m_Camera.SetPosition(P3f(1.0f, 2.0f, 3.0f), true);
    m_Camera.SetValue(2, 5.0f);
    m_Camera.SetActive(true);
    m_Camera.SetHoldTime(2.0f);
    m_Camera.ResetDefaults();
    EXPECT_EQ(m_Camera.GetPosition().y, 0.0f);
    EXPECT_EQ(m_Camera.GetGoalPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(m_Camera.GetValue(2), 100.0f);
    EXPECT_FALSE(m_Camera.IsActive());
    EXPECT_FLOAT_EQ(m_Camera.GetHoldTime(), 2.0f);
    EXPECT_FLOAT_EQ(m_Camera.GetRenderCamera().m_Near, 5.0f);
}

TEST_F(genCameraExTest, TheRecordReadsBackWhole)
{
    m_Camera.SetName("genDefaultCamera");
    m_Camera.SetPosition(P3f(10.0f, 20.0f, 30.0f), true);
    m_Camera.SetPosition(P3f(11.0f, 21.0f, 31.0f), false);
    m_Camera.SetTarget(P3f(40.0f, 50.0f, 60.0f), true);
    m_Camera.SetTarget(P3f(41.0f, 51.0f, 61.0f), false);
    m_Camera.SetValue(3, 70000.0f);
    m_Camera.SetActive(true);
    m_Camera.Apply();
    const std::vector<uint8_t> bytes = WriteCamera(m_Camera);

    genCameraEx back;
    ASSERT_TRUE(ReadCamera(back, bytes));
    EXPECT_STREQ(back.GetName().c_str(), "genDefaultCamera");
    EXPECT_EQ(back.GetPosition().z, 30.0f);
    EXPECT_EQ(back.GetGoalPosition().z, 31.0f);
    EXPECT_EQ(back.GetTarget().x, 40.0f);
    EXPECT_EQ(back.GetGoalTarget().x, 41.0f);
    EXPECT_TRUE(back.IsActive());
    EXPECT_EQ(back.GetRenderCamera().m_Far, 70000.0f);
    EXPECT_EQ(back.GetRenderCamera().m_Eye.y, 20.0f);
    // Written again, the record is the same bytes.
    EXPECT_EQ(WriteCamera(back), bytes);
    EXPECT_TRUE(s_CameraReports.empty());
}

TEST_F(genCameraExTest, ACutOrUnsoundRecordLeavesTheCameraAsItWas)
{
    genCameraEx source;
    source.SetName("Cam");
    source.SetPosition(P3f(10.0f, 20.0f, 30.0f), true);
    std::vector<uint8_t> bytes = WriteCamera(source);
    // The eye's first float lies after the node part and the reserved byte: find it by its value.
    const float ten = 10.0f;
    size_t at = 0;
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, &ten, 4) == 0)
            at = i;
    ASSERT_GT(at, 0u);
    for (size_t cut : {bytes.size() - 1, at + 6, at - 1, size_t(3)})
    {
        s_CameraReports.clear();
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(cut));
        EXPECT_FALSE(ReadCamera(m_Camera, part)) << cut;
        EXPECT_FALSE(s_CameraReports.empty()) << cut;
        EXPECT_EQ(m_Camera.GetPosition().x, 0.0f);
    }
    const float nan = std::nanf("");
    std::memcpy(bytes.data() + at, &nan, 4);
    s_CameraReports.clear();
    EXPECT_FALSE(ReadCamera(m_Camera, bytes));
    ASSERT_FALSE(s_CameraReports.empty());
    EXPECT_NE(s_CameraReports.back().find("not finite"), std::string::npos);
    EXPECT_EQ(m_Camera.GetPosition().y, 0.0f);
    EXPECT_EQ(m_Camera.GetRenderCamera().m_Far, 1000.0f);
}

TEST_F(genCameraExTest, PublishesItsProperties)
{
    qpPropertyManager* manager = qpPropertyManager::Start(true);
    ASSERT_NE(manager, nullptr);
    manager->RegisterValueTypes();
    m_Camera.SetName("Cam");
    qpVariable* near = m_Camera.FindVariable("Near Plane");
    qpVariable* fov = m_Camera.FindVariable("FOV");
    qpVariable* position = m_Camera.FindVariable("Current Position");
    qpVariable* name = m_Camera.FindVariable("Node/Name");
    ASSERT_NE(near, nullptr);
    ASSERT_NE(fov, nullptr);
    ASSERT_NE(position, nullptr);
    ASSERT_NE(name, nullptr);
    qkString text;
    ASSERT_TRUE(name->ToString(text));
    EXPECT_STREQ(text.c_str(), "Cam");
    // The position is set at once, goal and current.
    ASSERT_TRUE(position->FromString(qkString("1 2 3")));
    EXPECT_EQ(m_Camera.GetPosition().y, 2.0f);
    EXPECT_EQ(m_Camera.GetGoalPosition().z, 3.0f);
    EXPECT_NE(m_Camera.FindVariable("Far Plane"), nullptr);
    EXPECT_NE(m_Camera.FindVariable("Current Target"), nullptr);
    EXPECT_EQ(m_Camera.FindVariable("Eye"), nullptr);
    ASSERT_TRUE(near->FromString(qkString("250")));
    EXPECT_FLOAT_EQ(m_Camera.GetValue(2), 250.0f);
    EXPECT_FLOAT_EQ(m_Camera.GetRenderCamera().m_Near, 250.0f);
    ASSERT_TRUE(fov->FromString(qkString("0.75")));
    EXPECT_FLOAT_EQ(m_Camera.GetGoalFov(), 0.75f);
    EXPECT_FLOAT_EQ(m_Camera.GetFov(), 1.0471976f);
    qpPropertyManager::Stop();
}

} // namespace
