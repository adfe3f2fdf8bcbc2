// Tests of the camera controllers: the zoom chain with its cool-down and alternate chain, the first-person and
// free types, the pitch limit, the blend and its listeners, the elastic zoom, the clearances over the ground,
// roads, carpets and water, turns and moves seen from above, the footprint band and the saved block.
#include "genCameraTestWorld.h"
#include "qkStreamBin.h"

#include <cmath>

namespace {

// Adds nothing to its base, which supplies the controller, camera, module and the helpers Arrive,
// Set and Shape. GoogleTest builds a new fixture object for each case, so no case sees another's
// members.
class genCameraControllerTest : public genCameraModuleFixture
{
};

// Each row arrives at a type, zooms once and names the type expected next. The rows are
// independent, so one wrong link in the chain shows up as one failed row.
TEST_F(genCameraControllerTest, TheZoomChainStepsFromTypeToType)
{
    struct Row
    {
        int32_t m_From;
        bool m_In;
        bool m_Alternate;
        int32_t m_To;
    };
    // Zooming in runs 3, 9, 2, 1, 0, 10, 4 and zooming out runs the same way back; 4 and 3 are the
    // ends and stay where they are. The branch 5, 6, 8 also lies between 3 and 4. The alternate
    // chain matters where the two ways meet: out of 4 it leads to 8 instead of 10, and into 3 it
    // leads to 5 instead of 9.
    const Row rows[] = {
        {2, true, false, 1},  {2, false, false, 9}, {1, true, false, 0},   {1, false, false, 2},  {0, true, false, 10},
        {0, false, false, 1}, {10, true, false, 4}, {10, false, false, 0}, {9, true, false, 2},   {9, false, false, 3},
        {3, true, false, 9},  {3, false, false, 3}, {4, true, false, 4},   {4, false, false, 10}, {5, true, false, 6},
        {5, false, false, 3}, {6, true, false, 8},  {6, false, false, 5},  {8, true, false, 4},   {8, false, false, 6},
        {4, false, true, 8},  {3, true, true, 5},
    };
    for (const Row& row : rows)
    {
        Arrive(row.m_From);
        if (row.m_Alternate)
        {
            // Passing through the postal card sets the alternate chain.
            Arrive(6);
            m_Controller->ZoomIn(*m_Camera);
            ASSERT_TRUE(m_Controller->IsAlternateChain());
            // The zoom from 6 has moved on to 8, so the row's own start must be reached again. The
            // alternate chain has to survive this arrival for the last two rows to hold.
            Arrive(row.m_From);
        }
        if (row.m_In)
            m_Controller->ZoomIn(*m_Camera);
        else
            m_Controller->ZoomOut(*m_Camera);
        EXPECT_EQ(m_Controller->GetCurrentType(), row.m_To)
            << "from " << row.m_From << (row.m_In ? " in" : " out") << (row.m_Alternate ? " alternate" : "");
        // The map view's set is replaced by a default one and given its type again, so that
        // nothing a row left in it reaches the next row.
        m_Module.GetCameraRecord(GCM_CAMERA_MAPPY) = genCameraParams();
        Set(GCM_CAMERA_MAPPY).SetType(GCM_CAMERA_MAPPY);
    }
}

TEST_F(genCameraControllerTest, TheModeCycleStepsAndSetsTheAlternateChain)
{
    struct Row
    {
        int32_t m_From;
        int32_t m_To;
        bool m_Alternate;
    };
    // The alternate chain is on after the change exactly where the new type is 5, 6 or 8, and off
    // for the others. So 8 and 10 lead to each other with opposite flags, and 11 stays where it is
    // with the flag off.
    const Row rows[] = {{0, 6, true},  {1, 6, true},   {2, 5, true}, {3, 5, true},  {5, 2, false},  {6, 1, false},
                        {7, 2, false}, {8, 10, false}, {9, 5, true}, {10, 8, true}, {11, 11, false}};
    for (const Row& row : rows)
    {
        Arrive(row.m_From);
        m_Module.ChangeMode();
        EXPECT_EQ(m_Controller->GetCurrentType(), row.m_To) << row.m_From;
        EXPECT_EQ(m_Controller->IsAlternateChain(), row.m_Alternate) << row.m_From;
        m_Module.GetCameraRecord(GCM_CAMERA_MAPPY) = genCameraParams();
        Set(GCM_CAMERA_MAPPY).SetType(GCM_CAMERA_MAPPY);
    }
    // First person stays, and turns the alternate chain over each time.
    Arrive(GCM_CAMERA_FIRST_PERSON);
    // The flag is compared with its value just before the change, so the check does not depend on
    // which chain the rows above left set.
    const bool before = m_Controller->IsAlternateChain();
    m_Module.ChangeMode();
    EXPECT_EQ(m_Controller->GetCurrentType(), GCM_CAMERA_FIRST_PERSON);
    EXPECT_NE(m_Controller->IsAlternateChain(), before);
}

// The first zoom leaves a hold time of 0.25 s. After 0.1 s a second zoom is refused; after 0.3 s
// in all it is taken. The refused zoom must not start the wait again, since only 0.2 s pass after
// it.
TEST_F(genCameraControllerTest, ASecondZoomWaitsForTheCoolDown)
{
    Arrive(GCM_CAMERA_GAME);
    m_Controller->ZoomIn(*m_Camera);
    EXPECT_EQ(m_Controller->GetCurrentType(), GCM_CAMERA_NEIGHBOUR);
    EXPECT_FLOAT_EQ(m_Camera->GetHoldTime(), 0.25f);
    m_Controller->Update(*m_Camera, 0.1f);
    m_Controller->ZoomIn(*m_Camera);
    EXPECT_EQ(m_Controller->GetCurrentType(), GCM_CAMERA_NEIGHBOUR);
    m_Controller->Update(*m_Camera, 0.2f);
    m_Controller->ZoomIn(*m_Camera);
    EXPECT_EQ(m_Controller->GetCurrentType(), GCM_CAMERA_STREET);
}

TEST_F(genCameraControllerTest, TheAlternateChainRunsThroughTheSevenDollarView)
{
    Arrive(GCM_CAMERA_SEVEN_DOLLAR);
    m_Controller->ZoomOut(*m_Camera);
    EXPECT_EQ(m_Controller->GetCurrentType(), GCM_CAMERA_MAPPY);
    EXPECT_TRUE(m_Controller->IsAlternateChain());
    // No time passes between the two zooms here, so with a cool-down left the zoom in would be
    // refused and the type would stay at the map.
    genCameraControllerEx::SetZoomCoolDown(0.0f);
    m_Controller->ZoomIn(*m_Camera);
    EXPECT_EQ(m_Controller->GetCurrentType(), GCM_CAMERA_SEVEN_DOLLAR);
}

// Zooming out stores the view it leaves, and zooming in to that type again takes the stored
// look-at point.
TEST_F(genCameraControllerTest, ZoomingOutRemembersTheViewThatZoomingInFindsAgain)
{
    Arrive(GCM_CAMERA_GAME);
    m_Camera->SetTarget(P3f(20000.0f, 21000.0f, 0.0f), true);
    m_Controller->PlaceBehindTarget(*m_Camera);
    // Brings the camera to its goals at once, so that the look-at point read next is the settled
    // one and not a point on the way there.
    m_Camera->Update(genCameraEx::AtOnce);
    const P3f lookAt = m_Camera->GetTarget();
    m_Controller->ZoomOut(*m_Camera);
    // The mask holds one bit for each remembered type, at the position of the type's number; here
    // only the type just left is set.
    EXPECT_EQ(m_Controller->GetSavedMask(), 1u << GCM_CAMERA_GAME);
    m_Camera->Update(genCameraEx::AtOnce);
    genCameraControllerEx::SetZoomCoolDown(0.0f);
    m_Controller->ZoomIn(*m_Camera);
    EXPECT_EQ(m_Controller->GetCurrentType(), GCM_CAMERA_GAME);
    // The goal is compared and not the current target, because no camera update follows the zoom
    // in.
    EXPECT_NEAR(m_Camera->GetGoalTarget().x, lookAt.x, 1.0f);
    EXPECT_NEAR(m_Camera->GetGoalTarget().y, lookAt.y, 1.0f);
    // A move forgets the remembered views.
    m_Controller->MoveForward(*m_Camera);
    EXPECT_EQ(m_Controller->GetSavedMask(), 0u);
}

TEST_F(genCameraControllerTest, ZoomingInSlidesTowardTheGroundUnderTheCursorOnlyOverTheView)
{
    Arrive(GCM_CAMERA_GAME);
    m_Controller->ZoomIn(*m_Camera);
    // Until the first saved pass the view widgets are not known.
    EXPECT_NE(m_Camera->GetGoalTarget().x, 30000.0f);
    // What is written here is not read back. The pass is made for its effect on the controller,
    // which after it can tell whether the cursor is over the view.
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Controller->Serialize(out));
    Arrive(GCM_CAMERA_GAME);
    genCameraTestWorld::s_OverView = true;
    m_Controller->ZoomIn(*m_Camera);
    // 30000 is the x of the ground under the cursor in the test world. The first zoom, made before
    // the saved pass, must not have gone there.
    EXPECT_NEAR(m_Camera->GetGoalTarget().x, 30000.0f, 1.0f);
}

