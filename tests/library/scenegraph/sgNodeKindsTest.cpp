// Tests of the small node kinds and the sample node files: force-field and camera files read back against their
// classes' write mode, the camera's aim from its node and target, the dummy's marker, and the particle nodes'
// culling, box and light set.
#include "qkMem.h"
#include "qkStreamBin.h"
#include "qkStringTestReports.h"
#include "qmFrustum.h"
#include "qmMatrix.h"
#include "qmOverlayDraw.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpVariable.h"
#include "sgActionCtrl.h"
#include "sgCamera.h"
#include "sgDummy.h"
#include "sgGraphic.h"
#include "sgGravity.h"
#include "sgLight.h"
#include "sgMesh.h"
#include "sgPCloud.h"
#include "sgPriorityList.h"
#include "sgRoot.h"
#include "sgSuperSpray.h"
#include "sgTarget.h"
#include "sgWind.h"
#include "sysSystemMdl.h"
#include "sysWindForce.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The path is joined as a std::string and then handed over as a qkString, the type that the Load
// methods and file constructors in these tests take.
qkString KindFixture(const char* name)
{
    return qkString((std::string(VH_FIXTURES_DIR) + "/scene/" + name).c_str());
}

// Reads in binary mode so that no byte is translated on the way. A file that cannot be opened
// gives an empty vector, so a missing fixture shows up as a mismatch in the caller's comparison.
std::vector<uint8_t> KindFileBytes(const char* name)
{
    std::ifstream file(std::string(VH_FIXTURES_DIR) + "/scene/" + name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Runs the object's own Serialize in write mode and returns a copy of the bytes, taken while the
// stream is still alive. The check is an EXPECT because an ASSERT returns without a value, which a
// function with a result cannot do. The object is not const because the same Serialize also reads
// into it.
template <class T> std::vector<uint8_t> KindWritten(T& object)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(object.Serialize(stream));
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// These two replace the sphere test behind m_IsSphereInFrustum and so must keep its signature.
// They ignore their arguments, which lets the culling test pass a default-built volume and still
// choose the answer.
bool KindEverywhere(const qmFrustum&, const P3f&, float)
{
    return true;
}
bool KindNowhere(const qmFrustum&, const P3f&, float)
{
    return false;
}

} // namespace

// The fixtures pin the stream layout: the strength read back shows that reading works, and the
// byte comparison shows that writing gives exactly the same file again.
TEST(sgNodeFiles, TheForceFilesAreTheirForcesWriteModeAndALaterLoadReadsIntoTheSameForce)
{
    sgGravity gravity{KindFixture("Fall.gravity")};
    ASSERT_NE(gravity.GetForce(), nullptr);
    EXPECT_EQ(gravity.GetForce()->m_Strength, 2.0f);
    EXPECT_EQ(KindWritten(*gravity.GetForce()), KindFileBytes("Fall.gravity"));
    sgWind wind{KindFixture("Breeze.wind")};
    ASSERT_NE(wind.GetForce(), nullptr);
    // The wind's force is held here as a sysGravityForce, which is enough for the strength and the
    // extra value. The direction and origin need the cast to sysWindForce used in the next test.
    const sysGravityForce* first = wind.GetForce();
    EXPECT_EQ(first->m_Strength, 3.0f);
    EXPECT_EQ(first->m_Extra, 7u);
    EXPECT_EQ(KindWritten(*wind.GetForce()), KindFileBytes("Breeze.wind"));
    // A gravity node read from a file of strength 2, then one of strength 3, has 3 in the same force.
    sgGravity twice{KindFixture("Fall.gravity")};
    // The pointer is kept across the second Load. Finding the same address afterwards, now with
    // strength 3, shows that the load filled the existing force in place, so a holder of the old
    // pointer sees the new values.
    const sysGravityForce* force = twice.GetForce();
    qkStreamBin three;
    three.SetMode(qkSTREAM_MODE_WRITE);
    sysGravityForce stronger;
    stronger.m_Strength = 3.0f;
    ASSERT_TRUE(stronger.Serialize(three));
    const std::string path = testing::TempDir() + "/sgNodeFiles.gravity";
    // The ofstream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(three.GetBuffer()), std::streamsize(three.GetLength()));
    // The result is stored and the file removed before the assertion, since a failing ASSERT_TRUE
    // leaves the test at once and would leave the file behind.
    const bool loaded = twice.Load(qkString(path.c_str()));
    std::remove(path.c_str());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(twice.GetForce(), force);
    EXPECT_EQ(force->m_Strength, 3.0f);
}

TEST(sgNodeFiles, AWindTurnedAboutXPullsAlongItsWorldZAxisAndTakesItsPlace)
{
    // With true the node has a force without reading a file; with false GetForce would give null
    // and there would be nothing to update.
    sgWind wind(true);
    qmMatrix turn;
    turn.RotationAxis(P3f(1.0f, 0.0f, 0.0f), std::numbers::pi_v<float> / 2.0f);
    turn.SetTranslation(P3f(4.0f, 5.0f, 6.0f));
    wind.SetLocalMatrix(turn);
    // Setting the node's matrix is not relied on to change the force: this call carries the world
    // axis and the position over, so it has to come before the force is read.
    wind.UpdateForce();
    const sysWindForce& force = *static_cast<const sysWindForce*>(wind.GetForce());
    const P3f& d = force.m_Direction;
    // The length is checked first, then y and z against the world axis times the same length,
    // which also settles the sign. A quarter turn about X leaves the Z axis with no x part, so x
    // needs no check of its own.
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 1.6f, 1e-5f);
    const P3f z = wind.GetWorldMatrix().GetAxisZ();
    EXPECT_NEAR(d.y, z.y * 1.6f, 1e-5f);
    EXPECT_NEAR(d.z, z.z * 1.6f, 1e-5f);
    EXPECT_EQ(force.m_Origin.y, 5.0f);
}

