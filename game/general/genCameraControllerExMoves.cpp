// genCameraControllerEx: the commands: the zoom chain, the elastic zoom, turns, moves and pitch.
#include "genCameraControllerEx.h"

#include "genCameraEx.h"
#include "genCameraWorldHooks.h"

#include <cmath>

namespace {

// The next type along the chain from each type, zooming in and out (-1: none from that type; the map view's
// zoom in and the first person's zoom out depend on the alternate chain).
const int32_t s_ZoomIn[GCM_CAMERA_COUNT] = {10, 0, 1, -1, 4, 6, 8, -1, 4, 2, 4, -1};
// Both tables are indexed by type. From the map view (3) inward the main chain runs 3, 9, 2, 1, 0,
// 10, 4 and the alternate one 3, 5, 6, 8, 4; zooming out walks the same steps back. An entry equal
// to its own index (4 zooming in, 3 zooming out) is the end of the chain, which the commands treat
// like -1.
const int32_t s_ZoomOut[GCM_CAMERA_COUNT] = {1, 2, 9, 3, -1, 3, 5, -1, 6, 3, 0, -1};

} // namespace

// Rotates the goal eye and goal look-at point by the angle in radians around the vertical axis
// through m_OrbitCentre, counterclockwise seen from above for a positive angle. Heights are kept,
// and since only the goals change, Update turns the view smoothly.
void genCameraControllerEx::Turn(genCameraEx& camera, float angle)
{
    if (!std::isfinite(angle) || angle == 0.0f)
        return;
    const float c = std::cos(angle), s = std::sin(angle);
    const P3f& centre = m_OrbitCentre;
    auto rotate = [&](const P3f& p) {
        const float x = p.x - centre.x, y = p.y - centre.y;
        return P3f(centre.x + x * c - y * s, centre.y + x * s + y * c, p.z);
    };
    camera.SetPosition(rotate(camera.GetGoalPosition()), false);
    camera.SetTarget(rotate(camera.GetGoalTarget()), false);
    FollowTerrain(camera);
}

void genCameraControllerEx::Move(genCameraEx& camera, float forward, float sideways)
{
    const P3f d = HorizontalDirection(camera);
    // (d.y, -d.x) is the direction turned a quarter to the right: facing (0, 1) it gives (1, 0),
    // so a positive sideways value moves right.
    const P3f step = d * forward + P3f(d.y, -d.x, 0.0f) * sideways;
    camera.SetPosition(camera.GetGoalPosition() + step, false);
    camera.SetTarget(camera.GetGoalTarget() + step, false);
    // Moving by hand drops the views ZoomOut saved, so a later ZoomIn does not jump back to a
    // place the player has left.
    m_SavedMask = 0;
    Reposition(camera);
}

void genCameraControllerEx::ChangePitch(genCameraEx& camera, float delta)
{
    if (!std::isfinite(delta))
        return;
    const float pitch = m_Working.GetPitch();
    // The limit applies to the sum of the set's pitch and the offset, and only the offset is
    // stored. With a set pitch of 0.5 and an offset of 0.25, a delta of 0.25 makes the total 1.0
    // and, within the limit, the new offset 0.5. Pushing on against the limit therefore builds up
    // nothing that must be undone first.
    float total = pitch + m_PitchOffset + delta;
    total = total > PitchLimit ? PitchLimit : (total < -PitchLimit ? -PitchLimit : total);
    m_PitchOffset = total - pitch;
    Reposition(camera);
}

void genCameraControllerEx::Rotate(genCameraEx& camera, float sign, float speed)
{
    if (m_Working.m_CanRotate == 0)
        return;
    const float invert = m_Working.m_InvertRotation != 0 ? -1.0f : 1.0f;
    // The speed is an angle per second, so the turn in a frame follows that frame's length.
    Turn(camera, sign * invert * GetFrameSeconds() * speed);
    ClampToMap(camera);
}