// Both zooms start from the current field of view of 1.0, as no camera update comes between them:
// in gives 1.0 x 0.8 and out gives 1.0 / 0.8 = 1.25. Taken from the goal of 0.8, the zoom out
// would end at 1.0 again. The type does not change, and the second zoom has no wait before it.
TEST_F(genCameraControllerTest, TheFirstPersonShooterZoomsItsFieldOfView)
{
    Arrive(GCM_CAMERA_FPS);
    m_Camera->SetValue(0, 1.0f);
    m_Controller->ZoomIn(*m_Camera);
    EXPECT_FLOAT_EQ(m_Camera->GetGoalFov(), 0.8f);
    m_Controller->ZoomOut(*m_Camera);
    EXPECT_FLOAT_EQ(m_Camera->GetGoalFov(), 1.25f);
    EXPECT_EQ(m_Controller->GetCurrentType(), GCM_CAMERA_FPS);
}

TEST_F(genCameraControllerTest, TheFreeCameraSinksNoLowerThanAThousand)
{
    Shape(GCM_CAMERA_FREE, 3000.0f);
    Arrive(GCM_CAMERA_FREE);
    genCameraTestWorld::s_Seconds = 1.0f;
    Set(GCM_CAMERA_FREE).m_VerticalStrafeSpeed = 700.0f;
    m_Controller->SetParams(&Set(GCM_CAMERA_FREE));
    for (int i = 0; i < 10; ++i)
        m_Controller->ZoomOut(*m_Camera);
    // Ten zooms would sink far below the floor, but the offset stops at 1000 - 3000 = -2000.
    EXPECT_FLOAT_EQ(3000.0f + m_Controller->GetAltitudeOffset(), 1000.0f);
    // The goal height is the altitude plus the clearance over the ground, here 200.
    EXPECT_NEAR(m_Camera->GetGoalPosition().z, 1000.0f + 200.0f, 0.01f);
    m_Controller->MoveUp(*m_Camera);
    // One second at 700 rises from -2000 to -1300 straight away, so the zooms that hit the floor
    // left no hidden depth to climb back first.
    EXPECT_FLOAT_EQ(m_Controller->GetAltitudeOffset(), -2000.0f + 700.0f);
}