TEST(sgCamera, EachFileVersionReadsItsFieldsAndTheOlderKeepTheDefaults)
{
    // Each row differs from the one before by what its version adds. Camera100 leaves roll 0,
    // ortho off and distance 1, the defaults; Camera101 brings the roll of 0.25; Camera102 brings
    // ortho and the distance of 40. The fields checked against constants in the loop are the same
    // in all three files.
    const struct
    {
        const char* file;
        float roll;
        bool ortho;
        float orthoDistance;
    } rows[] = {{"Camera100.cam", 0.0f, false, 1.0f},
                {"Camera101.cam", 0.25f, false, 1.0f},
                {"Camera102.cam", 0.25f, true, 40.0f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.file);
        sgCamera camera;
        ASSERT_TRUE(camera.Load(KindFixture(row.file)));
        const qgCamera& model = camera.GetCamera();
        EXPECT_STREQ(camera.GetTargetName().c_str(), "Camera01.Target");
        EXPECT_EQ(model.m_Eye.z, 30.0f);
        EXPECT_EQ(model.m_Target.y, 2.0f);
        EXPECT_FLOAT_EQ(camera.GetFov(), 0.9f);
        EXPECT_EQ(model.m_Far, 5000.0f);
        EXPECT_EQ(model.m_Roll, row.roll);
        EXPECT_EQ(model.m_Ortho, row.ortho);
        EXPECT_EQ(model.m_OrthoDistance, row.orthoDistance);
    }
    sgCamera camera;
    ASSERT_TRUE(camera.Load(KindFixture("Camera102.cam")));
    EXPECT_EQ(KindWritten(camera.GetCamera()), KindFileBytes("Camera102.cam")) << "the newest file is the write mode's";
    // The catcher is created after the successful loads, so the single message counted below
    // belongs to the absent file.
    qkStringTestReports reports(qkERR_ASSERT);
    sgCamera missing;
    EXPECT_FALSE(missing.Load(KindFixture("absent.cam")));
    ASSERT_EQ(reports.Messages().size(), 1u);
    EXPECT_NE(reports.Messages()[0].find("qkFile CameraFile(_Filename<"), std::string::npos);
    // A failed load still leaves a field of view of 45 degrees, not zero.
    EXPECT_FLOAT_EQ(missing.GetFov(), std::numbers::pi_v<float> / 4.0f);
}

