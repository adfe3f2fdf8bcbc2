// Tests of the ambient life: the flyers' waypoints, steering and speed under an injected time step, the flocks and
// the plane over a flat ground, a ground that every ray misses, models that do not load, and the plane's view.
#include "secLifeController.h"

#include "qkMem.h"
#include "qkRandom.h"
#include "qmMatrix.h"
#include "qmRay.h"
#include "secGraphModule.h"
#include "secGraphicVH.h"
#include "secSectorController.h"
#include "sgActor.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Tests a single flyer first, then the controller with its flocks and plane, and last the plane
// inside the sector scene graph. Time is passed in rather than read from a clock: FrameLookingAt
// packs the time step, game time, eye, look point and light into a secLifeFrame, and Update takes
// it together with a ground that answers rays. From these the controller finds a target, the
// flyers chase it through their waypoint lists, and the result is written into the matrices of
// their nodes. The controller fixture seeds the shared random generator before it creates the
// flyers, so their starting places are the same in each run.
constexpr float PI = 3.14159265f;

// A flat ground at a height; a ray going down meets it.
class FlatGround : public secLifeGround
{
public:
    explicit FlatGround(float height) : m_Height(height) {}
    bool RayCast(const qmRay& ray, P3f& out) const override
    {
        // A level or rising ray is a miss, which also keeps the division below away from a z of
        // zero.
        if (ray.m_Direction.z >= 0.0f)
            return false;
        // Solves origin.z + t * direction.z = height. From 100000 straight down to height 0 with a
        // unit direction, t is -100000 / -1 = 100000. An origin below the ground gives a negative
        // t and a point behind the origin, which the plane's case with ground 700 relies on.
        const float t = (m_Height - ray.m_Origin.z) / ray.m_Direction.z;
        out = ray.m_Origin + ray.m_Direction * t;
        return true;
    }
    float GetHeight(float, float) const override { return m_Height; }

private:
    float m_Height;
};

// A world without terrain: every ray misses and the ground lies at 0.
class NoGround : public secLifeGround
{
public:
    bool RayCast(const qmRay&, P3f&) const override { return false; }
    float GetHeight(float, float) const override { return 0.0f; }
};