TEST_F(genCameraControllerTest, ThePitchStopsAtItsLimit)
{
    Arrive(GCM_CAMERA_FPS);
    genCameraTestWorld::s_Seconds = 10.0f;
    for (int i = 0; i < 5; ++i)
        m_Controller->PitchDown(*m_Camera);
    // The limit is a quarter turn less 0.01 radians, 1.5707964 - 0.01, and it holds for the sum of
    // the set's pitch and the offset, not for the offset alone. Down is the positive direction.
    EXPECT_FLOAT_EQ(Set(GCM_CAMERA_FPS).GetPitch() + m_Controller->GetPitchOffset(), 1.5607964f);
    for (int i = 0; i < 10; ++i)
        m_Controller->PitchUp(*m_Camera);
    EXPECT_FLOAT_EQ(Set(GCM_CAMERA_FPS).GetPitch() + m_Controller->GetPitchOffset(), -1.5607964f);
    // Outside the free and first-person types pitching does nothing.
    Arrive(GCM_CAMERA_GAME);
    m_Controller->PitchDown(*m_Camera);
    // Exactly 0 is expected although the first-person offset had just been driven to its limit, so
    // that offset does not carry over to the game view either.
    EXPECT_EQ(m_Controller->GetPitchOffset(), 0.0f);
}

