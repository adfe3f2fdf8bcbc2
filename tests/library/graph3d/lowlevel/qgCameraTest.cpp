// Tests of the camera model and the camera: properties, the serialized record, matrices and queries.
#include "qgCamera.h"

#include "qgEngineDx.h"
#include "qkStreamBin.h"
#include "qmFrustum.h"
#include "qmPlane.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr float s_Pi = 3.14159265f;

::testing::AssertionResult MatrixNear(const qmMatrix& actual, const glm::mat4& expected, float tolerance)
{
    // Both matrices are compared as 16 floats in storage order, so this also checks that qmMatrix
    // lays out its elements as glm does, column by column.
    const float* e = glm::value_ptr(expected);
    // The comparison is negated rather than written with > so that a NaN element fails: every
    // comparison with NaN is false.
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(actual[i] - e[i]) <= tolerance))
            return ::testing::AssertionFailure() << "element " << i << ": " << actual[i] << " against " << e[i];
    return ::testing::AssertionSuccess();
}

// Hands the camera's points to glm, whose functions supply the expected matrices independently of
// the camera's own code.
glm::vec3 G(const P3f& p)
{
    return glm::vec3(p.x, p.y, p.z);
}

// A camera 100 units south of the origin looking north with Z up.
qgCamera MakeCamera()
{
    qgCamera camera;
    camera.m_Eye = P3f(10.0f, -100.0f, 30.0f);
    camera.m_Target = P3f(10.0f, 0.0f, 30.0f);
    camera.m_Up = P3f(0.0f, 0.0f, 1.0f);
    // The angle is the horizontal one, 90 degrees, with aspect 2, near 1 and far 1000. The
    // expected numbers in the cases below are worked out from these values.
    camera.SetProjection(s_Pi / 2.0f, 2.0f, 1.0f, 1000.0f);
    return camera;
}

// Only the property tests need the manager, so it is started and stopped around each of them. The
// other tests use plain TEST and run without it.
class qgCameraTest : public testing::Test
{
protected:
    void SetUp() override
    {
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        // The value types have to be registered before a test converts properties to or from text.
        manager->RegisterValueTypes();
    }
    void TearDown() override { qpPropertyManager::Stop(); }
};

// A path that is not published and a value that cannot be turned into text both give "(none)", so
// a test that expects it does not tell the two apart.
std::string Text(qgCameraMdl& object, const char* path)
{
    qpVariable* variable = object.FindVariable(path);
    qkString out;
    if (variable == nullptr || !variable->ToString(out))
        return "(none)";
    return out.c_str();
}

bool Write(qgCameraMdl& object, const char* path, const char* text)
{
    qpVariable* variable = object.FindVariable(path);
    return variable != nullptr && variable->FromString(qkString(text));
}

TEST_F(qgCameraTest, PropertiesBindTheFieldsInTheModelAndUnderMdlInTheCamera)
{
    qgCameraMdl model;
    qgCamera camera;
    struct Case
    {
        const char* m_Path;
        const char* m_Text;
        // A pointer to a member of the model also applies to the camera, which derives from it, so
        // one table serves both objects.
        float qgCameraMdl::*m_Field;
        float m_Stored;
    };
    // The angle is text in degrees but stored in radians, so "90" must end up as 1.5707963. The
    // other rows store the number as written.
    const Case cases[] = {
        {"Fov", "90", &qgCameraMdl::m_Fov, 1.5707963f},
        {"Roll", "0.5", &qgCameraMdl::m_Roll, 0.5f},
        {"Near", "2.5", &qgCameraMdl::m_Near, 2.5f},
        {"Far", "5000", &qgCameraMdl::m_Far, 5000.0f},
        {"OrthDist", "250", &qgCameraMdl::m_OrthoDistance, 250.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Path);
        ASSERT_TRUE(Write(model, c.m_Path, c.m_Text));
        EXPECT_NEAR(model.*c.m_Field, c.m_Stored, 1e-6f);
        const std::string mdlPath = std::string("Mdl/") + c.m_Path;
        ASSERT_TRUE(Write(camera, mdlPath.c_str(), c.m_Text));
        EXPECT_NEAR(camera.*c.m_Field, c.m_Stored, 1e-6f);
        qpVariable* variable = camera.FindVariable(mdlPath.c_str());
        ASSERT_NE(variable, nullptr);
        qkString out;
        ASSERT_TRUE(variable->ToString(out));
        // The text is read back as a number because its formatting need not match the input. For
        // the angle this also checks the way back from radians to degrees, hence the wider
        // tolerance.
        EXPECT_NEAR(std::stof(out.c_str()), std::stof(c.m_Text), 1e-3f);
    }
    ASSERT_TRUE(Write(model, "Ortho", "1"));
    EXPECT_TRUE(model.m_Ortho);
    ASSERT_TRUE(Write(model, "Pos", "1 2 3"));
    EXPECT_EQ(model.m_Eye.x, 1.0f);
    EXPECT_EQ(model.m_Eye.z, 3.0f);
    ASSERT_TRUE(Write(camera, "Mdl/Target", "4 5 6"));
    EXPECT_EQ(camera.m_Target.y, 5.0f);
    // Aspect, up, the name and the matrices are not published; the camera has only the "Mdl/" copies.
    EXPECT_EQ(Text(model, "Aspect"), "(none)");
    EXPECT_EQ(Text(model, "Up"), "(none)");
    EXPECT_EQ(Text(camera, "Fov"), "(none)");
}