void genCameraControllerEx::RotateLeft(genCameraEx& camera)
{
    Rotate(camera, -1.0f, m_Working.GetRotateSpeed());
}

void genCameraControllerEx::RotateRight(genCameraEx& camera)
{
    Rotate(camera, 1.0f, m_Working.GetRotateSpeed());
}

void genCameraControllerEx::RotateLeftQuick(genCameraEx& camera)
{
    // The quick turns multiply the rotate speed by the drag factor and are barred in the FPS type,
    // the one type RotateDrag serves. Without a current set they are allowed.
    if (m_Current == nullptr || m_Current->GetType() != GCM_CAMERA_FPS)
        Rotate(camera, -1.0f, m_Working.GetDragMiddleRotateSpeed() * m_Working.GetRotateSpeed());
}

void genCameraControllerEx::RotateRightQuick(genCameraEx& camera)
{
    if (m_Current == nullptr || m_Current->GetType() != GCM_CAMERA_FPS)
        Rotate(camera, 1.0f, m_Working.GetDragMiddleRotateSpeed() * m_Working.GetRotateSpeed());
}

void genCameraControllerEx::RotateDrag(genCameraEx& camera, int32_t fromX, int32_t fromY, int32_t x, int32_t y)
{
    if (m_Working.GetType() != GCM_CAMERA_FPS)
        return;
    const float dx = float(fromX - x), dy = float(y - fromY);
    // A drag turns by pixels, not by time: with both speeds at 1, 100 pixels give 0.1 radians.
    // Frame seconds must not be multiplied in here.
    const float k = m_Working.GetDragMiddleRotateSpeed() * m_Working.GetRotateSpeed() * 0.001f;
    if (std::sqrt(dx * dx + dy * dy) > 0.0f)
        Turn(camera, dx * k);
    ChangePitch(camera, dy * k);
}

void genCameraControllerEx::PitchUp(genCameraEx& camera)
{
    const E_GCM_CameraParam type = m_Working.GetType();
    if (type == GCM_CAMERA_FREE || type == GCM_CAMERA_FPS)
        ChangePitch(camera, -GetFrameSeconds() * m_Working.GetRotateSpeed());
}

void genCameraControllerEx::PitchDown(genCameraEx& camera)
{
    const E_GCM_CameraParam type = m_Working.GetType();
    if (type == GCM_CAMERA_FREE || type == GCM_CAMERA_FPS)
        ChangePitch(camera, GetFrameSeconds() * m_Working.GetRotateSpeed());
}

void genCameraControllerEx::MoveForward(genCameraEx& camera)
{
    if (m_Working.m_CanStrafe == 0)
        return;
    Move(camera, GetFrameSeconds() * m_Working.GetStrafeSpeed(), 0.0f);
    ClampToMap(camera);
}

void genCameraControllerEx::MoveBackward(genCameraEx& camera)
{
    if (m_Working.m_CanStrafe == 0)
        return;
    Move(camera, -GetFrameSeconds() * m_Working.GetStrafeSpeed(), 0.0f);
    ClampToMap(camera);
}

void genCameraControllerEx::MoveLeft(genCameraEx& camera)
{
    if (m_Working.m_CanStrafe == 0)
        return;
    // In first person the sideways keys turn the view instead of strafing. The strafe permission
    // still decides, and neither m_CanRotate nor the inversion that Rotate applies is consulted.
    if (m_Working.GetType() == GCM_CAMERA_FIRST_PERSON)
        Turn(camera, GetFrameSeconds() * m_Working.GetRotateSpeed());
    else
        Move(camera, 0.0f, -GetFrameSeconds() * m_Working.GetStrafeSpeed());
    ClampToMap(camera);
}

void genCameraControllerEx::MoveRight(genCameraEx& camera)
{
    if (m_Working.m_CanStrafe == 0)
        return;
    if (m_Working.GetType() == GCM_CAMERA_FIRST_PERSON)
        Turn(camera, -GetFrameSeconds() * m_Working.GetRotateSpeed());
    else
        Move(camera, 0.0f, GetFrameSeconds() * m_Working.GetStrafeSpeed());
    ClampToMap(camera);
}