// The blend is measured by the height of the eye and not by time, so each row places the eye and
// then updates with 0 seconds.
TEST_F(genCameraControllerTest, TheBlendFollowsTheEyeBetweenTwoAltitudes)
{
    Shape(GCM_CAMERA_GAME, 5000.0f);
    Shape(GCM_CAMERA_NEIGHBOUR, 1000.0f);
    Set(GCM_CAMERA_GAME).m_NearPlane = 200.0f;
    Set(GCM_CAMERA_NEIGHBOUR).m_NearPlane = 100.0f;
    Arrive(GCM_CAMERA_GAME);
    m_Controller->SetParams(&Set(GCM_CAMERA_NEIGHBOUR));
    struct Row
    {
        float m_EyeAboveGround;
        // The share of the way from 5000 down to 1000: at 4000 it is 1000 / 4000 = 0.25. Close to
        // the ends it snaps: 4900 would give 0.025 but counts as 0, and 1200 would give 0.95 but
        // counts as 1.
        float m_Blend;
        // Listeners change over to the new type at different points of the blend: number 5 has
        // already changed at 0.25, number 0 only by 0.75.
        E_GCM_CameraParam m_Listener0;
        E_GCM_CameraParam m_Listener5;
    };
    // The eye's height over the clearance: 5000 is the previous altitude, 1000 the new one.
    const Row rows[] = {
        {4900.0f, 0.0f, GCM_CAMERA_GAME, GCM_CAMERA_GAME},
        {4000.0f, 0.25f, GCM_CAMERA_GAME, GCM_CAMERA_NEIGHBOUR},
        {2000.0f, 0.75f, GCM_CAMERA_NEIGHBOUR, GCM_CAMERA_NEIGHBOUR},
        {1200.0f, 1.0f, GCM_CAMERA_NEIGHBOUR, GCM_CAMERA_NEIGHBOUR},
    };
    for (const Row& row : rows)
    {
        P3f eye = m_Camera->GetPosition();
        // The clearance is added so that the row's height is what remains when the controller
        // takes it off again.
        eye.z = m_Controller->GetClearance() + row.m_EyeAboveGround;
        m_Camera->SetPosition(eye, true);
        m_Controller->Update(*m_Camera, 0.0f);
        EXPECT_FLOAT_EQ(m_Controller->GetBlend(), row.m_Blend) << row.m_EyeAboveGround;
        // The near plane runs in a straight line between the two sets: at a blend of 0.25 it is
        // 200 - 25 = 175.
        EXPECT_FLOAT_EQ(m_Camera->GetValue(2), 200.0f - 100.0f * row.m_Blend);
        EXPECT_EQ(m_Module.GetParamType(0), row.m_Listener0) << row.m_EyeAboveGround;
        EXPECT_EQ(m_Module.GetParamType(5), row.m_Listener5) << row.m_EyeAboveGround;
    }
    EXPECT_TRUE(m_Controller->IsBlendDone());
    // This listener still has the previous type although the blend is done.
    EXPECT_EQ(m_Module.GetParamType(8), GCM_CAMERA_GAME);
    EXPECT_FLOAT_EQ(m_Camera->GetValue(1), 1024.0f / 768.0f);
}

