// genCameraControllerEx: the Terrain-Bound camera controller: sets, blend, placements, saved block.
#include "genCameraControllerEx.h"

#include "genCameraEx.h"
#include "genCameraModule.h"
#include "genCameraWorldHooks.h"
#include "genModuleChrono.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

#include <cmath>

namespace {

float s_ZoomCoolDown = 0.0f;
genCameraControllerEx::FrameSeconds s_FrameSeconds = nullptr;

} // namespace

genCameraControllerEx::genCameraControllerEx(genCameraModule* module) : m_Module(module)
{
    // A virtual call made here would not reach a derived override, so the eight listeners are made
    // for every controller, and the two derived constructors empty the list again.
    genCameraControllerEx::CreateTransitionListeners();
}

genCameraControllerEx::~genCameraControllerEx() = default;

genCameraControllerFreeRoam::genCameraControllerFreeRoam(genCameraModule* module) : genCameraControllerEx(module)
{
    m_Listeners.clear();
}

genCameraControllerSecondViewport::genCameraControllerSecondViewport(genCameraModule* module)
    : genCameraControllerEx(module)
{
    m_Listeners.clear();
}

void genCameraControllerEx::CreateTransitionListeners()
{
    m_Listeners.clear();
    for (int32_t index = 0; index < 8; ++index)
        m_Listeners.push_back(std::make_unique<genCameraTransitionListener>(index));
}

float genCameraControllerEx::GetZoomCoolDown()
{
    return s_ZoomCoolDown;
}

void genCameraControllerEx::SetZoomCoolDown(float seconds)
{
    // The comparison turns negative values, and NaN with them, into 0, so Update can subtract a
    // whole frame without checking first: 0.1 left less 0.25 gives 0.
    s_ZoomCoolDown = seconds > 0.0f ? seconds : 0.0f;
}

void genCameraControllerEx::SetFrameSecondsReader(FrameSeconds reader)
{
    s_FrameSeconds = reader;
}

float genCameraControllerEx::GetFrameSeconds()
{
    // A reader that is set takes precedence over the clock. Without either the result is 0, and
    // with the clock a frame of 16 gives 0.016.
    if (s_FrameSeconds != nullptr)
        return s_FrameSeconds();
    const genModuleChrono* chrono = genModuleChrono::Get();
    return chrono != nullptr ? float(chrono->GetRealFrameTime()) * 0.001f : 0.0f;
}

genCameraParams* genCameraControllerEx::GetSet(int32_t type) const
{
    if (m_Module == nullptr)
        return nullptr;
    // A type outside the table falls back to record 2, so the index stays in range; null comes
    // back only when there is no module. The pointer refers to the module's own record, so writing
    // through it changes that set for everyone.
    return &m_Module->GetCameraRecord(E_GCM_CameraParam(type >= 0 && type < GCM_CAMERA_COUNT ? type : 2));
}

void genCameraControllerEx::SetParams(genCameraParams* params)
{
    // Must run before m_Current is replaced, since the outgoing set is where the blend starts.
    // While locked, the earlier starting set is kept.
    if (m_Locked == 0)
        m_Previous = m_Current;
    m_Blend = 0.0f;
    m_BlendDone = 0;
    m_Current = params;
    // With null the working copy keeps its old steering and type while m_Current becomes null, and
    // Update then treats the blend as complete.
    if (params != nullptr)
        m_Working.CopySteering(*params);
    m_AltitudeOffset = 0.0f;
    m_PitchOffset = 0.0f;
}

E_GCM_CameraParam genCameraControllerEx::GetListenerType(int32_t index) const
{
    if (index < 0 || index >= 8)
        return GCM_CAMERA_GAME;
    if (size_t(index) < m_Listeners.size())
        return m_Listeners[size_t(index)]->GetType();
    // Reached by the controllers whose listener list is empty: they answer with the installed
    // set's type.
    return m_Current != nullptr ? m_Current->GetType() : GCM_CAMERA_GAME;
}

