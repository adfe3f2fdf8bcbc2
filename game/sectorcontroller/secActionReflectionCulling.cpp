// secActionReflectionCulling: the reflection's callbacks, their fallbacks and its walk.
#include "secActionReflectionCulling.h"

#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qmFrustum.h"
#include "qmOrientedBox.h"
#include "qmSphere.h"
#include "secBridgeVH.h"
#include "secBuildingVH.h"
#include "secFrustumTest.h"
#include "secGraphEngine.h"
#include "secGraphQuadTree.h"
#include "secGraphicVH.h"
#include "sgActionCtrl.h"
#include "sgActionCulling.h"
#include "sgGraphEngine.h"
#include "sgGraphic.h"
#include "sgPriorityList.h"

namespace {

// The particle systems' kind, whose callback the super sprays and particle clouds take by their bases.
constexpr int32_t KIND_PARTICLE = 11;

void SetVisibleIfGraphic(sgNode* node, bool visible)
{
    if (node->IsType(sgNode::Type_Graphic))
        static_cast<sgGraphic*>(node)->SetVisible(visible);
}

bool HiddenOrDisabled(sgNode* node)
{
    return node->IsHidden() || (node->IsType(sgNode::Type_Graphic) && static_cast<sgGraphic*>(node)->IsDisabled());
}

bool SphereVisible(sgNode* node, const qmFrustum& volume)
{
    if (!node->IsType(sgNode::Type_Graphic))
        return true;
    const qmSphere sphere = static_cast<sgGraphic*>(node)->GetWorldBoundingSphere();
    return IsSphereInFrustum(volume, sphere.m_Center, sphere.m_Radius);
}

} // namespace

secActionReflectionCulling::secActionReflectionCulling(sgGraphEngine* engine) : m_Engine(engine)
{
    m_Culling = qkNEW(sgNode::s_MemCategory, sgActionCulling, KIND_COUNT);
    sgActionCulling& c = *m_Culling;
    c.SetTypeCallback(sgNode::Type_Graphic, &CullGraphic);
    c.SetTypeCallback(sgNode::Type_Actor, &CullActor);
    c.SetTypeCallback(sgNode::Type_Mesh, &CullMesh);
    c.SetTypeCallback(KIND_PARTICLE, &CullParticle);
    c.SetTypeCallback(sgNode::Type_SectorQuadTree, &secGraphQuadTree::CullCallback);
    c.SetTypeCallback(sgNode::Type_SectorGraphic, &secGraphicVH::OnCull);
    c.SetTypeCallback(sgNode::Type_SectorBuilding, &secBuildingVH::BuildingCullCallback);
    c.SetTypeCallback(sgNode::Type_SectorFadeAlpha, &CullFadeAlpha);
    c.SetTypeCallback(sgNode::Type_SectorBridge, &secBridgeVH::BridgeCullCallback);
    // A kind without a callback of its own takes its base's, as in the sectors' action set: the scene graph's
    // bases, then those of the prototypes', roads' and sectors' kinds, then the trees as graphic nodes. So kind
    // 22 is tested as a plain graphic, and the super sprays and particle clouds as particles, never visible.
    for (const auto& pair : sgActionCtrl::s_TypeBases)
        c.InheritCallback(pair[0], pair[1]);
    for (const auto& pair : secGraphEngine::s_SectorBases)
        c.InheritCallback(pair[0], pair[1]);
    c.InheritCallback(sgNode::Type_SpeedTree, sgNode::Type_Graphic);
}

secActionReflectionCulling::~secActionReflectionCulling()
{
    qkDELETE(m_Culling);
}

void secActionReflectionCulling::Run(const qmFrustum& volume, sgPriorityList& list, sgNode* start)
{
    qkPROBASE_SCOPE("Refl FrustumCull");
    if (m_Engine == nullptr)
    {
        list.Clear();
        return;
    }
    // A graphic that its callback marked not visible (a particle, or a mesh whose box lies outside) is keyed
    // -1 by the depth sort: passed through, not listed.
    m_Engine->FrustumCull(*m_Culling, volume, list, start);
}

bool secActionReflectionCulling::CullGraphic(sgNode* node, const qmFrustum& volume, sgActionCulling&, sgPriorityList&)
{
    if (HiddenOrDisabled(node))
        return false;
    SetVisibleIfGraphic(node, SphereVisible(node, volume));
    return true;
}

bool secActionReflectionCulling::CullActor(sgNode* node, const qmFrustum& volume, sgActionCulling&, sgPriorityList&)
{
    SetVisibleIfGraphic(node, false);
    if (HiddenOrDisabled(node))
        return false;
    const bool visible = SphereVisible(node, volume);
    SetVisibleIfGraphic(node, visible);
    return visible;
}

bool secActionReflectionCulling::CullMesh(sgNode* node, const qmFrustum& volume, sgActionCulling&, sgPriorityList&)
{
    SetVisibleIfGraphic(node, false);
    if (HiddenOrDisabled(node))
        return false;
    if (SphereVisible(node, volume) && node->IsType(sgNode::Type_Graphic))
    {
        sgGraphic& graphic = *static_cast<sgGraphic*>(node);
        qmOrientedBox placed(qmBox3f(graphic.GetBoxMin(), graphic.GetBoxMax()), node->GetCachedWorldMatrix());
        graphic.SetVisible(volume.IsBoxVisible(placed));
    }
    return true;
}

bool secActionReflectionCulling::CullParticle(sgNode* node, const qmFrustum&, sgActionCulling&, sgPriorityList&)
{
    SetVisibleIfGraphic(node, false);
    return true;
}

bool secActionReflectionCulling::CullFadeAlpha(sgNode* node, const qmFrustum&, sgActionCulling&, sgPriorityList&)
{
    // A fade-alpha group is a graphic that answers only for its own kind.
    static_cast<sgGraphic*>(node)->SetVisible(false);
    return false;
}