// The camera's model holds its own copy of eye and target. The copy is refreshed by GetFrustum and
// UpdateFromNode and not by SetTarget, so a reader of GetCamera() can see an old aim until one of
// those calls is made.
TEST(sgCamera, TheAimFollowsTheNodeAndItsTargetOnlyWhenTheCameraIsAsked)
{
    sgRoot root;
    // A father destroys its sons, so the camera and the target come from qkNEW and are not deleted
    // in the test.
    sgCamera* camera = qkNEW(sgNode::s_MemCategory, sgCamera);
    camera->SetFather(&root);
    ASSERT_TRUE(camera->Load(KindFixture("Camera102.cam")));
    camera->SetLocalPosition(0.0f, -50.0f, 10.0f);
    qmFrustum volume;
    // The call is made for its effect on the model; the volume it fills is not examined.
    camera->GetFrustum(volume);
    EXPECT_EQ(camera->GetCamera().m_Eye.y, -50.0f) << "the eye is the node's";
    EXPECT_EQ(camera->GetCamera().m_Target.x, 1.0f) << "no target keeps the file's point";
    sgTarget* target = qkNEW(sgNode::s_MemCategory, sgTarget);
    target->SetFather(&root);
    target->SetLocalPosition(7.0f, 8.0f, 9.0f);
    camera->SetTarget(target);
    EXPECT_EQ(camera->GetCamera().m_Target.x, 1.0f) << "not before the camera is asked";
    camera->UpdateFromNode();
    EXPECT_EQ(camera->GetCamera().m_Target.x, 7.0f);
    target->SetLocalPosition(-3.0f, 8.0f, 9.0f);
    // The target has moved since UpdateFromNode, and asking for the frustum fetches the new
    // position just as that call did.
    camera->GetFrustum(volume);
    EXPECT_EQ(camera->GetCamera().m_Target.x, -3.0f);
    // The pick ray through the middle of the viewport runs from the eye toward the target.
    camera->GetCamera().m_Ortho = false;
    camera->GetCamera().m_Aspect = 1.0f;
    const uint32_t viewport[4] = {0, 0, 200, 200};
    qgCamera::Ray ray;
    camera->GetPickRay(ray, 100.0f, 100.0f, viewport);
    const P3f aim = camera->GetCamera().GetDirection();
    // For two unit vectors a dot product of 1 means the same direction; a ray running backwards
    // would give -1.
    EXPECT_NEAR(ray.m_Direction.x * aim.x + ray.m_Direction.y * aim.y + ray.m_Direction.z * aim.z, 1.0f, 1e-3f);
}

TEST(sgCamera, TheCameraPublishesTheNodeAndItsModel)
{
    // The manager is started and given its value types before the camera exists. The inner block
    // then destroys the camera, and with it the last use of its variables, before Stop.
    qpPropertyManager* manager = qpPropertyManager::Start(true);
    ASSERT_NE(manager, nullptr);
    manager->RegisterValueTypes();
    {
        sgCamera camera;
        camera.SetFov(std::numbers::pi_v<float> / 2.0f);
        ASSERT_NE(camera.FindVariable("Node/Name"), nullptr);
        qpVariable* fov = camera.FindVariable("Camera/Fov");
        ASSERT_NE(fov, nullptr);
        qkString text;
        ASSERT_TRUE(fov->ToString(text));
        // The variable converts between radians in the camera and degrees in the text: pi / 2
        // reads as 90, and the text 60 is stored as pi / 3. Searching for the digits leaves the
        // rest of the text's format open.
        EXPECT_NE(std::string(text.c_str()).find("90"), std::string::npos) << "in degrees";
        EXPECT_TRUE(fov->FromString(qkString("60")));
        EXPECT_NEAR(camera.GetFov(), std::numbers::pi_v<float> / 3.0f, 1e-5f);
        EXPECT_NE(camera.FindVariable("Camera/OrthDist"), nullptr);
    }
    qpPropertyManager::Stop();
}