// Altitudes 0.05 apart count as equal. Measured over so small a span the blend would jump with the
// slightest move of the eye, so it goes straight to 1.
TEST_F(genCameraControllerTest, ABlendBetweenEqualAltitudesEndsAtOnce)
{
    Shape(GCM_CAMERA_GAME, 5000.0f);
    Shape(GCM_CAMERA_NEIGHBOUR, 5000.05f);
    Arrive(GCM_CAMERA_GAME);
    m_Controller->SetParams(&Set(GCM_CAMERA_NEIGHBOUR));
    m_Controller->Update(*m_Camera, 0.0f);
    EXPECT_FLOAT_EQ(m_Controller->GetBlend(), 1.0f);
    EXPECT_TRUE(m_Controller->IsBlendDone());
}

TEST_F(genCameraControllerTest, TheElasticZoomReturnsToTheTypeItLeft)
{
    Arrive(GCM_CAMERA_NEIGHBOUR);
    // Arriving at two types in turn gives the controller a previous set, which the elastic zoom
    // must then leave alone.
    Arrive(GCM_CAMERA_GAME);
    const genCameraParams* before = m_Controller->GetPreviousParams();
    ASSERT_EQ(before, &Set(GCM_CAMERA_NEIGHBOUR));
    m_Controller->BeginElasticZoom(*m_Camera, 100, 100);
    EXPECT_TRUE(m_Controller->IsLocked());
    EXPECT_EQ(m_Controller->GetCurrentType(), GCM_CAMERA_STREET);
    // An ordinary change of type would make the game view's set the previous one; the elastic zoom
    // keeps the older one, both while it is held and after it ends.
    EXPECT_EQ(m_Controller->GetPreviousParams(), before);
    EXPECT_GT(m_Controller->GetFootprint().GetFadeTime(), 0.0f);
    m_Controller->EndElasticZoom(*m_Camera);
    EXPECT_FALSE(m_Controller->IsLocked());
    EXPECT_EQ(m_Controller->GetCurrentType(), GCM_CAMERA_GAME);
    EXPECT_EQ(m_Controller->GetPreviousParams(), before);
    // From the street view there is no elastic zoom.
    Arrive(GCM_CAMERA_STREET);
    m_Controller->BeginElasticZoom(*m_Camera, 100, 100);
    EXPECT_FALSE(m_Controller->IsLocked());
}