void genCameraControllerEx::Update(genCameraEx& camera, float seconds)
{
    if (m_Working.GetType() != GCM_CAMERA_FPS)
    {
        if (m_Current != nullptr && m_Previous != nullptr && m_BlendDone == 0)
        {
            const float d = m_Current->GetAltitude() - m_Previous->GetAltitude();
            // The blend is the share of the altitude difference the eye has travelled, with the
            // ground clearance taken off. From altitude 1000 to 2000 with clearance 300, an eye at
            // z 1800 gives (1800 - 300 - 1000) / 1000 = 0.5. Altitudes within 0.1 of each other
            // count as arrived, which also avoids dividing by almost nothing.
            float blend =
                std::fabs(d) > 0.1f ? (camera.GetPosition().z - m_Clearance - m_Previous->GetAltitude()) / d : 1.0f;
            // Written as a negated test so that NaN also becomes 0. Snapping to 1 above 0.9 lets
            // the blend finish although the eye may only creep up to its goal.
            if (!(blend >= 0.1f))
                blend = 0.0f;
            else if (blend > 0.9f)
                blend = 1.0f;
            m_Blend = blend;
        }
        else
            m_Blend = 1.0f;
        // Once set, this keeps later height changes, such as a climb over a hill, from reopening
        // the blend; SetParams clears it for the next change.
        if (m_Blend == 1.0f)
            m_BlendDone = 1;
        camera.SetGoalFov(m_Working.GetFov());
    }
    float nearPlane = m_Working.m_NearPlane;
    float farPlane = m_Working.m_FarPlane;
    if (m_Current != nullptr && m_Previous != nullptr)
    {
        nearPlane = m_Previous->m_NearPlane + (m_Current->m_NearPlane - m_Previous->m_NearPlane) * m_Blend;
        farPlane = m_Previous->m_FarPlane + (m_Current->m_FarPlane - m_Previous->m_FarPlane) * m_Blend;
    }
    camera.SetValue(2, nearPlane);
    camera.SetValue(3, farPlane);
    int32_t width = 0, height = 0;
    // Without a usable viewport the camera keeps its earlier aspect, and a height of 0 is never
    // divided by.
    if (genGetCameraWorldHooks().m_GetViewport(width, height) && width > 0 && height > 0)
        camera.SetValue(1, float(width) / float(height));
    camera.SetValue(4, m_Working.GetInertiaFactor());
    SetZoomCoolDown(s_ZoomCoolDown - (seconds > 0.0f ? seconds : 0.0f));
    for (auto& listener : m_Listeners)
        listener->Update(m_Previous, m_Current, m_Blend);
}

bool genCameraControllerEx::ReadBlock(qkStreamIO& stream, int32_t& type, const char* name)
{
    qkSerializeTag tag(stream, 1);
    int32_t stored = -1;
    const bool read = stream.Serialize(&stored, sizeof(stored), 1) == 1;
    // The section is closed before any result is tested, so a failed read does not skip the
    // closing check. The caller's type is written only after all tests have passed.
    const bool closed = tag.CheckSectionTag();
    if (!read || !closed || stream.HasDataError() || tag.GetVersion() != 1)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "%s: the camera controller's block is damaged and was not read", name);
        return false;
    }
    if (stored < 0 || stored >= GCM_CAMERA_COUNT)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "%s: the camera controller's block holds the type %d", name, stored);
        return false;
    }
    type = stored;
    return true;
}

void genCameraControllerEx::TakeLoadedType(int32_t type)
{
    // SetParams comes first because it sets the previous set and restarts the blend at 0; the
    // lines after it overwrite both, so a loaded camera shows its type without a transition.
    SetParams(GetSet(type));
    m_Previous = nullptr;
    m_Blend = 1.0f;
    m_AlternateChain = 0;
    m_BlendDone = 0;
    m_ViewWidgetsFound = true;
    m_SavedMask = 0;
}

bool genCameraControllerEx::Serialize(qkStreamIO& stream)
{
    if (stream.GetMode() == qkSTREAM_MODE_READ)
    {
        int32_t type = GCM_CAMERA_GAME;
        if (!ReadBlock(stream, type, GetName()))
            return false;
        TakeLoadedType(type);
        return true;
    }
    // Whatever the mode, the view widgets are looked up again and the remembered views forgotten.
    m_ViewWidgetsFound = true;
    m_SavedMask = 0;
    qkSerializeTag tag(stream, 1);
    int32_t type = m_Working.GetType();
    const bool written = stream.Serialize(&type, sizeof(type), 1) == 1;
    // The tag check stands first in the condition so that it runs even when the type could not be
    // written.
    return tag.CheckSectionTag() && written;
}

P3f genCameraControllerEx::HorizontalDirection(const genCameraEx& camera) const
{
    const P3f& eye = camera.GetGoalPosition();
    const P3f& lookAt = camera.GetGoalTarget();
    const float dx = lookAt.x - eye.x, dy = lookAt.y - eye.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Straight down (or no view at all) looks north, the eye south of the point.
    return length > 0.0f && std::isfinite(length) ? P3f(dx / length, dy / length, 0.0f) : P3f(0.0f, 1.0f, 0.0f);
}