// The start-up builds the node classes' sets once each and in this order: node, graphic, mesh,
// particle, light, camera.
TEST(sgNodePropertySets, TheStartUpBuildsTheSixNodeSetsOnceInTheirOrder)
{
    qpPropertyManager* manager = qpPropertyManager::Start(true);
    ASSERT_NE(manager, nullptr);
    manager->RegisterValueTypes();
    sgGraphic::RegisterNodePropertySets();
    // The second call must add nothing. A set registered again would turn up twice in the list
    // gathered below and make it longer than the expected one.
    sgGraphic::RegisterNodePropertySets();
    const std::vector<const qpBasePropertySet*> order = {sgNode::GetPropertySet(),  sgGraphic::GetPropertySet(),
                                                         sgMesh::GetPropertySet(),  sgParticle::GetPropertySet(),
                                                         sgLight::GetPropertySet(), sgCamera::GetPropertySet()};
    for (const qpBasePropertySet* set : order)
        ASSERT_NE(set, nullptr);
    // The manager may hold other sets too, so only the six are picked out, in the manager's order.
    // Comparing whole vectors then catches a wrong order, a missing set and a duplicate alike.
    std::vector<const qpBasePropertySet*> nodes;
    for (const qpBasePropertySet* set : manager->GetClasses())
        if (std::find(order.begin(), order.end(), set) != order.end())
            nodes.push_back(set);
    EXPECT_EQ(nodes, order);
    qpPropertyManager::Stop();
}

TEST(sgDummy, ASizeOfTwoMakesABoxOfEdgeFourAndAxesOfFour)
{
    sgDummy dummy;
    qmMatrix place;
    // The node is turned and moved so that the lengths are checked on lines that have passed
    // through its matrix, not on the plain marker.
    place.RotationZ(std::numbers::pi_v<float> / 2.0f);
    place.SetTranslation(P3f(10.0f, 0.0f, 0.0f));
    dummy.SetLocalMatrix(place);
    // GetMarkerLines writes fifteen lines, so the array must have room for them: the twelve box
    // edges first, then the X, Y and Z axes. Edges and axes are both twice the size passed in,
    // here 2 * 2 = 4.
    sgDummy::Line lines[15];
    dummy.GetMarkerLines(2.0f, lines);
    for (int i = 0; i < 12; ++i)
    {
        const P3f d = lines[i].m_To - lines[i].m_From;
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 4.0f, 1e-5f) << "edge " << i;
        EXPECT_EQ(lines[i].m_Colour, 0xFFC8C840u);
    }
    // Colours are packed as alpha, red, green, blue, so the axes are red, green and blue in X, Y,
    // Z order.
    const uint32_t colours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    for (int i = 12; i < 15; ++i)
    {
        const P3f d = lines[i].m_To - lines[i].m_From;
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 4.0f, 1e-5f) << "axis " << i - 12;
        // Each axis starts at the node's own place, x = 10.
        EXPECT_EQ(lines[i].m_From.x, 10.0f);
        EXPECT_EQ(lines[i].m_Colour, colours[i - 12]);
    }
    EXPECT_NEAR(lines[12].m_To.y, 4.0f, 1e-5f) << "the X axis turned a quarter about Z runs along Y";
    // The set keys a dummy 0 and draws it through its own callback.
    sgActionCtrl actions(50);
    EXPECT_EQ(actions.GetRender().GetTypeCallback(sgNode::Type_Dummy), &sgDummy::ActionRender);
    // Starting from -1 tells a callback that writes 0 from one that leaves the key alone.
    float key = -1.0f;
    EXPECT_TRUE(
        actions.GetDepthSort().GetTypeCallback(sgNode::Type_Dummy)(key, &dummy, P3f(0, 0, 0), actions.GetDepthSort()));
    EXPECT_EQ(key, 0.0f);
}

