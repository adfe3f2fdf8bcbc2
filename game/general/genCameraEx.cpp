// genCameraEx: the camera's smoothing, hold time, values, render camera, saved record and properties.
#include "genCameraEx.h"

#include "qkMem.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "qpFlags.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"

#include <cmath>

namespace {

// Not owned. The pointer may outlive the set, so it is only compared with the manager's registered
// sets and is returned for use only when found among them.
qpPropertySet<genCameraEx>* s_Properties = nullptr;

bool IsFinite(const P3f& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Works in both directions: when writing, the point gets its own values back. A short transfer
// leaves it unchanged.
bool TransferPoint(qkStreamIO& stream, P3f& point)
{
    float v[3] = {point.x, point.y, point.z};
    if (stream.Serialize(v, 4, 3) != 3)
        return false;
    point = P3f(v[0], v[1], v[2]);
    return true;
}

} // namespace

// Apply hands over only the eye, look-at point, up vector and field of view. The aspect and the
// planes reach the render camera through SetValue, so a change to those fields must go that way.
genCameraEx::genCameraEx()
{
    m_RenderCamera.SetProjection(0.5f, 1.0f, 10.0f, 1000.0f);
    m_RenderCamera.m_Up = m_Up;
}

// Finds the registered set or builds and registers a new one, so repeated calls under one manager
// share a single set.
qpPropertySet<genCameraEx>* genCameraEx::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The manager owns the set and frees it when it stops; a later start needs a new one.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_Properties)
            return s_Properties;
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<genCameraEx>);
    set->EnsureRoot();
    set->AddProperty<qkString>("Node/Name", &genCameraEx::GetNodeName, &genCameraEx::SetNodeName, qpEFlag_READONLY, "");
    set->AddProperty<qkString>("Node/Father", &genCameraEx::GetNodeFather, &genCameraEx::SetNodeFather,
                               qpEFlag_READONLY, "");
    // The setters differ in effect: the planes go through SetValue and so into the render camera,
    // the field of view sets only the goal and glides, and the position and target jump at once.
    set->AddProperty<float>("Near Plane", &genCameraEx::GetNearProperty, &genCameraEx::SetNearProperty);
    set->AddProperty<float>("Far Plane", &genCameraEx::GetFarProperty, &genCameraEx::SetFarProperty);
    set->AddProperty<float>("FOV", &genCameraEx::GetFovProperty, &genCameraEx::SetFovProperty);
    set->AddProperty<qpP3f>("Current Position", &genCameraEx::GetPositionProperty, &genCameraEx::SetPositionProperty);
    set->AddProperty<qpP3f>("Current Target", &genCameraEx::GetTargetProperty, &genCameraEx::SetTargetProperty);
    manager->RegisterClass(set);
    s_Properties = set;
    return set;
}

