// sysSuperSprayMdl: the super spray's property table, its block of a particle file and its births.
#include "sysSuperSprayMdl.h"

#include "qkMem.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qpIterator.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"

#include <cmath>

namespace {

// Kept between calls so that the table is built once per registration; the manager's list decides
// whether it still counts.
qpPropertySet<sysSuperSprayMdl>* s_SprayProperties = nullptr;

} // namespace

// Returns null without a manager. The model's table is looked up while this one is built, so if it
// is null then, the "System" branch stays absent for as long as this table is registered.
qpPropertySet<sysSuperSprayMdl>* sysSuperSprayMdl::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_SprayProperties)
            return s_SprayProperties;
    using S = sysSuperSprayMdl;
    qpPropertySet<sysSystemMdl>* system = sysSystemMdl::GetPropertySet();
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<sysSuperSprayMdl>);
    set->EnsureRoot();
    if (system != nullptr)
        set->AddPropertySet(system, "System");
    set->AddProperty<float>("Axis/Off", &S::GetAxisOffDegrees, &S::SetAxisOffDegrees);
    set->AddProperty<float>("Axis/Spread", &S::GetAxisSpreadDegrees, &S::SetAxisSpreadDegrees);
    set->AddProperty<float>("Plane/Off", &S::GetPlaneOffDegrees, &S::SetPlaneOffDegrees);
    set->AddProperty<float>("Plane/Spread", &S::GetPlaneSpreadDegrees, &S::SetPlaneSpreadDegrees);
    manager->RegisterClass(set);
    s_SprayProperties = set;
    return set;
}

qpIterator sysSuperSprayMdl::GetIterator()
{
    qpPropertySet<sysSuperSprayMdl>* set = GetPropertySet();
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

qpVariable* sysSuperSprayMdl::GetVariable(const char* path)
{
    qpPropertySet<sysSuperSprayMdl>* set = GetPropertySet();
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}

// The property table speaks degrees, while the member, the file block and the births use radians;
// the other three angles follow the same rule.
float sysSuperSprayMdl::GetAxisOffDegrees() const
{
    return m_AxisOff * RADIANS_TO_DEGREES;
}

void sysSuperSprayMdl::SetAxisOffDegrees(float degrees)
{
    m_AxisOff = degrees * DEGREES_TO_RADIANS;
}

float sysSuperSprayMdl::GetAxisSpreadDegrees() const
{
    return m_AxisSpread * RADIANS_TO_DEGREES;
}

void sysSuperSprayMdl::SetAxisSpreadDegrees(float degrees)
{
    m_AxisSpread = degrees * DEGREES_TO_RADIANS;
}

float sysSuperSprayMdl::GetPlaneOffDegrees() const
{
    return m_PlaneOff * RADIANS_TO_DEGREES;
}

void sysSuperSprayMdl::SetPlaneOffDegrees(float degrees)
{
    m_PlaneOff = degrees * DEGREES_TO_RADIANS;
}

float sysSuperSprayMdl::GetPlaneSpreadDegrees() const
{
    return m_PlaneSpread * RADIANS_TO_DEGREES;
}

void sysSuperSprayMdl::SetPlaneSpreadDegrees(float degrees)
{
    m_PlaneSpread = degrees * DEGREES_TO_RADIANS;
}

bool sysSuperSprayMdl::Serialize(qkStreamIO& stream)
{
    if (!sysSystemMdl::Serialize(stream))
        return false;
    qkSerializeTag tag(stream, SPRAY_VERSION);
    // The order of the array is the order in the file. The members change only after the closing
    // tag check passes, so a refused block keeps the old angles, but the base class part has
    // already been taken.
    float angles[4] = {m_AxisOff, m_AxisSpread, m_PlaneOff, m_PlaneSpread};
    for (float& angle : angles)
        if (stream.Serialize32(&angle) != 1)
            return false;
    if (!tag.CheckSectionTag() || stream.HasDataError())
        return false;
    m_AxisOff = angles[0];
    m_AxisSpread = angles[1];
    m_PlaneOff = angles[2];
    m_PlaneSpread = angles[3];
    return true;
}

void sysSuperSprayMdl::EmitParticle(uint32_t index)
{
    // The base class goes first because the position and previous position set below must be the
    // last word.
    sysSystemMdl::EmitParticle(index);
    sysParticle* particle = GetParticle(index);
    if (particle == nullptr)
        return;
    sysParticle& p = *particle;
    if (m_Interpolate)
        p.m_Position = m_PrevPosition + (m_Position - m_PrevPosition) * Random();
    else
        p.m_Position = m_Position;
    // The spread here is absolute: speed 10 with variation 2 gives 10 to 12, where the point
    // cloud's relative one would give 10 to 30.
    const float s = m_Speed + Random() * m_SpeedVar;
    const float a1 = (2.0f * Random() - 1.0f) * m_AxisSpread + m_AxisOff;
    const float a2 = (2.0f * Random() - 1.0f) * m_PlaneSpread + m_PlaneOff;
    // A unit vector: a1 tilts it away from local z and a2 turns it about z, starting from y. With
    // a1 = 0 it is (0, 0, 1) whatever a2 is; with both at 90 degrees it is (1, 0, 0).
    const P3f local(std::sin(a1) * std::sin(a2), std::sin(a1) * std::cos(a2), std::cos(a1));
    const P3f w = RotateIntoWorld(local);
    p.m_PrevPosition = p.m_Position - w * s;
    // A random part of one step's travel, which keeps particles born together from starting at the
    // same point. Both positions must shift by it, since their difference is the velocity: with s
    // = 10 and a draw of 0.3 they end at +3 and -7 along w, still 10 apart.
    const P3f along = w * (s * Random());
    p.m_Position += along;
    p.m_PrevPosition += along;
}