TEST_F(genCameraControllerTest, TheEyeKeepsItsClearanceOverGroundRoadsCarpetsAndWater)
{
    struct Row
    {
        const char* m_Name;
        int32_t m_Type;
        float m_Ground, m_Road, m_Carpet, m_Water;
        float m_X;
        float m_Clearance;
    };
    // A value of -1 leaves that surface out. Ground and water get 200 on top, roads and carpets
    // 140: 300 + 200 = 500, 400 + 140 = 540, 900 + 140 = 1040. The carpet counts in first person
    // but not in the game view, and the road counts at x 11000 but not at 20000. Water at 450 is
    // above the ground of 300 but below the 500 already kept, so it changes nothing. In the last
    // row the ground is 0 and the clearance still 2200.
    const Row rows[] = {
        {"ground", GCM_CAMERA_GAME, 300.0f, -1.0f, -1.0f, -1.0f, 11000.0f, 500.0f},
        {"road in the game view", GCM_CAMERA_GAME, 300.0f, 400.0f, 900.0f, -1.0f, 11000.0f, 540.0f},
        {"carpet in first person", GCM_CAMERA_FIRST_PERSON, 300.0f, 400.0f, 900.0f, -1.0f, 11000.0f, 1040.0f},
        {"road beside the square", GCM_CAMERA_GAME, 300.0f, 400.0f, -1.0f, -1.0f, 20000.0f, 500.0f},
        {"over water", GCM_CAMERA_GAME, 300.0f, -1.0f, -1.0f, 800.0f, 11000.0f, 1000.0f},
        {"water below the ground", GCM_CAMERA_GAME, 300.0f, -1.0f, -1.0f, 450.0f, 11000.0f, 500.0f},
        {"off the map", GCM_CAMERA_GAME, 300.0f, -1.0f, -1.0f, -1.0f, -9000.0f, 500.0f},
        {"a hill ahead", GCM_CAMERA_GAME, 0.0f, -1.0f, -1.0f, -1.0f, 39000.0f, 2200.0f},
    };
    for (const Row& row : rows)
    {
        genCameraTestWorld::s_Ground = row.m_Ground;
        genCameraTestWorld::s_Road = row.m_Road;
        genCameraTestWorld::s_Carpet = row.m_Carpet;
        genCameraTestWorld::s_Water = row.m_Water;
        Shape(row.m_Type, 1000.0f, 3000.0f);
        m_Controller->SetParams(&Set(row.m_Type));
        // The eye at x looking east, so that the look-at point lies 3000 further east.
        m_Camera->SetPosition(P3f(row.m_X, 11000.0f, 0.0f), true);
        m_Camera->SetTarget(P3f(row.m_X + 3000.0f, 11000.0f, 0.0f), true);
        m_Controller->FollowTerrain(*m_Camera);
        EXPECT_FLOAT_EQ(m_Controller->GetClearance(), row.m_Clearance) << row.m_Name;
        EXPECT_FLOAT_EQ(m_Camera->GetGoalPosition().z, 1000.0f + row.m_Clearance) << row.m_Name;
    }
}

TEST_F(genCameraControllerTest, TurningRightIsCounterClockwiseSeenFromAboveAndTheEyeStaysSouth)
{
    Set(GCM_CAMERA_GAME).m_RotateSpeed = 1.0f;
    Arrive(GCM_CAMERA_GAME);
    m_Camera->SetTarget(P3f(20000.0f, 20000.0f, 0.0f), true);
    m_Camera->SetPosition(P3f(20000.0f, 10000.0f, 0.0f), true);
    // The eye was placed 10000 south of the look-at point; the reset brings it to the orbit
    // distance of 3000 on the same side.
    m_Controller->ResetRotation(*m_Camera);
    m_Camera->Update(genCameraEx::AtOnce);
    // Put back south of the look-at point at the orbit distance.
    EXPECT_NEAR(m_Camera->GetPosition().x, m_Camera->GetTarget().x, 0.5f);
    EXPECT_NEAR(m_Camera->GetTarget().y - m_Camera->GetPosition().y, 3000.0f, 0.5f);
    m_Camera->Apply();
    const P3f centre = m_Controller->GetOrbitCentre();
    const P3f eastPoint = m_Camera->GetRenderCamera().ProjectToScreen(centre + P3f(1000.0f, 0.0f, 0.0f));
    const P3f westPoint = m_Camera->GetRenderCamera().ProjectToScreen(centre - P3f(1000.0f, 0.0f, 0.0f));
    // East must appear on the right when looking north. This rules out a mirrored picture, in
    // which the turn checked below would look reversed.
    EXPECT_GT(eastPoint.x, westPoint.x);
    genCameraTestWorld::s_Seconds = 0.5f;
    m_Controller->RotateRight(*m_Camera);
    m_Camera->Update(genCameraEx::AtOnce);
    // Turned by +0.5 radians about the centre: the eye, south of it, moved east.
    const float ex = m_Camera->GetPosition().x - centre.x, ey = m_Camera->GetPosition().y - centre.y;
    // South of the centre is the angle -pi/2. One radian a second for 0.5 s adds 0.5, giving about
    // -1.07, which lies to the south-east.
    EXPECT_NEAR(std::atan2(ey, ex), -1.5707964f + 0.5f, 1e-3f);
    m_Camera->Apply();
    // The eye now south-east of the centre looks north-west: north lies right of the centre on screen.
    const P3f middle = m_Camera->GetRenderCamera().ProjectToScreen(centre);
    const P3f north = m_Camera->GetRenderCamera().ProjectToScreen(centre + P3f(0.0f, 1000.0f, 0.0f));
    EXPECT_GT(north.x, middle.x);
}