void genCameraControllerEx::VerticalStep(genCameraEx& camera, float sign)
{
    const float step = sign * GetFrameSeconds() * m_Working.GetVerticalStrafeSpeed();
    if (!std::isfinite(step))
        return;
    if (m_Working.GetType() == GCM_CAMERA_FREE)
    {
        // The free camera's height is the set's altitude plus the offset, kept at 1000 or more: an
        // altitude of 3000 gives a lowest offset of -2000.
        const float floor = 1000.0f - m_Working.GetAltitude();
        m_AltitudeOffset = m_AltitudeOffset + step < floor ? floor : m_AltitudeOffset + step;
        Reposition(camera);
        return;
    }
    const P3f raise(0.0f, 0.0f, step);
    // Other types are raised from the current values, so the new goals lie one step from the view
    // as seen and replace any goal still being approached.
    camera.SetPosition(camera.GetPosition() + raise, false);
    camera.SetTarget(camera.GetTarget() + raise, false);
}

void genCameraControllerEx::MoveUp(genCameraEx& camera)
{
    VerticalStep(camera, 1.0f);
}

void genCameraControllerEx::MoveDown(genCameraEx& camera)
{
    VerticalStep(camera, -1.0f);
}

void genCameraControllerEx::BuildFootprint(genCameraEx& camera)
{
    // The footprint is built from the goals, the view the camera is heading for. ZoomIn therefore
    // calls this after placing the new view and ZoomOut before leaving the old one, so in both
    // cases the band surrounds the view further in along the chain.
    const float fov = m_Current != nullptr ? m_Current->GetFov() : m_Working.GetFov();
    m_Footprint.Build(camera.GetGoalPosition(), camera.GetGoalTarget(), fov, camera.GetValue(1));
}

