// sgGraphic: the graphic node's spheres and box.
#include "sgGraphic.h"

#include "qmMatrix.h"
#include "qmOverlayDraw.h"
#include "sgActionCtrl.h"
#include "sgActor.h"
#include "sgMesh.h"
#include "sgParticle.h"

#include <cmath>

namespace {

bool ClearMeshLights(sgNode* node, sgActionClearLightset&)
{
    static_cast<sgMesh*>(node)->ClearLight();
    return true;
}

bool CollectMesh(sgNode* node, sgActionBoneNames& action)
{
    action.Collect(node);
    return true;
}

// Every action set made once this library is loaded gets the default callbacks of its node kinds.
struct DefaultCallbacks
{
    DefaultCallbacks() { sgActionCtrl::AddDefaultRegistrar(&sgGraphic::RegisterDefaultCallbacks); }
} s_DefaultCallbacks;

} // namespace

void sgGraphic::RegisterDefaultCallbacks(sgActionCtrl& actions)
{
    actions.GetCulling().SetTypeCallback(Type_Graphic, &sgGraphic::ActionCulling);
    actions.GetDepthSort().SetTypeCallback(Type_Graphic, &sgGraphic::ActionDepthSort);
    actions.GetPicking().SetTypeCallback(Type_Graphic, &sgGraphic::ActionPicking);
    actions.GetClearLightset().SetTypeCallback(Type_Mesh, &ClearMeshLights);
    actions.GetLightset().SetTypeCallback(Type_Mesh, &sgMesh::ActionPrepareLightset);
    actions.GetBoneNames().RegisterTypeCallback(Type_Mesh, &CollectMesh);
    actions.GetTimeAction().SetTypeCallback(Type_Particle, &sgParticle::ActionTime);
    actions.GetPicking().SetTypeCallback(Type_Mesh, &sgMesh::ActionPicking);
    actions.GetPicking().SetTypeCallback(Type_Actor, &sgActor::ActionPicking);
    actions.GetDepthSort().SetTypeCallback(Type_Actor, &sgActor::ActionDepthSort);
}

bool sgGraphic::ActionCulling(sgNode* node, const qmFrustum& volume, sgActionCulling&, sgPriorityList&)
{
    if (node->IsHidden())
        return false;
    // A kind declared a graphic that is none (a billboard without callbacks of its own) is passed.
    if (!node->IsType(Type_Graphic))
        return true;
    sgGraphic& graphic = *static_cast<sgGraphic*>(node);
    const qmSphere sphere = graphic.GetWorldBoundingSphere();
    // The sectors' sphere test, reached through the drawing hooks.
    graphic.SetVisible(qmGetOverlayDrawHooks().m_IsSphereInFrustum(volume, sphere.m_Center, sphere.m_Radius));
    return true;
}

bool sgGraphic::ActionDepthSort(float& priority, sgNode* node, const P3f& eye, sgActionDepthSort&)
{
    priority = -1.0f;
    if (node->IsHidden())
        return false;
    if (!node->IsDrawable())
        return true;
    // A kind declared a graphic that is none is keyed by its place.
    P3f centre = node->GetWorldMatrix().GetTranslation();
    if (node->IsType(Type_Graphic))
    {
        const sgGraphic& graphic = *static_cast<const sgGraphic*>(node);
        if (!graphic.IsVisible())
            return true;
        centre = graphic.GetWorldBoundingSphere().m_Center;
    }
    const float dx = centre.x - eye.x, dy = centre.y - eye.y, dz = centre.z - eye.z;
    priority = std::sqrt(dx * dx + dy * dy + dz * dz);
    return true;
}

bool sgGraphic::ActionPicking(sgNode* node, const sgPickQuery&, sgActionPicking&)
{
    return !node->IsHidden();
}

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