qpIterator genCameraEx::GetIterator()
{
    qpPropertySet<genCameraEx>* set = GetPropertySet();
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

qpVariable* genCameraEx::FindVariable(const char* path)
{
    qpPropertySet<genCameraEx>* set = GetPropertySet();
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}

// With atOnce false the current eye stays behind and Update closes the gap; with true there is no
// gap left to smooth.
void genCameraEx::SetPosition(const P3f& point, bool atOnce)
{
    m_GoalEye = point;
    if (atOnce)
        m_Eye = point;
}

void genCameraEx::SetTarget(const P3f& point, bool atOnce)
{
    m_GoalLookAt = point;
    if (atOnce)
        m_LookAt = point;
}

// The ray comes from the render camera's state, so an eye moved by Update counts only after Apply
// has copied it.
void genCameraEx::ComputeCursorRay(qgCamera::Ray& out, float px, float py, const qgCamera::Rect& viewport) const
{
    m_RenderCamera.GetPickRay(out, px, py, viewport);
}

void genCameraEx::Update(float seconds)
{
    if (m_HoldTime > 0.0f)
    {
        // Time left over when the hold ends is not used for movement: a hold of 0.1 s and a step
        // of 0.25 s end at 0 with the camera still in place.
        m_HoldTime = seconds < m_HoldTime ? m_HoldTime - seconds : 0.0f;
        return;
    }
    if (seconds == 0.0f)
        return;
    // At a large step the exponential underflows to 0 and the current values land on the goals exactly.
    const float a = 1.0f - std::exp(-seconds * m_Inertia);
    // Rounding reaches 1 early: at inertia 10 a step of 2 s leaves e^-20, about 2e-9, which a
    // float subtraction from 1 loses.
    if (a >= 1.0f)
    {
        m_Eye = m_GoalEye;
        m_LookAt = m_GoalLookAt;
        m_Fov = m_GoalFov;
        return;
    }
    // Each step covers the same share of the remaining gap for all three values. At inertia 10 a
    // step of 0.1 s gives a = 0.632, so a gap of 100 shrinks to 36.8; two steps of 0.05 s end at
    // the same place, which makes the glide independent of the frame rate.
    m_Eye = m_Eye + (m_GoalEye - m_Eye) * a;
    m_LookAt = m_LookAt + (m_GoalLookAt - m_LookAt) * a;
    m_Fov += a * (m_GoalFov - m_Fov);
}

void genCameraEx::Apply()
{
    m_RenderCamera.m_Eye = m_Eye;
    m_RenderCamera.m_Target = m_LookAt;
    m_RenderCamera.m_Up = m_Up;
    // The field of view moves toward its goal in Update: the render camera draws the one reached.
    m_RenderCamera.m_Fov = m_Fov;
    // Activation comes last because the fields it is to use must be copied first.
    m_RenderCamera.Activate();
}

void genCameraEx::SetFieldDefaults()
{
    // The eye and look-at point coincide here, so the camera has no viewing direction until one of
    // them is set.
    m_Eye = m_GoalEye = m_LookAt = m_GoalLookAt = P3f(0.0f, 0.0f, 0.0f);
    m_GoalFov = m_Fov = DefaultFov;
    m_Aspect = DefaultAspect;
    m_Near = DefaultNear;
    m_Far = DefaultFar;
    m_Inertia = DefaultInertia;
    m_Up = P3f(0.0f, 0.0f, 1.0f);
    m_Active = 0;
}

void genCameraEx::ResetDefaults()
{
    SetFieldDefaults();
}

void genCameraEx::SetValue(int32_t index, float value)
{
    switch (index)
    {
    case 0:
        // This is the current field of view, not the goal: unless the goal is set as well, Update
        // draws it back toward m_GoalFov.
        m_Fov = value;
        m_RenderCamera.m_Fov = value;
        break;
    case 1:
        m_Aspect = value;
        m_RenderCamera.m_Aspect = value;
        break;
    case 2:
        m_Near = value;
        m_RenderCamera.m_Near = value;
        break;
    case 3:
        m_Far = value;
        m_RenderCamera.m_Far = value;
        break;
    case 4:
        m_Inertia = value;
        break;
    default:
        break;
    }
}

float genCameraEx::GetValue(int32_t index) const
{
    switch (index)
    {
    case 0:
        return m_Fov;
    case 1:
        return m_Aspect;
    case 2:
        return m_Near;
    case 3:
        return m_Far;
    case 4:
        return m_Inertia;
    default:
        // An unknown index cannot be told from a value that really is 0.
        return 0.0f;
    }
}

bool genCameraEx::Serialize(qkStreamIO& stream)
{
    // The node part is read straight into the node, so a failure further on leaves that part
    // already changed; only the camera's own fields are protected by the locals.
    if (!sgNode::Serialize(stream))
    {
        if (stream.GetMode() == qkSTREAM_MODE_READ)
            qkREPORT(qkERR_CORRUPT_DATA, "genCameraEx: the camera's node record is damaged");
        return false;
    }
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    // The camera's own fields are read into locals, and taken only when the whole record is sound.
    uint8_t reserved = 0;
    P3f eye = m_Eye;
    P3f goalEye = m_GoalEye;
    P3f lookAt = m_LookAt;
    P3f goalLookAt = m_GoalLookAt;
    qgCameraMdl render;
    if (reading)
        render = static_cast<const qgCameraMdl&>(m_RenderCamera);
    uint8_t active = m_Active;
    // The order of these transfers is the record's layout and serves reading and writing alike, so
    // a change here changes the format. The first short transfer skips all the rest.
    bool whole = stream.Serialize(&reserved, 1, 1) == 1 && TransferPoint(stream, eye) &&
                 TransferPoint(stream, goalEye) && TransferPoint(stream, lookAt) && TransferPoint(stream, goalLookAt);
    whole = whole && (reading ? render.Serialize(stream) : m_RenderCamera.Serialize(stream));
    whole = whole && stream.Serialize(&active, 1, 1) == 1;
    // A failed write is told only by the result; the reports below concern reading.
    if (!reading)
        return whole;
    if (!whole)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "genCameraEx: the record of camera %s ends early", GetName().c_str());
        return false;
    }
    // A NaN taken into the eye or a goal would stay, since Update computes each new value from the
    // old one and the goal.
    if (!IsFinite(eye) || !IsFinite(goalEye) || !IsFinite(lookAt) || !IsFinite(goalLookAt) || !IsFinite(render.m_Eye) ||
        !IsFinite(render.m_Target) || !IsFinite(render.m_Up) || !std::isfinite(render.m_Fov) ||
        !std::isfinite(render.m_Aspect) || !std::isfinite(render.m_Near) || !std::isfinite(render.m_Far))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "genCameraEx: the record of camera %s holds a value that is not finite",
                 GetName().c_str());
        return false;
    }
    m_Eye = eye;
    m_GoalEye = goalEye;
    m_LookAt = lookAt;
    m_GoalLookAt = goalLookAt;
    // Only the qgCameraMdl part is replaced; whatever else qgCamera holds keeps its state.
    static_cast<qgCameraMdl&>(m_RenderCamera) = render;
    m_Active = active != 0 ? 1 : 0;
    return true;
}