// Shifts the eye and the look-at point by the same offset, which keeps the viewing direction and
// distance. False means nothing was hit and the goals are unchanged. A null screen takes the
// cursor's position; a given one still needs the cursor over the view.
bool genCameraControllerEx::MoveTowardCursor(genCameraEx& camera, bool pickObjects, const int32_t* screen)
{
    genCameraWorldHooks& world = genGetCameraWorldHooks();
    if (!m_ViewWidgetsFound || !world.m_IsCursorOverView())
        return false;
    int32_t x = 0, y = 0;
    if (screen != nullptr)
        x = screen[0], y = screen[1];
    else if (!world.m_GetCursorPosition(x, y))
        return false;
    P3f point;
    // An object pick that misses falls through to the terrain, so pickObjects is a preference and
    // not a demand.
    const bool found = (pickObjects && world.m_PickObject(x, y, point)) || world.m_PickTerrain(x, y, point);
    if (!found || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return false;
    // From the current values, so that the view slides from where it is seen.
    const P3f offset = point - camera.GetTarget();
    camera.SetTarget(point, false);
    camera.SetPosition(camera.GetPosition() + offset, false);
    return true;
}

void genCameraControllerEx::ZoomIn(genCameraEx& camera)
{
    const int32_t b = m_Working.GetType();
    // Standing on a type of the alternate chain records that chain, which later decides the fork
    // at the map view and at first person.
    if (b == 5 || b == 6 || b == 8)
        m_AlternateChain = 1;
    if (m_Current != nullptr && m_Current->GetType() == GCM_CAMERA_FPS)
    {
        // Scaling starts from the field of view reached so far, not from its goal. ZoomOut's 1.25
        // is the inverse of 0.8: 1.0 goes to 0.8 and back to 1.0 once each change has settled.
        camera.SetGoalFov(camera.GetFov() * 0.8f);
        return;
    }
    if (b == GCM_CAMERA_FREE)
    {
        MoveUp(camera);
        return;
    }
    // The range check guards both the table lookup and the bit shift below. The FPS and free cases
    // return earlier, so the cool-down does not slow them.
    if (GetZoomCoolDown() > 0.0f || b < 0 || b >= GCM_CAMERA_COUNT)
        return;
    int32_t c = s_ZoomIn[b];
    if (b == GCM_CAMERA_MAPPY)
        c = m_AlternateChain != 0 ? GCM_CAMERA_SEVEN_DOLLAR : GCM_CAMERA_HIGH_GAME;
    if (c < 0 || c == b)
        return;
    // The point under the cursor has priority; the view saved when ZoomOut left type c is used
    // only when there is no such point.
    if (!MoveTowardCursor(camera, false, nullptr) && (m_SavedMask & (1u << c)) != 0)
    {
        camera.SetTarget(m_SavedLookAts[c], false);
        camera.SetPosition(m_SavedEyes[c], false);
    }
    SetParams(GetSet(c));
    PlaceBehindTarget(camera);
    SetZoomCoolDown(ZoomCoolDown);
    BuildFootprint(camera);
    // While the hold runs, Update moves nothing, so the band shows around the coming view before
    // the camera glides into it. ZoomOut sets no hold.
    camera.SetHoldTime(ZoomCoolDown);
}

void genCameraControllerEx::ZoomOut(genCameraEx& camera)
{
    const int32_t b = m_Working.GetType();
    if (b == 5 || b == 6 || b == 8)
        m_AlternateChain = 1;
    if (m_Current != nullptr && m_Current->GetType() == GCM_CAMERA_FPS)
    {
        camera.SetGoalFov(camera.GetFov() * 1.25f);
        return;
    }
    if (b == GCM_CAMERA_FREE)
    {
        MoveDown(camera);
        return;
    }
    if (GetZoomCoolDown() > 0.0f || b < 0 || b >= GCM_CAMERA_COUNT)
        return;
    int32_t c = s_ZoomOut[b];
    if (b == GCM_CAMERA_FIRST_PERSON)
        c = m_AlternateChain != 0 ? GCM_CAMERA_THIRD_PERSON : GCM_CAMERA_UP;
    if (c < 0 || c == b)
        return;
    // The view is saved under the type being left, as it is seen now, and must be taken before the
    // placement below changes the goals.
    m_SavedLookAts[b] = camera.GetTarget();
    m_SavedEyes[b] = camera.GetPosition();
    m_SavedMask |= 1u << b;
    BuildFootprint(camera);
    SetParams(GetSet(c));
    if (c == GCM_CAMERA_MAPPY)
        PlaceMapView(camera);
    else
        PlaceBehindTarget(camera);
    SetZoomCoolDown(ZoomCoolDown);
}

void genCameraControllerEx::BeginElasticZoom(genCameraEx& camera, int32_t x, int32_t y)
{
    const int32_t b = m_Working.GetType();
    // These types take no elastic zoom. Street (0) is among them, so once it is the working type a
    // repeated call returns here and cannot overwrite m_SavedType.
    if (b == 0 || b == 4 || b == 8 || b == 10 || b == 11)
        return;
    m_Locked = 1;
    m_SavedType = b;
    SetParams(GetSet(GCM_CAMERA_STREET));
    const int32_t screen[2] = {x, y};
    // The result is ignored on purpose of the flow: with nothing under the point, the zoom goes in
    // where the camera already looks.
    MoveTowardCursor(camera, true, screen);
    PlaceBehindTarget(camera);
    BuildFootprint(camera);
}

void genCameraControllerEx::EndElasticZoom(genCameraEx& camera)
{
    // m_Locked marks a zoom in progress; without it m_SavedType would be stale, so an unmatched
    // call does nothing.
    if (m_Locked == 0)
        return;
    BuildFootprint(camera);
    SetParams(GetSet(m_SavedType));
    m_Locked = 0;
    if (m_SavedType == GCM_CAMERA_MAPPY)
        PlaceMapView(camera);
    else
        PlaceBehindTarget(camera);
}