// With the eye due south of the look-at point, forward is +y and right is +x. Each move covers
// 2000 x 0.5 s = 1000.
TEST_F(genCameraControllerTest, MovesFollowTheViewAndObeyTheSet)
{
    Set(GCM_CAMERA_GAME).m_StrafeSpeed = 2000.0f;
    Arrive(GCM_CAMERA_GAME);
    m_Camera->SetTarget(P3f(20000.0f, 20000.0f, 0.0f), true);
    m_Camera->SetPosition(P3f(20000.0f, 17000.0f, 0.0f), true);
    m_Controller->Reposition(*m_Camera);
    genCameraTestWorld::s_Seconds = 0.5f;
    const P3f start = m_Camera->GetGoalTarget();
    m_Controller->MoveForward(*m_Camera);
    EXPECT_NEAR(m_Camera->GetGoalTarget().y - start.y, 1000.0f, 0.5f);
    m_Controller->MoveRight(*m_Camera);
    EXPECT_NEAR(m_Camera->GetGoalTarget().x - start.x, 1000.0f, 0.5f);
    Set(GCM_CAMERA_GAME).m_CanStrafe = 0;
    m_Controller->SetParams(&Set(GCM_CAMERA_GAME));
    const P3f held = m_Camera->GetGoalTarget();
    m_Controller->MoveLeft(*m_Camera);
    // Exact equality is meant: with strafing off, the move must not touch the goal at all.
    EXPECT_EQ(m_Camera->GetGoalTarget(), held);
}

TEST_F(genCameraControllerTest, TheFootprintLiesOnTheGroundAndFadesOverHalfASecond)
{
    genCameraFootprint band;
    // The eye is 3000 up and 3000 south of the target, so it looks down at 45 degrees, with a
    // field of view of 60 degrees.
    band.Build(P3f(0.0f, -3000.0f, 3000.0f), P3f(0.0f, 0.0f, 0.0f), 1.0471976f, 4.0f / 3.0f);
    for (int32_t i = 0; i < 8; ++i)
    {
        EXPECT_NEAR(band.GetPoint(i).z, 0.0f, 0.5f) << i;
        // Black at alpha 128; the fade lowers the alpha from there.
        EXPECT_EQ(band.GetColour(i), 128u << 24) << i;
    }
    // Inner points in the order (-r, -u), (-r, +u), (+r, +u), (+r, -u): west then east, near then far.
    EXPECT_LT(band.GetPoint(0).x, 0.0f);
    EXPECT_LT(band.GetPoint(2).x, 0.0f);
    EXPECT_GT(band.GetPoint(4).x, 0.0f);
    EXPECT_LT(band.GetPoint(0).y, band.GetPoint(2).y);
    // Each outer point lies away from the opposite corner, a hundred times farther.
    const P3f out = band.GetPoint(1) - band.GetPoint(0), across = band.GetPoint(0) - band.GetPoint(4);
    EXPECT_NEAR(out.x, across.x * 100.0f, 1.0f);
    const uint16_t* indices = genCameraFootprint::GetIndices();
    // After the eight points the indices return to the first pair, which closes the ring.
    EXPECT_EQ(indices[8], 0);
    EXPECT_EQ(indices[9], 1);
    struct Step
    {
        float m_Seconds;
        bool m_Drawn;
        uint32_t m_Alpha;
    };
    // The alpha is 128 times the share left of half a second, cut to a whole number: 0.375 s left
    // gives 96, 0.25 s gives 64, and 0.05 s gives 12.8, so 12. The last step uses up the rest and
    // nothing is drawn.
    const Step steps[] = {{0.125f, true, 96}, {0.125f, true, 64}, {0.2f, true, 12}, {0.05f, false, 0}};
    for (const Step& step : steps)
    {
        EXPECT_EQ(band.Advance(step.m_Seconds), step.m_Drawn);
        if (step.m_Drawn)
        {
            EXPECT_EQ(band.GetColour(3) >> 24, step.m_Alpha);
        }
    }
    // In float arithmetic the steps add up to slightly more than 0.5, so an exact 0 needs the
    // remaining time to be held at 0 and not run below it.
    EXPECT_EQ(band.GetFadeTime(), 0.0f);
}