TEST(qgCamera, TheDocumentedCasesHold)
{
    struct Case
    {
        const char* m_Name;
        // The lambdas capture nothing and so convert to plain function pointers. Each builds its
        // own camera, so the cases do not depend on their order.
        void (*m_Check)();
    };
    const Case cases[] = {
        {"vertical field of view at 90 degrees and aspect 2",
         [] {
             qgCamera camera = MakeCamera();
             // At 90 degrees across, half the width at distance 1 is tan 45 = 1. Divided by the
             // aspect 2 this gives half the height, 0.5, so the vertical angle is 2 atan(0.5),
             // about 0.9273 or 53.13 degrees.
             EXPECT_NEAR(camera.GetVerticalFov(), 2.0f * std::atan(0.5f), 1e-6f);
             EXPECT_NEAR(camera.GetVerticalFov(), 0.9273f, 1e-4f);
             EXPECT_NEAR(camera.GetFovDegrees(), 90.0f, 1e-4f);
         }},
        {"orthographic distance 100 and aspect 1.5",
         [] {
             qgCamera camera = MakeCamera();
             camera.m_Ortho = true;
             camera.m_OrthoDistance = 100.0f;
             camera.m_Aspect = 1.5f;
             camera.UpdateMatrices();
             // The orthographic distance is the full height of the view and the width follows from
             // the aspect: 100 high and 150 wide, so the edges lie at 50 and 75 on either side.
             EXPECT_TRUE(
                 MatrixNear(camera.m_Projection, glm::orthoRH_ZO(-75.0f, 75.0f, -50.0f, 50.0f, 1.0f, 1000.0f), 1e-6f));
             qmFrustum frustum;
             camera.GetFrustum(frustum);
             EXPECT_FLOAT_EQ(frustum.m_Width, 150.0f);
             EXPECT_FLOAT_EQ(frustum.m_Height, 100.0f);
         }},
        {"roll of a quarter turn",
         [] {
             qgCamera camera = MakeCamera();
             camera.m_Roll = s_Pi / 2.0f;
             camera.UpdateMatrices();
             // The roll multiplies from the left, so it turns the finished view about its own z
             // axis, by the negative angle. Applied on the right it would turn the world before
             // the camera looks at it.
             const glm::mat4 expected = glm::rotate(glm::mat4(1.0f), -s_Pi / 2.0f, glm::vec3(0, 0, 1)) *
                                        glm::lookAtRH(G(camera.m_Eye), G(camera.m_Target), G(camera.m_Up));
             EXPECT_TRUE(MatrixNear(camera.m_View, expected, 1e-5f));
         }},
        {"perspective by the vertical field of view",
         [] {
             qgCamera camera = MakeCamera();
             camera.UpdateMatrices();
             // glm takes the vertical angle, so the camera's horizontal 90 degrees must be
             // converted before the two matrices can agree.
             EXPECT_TRUE(MatrixNear(camera.m_Projection,
                                    glm::perspectiveRH_ZO(2.0f * std::atan(0.5f), 2.0f, 1.0f, 1000.0f), 1e-5f));
             EXPECT_TRUE(
                 MatrixNear(camera.m_View, glm::lookAtRH(G(camera.m_Eye), G(camera.m_Target), G(camera.m_Up)), 1e-5f));
         }},
        {"the target projects to the centre",
         [] {
             qgCamera camera = MakeCamera();
             const P3f screen = camera.ProjectToScreen(camera.m_Target);
             // Screen coordinates run from 0 to 1 over the view, with y growing downwards, so the
             // centre is 0.5 in both.
             EXPECT_NEAR(screen.x, 0.5f, 1e-6f);
             EXPECT_NEAR(screen.y, 0.5f, 1e-6f);
             EXPECT_GT(screen.z, 0.0f);
             EXPECT_LT(screen.z, 1.0f);
             // A point above the target lands in the upper half, one to the east in the right half.
             EXPECT_LT(camera.ProjectToScreen(camera.m_Target + P3f(0, 0, 10)).y, 0.5f);
             EXPECT_GT(camera.ProjectToScreen(camera.m_Target + P3f(10, 0, 0)).x, 0.5f);
         }},
        {"the pick ray at the centre is the direction",
         [] {
             const qgCamera camera = MakeCamera();
             qgCamera::Ray ray;
             // The rectangle starts at 20, 50 and is 800 by 400, so its centre is 20 + 400 = 420
             // and 50 + 200 = 250. A pick that ignored the rectangle's offset would miss the
             // centre.
             camera.GetPickRay(ray, 420.0f, 250.0f, qgCamera::Rect{20.0f, 50.0f, 800.0f, 400.0f});
             const P3f d = camera.GetDirection();
             // The comparison is exact: at the centre the sideways and upward parts must vanish
             // completely and not just nearly.
             EXPECT_EQ(ray.m_Direction.x, d.x);
             EXPECT_EQ(ray.m_Direction.y, d.y);
             EXPECT_EQ(ray.m_Direction.z, d.z);
             EXPECT_EQ(ray.m_Origin.y, camera.m_Eye.y);
             // The top-left corner's ray leans up and to the left edge (the right vector's side).
             camera.GetPickRay(ray, 20.0f, 50.0f, qgCamera::Rect{20.0f, 50.0f, 800.0f, 400.0f});
             EXPECT_GT(ray.m_Direction.Dot(camera.GetUp()), 0.0f);
             // A positive product means left here, because GetRight points to the left edge of the
             // picture.
             EXPECT_GT(ray.m_Direction.Dot(camera.GetRight()), 0.0f);
         }},
        {"the basis: right points to the left edge",
         [] {
             const qgCamera camera = MakeCamera();
             // Looking north along +y with z up, east (+x) is on the right of the picture, yet
             // GetRight gives -x. Code that moves or offsets something by this vector has to allow
             // for the sign.
             EXPECT_NEAR(camera.GetRight().x, -1.0f, 1e-6f);
             EXPECT_NEAR(camera.GetUp().z, 1.0f, 1e-6f);
             EXPECT_NEAR(camera.GetDirection().y, 1.0f, 1e-6f);
         }},
        {"the perspective frustum keeps the target and drops what is behind",
         [] {
             qgCamera camera = MakeCamera();
             camera.UpdateMatrices();
             qmFrustum frustum;
             camera.GetFrustum(frustum);
             // A perspective frustum has width 0, whereas an orthographic one carries its real
             // extent, as the 150 by 100 case shows.
             EXPECT_EQ(frustum.m_Width, 0.0f);
             EXPECT_NEAR(frustum.m_Direction.y, 1.0f, 1e-6f);
             // The plane normals point outwards: a point is outside as soon as it lies on the
             // positive side of one plane, and a point exactly on a plane counts as inside.
             auto inside = [&frustum](const P3f& p) {
                 for (const qmFrustumPlane& plane : frustum.m_Planes)
                     if (plane.m_Normal.Dot(p) - plane.m_Distance > 0.0f)
                         return false;
                 return true;
             };
             EXPECT_TRUE(inside(camera.m_Target));
             EXPECT_FALSE(inside(camera.m_Eye - P3f(0, 10, 0)));
             // 2000 ahead is beyond the far distance of 1000.
             EXPECT_FALSE(inside(camera.m_Eye + P3f(0, 2000, 0)));
             // 90 degrees across: 50 ahead, a point 45 to the side is in and one 55 to the side is out.
             EXPECT_TRUE(inside(camera.m_Eye + P3f(45, 50, 0)));
             // At 90 degrees half the width equals the distance, so 50 ahead the edge lies 50 to
             // the side, between the 45 and the 55 tested.
             EXPECT_FALSE(inside(camera.m_Eye + P3f(55, 50, 0)));
             // Vertically 2 atan(0.5): 50 ahead reaches 25 up.
             EXPECT_TRUE(inside(camera.m_Eye + P3f(0, 50, 22)));
             // The edge is at 50 * 0.5 = 25, between the 22 and the 28 tested.
             EXPECT_FALSE(inside(camera.m_Eye + P3f(0, 50, 28)));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        c.m_Check();
    }
}

// The record written by one model and read by another, through a file on disk.
std::vector<uint8_t> Written(qgCameraMdl& model)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(model.Serialize(stream));
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// The bytes are copied into the stream, and the result of Serialize is handed on so that a test
// can expect a refusal.
bool ReadInto(qgCameraMdl& model, const std::vector<uint8_t>& bytes)
{
    qkStreamBin stream;
    stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    stream.SetMode(qkSTREAM_MODE_READ);
    return model.Serialize(stream);
}

TEST(qgCameraMdl, SerializeWritesVersion102AndReadsItBackThroughAFile)
{
    qgCamera camera = MakeCamera();
    camera.m_Name = "Main";
    camera.m_Roll = 0.25f;
    camera.m_Ortho = true;
    camera.m_OrthoDistance = 321.0f;
    // The record stores both matrices, so they are brought up to date with the roll and the
    // orthographic switch before writing.
    camera.UpdateMatrices();
    const std::vector<uint8_t> bytes = Written(camera);
    // The parts are the version, the name's count, "Main" with its zero, three points, two
    // matrices, four floats for angle, aspect, near and far, the roll, the one-byte orthographic
    // switch and its distance: 202 bytes in all.
    ASSERT_EQ(bytes.size(), 4u + 4u + 5u + 36u + 128u + 16u + 4u + 1u + 4u);
    uint32_t version = 0;
    std::memcpy(&version, bytes.data(), 4);
    EXPECT_EQ(version, 102u);

    const std::string path = testing::TempDir() + "camera_model.bin";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    qkStreamBin stream;
    ASSERT_TRUE(stream.Open(path.c_str()));
    stream.SetMode(qkSTREAM_MODE_READ);
    qgCameraMdl read;
    ASSERT_TRUE(read.Serialize(stream));
    std::remove(path.c_str());
    EXPECT_STREQ(read.m_Name.c_str(), "Main");
    EXPECT_EQ(read.m_Eye.y, -100.0f);
    EXPECT_EQ(read.m_Up.z, 1.0f);
    EXPECT_TRUE(read.m_View.IsEqual(camera.m_View));
    EXPECT_TRUE(read.m_Projection.IsEqual(camera.m_Projection));
    EXPECT_EQ(read.m_Fov, camera.m_Fov);
    EXPECT_EQ(read.m_Aspect, 2.0f);
    EXPECT_EQ(read.m_Far, 1000.0f);
    EXPECT_EQ(read.m_Roll, 0.25f);
    EXPECT_TRUE(read.m_Ortho);
    EXPECT_EQ(read.m_OrthoDistance, 321.0f);
}

TEST(qgCameraMdl, OlderVersionsKeepTheFieldsTheyLackAndBrokenRecordsChangeNothing)
{
    qgCamera source = MakeCamera();
    source.m_Roll = 0.75f;
    source.m_Ortho = true;
    source.m_OrthoDistance = 50.0f;
    // One complete version 102 record serves all rows, which shorten it and overwrite its version.
    // This works because later versions only add fields at the end.
    const std::vector<uint8_t> full = Written(source);
    struct Case
    {
        const char* m_Name;
        uint32_t m_Version;
        size_t m_Cut; // bytes dropped from the end of the version-102 record
        bool m_Read;
        float m_Roll;
        bool m_Ortho;
        float m_OrthoDistance;
    };
    // The last 9 bytes are roll (4), orthographic switch (1) and distance (4). Version 100 lacks
    // all 9 and version 101 the last 5, so those fields keep the target's values. Cutting 3 bytes
    // from version 102 leaves the distance incomplete, and the whole record is refused, with even
    // the roll, which was still complete, left unchanged.
    const Case cases[] = {
        {"version 100", 100, 9, true, 2.0f, false, 7.0f},
        {"version 101", 101, 5, true, 0.75f, false, 7.0f},
        {"version 102", 102, 0, true, 0.75f, true, 50.0f},
        {"version 102 cut short", 102, 3, false, 2.0f, false, 7.0f},
        {"version 99", 99, 9, false, 2.0f, false, 7.0f},
        {"version 103", 103, 0, false, 2.0f, false, 7.0f},
        {"no version", 102, full.size() - 2, false, 2.0f, false, 7.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        std::vector<uint8_t> bytes(full.begin(), full.end() - std::ptrdiff_t(c.m_Cut));
        // The "no version" row leaves only 2 bytes, and patching the version there would write
        // past the end of the buffer.
        if (bytes.size() >= 4)
            std::memcpy(bytes.data(), &c.m_Version, 4);
        qgCameraMdl target;
        target.m_Name = "Kept";
        // These values differ from the source's 0.75 and 50, so a field that was kept can be told
        // from one that was read.
        target.m_Roll = 2.0f;
        target.m_OrthoDistance = 7.0f;
        EXPECT_EQ(ReadInto(target, bytes), c.m_Read);
        EXPECT_EQ(target.m_Roll, c.m_Roll);
        EXPECT_EQ(target.m_Ortho, c.m_Ortho);
        EXPECT_EQ(target.m_OrthoDistance, c.m_OrthoDistance);
        // The far distance is in every readable version, so it shows whether a record was taken
        // over at all. A refused one leaves it at the new model's 0.
        EXPECT_EQ(target.m_Far, c.m_Read ? 1000.0f : 0.0f);
        // The source camera was never named, so a successful read replaces "Kept" with an empty
        // name.
        EXPECT_STREQ(target.m_Name.c_str(), c.m_Read ? "" : "Kept");
    }
}

TEST(qgCamera, ActivateMakesTheMatricesTheEnginesAndReflectionRestoresTheEye)
{
    // Activate takes no engine argument and works on the one created here, so the engine has to
    // exist before the call.
    qgEngineDx* engine = qgEngineDx::Create();
    ASSERT_NE(engine, nullptr);
    qgCamera camera = MakeCamera();
    camera.Activate();
    EXPECT_TRUE(engine->GetViewMatrix().IsEqual(camera.m_View));
    EXPECT_TRUE(engine->GetProjectionMatrix().IsEqual(camera.m_Projection));

    // Mirrored in the plane z = 0 moved up by 10 (the plane z = 10): the eye at z 30 sees from z -10.
    qmPlane ground;
    ground.x = 0.0f;
    ground.y = 0.0f;
    ground.z = 1.0f;
    // The plane is z = 0 before the lift, which is passed separately. Mirroring in z = 10 takes
    // the eye from 30 to 2 * 10 - 30 = -10; without the lift it would be -30.
    ground.w = 0.0f;
    qmMatrix lift;
    lift.SetTranslationMatrix(P3f(0.0f, 0.0f, 10.0f));
    qmFrustum frustum;
    camera.ActivateReflected(frustum, ground, lift);
    EXPECT_NEAR(frustum.m_Eye.z, -10.0f, 1e-4f);
    // The camera gets its own eye and up vector back after the call, although the frustum was
    // built from the mirrored ones.
    EXPECT_EQ(camera.m_Eye.z, 30.0f);
    EXPECT_EQ(camera.m_Up.z, 1.0f);
    // The expected view comes from a camera mirrored by hand: eye and target go from z 30 to -10,
    // and the up vector, being a direction, only changes sign and is not moved by the lift.
    qgCamera mirrored = MakeCamera();
    mirrored.m_Eye.z = -10.0f;
    mirrored.m_Target.z = -10.0f;
    mirrored.m_Up.z = -1.0f;
    mirrored.UpdateMatrices();
    EXPECT_TRUE(MatrixNear(engine->GetViewMatrix(), glm::make_mat4(mirrored.m_View.GetElements()), 1e-4f));
    // Only the vectors are restored: the camera's view matrix stays the mirrored one, as does the
    // engine's. To draw the normal view again, the matrices have to be computed and activated
    // anew.
    EXPECT_TRUE(MatrixNear(camera.m_View, glm::make_mat4(mirrored.m_View.GetElements()), 1e-4f));
    qgEngineDx::Destroy();
}

} // namespace