void genCameraControllerEx::PlaceBehindTarget(genCameraEx& camera)
{
    const P3f d = HorizontalDirection(camera);
    const P3f& lookAt = camera.GetGoalTarget();
    const float r = m_Working.GetRotationDist();
    // The eye goes r back from the look-at point and r * tan(pitch) up: with r 1000 and a pitch of
    // 45 degrees, 1000 back and 1000 up. Where FollowTerrain acts during the clamp, it replaces
    // this height with one measured from the ground.
    camera.SetPosition(P3f(lookAt.x - r * d.x, lookAt.y - r * d.y, lookAt.z + r * std::tan(m_Working.GetPitch())),
                       false);
    ClampToMap(camera);
}

void genCameraControllerEx::Reposition(genCameraEx& camera)
{
    // The height must be settled first, because the look-at point below is worked out downward
    // from the eye's z.
    if (m_Locked == 0)
        FollowTerrain(camera);
    const P3f d = HorizontalDirection(camera);
    const P3f& eye = camera.GetGoalPosition();
    const float r = m_Working.GetRotationDist();
    m_OrbitCentre = P3f(eye.x + r * d.x, eye.y + r * d.y, 0.0f);
    camera.SetTarget(P3f(eye.x + r * d.x, eye.y + r * d.y, eye.z - r * std::tan(m_Working.GetPitch() + m_PitchOffset)),
                     false);
}

void genCameraControllerEx::FollowTerrain(genCameraEx& camera)
{
    const E_GCM_CameraParam type = m_Working.GetType();
    if (type == GCM_CAMERA_FPS || type == GCM_CAMERA_MAPPY)
        return;
    genCameraWorldHooks& world = genGetCameraWorldHooks();
    P3f eye = camera.GetGoalPosition();
    const P3f& lookAt = camera.GetGoalTarget();
    float clearance = world.m_GetBaseHeight() + 200.0f;
    if (world.m_IsInsideMap(eye.x, eye.y))
    {
        clearance = world.m_GetTerrainHeight(eye.x, eye.y) + 200.0f;
        float height = 0.0f;
        const bool low = type == GCM_CAMERA_FIRST_PERSON || type == GCM_CAMERA_THIRD_PERSON || type == GCM_CAMERA_UP;
        // A carpet or road height replaces the ground's, with a margin of 140 instead of 200.
        // Ground at 100 gives 300, and a road at 180 then makes it 320.
        if (low ? world.m_GetCarpetHeight(eye.x, eye.y, height) : world.m_GetRoadHeight(eye.x, eye.y, height))
            clearance = height + 140.0f;
        float water = 0.0f;
        if (world.m_GetWaterLevel(water) && water > clearance)
            clearance = water + 200.0f;
    }
    if (world.m_IsInsideMap(lookAt.x, lookAt.y))
    {
        const float ahead = world.m_GetTerrainHeight(lookAt.x, lookAt.y) + 200.0f;
        // Ground at the look-at point can only raise the clearance: with 320 under the eye and
        // ground at 250 ahead, it becomes 450.
        if (ahead > clearance)
            clearance = ahead;
    }
    // Leaving before the store keeps the last finite clearance for Update's blend and leaves the
    // eye where it was.
    if (!std::isfinite(clearance))
        return;
    m_Clearance = clearance;
    eye.z = m_Working.GetAltitude() + m_AltitudeOffset + clearance;
    camera.SetPosition(eye, false);
}

void genCameraControllerEx::ClampToMap(genCameraEx& camera)
{
    genCameraWorldHooks& world = genGetCameraWorldHooks();
    world.m_TellViewMoves();
    const P3f d = HorizontalDirection(camera);
    const P3f& eye = camera.GetGoalPosition();
    const float r = m_Working.GetRotationDist();
    const P3f centre(eye.x + r * d.x, eye.y + r * d.y, 0.0f);
    P3f clamped = centre;
    if (world.m_ClampToFrontier(clamped) && std::isfinite(clamped.x) && std::isfinite(clamped.y))
    {
        // The shift is fixed before either point moves, and both take it, so direction and
        // distance survive. A centre at x 5200 clamped to 5000 moves eye and look-at point by
        // -200.
        const P3f shift(clamped.x - centre.x, clamped.y - centre.y, 0.0f);
        camera.SetPosition(camera.GetGoalPosition() + shift, false);
        camera.SetTarget(camera.GetGoalTarget() + shift, false);
    }
    Reposition(camera);
}