TEST_F(genCameraControllerTest, TheModuleDrawsTheBandWhileItFades)
{
    Arrive(GCM_CAMERA_GAME);
    m_Controller->ZoomIn(*m_Camera);
    genCameraTestWorld::s_Seconds = 0.2f;
    m_Module.Render();
    m_Module.Render();
    EXPECT_EQ(genCameraTestWorld::s_Draws, 2);
    // Two frames of 0.2 s leave 0.1 s of the 0.5, and 128 x 0.2 = 25.6 is cut to 25. The third
    // frame goes past the end, so the count of draws stays at 2.
    EXPECT_EQ(genCameraTestWorld::s_DrawnAlpha, 25u);
    m_Module.Render();
    EXPECT_EQ(genCameraTestWorld::s_Draws, 2);
}

TEST_F(genCameraControllerTest, TheMapViewSeesTheWholeMap)
{
    Arrive(GCM_CAMERA_MAPPY);
    // The height from which a span of 0.8 x 64000 = 51200 just fills the field of view.
    const float m = 64000.0f * 0.8f / (2.0f * std::tan(Set(GCM_CAMERA_MAPPY).GetFov() / 2.0f));
    EXPECT_NEAR(m_Camera->GetPosition().z, m, 1.0f);
    EXPECT_NEAR(m_Camera->GetTarget().x, 32000.0f, 0.5f);
    // The distance behind the look-at point that gives the set's pitch at that height.
    EXPECT_NEAR(Set(GCM_CAMERA_MAPPY).GetRotationDist(), m / std::tan(Set(GCM_CAMERA_MAPPY).GetPitch()), 1.0f);
    // That distance comes from a division by the tangent of the pitch, so a pitch of 0 would make
    // it infinite and carry through to the eye's y.
    EXPECT_TRUE(std::isfinite(m_Camera->GetPosition().y));
}

TEST_F(genCameraControllerTest, TheBlockKeepsTheTypeAndRefusesAnUnknownOne)
{
    Arrive(GCM_CAMERA_HIGH_GAME);
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Controller->Serialize(out));
    // A copy of the written block, so that it can be read twice, the second time with one byte
    // changed.
    std::vector<uint8_t> bytes(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    Arrive(GCM_CAMERA_GAME);
    {
        qkStreamBin in;
        ASSERT_TRUE(in.CreateCopy(bytes.data(), uint32_t(bytes.size())));
        in.SetMode(qkSTREAM_MODE_READ);
        ASSERT_TRUE(m_Controller->Serialize(in));
    }
    EXPECT_EQ(m_Controller->GetCurrentType(), GCM_CAMERA_HIGH_GAME);
    // A loaded view is complete at once: there is no previous set to blend from, and the blend
    // stands at 1.
    EXPECT_EQ(m_Controller->GetPreviousParams(), nullptr);
    EXPECT_FLOAT_EQ(m_Controller->GetBlend(), 1.0f);
    // With 12 in this byte the stored type is one the controller does not know. The read must
    // report failure and leave the type from the good read in place.
    bytes[6] = 12;
    qkStreamBin in;
    ASSERT_TRUE(in.CreateCopy(bytes.data(), uint32_t(bytes.size())));
    in.SetMode(qkSTREAM_MODE_READ);
    EXPECT_FALSE(m_Controller->Serialize(in));
    EXPECT_EQ(m_Controller->GetCurrentType(), GCM_CAMERA_HIGH_GAME);
}

} // namespace
