// sgLight: the light node's light, its scoring of a drawable and its aim.
#include "sgLight.h"

#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qmMatrix.h"
#include "qmSphere.h"
#include "qpFlags.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "sgActionDebugDraw.h"

#include <algorithm>
#include <cmath>

namespace {

// Owns the light model of a scene node, keeps it placed in the world and scores how strongly it
// reaches a bounding sphere. ComputeInfluence first writes the node's world position and aim into
// the model, then multiplies brightness, distance factor and cone factor, which read them back
// from the model; calling a factor alone works with the last placement. The rest publishes the
// light's properties and turns its position, target and range into debug spheres and lines.
qpPropertySet<sgLight>* s_Properties = nullptr;

// Weighs the channels 0.5, 0.3 and 0.2, which add up to 1, and ignores the top byte. Pure red
// 0x00FF0000 with multiplier 2 gives 1.0; nothing is clamped, so white with the same multiplier
// gives 2.0.
float Luminance(uint32_t colour, float multiplier)
{
    const float r = float((colour >> 16) & 0xFF) / 255.0f * multiplier;
    const float g = float((colour >> 8) & 0xFF) / 255.0f * multiplier;
    const float b = float(colour & 0xFF) / 255.0f * multiplier;
    return 0.5f * r + 0.3f * g + 0.2f * b;
}

// The closed intervals meet.
bool Overlap(float lowA, float highA, float lowB, float highB)
{
    return lowA <= highB && lowB <= highA;
}

} // namespace

qpPropertySet<sgLight>* sgLight::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The manager owns the set and frees it when it stops; a later start needs a new one.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_Properties)
            return s_Properties;
    qpPropertySet<lgtLight>* light = lgtLight::GetPropertySet();
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<sgLight>);
    set->EnsureRoot();
    set->AddProperty<qkString>("Node/Name", &sgLight::GetNameProperty, &sgLight::SetNameProperty, qpEFlag_READONLY, "");
    set->AddProperty<qkString>("Node/Father", &sgLight::GetFatherName, &sgLight::SetFatherName, qpEFlag_READONLY, "");
    // The member is named, not a light object, because one set serves the nodes of this class
    // while each has its own model.
    if (light != nullptr)
        set->AddAggregation(light, &sgLight::m_Model, "Light");
    manager->RegisterClass(set);
    s_Properties = set;
    return set;
}