void genCameraControllerEx::PlaceMapView(genCameraEx& camera)
{
    genCameraWorldHooks& world = genGetCameraWorldHooks();
    float width = 0.0f, depth = 0.0f;
    if (!world.m_GetMapSize(width, depth) || !(width > 0.0f && depth > 0.0f))
        return;
    float water = 0.0f;
    if (!world.m_GetWaterLevel(water))
        water = 0.0f;
    genCameraParams* mappy = GetSet(GCM_CAMERA_MAPPY);
    const genCameraParams& set = mappy != nullptr ? *mappy : m_Working;
    // The height from which 0.8 of the map's width spans the field of view: a width of 10000 at 90
    // degrees gives 8000 / (2 * 1) = 4000. The pitch then turns this height into the distance
    // south of the middle.
    const float m = width * 0.8f / (2.0f * std::tan(set.GetFov() * 0.5f));
    const float distance = m / std::tan(set.GetPitch());
    if (mappy != nullptr && std::isfinite(distance) && distance > 0.0f)
    {
        mappy->m_RotationDist = distance;
        // The working copy was taken before this distance was known, so it is brought into line
        // with the set it came from.
        if (m_Working.GetType() == GCM_CAMERA_MAPPY)
            m_Working.m_RotationDist = distance;
    }
    const float r = set.GetRotationDist();
    camera.SetTarget(P3f(width / 2, depth / 2, water), true);
    camera.SetPosition(P3f(width / 2, depth / 2 - r, water + m), true);
    camera.SetValue(0, set.GetFov());
    camera.SetGoalFov(set.GetFov());
    int32_t screenWidth = 0, screenHeight = 0;
    if (world.m_GetViewport(screenWidth, screenHeight) && screenWidth > 0 && screenHeight > 0)
    {
        const float aspect = float(screenWidth) / float(screenHeight);
        // Half the screen less a fixed number of pixels, as a share of the screen, scaled to the
        // map. For a width of 10000 on a 1920 x 1080 screen, u is about 1333 and w is 2875.
        const float u = width / aspect * (0.5f - 220.0f / float(screenHeight)) * 0.8f;
        const float w = (0.5f - 270.0f / float(screenWidth)) * 0.8f * width;
        world.m_SetPanningLimits(u, w, u, w);
    }
}

void genCameraControllerEx::SetCameraType(genCameraEx& camera, int32_t type, bool atOnce)
{
    // The set goes in first because both placements read the working copy, as does the type test
    // below.
    SetParams(GetSet(type));
    if (m_Working.GetType() == GCM_CAMERA_MAPPY)
        PlaceMapView(camera);
    else
        PlaceBehindTarget(camera);
    if (atOnce)
        camera.Update(genCameraEx::AtOnce);
}

void genCameraControllerEx::SetTypeAndLookAt(genCameraEx& camera, int32_t type, const P3f& point)
{
    SetParams(GetSet(type));
    camera.SetTarget(point, false);
    // Placing the eye due south makes the view direction north, which PlaceBehindTarget then keeps
    // while adding the height.
    camera.SetPosition(point - P3f(0.0f, m_Working.GetRotationDist(), 0.0f), false);
    PlaceBehindTarget(camera);
    camera.Update(genCameraEx::AtOnce);
}

void genCameraControllerEx::ResetRotation(genCameraEx& camera)
{
    if (m_Working.GetType() == GCM_CAMERA_MAPPY)
        return;
    camera.SetPosition(camera.GetGoalTarget() - P3f(0.0f, m_Working.GetRotationDist(), 0.0f), false);
    ClampToMap(camera);
    camera.Update(100.0f);
}

void genCameraControllerEx::CycleMode(genCameraEx& camera)
{
    // Indexed by the current type: 2 and 5 lead to each other, as do 1 and 6, and 8 and 10, while
    // 4 and 11 lead to themselves.
    static const int32_t s_Next[GCM_CAMERA_COUNT] = {6, 6, 5, 5, 4, 2, 1, 2, 10, 5, 8, 11};
    const int32_t type = m_Working.GetType();
    const int32_t next = s_Next[type >= 0 && type < GCM_CAMERA_COUNT ? type : 2];
    if (next < 4 || next > 8 || next == 7)
        m_AlternateChain = 0;
    else if (next == 4)
        m_AlternateChain = m_AlternateChain != 0 ? 0 : 1;
    else
        m_AlternateChain = 1;
    if (next != type)
    {
        SetParams(GetSet(next));
        PlaceBehindTarget(camera);
    }
}
