// qgCamera: the camera: view and projection matrices from its model, the frustum, projection and picking.
#include "qgCamera.h"

#include "P4f.h"
#include "lgtLightMdl.h"
#include "qgCameraProperties.h"
#include "qgEngineDx.h"
#include "qmFrustum.h"
#include "qmPlane.h"
#include "qpIterator.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"

#include <cmath>

namespace {

// The property manager owns the set and may have freed it, so this pointer is only compared with
// the registered sets until a match shows it is live.
qpPropertySet<qgCamera>* s_CameraProperties = nullptr;

P3f RotateAbout(const P3f& v, const P3f& axis, float angle)
{
    qmMatrix rotation;
    rotation.RotationAxis(axis, angle);
    return qmTransformDirection(v, rotation);
}

} // namespace

// Builds the set on the first request and again after the manager has been restarted, since the
// new manager does not list the old pointer.
qpPropertySet<qgCamera>* qgCamera::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_CameraProperties)
            return s_CameraProperties;
    // The model's template first, as the engine's classes register it before the camera's.
    qgCameraMdl::GetPropertySet();
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<qgCamera>);
    set->EnsureRoot();
    qgDeclareCameraModelProperties(*set, "Mdl");
    manager->RegisterClass(set);
    s_CameraProperties = set;
    return set;
}

qpIterator qgCamera::GetIterator()
{
    qpPropertySet<qgCamera>* set = GetPropertySet();
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

// Paths carry the model's prefix, as in "Mdl/Fov". An unknown path and a property system that is
// not started both give null.
qpVariable* qgCamera::FindVariable(const char* path)
{
    qpPropertySet<qgCamera>* set = GetPropertySet();
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}

P3f qgCamera::GetDirection() const
{
    return (m_Target - m_Eye).Normalized();
}

P3f qgCamera::GetRight() const
{
    return m_Up.Cross(GetDirection()).Normalized();
}

P3f qgCamera::GetUp() const
{
    // Squares the up vector to the view, so m_Up may lean towards the direction but must not be
    // parallel to it. Looking along -Z with m_Up at +Y, GetRight gives -X and this gives +Y.
    return GetDirection().Cross(GetRight());
}

void qgCamera::UpdateMatrices()
{
    qmMatrix lookAt;
    lookAt.LookAtRH(m_Eye, m_Target, m_Up);
    qmMatrix roll;
    roll.RotationZ(-m_Roll);
    m_View.SetProduct(roll, lookAt); // the look-at first, then the roll
    // The orthographic distance is the height of the view: aspect 1.5 and distance 10 give a
    // volume 15 wide and 10 high.
    if (m_Ortho)
        m_Projection.OrthoRH(m_Aspect * m_OrthoDistance, m_OrthoDistance, m_Near, m_Far);
    else
        m_Projection.PerspectiveFovYRH(GetVerticalFov(), m_Aspect, m_Near, m_Far);
}

void qgCamera::SetFromLight(const lgtLightMdl& light)
{
    const float* position = light.GetWorldPosition();
    m_Eye = P3f(position[0], position[1], position[2]);
    m_Target = light.GetShadowTarget();
    m_Up = light.GetShadowUp();
    m_Roll = 0.0f;
    m_Ortho = true;
    m_OrthoDistance = light.GetProjectionSize();
    // Aspect 1 makes the width equal to the projection size, hence the square. The field of view
    // can be 0 because the orthographic matrix and frustum do not read it.
    m_Aspect = 1.0f;
    m_Fov = 0.0f;
    m_Near = light.GetNearDistance();
    m_Far = light.GetFarDistance();
    UpdateMatrices();
}

void qgCamera::Activate()
{
    UpdateMatrices();
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->SetCameraMatrices(m_View, m_Projection);
}

P3f qgCamera::ProjectToScreen(const P3f& point)
{
    UpdateMatrices();
    P4f h = qmTransformVector4(P4f(point.x, point.y, point.z, 1.0f), m_View);
    h = qmTransformVector4(h, m_Projection);
    // In perspective w is 0 for a point level with the eye, across the view direction; it has no
    // screen position, so its coordinates stay undivided.
    if (h.w != 0.0f)
    {
        h.x /= h.w;
        h.y /= h.w;
        h.z /= h.w;
    }
    // Maps -1..1 to 0..1 and turns y over, as screen rows run downwards: x = -1, y = 1 becomes (0,
    // 0), the top-left corner.
    return P3f((h.x + 1.0f) * 0.5f, 1.0f - (h.y + 1.0f) * 0.5f, h.z);
}

void qgCamera::GetFrustum(qmFrustum& out) const
{
    const P3f d = GetDirection();
    out.m_Eye = m_Eye;
    out.m_Direction = d;
    out.m_Near = m_Near;
    out.m_Far = m_Far;
    const P3f up = GetUp();
    const P3f right = GetRight();
    if (m_Ortho)
    {
        // The walls of an orthographic volume run parallel to the view, so the bare axes serve as
        // its sides.
        out.m_Side[0] = up;
        out.m_Side[1] = up * -1.0f;
        out.m_Side[2] = right;
        out.m_Side[3] = right * -1.0f;
        out.m_Width = m_Aspect * m_OrthoDistance;
        out.m_Height = m_OrthoDistance;
        out.ComputeOrthoCorners();
    }
    else
    {
        const float h = m_Fov * 0.5f;
        const float v = GetVerticalFov() * 0.5f;
        // Each axis turns by half the field of view, vertical for the first pair and horizontal
        // for the second. Opposite sides take opposite angles, which keeps the volume symmetric
        // about the direction.
        out.m_Side[0] = RotateAbout(up, right, -v);
        out.m_Side[1] = RotateAbout(up * -1.0f, right, v);
        out.m_Side[2] = RotateAbout(right, up, h);
        out.m_Side[3] = RotateAbout(right * -1.0f, up, -h);
    }
    out.ComputePlanes();
}

void qgCamera::GetPickRay(Ray& out, float px, float py, const Rect& rect) const
{
    // Scales the pixel to -1..1 across the rectangle, whose width and height must not be 0. With
    // m_X 100 and m_Width 200, px 150 gives -0.5 before the tangent is applied.
    const float sx = ((px - rect.m_X) * 2.0f / rect.m_Width - 1.0f) * std::tan(m_Fov * 0.5f);
    const float sy = ((py - rect.m_Y) * 2.0f / rect.m_Height - 1.0f) * std::tan(GetVerticalFov() * 0.5f);
    out.m_Origin = m_Eye;
    // GetRight points to the screen's left and sy grows downwards, so both offsets are subtracted.
    out.m_Direction = (GetDirection() - GetRight() * sx - GetUp() * sy).Normalized();
}

void qgCamera::ActivateReflected(qmFrustum& out, const qmPlane& plane, const qmMatrix& matrix)
{
    const P3f eye = m_Eye;
    const P3f target = m_Target;
    const P3f up = m_Up;
    qmPlane moved;
    qmPlane::Transform(moved, matrix, plane);
    qmMatrix mirror;
    mirror.Reflect(moved);
    m_Eye = qmTransformPoint(eye, mirror);
    m_Target = qmTransformPoint(target, mirror);
    m_Up = qmTransformDirection(up, mirror);
    UpdateMatrices();
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->SetCameraMatrices(m_View, m_Projection);
    // GetFrustum reads eye, target and up, so it has to run before they are restored. The next
    // UpdateMatrices, also one made through ProjectToScreen, replaces the mirrored matrices of
    // this camera.
    GetFrustum(out);
    m_Eye = eye;
    m_Target = target;
    m_Up = up;
}
