// sgGraphic: the graphic node's spheres and box.
#include "sgGraphic.h"

#include "qmMatrix.h"

qmSphere sgGraphic::GetWorldBoundingSphere() const
{
    return qmSphere(qmTransformPoint(m_Sphere.m_Center, GetCachedWorldMatrix()), m_Sphere.m_Radius);
}

qmSphere sgGraphic::GetFatherBoundingSphere() const
{
    return qmSphere(qmTransformPoint(m_Sphere.m_Center, GetLocalMatrix()), m_Sphere.m_Radius);
}

void sgGraphic::SetLocalBoundingBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ)
{
    m_BoxMin = P3f(minX, minY, minZ);
    m_BoxMax = P3f(maxX, maxY, maxZ);
}