TEST(sgParticleCulling, TheBoxFollowsTheParticlesAndHiddenOrSwitchedOffCloudsAreNotCulledIn)
{
    sgActionCtrl actions(50);
    ASSERT_EQ(actions.GetCulling().GetTypeCallback(sgNode::Type_SuperSpray), &sgParticle::ActionCulling);
    sgRoot root;
    sgSuperSpray* spray = qkNEW(sgNode::s_MemCategory, sgSuperSpray);
    spray->SetFather(&root);
    {
        // No particle file is needed: loading an absent one reports a failure, which the catcher
        // takes, yet still leaves the spray with a system whose box the test can set.
        qkStringTestReports reports(qkERR_FAILED);
        spray->Load(qkString("absent.sspray"));
    }
    ASSERT_NE(spray->GetSystem(), nullptr);
    spray->SetLocalPosition(10.0f, 0.0f, 0.0f);
    spray->GetSystem()->m_BoxMin = P3f(8.0f, -1.0f, 0.0f);
    spray->GetSystem()->m_BoxMax = P3f(13.0f, 2.0f, 4.0f);
    qmFrustum volume;
    sgPriorityList list;
    // The hook is shared by the whole program. Both ASSERTs come before it is set, and the EXPECTs
    // after it do not leave the test, so the reset to null further down is reached.
    qmGetOverlayDrawHooks().m_IsSphereInFrustum = &KindEverywhere;
    EXPECT_TRUE(sgParticle::ActionCulling(spray, volume, actions.GetCulling(), list));
    EXPECT_TRUE(spray->IsVisible());
    // The system's box is in world coordinates and the node's box is relative to the node at x =
    // 10: 8 - 10 = -2 and 13 - 10 = 3. The node is not moved along z, so 4 stays 4.
    EXPECT_EQ(spray->GetBoxMin().x, -2.0f);
    EXPECT_EQ(spray->GetBoxMax().x, 3.0f);
    EXPECT_EQ(spray->GetBoxMax().z, 4.0f);
    // Outside the volume it is not visible, but the walk goes on.
    qmGetOverlayDrawHooks().m_IsSphereInFrustum = &KindNowhere;
    EXPECT_TRUE(sgParticle::ActionCulling(spray, volume, actions.GetCulling(), list));
    EXPECT_FALSE(spray->IsVisible());
    // Hidden: passed over and not culled in.
    qmGetOverlayDrawHooks().m_IsSphereInFrustum = &KindEverywhere;
    spray->Hide();
    // The return value and the visible flag say different things: a spray outside the volume
    // returns true with the flag off, while a hidden one returns false even though the hook would
    // accept it.
    EXPECT_FALSE(sgParticle::ActionCulling(spray, volume, actions.GetCulling(), list));
    EXPECT_FALSE(spray->IsVisible());
    spray->Show();
    qmGetOverlayDrawHooks().m_IsSphereInFrustum = nullptr;
    EXPECT_EQ(actions.GetLightset().GetTypeCallback(sgNode::Type_PCloud), &sgParticle::ActionPrepareLightset);
    EXPECT_EQ(actions.GetClearLightset().GetTypeCallback(sgNode::Type_PCloud), &sgParticle::ActionClearLight);
}

TEST(sgParticleProperties, EachKindReachesOnlyItsOwnSystemsSettings)
{
    qpPropertyManager* manager = qpPropertyManager::Start(true);
    ASSERT_NE(manager, nullptr);
    manager->RegisterValueTypes();
    {
        qkStringTestReports reports(qkERR_FAILED);
        sgSuperSpray spray;
        spray.Load(qkString("absent.sspray"));
        sgPCloud cloud;
        cloud.Load(qkString("absent.pcloud"));
        spray.SetName(qkString("Jet"));
        qkString text;
        // Paths follow the nesting of the sets. A particle node reaches its name through Graphic
        // and then Node, where a camera has Node directly.
        qpVariable* name = spray.FindVariable("Graphic/Node/Name");
        ASSERT_NE(name, nullptr);
        ASSERT_TRUE(name->ToString(text));
        EXPECT_STREQ(text.c_str(), "Jet");
        qpVariable* rate = spray.FindVariable("SSpray/System/Rate");
        ASSERT_NE(rate, nullptr);
        // The text goes straight into the live particle system, so GetRate sees 7 with no further
        // call.
        EXPECT_TRUE(rate->FromString(qkString("7")));
        EXPECT_EQ(spray.GetSystem()->GetRate(), 7u);
        // Either result is accepted: no variable at all, or one that cannot give a text for this
        // node. The null test comes first so that ToString is not called through a null pointer.
        qpVariable* onCloud = cloud.FindVariable("SSpray/System/Rate");
        EXPECT_TRUE(onCloud == nullptr || !onCloud->ToString(text)) << "a cloud has no spray settings";
        EXPECT_NE(cloud.FindVariable("PCloud/Dim"), nullptr);
        qpVariable* sphere = cloud.FindVariable("Graphic/ShowCullSphere");
        ASSERT_NE(sphere, nullptr);
        EXPECT_TRUE(sphere->FromString(qkString("1")));
        EXPECT_TRUE(cloud.GetShowCullSphere());
    }
    qpPropertyManager::Stop();
}
