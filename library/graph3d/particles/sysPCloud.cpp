// sysPCloud: the point cloud's property table, its block of a particle file, its shapes and its births.
#include "sysPCloud.h"

#include "qkMem.h"
#include "qkStreamIO.h"
#include "qpIterator.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"

#include <cmath>

namespace {

// The address of the table registered last. It is handed out again only while the manager still
// lists it.
qpPropertySet<sysPCloud>* s_CloudProperties = nullptr;

constexpr float CLOUD_PI = 3.1415927f;

// Treats v as a row vector: elements 12 to 14 are the translation, and the fourth column is
// ignored, so there is no perspective divide.
P3f CloudTransformPoint(const P3f& v, const qmMatrix& m)
{
    return P3f(v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12], v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13],
               v.x * m[2] + v.y * m[6] + v.z * m[10] + m[14]);
}

} // namespace

qpPropertySet<sysPCloud>* sysPCloud::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // Only addresses are compared here, so a pointer left from a table the manager no longer lists
    // is not followed; a new table is built instead.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_CloudProperties)
            return s_CloudProperties;
    qpPropertySet<sysSystemMdl>* system = sysSystemMdl::GetPropertySet();
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<sysPCloud>);
    set->EnsureRoot();
    if (system != nullptr)
        set->AddPropertySet(system, "System");
    set->AddProperty<qpP3f>("Dim", &sysPCloud::GetDimProperty, &sysPCloud::SetDimProperty);
    manager->RegisterClass(set);
    s_CloudProperties = set;
    return set;
}

qpIterator sysPCloud::GetIterator()
{
    qpPropertySet<sysPCloud>* set = GetPropertySet();
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

qpVariable* sysPCloud::GetVariable(const char* path)
{
    qpPropertySet<sysPCloud>* set = GetPropertySet();
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}

qpP3f sysPCloud::GetDimProperty() const
{
    return qpP3f{{m_Dim.x, m_Dim.y, m_Dim.z}};
}

void sysPCloud::SetDimProperty(const qpP3f& value)
{
    m_Dim = P3f(value[0], value[1], value[2]);
}

bool sysPCloud::Serialize(qkStreamIO& stream)
{
    if (!sysSystemMdl::Serialize(stream))
        return false;
    uint32_t version = CLOUD_VERSION;
    // Read into a copy, so a block cut short keeps the old size, though the base class has already
    // taken its own part by then. On writing, the copy carries the current values out.
    P3f dim = m_Dim;
    if (stream.Serialize32(&version) != 1 || stream.Serialize32(&dim.x) != 1 || stream.Serialize32(&dim.y) != 1 ||
        stream.Serialize32(&dim.z) != 1)
        return false;
    m_Dim = dim;
    return true;
}

P3f sysPCloud::SampleShape() const
{
    const float d0 = m_Dim.x;
    const float d1 = m_Dim.y;
    const float d2 = m_Dim.z;
    switch (m_EmitType)
    {
    case sysEEmitter_BOX: {
        // With "Dim" (2, 4, 6) and Random() from 0 to 1, x spans -2 to 2, y -1 to 1 and z -3 to 3.
        const float x = (2.0f * Random() - 1.0f) * d1 * 0.5f;
        const float y = (2.0f * Random() - 1.0f) * d0 * 0.5f;
        const float z = (2.0f * Random() - 1.0f) * d2 * 0.5f;
        return P3f(x, y, z);
    }
    case sysEEmitter_SPHERE: {
        const float a = Random() * 2.0f * CLOUD_PI;
        const float b = Random() * CLOUD_PI;
        const float r = d1 * 0.5f;
        // Each axis has its own random factor of at most 1 in size, which keeps the point within r
        // but does not fill the sphere evenly.
        const float x = Random() * std::cos(a) * std::cos(b) * r;
        const float y = Random() * std::sin(a) * std::cos(b) * r;
        const float z = (2.0f * Random() - 1.0f) * std::sin(b) * r;
        return P3f(x, y, z);
    }
    case sysEEmitter_CYLINDER: {
        const float a = Random() * 2.0f * CLOUD_PI;
        const float u = Random();
        // The share of the diameter: u = 0 gives 0.5, the rim, and u = 1 the axis; u = 0.5 gives
        // 0.375, three quarters of the way out.
        const float k = (1.0f - u * u) * 0.5f;
        const float z = (2.0f * Random() - 1.0f) * d2 * 0.5f;
        return P3f(std::cos(a) * d1 * k, std::sin(a) * d1 * k, z);
    }
    }
    return P3f(0.0f, 0.0f, 0.0f);
}

void sysPCloud::EmitParticle(uint32_t index)
{
    sysSystemMdl::EmitParticle(index);
    sysParticle* particle = GetParticle(index);
    if (particle == nullptr)
        return;
    sysParticle& p = *particle;
    const P3f local = SampleShape();
    if (m_Interpolate)
    {
        // The same local point is carried by both matrices and a random spot between is taken, so
        // births spread along the emitter's move instead of clumping at its end.
        const P3f a = CloudTransformPoint(local, m_PrevMatrix);
        const P3f b = CloudTransformPoint(local, m_Matrix);
        p.m_Position = a + (b - a) * Random();
    }
    else
        p.m_Position = CloudTransformPoint(local, m_Matrix);
    p.m_PrevPosition = p.m_Position;
    // The spread only adds: speed 10 with variation 0.5 gives 10 to 15.
    const float s = m_Speed + Random() * m_SpeedVar * m_Speed;
    P3f v(0.0f, 0.0f, 0.0f);
    if (m_UseDir)
        v = m_Dir * s;
    else
    {
        // Each component is drawn separately, so directions fill a cube and the length can reach s
        // times the square root of 3.
        v.z = (2.0f * Random() - 1.0f) * s;
        v.y = (2.0f * Random() - 1.0f) * s;
        v.x = (2.0f * Random() - 1.0f) * s;
    }
    // Stepping the previous position back by v makes the next Verlet step move the particle
    // forward by v.
    p.m_PrevPosition -= RotateIntoWorld(v);
}