qpIterator sgLight::GetIterator()
{
    qpPropertySet<sgLight>* set = GetPropertySet();
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

qpVariable* sgLight::FindVariable(const char* path)
{
    qpPropertySet<sgLight>* set = GetPropertySet();
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}

sgLight::sgLight()
{
    ResetLight();
}

sgLight::~sgLight()
{
    qkDELETE(m_Model);
}

// Replaces the model with a default one. Pointers to the old model are dead afterwards, while
// m_Target and m_LocalDirection stay as they were. The other methods use m_Model without a null
// test, so it must be set from construction on.
void sgLight::ResetLight()
{
    if (m_Model != nullptr)
        qkDELETE(m_Model);
    m_Model = qkNEW(s_MemCategory, lgtLight);
}

bool sgLight::Load(const qkString& fileName, bool)
{
    // Starting from a new model keeps settings of the previous light from mixing with those of the
    // file.
    ResetLight();
    m_Model->Load(fileName);
    return true;
}

float sgLight::ComputeInfluence(const qmSphere& sphere)
{
    // The matrix must be current before the position is taken from it, and the model must be
    // placed before the factors below are computed.
    UpdateWorldMatrix();
    const qmMatrix& world = GetWorldMatrix();
    const P3f position = world.GetTranslation();
    m_Model->SetPosition(position.x, position.y, position.z);
    if (m_Model->GetType() == lgtLightMdl::Directional)
    {
        // Turns the local direction by the matrix's three rows and leaves the translation out,
        // then sets the target that far from the position. With no rotation, direction (0, 0, 1)
        // and position (5, 0, 0), the target is (5, 0, 1).
        const P3f& d = m_LocalDirection;
        const P3f aim(d.x * world.At(0, 0) + d.y * world.At(1, 0) + d.z * world.At(2, 0),
                      d.x * world.At(0, 1) + d.y * world.At(1, 1) + d.z * world.At(2, 1),
                      d.x * world.At(0, 2) + d.y * world.At(1, 2) + d.z * world.At(2, 2));
        m_Model->SetTarget(position.x + aim.x, position.y + aim.y, position.z + aim.z);
    }
    // Coming last, a target node overrides the direction set above. A spot light without one keeps
    // the target its model already holds.
    if (m_Target != nullptr)
    {
        const P3f target = m_Target->GetWorldPosition();
        m_Model->SetTarget(target.x, target.y, target.z);
    }
    return GetBrightness() * GetDistanceFactor(sphere) * GetConeFactor(sphere);
}

float sgLight::GetBrightness() const
{
    const float multiplier = m_Model->GetMultiplier();
    // The strongest of the three colours counts, not their sum, so a bright diffuse colour is not
    // raised further by an ambient one.
    return std::max({Luminance(m_Model->GetDiffuse(), multiplier), Luminance(m_Model->GetSpecular(), multiplier),
                     Luminance(m_Model->GetAmbient(), multiplier)});
}

float sgLight::GetDistanceFactor(const qmSphere& sphere) const
{
    if (m_Model->GetType() == lgtLightMdl::Directional || !m_Model->IsUsingAttenuation())
        return 1.0f;
    const float r = m_Model->GetRange();
    const float* p = m_Model->GetWorldPosition();
    const float c[3] = {sphere.m_Center.x, sphere.m_Center.y, sphere.m_Center.z};
    const float radius = sphere.m_Radius;
    // A cheap rejection axis by axis: the cube around the light's range against the cube around
    // the sphere. It lets some distant spheres through at the corners, and the clamp below brings
    // those to 0.
    for (int axis = 0; axis < 3; ++axis)
        if (!Overlap(p[axis] - r, p[axis] + r, c[axis] - radius, c[axis] + radius))
            return 0.0f;
    // Distance to the sphere's nearest surface, negative when the light is inside it. With range
    // 10, centre distance 6 and radius 2 this is 4, and the result is (10 - 4) / 10 = 0.6.
    const float d = (sphere.m_Center - P3f(p[0], p[1], p[2])).Length() - radius;
    // Without a positive range the division would fail and the clamp's bounds could be reversed,
    // so only a sphere that contains or touches the light counts.
    if (!(r > 0.0f))
        return d <= 0.0f ? 1.0f : 0.0f;
    return (r - std::clamp(d, 0.0f, r)) / r;
}

float sgLight::GetConeFactor(const qmSphere& sphere) const
{
    const int32_t kind = m_Model->GetType();
    if (kind == lgtLightMdl::Point || kind == lgtLightMdl::Directional)
        return 1.0f;
    if (kind != lgtLightMdl::Spot && kind != lgtLightMdl::ShaderOnly)
    {
        // The flag limits the report to the first time; an unknown kind is then scored as if it
        // had no cone.
        if (!m_KindReported)
        {
            m_KindReported = true;
            qkREPORT(qkERR_ASSERT, "unknwon light type");
        }
        return 1.0f;
    }
    const float* p = m_Model->GetWorldPosition();
    const P3f position(p[0], p[1], p[2]);
    const P3f toSphere = sphere.m_Center - position;
    // A light inside the sphere reaches it whatever its aim. This also keeps a zero vector from
    // being normalised below when light and centre coincide.
    if (toSphere.Length() <= sphere.m_Radius)
        return 1.0f;
    // Cosine of the angle between the aim and the sphere's centre; the radius plays no part from
    // here on.
    const float x = toSphere.Normalized().Dot((m_Model->GetTarget() - position).Normalized());
    // Phi and theta are full cone angles in degrees, hence the halves. The wider phi gives the
    // smaller cosine: phi 120 and theta 60 give lo 0.5 and hi 0.866, so a centre 45 degrees off
    // the aim (0.707) scores about 0.57.
    const float lo = std::cos(m_Model->GetPhi() * 0.5f * lgtLight::DegreesToRadians);
    const float hi = std::cos(m_Model->GetTheta() * 0.5f * lgtLight::DegreesToRadians);
    // When theta is not narrower than phi there is no band to fade over, and the division below
    // could be by zero, so the edge is hard.
    if (!(hi > lo))
        return x >= hi ? 1.0f : 0.0f;
    return (std::clamp(x, lo, hi) - lo) / (hi - lo);
}

void sgLight::GetDebugMarkers(const sgDebugDrawSettings& settings, std::vector<Marker>& out) const
{
    // Cleared before the settings are tested, so a caller's old markers are gone even when none
    // are wanted.
    out.clear();
    if (settings.m_Kind != 1 || !settings.m_LightMarkers)
        return;
    const P3f position = GetWorldPosition();
    out.push_back({position, 10.0f, position, 0xFF64105Au});
    if (m_Target != nullptr)
    {
        const P3f target = m_Target->GetWorldPosition();
        out.push_back({target, 5.0f, target, 0xFFFAFA40u});
        // Radius 0 marks a line from centre to end, which is how ActionDrawDebug tells it from a
        // sphere. The range sphere is listed only for a light without a target node and with a
        // range below the maximum.
        out.push_back({position, 0.0f, target, 0xFFFAFA40u});
    }
    else if (m_Model->GetRange() < lgtLightMdl::MaxRange)
        out.push_back({position, m_Model->GetRange(), position, 0xFFC8B410u});
}

bool sgLight::ActionDrawDebug(sgNode* node, const sgDebugDrawSettings* settings, sgActionDebugDraw&)
{
    qgEngineDx* engine = qgEngineDx::Get();
    // The type test has to precede the cast below, and the engine must be started before its shape
    // drawer is used. Either way the callback returns true.
    if (settings == nullptr || !node->IsType(Type_Light) || engine == nullptr || !engine->IsStarted())
        return true;
    std::vector<Marker> markers;
    static_cast<const sgLight*>(node)->GetDebugMarkers(*settings, markers);
    qgShape3D& shapes = engine->GetShape3D();
    for (const Marker& marker : markers)
    {
        if (marker.m_Radius > 0.0f)
            shapes.DrawSphere(marker.m_Centre, marker.m_Radius, marker.m_Colour, false);
        else
            shapes.DrawLine(marker.m_Centre, marker.m_End, marker.m_Colour);
    }
    return true;
}