float DistanceXY(const P3f& a, const P3f& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A camera straight above the point, looking down at it.
secLifeFrame FrameLookingAt(float x, float y, float dt, int64_t gameTime)
{
    secLifeFrame frame;
    frame.m_Dt = dt;
    frame.m_GameTime = gameTime;
    // With the eye exactly above the look point the view ray is vertical, so it meets a flat
    // ground at (x, y) whatever the ground's height.
    frame.m_Eye = P3f(x, y, 100000.0f);
    frame.m_LookAt = P3f(x, y, 0.0f);
    frame.m_LightDirection = P3f(0.0f, 0.0f, -1.0f);
    return frame;
}

TEST(secLifeFlyerTest, AZeroTimeStepFreezesTheFlyer)
{
    secLifeFlyer flyer(secLifeFlyerSettings::Flock());
    flyer.m_Heading = 0.3f;
    // Given a target, an empty list would be filled with two points. The count of 0 below shows
    // that Update stops before it gets to the list.
    EXPECT_FALSE(flyer.Update(0.0f, P3f(5000.0f, 7000.0f, 0.0f)));
    EXPECT_EQ(flyer.m_Position.x, 0.0f);
    EXPECT_EQ(flyer.m_Position.y, 0.0f);
    EXPECT_EQ(flyer.m_Heading, 0.3f);
    EXPECT_EQ(flyer.m_Speed, 2000.0f);
    EXPECT_EQ(flyer.m_WaypointCount, 0);
}

TEST(secLifeFlyerTest, AnEmptyListTakesTheTargetAndThePointBeyondIt)
{
    struct Case
    {
        secLifeFlyerSettings settings;
        P3f target;
        P3f beyond;
    };
    // The point beyond lies a fixed way past the target on the line from the flyer, which starts
    // at the origin: 500000 for the plane and 20000 for a flock. So 100000 becomes 600000 and
    // -3000 becomes -23000. The height is the target's own.
    const Case cases[] = {
        {secLifeFlyerSettings::Plane(), P3f(100000.0f, 0.0f, 5.0f), P3f(600000.0f, 0.0f, 5.0f)},
        {secLifeFlyerSettings::Flock(), P3f(0.0f, -3000.0f, 0.0f), P3f(0.0f, -23000.0f, 0.0f)},
        // Right above the target the point beyond lies along the heading (0: +x).
        {secLifeFlyerSettings::Flock(), P3f(0.0f, 0.0f, 0.0f), P3f(20000.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        secLifeFlyer flyer(c.settings);
        flyer.UpdateWaypoints(c.target);
        ASSERT_EQ(flyer.m_WaypointCount, 2);
        EXPECT_FLOAT_EQ(flyer.m_Waypoints[0].x, c.target.x);
        EXPECT_FLOAT_EQ(flyer.m_Waypoints[0].y, c.target.y);
        // Neighbouring floats near 600000 are 0.0625 apart, so the computed point needs some
        // slack.
        EXPECT_NEAR(flyer.m_Waypoints[1].x, c.beyond.x, 0.5f);
        EXPECT_NEAR(flyer.m_Waypoints[1].y, c.beyond.y, 0.5f);
        EXPECT_FLOAT_EQ(flyer.m_Waypoints[1].z, c.beyond.z);
    }
}

TEST(secLifeFlyerTest, ATargetFartherThanTheSpacingIsAppendedUpToThirtyTwo)
{
    struct Case
    {
        float step;
        int32_t expected;
    };
    // The flock's spacing is 15000: a target that moves 14000 at a time is appended every other time.
    const Case cases[] = {{14000.0f, 2 + 5}, {16000.0f, 2 + 10}, {100000.0f, 32}};
    for (const Case& c : cases)
    {
        secLifeFlyer flyer(secLifeFlyerSettings::Flock());
        flyer.UpdateWaypoints(P3f(0.0f, 0.0f, 0.0f));
        // A hundred far moves offer many more points than the list has room for, so the last case
        // tests the limit.
        const int32_t moves = c.step < 50000.0f ? 10 : 100;
        for (int32_t i = 1; i <= moves; ++i)
            flyer.UpdateWaypoints(P3f(0.0f, c.step * static_cast<float>(i), 0.0f));
        EXPECT_EQ(flyer.m_WaypointCount, c.expected) << c.step;
        EXPECT_LE(flyer.m_WaypointCount, secLifeFlyer::MAX_WAYPOINTS);
    }
}

TEST(secLifeFlyerTest, AReachedWaypointIsDroppedAndTheNextTaken)
{
    struct Case
    {
        secLifeFlyerSettings settings;
        float distance;
        bool dropped;
    };
    // Reached means strictly closer than the flyer's distance: for a flock 1499 drops the point
    // and exactly 1500 keeps it. The plane's limit lies between 29999 and 30001.
    const Case cases[] = {{secLifeFlyerSettings::Flock(), 1499.0f, true},
                          {secLifeFlyerSettings::Flock(), 1500.0f, false},
                          {secLifeFlyerSettings::Plane(), 29999.0f, true},
                          {secLifeFlyerSettings::Plane(), 30001.0f, false}};
    for (const Case& c : cases)
    {
        secLifeFlyer flyer(c.settings);
        flyer.m_Waypoints[0] = P3f(c.distance, 0.0f, 0.0f);
        // The 99 in y marks the second point, so reading slot 0 afterwards shows whether the list
        // moved up.
        flyer.m_Waypoints[1] = P3f(0.0f, 99.0f, 0.0f);
        flyer.m_WaypointCount = 2;
        EXPECT_EQ(flyer.DropReachedWaypoint(), c.dropped) << c.distance;
        EXPECT_EQ(flyer.m_WaypointCount, c.dropped ? 1 : 2);
        EXPECT_EQ(flyer.m_Waypoints[0].y, c.dropped ? 99.0f : 0.0f);
    }
}

TEST(secLifeFlyerTest, SteeringTurnsTowardsTheWaypointByAtMostTwiceTheFactorPerStep)
{
    struct Case
    {
        float angle; // of the waypoint seen from the flyer, heading 0
        float dt;
        float turn; // expected signed change of heading
        bool slows;
    };
    // Steer measures how far off the waypoint is with m = 1 - cos(angle), from 0 straight ahead to
    // 2 straight behind, and turns by m * factor * dt towards the waypoint's side. At 90 degrees m
    // is 1, so a dt of 0.1 turns 0.1 with the flock's factor of 1. Above m = 0.5, which is 60
    // degrees, the flyer slows; below it speeds up.
    const Case cases[] = {
        {0.0f, 0.1f, 0.0f, false},
        {PI / 2.0f, 0.1f, 0.1f, true},                                                 // m = 1 to the left
        {-PI / 2.0f, 0.1f, -0.1f, true},                                               // m = 1 to the right
        {PI / 3.0f - 0.05f, 0.5f, 0.5f * (1.0f - std::cos(PI / 3.0f - 0.05f)), false}, // under 60 degrees
        {PI / 3.0f + 0.05f, 0.5f, 0.5f * (1.0f - std::cos(PI / 3.0f + 0.05f)), true},  // over 60 degrees
        {PI - 0.001f, 0.25f, 0.5f, true}, // m close to 2, the largest turn, to the left
    };
    for (const Case& c : cases)
    {
        secLifeFlyer flyer(secLifeFlyerSettings::Flock());
        // Halfway between the flock's limits of 1000 and 2000, so no clamp hides the change. The
        // largest steps here are 200 * 0.5 = 100 up and 10 * 0.5 = 5 down.
        flyer.m_Speed = 1500.0f;
        flyer.m_Waypoints[0] = P3f(10000.0f * std::cos(c.angle), 10000.0f * std::sin(c.angle), 0.0f);
        flyer.m_WaypointCount = 1;
        const float m = flyer.Steer(c.dt);
        EXPECT_NEAR(flyer.m_Heading, c.turn, 1e-4f) << c.angle;
        EXPECT_LE(std::fabs(flyer.m_Heading), 2.0f * flyer.m_TurnFactor * c.dt + 1e-6f);
        EXPECT_EQ(m > 0.5f, c.slows) << c.angle;
        EXPECT_FLOAT_EQ(flyer.m_Speed, c.slows ? 1500.0f - 10.0f * c.dt : 1500.0f + 200.0f * c.dt) << c.angle;
    }
}

TEST(secLifeFlyerTest, SpeedStaysBetweenItsClamps)
{
    secLifeFlyer flyer(secLifeFlyerSettings::Plane());
    // Almost straight behind heading 0, so m is close to 2 and Steer slows. The 1 in y keeps the
    // point off the exact opposite direction.
    flyer.m_Waypoints[0] = P3f(-100000.0f, 1.0f, 0.0f);
    flyer.m_WaypointCount = 1;
    flyer.m_Speed = 10050.0f;
    flyer.Steer(1.0f);
    // Only 50 above the lower limit before the step, so the speed has to stop at 10000.
    EXPECT_FLOAT_EQ(flyer.m_Speed, 10000.0f);
    // Turned round, the flyer has the same waypoint ahead, so the next step speeds up and has to
    // stop at the upper limit of 20000.
    flyer.m_Heading = PI;
    flyer.m_Speed = 19000.0f;
    flyer.Steer(1.0f);
    EXPECT_FLOAT_EQ(flyer.m_Speed, 20000.0f);
}

TEST(secLifeFlyerTest, AFlyerFarOffItsTargetSlowsUntilAligned)
{
    secLifeFlyer flyer(secLifeFlyerSettings::Flock());
    flyer.m_Heading = PI; // flying away from the target
    const P3f target(200000.0f, 0.0f, 0.0f);
    float previous = flyer.m_Speed;
    bool aligned = false;
    // Bounded, so a flyer that never lines up ends the loop after 20 units of time and fails the
    // check on aligned instead of hanging.
    for (int32_t i = 0; i < 400 && !aligned; ++i)
    {
        flyer.Update(0.05f, target);
        // The same m that Steer uses, worked out from the position after the step. Cosine repeats
        // every full turn, so the difference of the two angles needs no wrapping into a range.
        const float m =
            1.0f - std::cos(flyer.m_Heading - std::atan2(target.y - flyer.m_Position.y, target.x - flyer.m_Position.x));
        if (m > 0.5f)
            EXPECT_LE(flyer.m_Speed, previous);
        else
            aligned = true;
        previous = flyer.m_Speed;
    }
    EXPECT_TRUE(aligned);
    EXPECT_LT(flyer.m_Speed, 2000.0f);
}

// The module over a world, built without the sector controller: no scene graph, so it owns its nodes, and the
// models do not load, so the actors are empty.
class secLifeControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // CreateFlyers draws from this shared generator. The start test replays the draws with its
        // own qkRandom(7), so nothing may draw between these two lines.
        qkGetRandom().Seed(7);
        m_Life.CreateFlyers(nullptr, 204800.0f);
    }

    vhKeptHooks m_KeptHooks;
    secLifeController m_Life{nullptr};
};

TEST_F(secLifeControllerTest, TheFlocksStartNearAPointDrawnOverTheMapAndFollowEachOther)
{
    qkRandom expected(7);
    // The order of the draws matters: x first, then y. Each is a whole number of thousandths of
    // the map's size, so a start lies on steps of 204.8 and at most at 999 * 204.8 = 204595.2.
    const float x = static_cast<float>(expected.Next() % 1000) * 0.001f * 204800.0f;
    const float y = static_cast<float>(expected.Next() % 1000) * 0.001f * 204800.0f;
    for (int32_t i = 0; i < secLifeController::FLOCK_COUNT; ++i)
    {
        const secLifeFlyer& flock = m_Life.GetFlock(i);
        EXPECT_FLOAT_EQ(flock.m_Position.x, x + 1000.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(flock.m_Position.y, y + 1000.0f * static_cast<float>(i));
        EXPECT_EQ(flock.m_Speed, 2000.0f);
        EXPECT_GE(m_Life.GetFlockPhase(i), 0);
        EXPECT_LT(m_Life.GetFlockPhase(i), 100);
        EXPECT_NE(flock.m_Node, nullptr);
    }
    EXPECT_EQ(m_Life.GetPlane().m_Speed, 20000.0f);
    EXPECT_EQ(m_Life.GetPlane().m_Position.x, 0.0f);
}

TEST_F(secLifeControllerTest, ModelsThatDoNotLoadStillYieldFlyersThatMove)
{
    ASSERT_NE(m_Life.GetPlane().m_Node, nullptr);
    ASSERT_NE(m_Life.GetPlaneActor(), nullptr);
    EXPECT_EQ(m_Life.GetPlaneActor()->GetFather(), m_Life.GetPlane().m_Node);
    EXPECT_EQ(m_Life.GetPlaneActor()->GetNbSons(), 0u);
    EXPECT_FLOAT_EQ(m_Life.GetPlaneActor()->GetLocalMatrix().GetScale().x, 3.0f);
    const FlatGround ground(0.0f);
    m_Life.Update(FrameLookingAt(50000.0f, 50000.0f, 0.1f, 100), ground);
    // One step of 0.1 at the starting speed of 20000 moves the plane 2000 along its starting
    // heading, +x.
    EXPECT_FLOAT_EQ(m_Life.GetPlane().m_Position.x, 2000.0f);
    const P3f drawn = m_Life.GetPlane().m_Node->GetLocalMatrix().GetTranslation();
    EXPECT_FLOAT_EQ(drawn.x, 2000.0f);
    // The height of 15000 goes into the node's matrix. The plane's own position is kept at height
    // 0, where the ray along the light starts.
    EXPECT_FLOAT_EQ(drawn.z, 15000.0f);
    const P3f flock = m_Life.GetFlock(0).m_Node->GetLocalMatrix().GetTranslation();
    EXPECT_FLOAT_EQ(flock.z, 25000.0f);
    // The scale is read back out of a matrix that also holds a rotation, hence the tolerance.
    EXPECT_NEAR(m_Life.GetFlock(0).m_Node->GetLocalMatrix().GetScale().x, 10.0f, 1e-3f);
    // An empty actor casts like any graphic, and is a point at its place: a shadow pass lists it only where its
    // place lies in the light's volume.
    sgNode* actors[] = {m_Life.GetPlaneActor(), m_Life.GetFlock(0).m_Node};
    for (sgNode* node : actors)
    {
        ASSERT_TRUE(node->IsType(sgNode::Type_Actor));
        const auto& actor = *static_cast<const sgGraphic*>(node);
        EXPECT_TRUE(actor.GetShadowCast());
        EXPECT_EQ(actor.GetLocalBoundingSphere().m_Radius, 0.0f);
    }
    // Update places the node through its local matrix, so the world matrix has to be brought up to
    // date before the world sphere is read.
    m_Life.GetFlock(0).m_Node->UpdateWorldMatrix();
    const qmSphere placed = static_cast<const sgGraphic*>(m_Life.GetFlock(0).m_Node)->GetWorldBoundingSphere();
    EXPECT_EQ(placed.m_Center, flock);
    EXPECT_EQ(placed.m_Radius, 0.0f);
}

TEST_F(secLifeControllerTest, APausedGameFreezesEveryFlyer)
{
    const FlatGround ground(0.0f);
    // One ordinary step first, so the freeze is tested on flyers already under way with waypoints
    // in their lists.
    m_Life.Update(FrameLookingAt(50000.0f, 50000.0f, 0.1f, 100), ground);
    // Slot 0 holds the plane and the flocks follow from slot 1, hence the 1 + i below.
    std::vector<P3f> before;
    before.push_back(m_Life.GetPlane().m_Position);
    for (int32_t i = 0; i < secLifeController::FLOCK_COUNT; ++i)
        before.push_back(m_Life.GetFlock(i).m_Position);
    const float heading = m_Life.GetFlock(2).m_Heading;
    // View and game time differ from the first step, and the game time goes on rising, so only the
    // time step of 0 can hold the flyers still.
    for (int32_t frame = 0; frame < 10; ++frame)
        m_Life.Update(FrameLookingAt(90000.0f, -9000.0f, 0.0f, 100 + 1000 * frame), ground);
    EXPECT_EQ(m_Life.GetPlane().m_Position.x, before[0].x);
    for (int32_t i = 0; i < secLifeController::FLOCK_COUNT; ++i)
    {
        EXPECT_EQ(m_Life.GetFlock(i).m_Position.x, before[1 + i].x);
        EXPECT_EQ(m_Life.GetFlock(i).m_Position.y, before[1 + i].y);
    }
    EXPECT_EQ(m_Life.GetFlock(2).m_Heading, heading);
}

TEST_F(secLifeControllerTest, TheFlocksStayNearTheViewAndThePlaneKeepsLooping)
{
    const FlatGround ground(0.0f);
    const P3f view(100000.0f, 80000.0f, 0.0f);
    int32_t refills = 0;
    float farthestFlock = 0.0f;
    float farthestPlane = 0.0f;
    for (int32_t frame = 0; frame < 6000; ++frame)
    {
        // Read before Update, because a refill shows only as a count that goes from 0 to more than
        // 0 within one call.
        const int32_t before = m_Life.GetPlane().m_WaypointCount;
        m_Life.Update(FrameLookingAt(view.x, view.y, 0.05f, 50 * frame), ground);
        if (before == 0 && m_Life.GetPlane().m_WaypointCount > 0)
            ++refills;
        // The flocks start somewhere on the map and need time to reach the view. The first 1000
        // frames make 50 units of time, in which a flock at its top speed of 2000 covers 100000.
        if (frame < 1000)
            continue;
        for (int32_t i = 0; i < secLifeController::FLOCK_COUNT; ++i)
        {
            const secLifeFlyer& flock = m_Life.GetFlock(i);
            farthestFlock = std::max(farthestFlock, DistanceXY(flock.m_Position, view));
            EXPECT_GE(flock.m_Speed, 1000.0f);
            EXPECT_LE(flock.m_Speed, 2000.0f);
            EXPECT_LE(flock.m_WaypointCount, secLifeFlyer::MAX_WAYPOINTS);
        }
        farthestPlane = std::max(farthestPlane, DistanceXY(m_Life.GetPlane().m_Position, view));
    }
    // A flock roams within its point beyond the target and its turning circle.
    EXPECT_LT(farthestFlock, 30000.0f);
    // The plane flies out beyond the target, turns back and starts a new loop each time its list runs empty.
    EXPECT_GT(refills, 2);
    // The plane's point beyond lies 500000 past the target, so this leaves 100000 for coming
    // within reach of it and turning back.
    EXPECT_LT(farthestPlane, 600000.0f);
}

TEST_F(secLifeControllerTest, WithoutTerrainTheFlyersAimAtTheDefaultPoint)
{
    const NoGround ground;
    const secLifeFrame frame = FrameLookingAt(50000.0f, 50000.0f, 0.1f, 0);
    // From its start at the origin the plane would be only about 14 from the default point (10,
    // 10), well inside its reach distance, and the waypoint checked below could be dropped at
    // once.
    m_Life.GetPlane().m_Position = P3f(200000.0f, 0.0f, 0.0f);
    // GetViewTarget needs only the frame and the ground, so the fallback point is checked on its
    // own before Update uses it.
    const P3f target = secLifeController::GetViewTarget(frame, ground);
    EXPECT_EQ(target.x, 10.0f);
    EXPECT_EQ(target.y, 10.0f);
    EXPECT_EQ(target.z, 0.0f);
    m_Life.Update(frame, ground);
    EXPECT_FLOAT_EQ(m_Life.GetPlane().m_Waypoints[0].x, 10.0f);
    // The flock's target is moved back along the view, here straight down.
    EXPECT_FLOAT_EQ(m_Life.GetFlock(0).m_Waypoints[0].z, 25000.0f);
    EXPECT_FLOAT_EQ(m_Life.GetFlock(0).m_Position.z, 25000.0f);
    const P3f drawn = m_Life.GetPlane().m_Node->GetLocalMatrix().GetTranslation();
    EXPECT_FLOAT_EQ(drawn.z, 15000.0f);
}

TEST_F(secLifeControllerTest, TheSeagullsWobbleWithTheGameTimeAndStopInAPause)
{
    sgNode* actor = m_Life.GetFlock(1).m_Node;
    ASSERT_TRUE(actor->IsType(sgNode::Type_Actor));
    // The model did not load and the actor has no sons, so the test hangs in one of its own for
    // the wobble to move.
    sgNode* child = qkNEW(sgNode::s_MemCategory, sgNode, "wings");
    child->SetFather(actor);
    const FlatGround ground(0.0f);
    const float phase = static_cast<float>(m_Life.GetFlockPhase(1));
    m_Life.Update(FrameLookingAt(0.0f, 0.0f, 0.02f, 3000), ground);
    // The angle is 0.0001 times the game time plus the flock's phase, in radians, so at 3000 it is
    // 0.3 + phase. The phase is a number from 0 to 99 that sets the flocks apart.
    const float first = 500.0f * std::sin(0.0001f * 3000.0f + phase);
    EXPECT_NEAR(child->GetLocalMatrix().GetTranslation().y, first, 1e-2f);
    m_Life.Update(FrameLookingAt(0.0f, 0.0f, 0.0f, 9000), ground);
    // The game time has jumped to 9000, yet with a time step of 0 the offset stays where it was.
    EXPECT_NEAR(child->GetLocalMatrix().GetTranslation().y, first, 1e-2f);
    m_Life.Update(FrameLookingAt(0.0f, 0.0f, 0.02f, 9000), ground);
    // Offsets add up on the child and do not replace each other, so the second step at angle 0.9 +
    // phase comes on top of the first.
    EXPECT_NEAR(child->GetLocalMatrix().GetTranslation().y, first + 500.0f * std::sin(0.9f + phase), 1e-2f);
}

TEST_F(secLifeControllerTest, ThePlaneIsDrawnAlongTheLightAboveItsGroundPoint)
{
    struct Case
    {
        P3f light;
        float ground;
    };
    const Case cases[] = {
        {P3f(0.0f, 0.0f, -1.0f), 0.0f}, {P3f(1.0f, 0.0f, -1.0f), 0.0f}, {P3f(0.0f, -2.0f, -1.0f), 700.0f}};
    for (const Case& c : cases)
    {
        // A new controller for each case, so the plane starts from the origin with heading 0 every
        // time.
        secLifeController life(nullptr);
        life.CreateFlyers(nullptr, 0.0f);
        const FlatGround ground(c.ground);
        // The view lies far out on +x, straight ahead of the plane, so the first step takes it to
        // (2000, 0, 0) and the expected point can be worked out by hand.
        secLifeFrame frame = FrameLookingAt(500000.0f, 0.0f, 0.1f, 0);
        frame.m_LightDirection = c.light;
        life.Update(frame, ground);
        const float length = std::sqrt(c.light.x * c.light.x + c.light.y * c.light.y + c.light.z * c.light.z);
        // The cases give lights of different lengths, while the 15000 below is a distance along
        // the unit direction.
        const P3f light = c.light * (1.0f / length);
        // The ray through the plane's position (at height 0) meets the ground, then the plane is drawn back
        // along the light.
        const P3f hit = P3f(2000.0f, 0.0f, 0.0f) + light * (c.ground / light.z);
        // For the light (0, -2, -1) over ground 700 the hit is (2000, 1400, 700), which lies back
        // up the ray because the ground is above the plane's position. Going 15000 against the
        // light then gives about (2000, 14816, 7408).
        const P3f expected = hit - light * 15000.0f;
        const qmMatrix& matrix = life.GetPlane().m_Node->GetLocalMatrix();
        EXPECT_NEAR(matrix.GetTranslation().x, expected.x, 0.5f);
        EXPECT_NEAR(matrix.GetTranslation().y, expected.y, 0.5f);
        EXPECT_NEAR(matrix.GetTranslation().z, expected.z, 0.5f);
        // Forward (the model's front, -Y) along the heading, up along +z.
        EXPECT_NEAR(matrix.GetAxisYNegated().x, std::cos(life.GetPlane().m_Heading), 1e-4f);
        EXPECT_NEAR(matrix.GetAxisZ().z, 1.0f, 1e-4f);
    }
}

TEST_F(secLifeControllerTest, ProcessWithoutAClockChangesNothing)
{
    const P3f before = m_Life.GetFlock(0).m_Position;
    m_Life.Process();
    EXPECT_EQ(m_Life.GetFlock(0).m_Position.x, before.x);
    // An Update with a time step would have filled the plane's empty list, so a count of 0 shows
    // that none took place.
    EXPECT_EQ(m_Life.GetPlane().m_WaypointCount, 0);
}

// Within the sector controller the plane hangs in the sector scene graph and is hidden outside the ordinary view.
TEST(secLifeControllerSectorTest, ThePlaneIsDrawnInTheOrdinaryViewOnly)
{
    vhKeptHooks kept;
    // Asked before Ignite, when no ordinary view has been set up, the predicate answers that the
    // plane is hidden.
    EXPECT_TRUE(secLifeController::HideOutsideMainPass(secGraphicVH()));
    secSectorController controller;
    controller.Ignite("");
    secLifeController* life = secLifeController::Get();
    ASSERT_NE(life, nullptr);
    secGraphModule* graph = secGraphModule::Get();
    ASSERT_NE(graph, nullptr);
    auto* plane = static_cast<secGraphicVH*>(life->GetPlane().m_Node);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetFather(), graph->GetGraph());
    EXPECT_EQ(life->GetFlock(3).m_Node->GetFather(), graph->GetGraph());
    struct Case
    {
        int32_t mode;
        bool hidden;
    };
    // Hidden is the answer for whatever is not the ordinary mode, including a mode of 0.
    const Case cases[] = {{secLodCamera::MODE_ORDINARY, false}, {secLodCamera::MODE_REFLECTION, true}, {0, true}};
    for (const Case& c : cases)
    {
        // Nothing is set on the plane between the cases: its predicate looks up the camera mode at
        // each query, so changing the mode on the graph is enough.
        graph->SetLodCamera(c.mode, nullptr);
        EXPECT_EQ(plane->IsHiddenByPredicate(), c.hidden) << c.mode;
    }
    controller.Shutdown();
}

} // namespace
