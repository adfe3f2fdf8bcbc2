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
#include "secGraphQuadTree.h"
#include "secGraphicVH.h"
#include "sgActionCulling.h"
#include "sgGraphEngine.h"
#include "sgGraphic.h"

namespace {

// Kinds the reflection knows by number: particle systems, super sprays, particle clouds and the kind that is
// tested like a plain graphic.
constexpr int32_t KIND_PARTICLE = 11;
constexpr int32_t KIND_SUPER_SPRAY = 12;
constexpr int32_t KIND_PARTICLE_CLOUD = 13;
constexpr int32_t KIND_GRAPHIC_LIKE = 22;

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
    // A kind without a callback of its own takes another kind's: kind 22 is tested as a plain graphic, and
    // the super sprays and particle clouds as particles, never visible.
    const int32_t fallbacks[][2] = {
        {sgNode::Type_Graphic, sgNode::Type_Node},
        {sgNode::Type_Mesh, sgNode::Type_Graphic},
        {sgNode::Type_Actor, sgNode::Type_Graphic},
        {KIND_GRAPHIC_LIKE, sgNode::Type_Graphic},
        {KIND_PARTICLE, sgNode::Type_Graphic},
        {KIND_SUPER_SPRAY, KIND_PARTICLE},
        {KIND_PARTICLE_CLOUD, KIND_PARTICLE},
        {sgNode::Type_SectorGraphic, sgNode::Type_Graphic},
        {sgNode::Type_SectorBuilding, sgNode::Type_SectorGraphic},
        {sgNode::Type_SectorFadeAlpha, sgNode::Type_Graphic},
        {sgNode::Type_SectorBridge, sgNode::Type_SectorGraphic},
    };
    for (const auto& pair : fallbacks)
        c.InheritCallback(pair[0], pair[1]);
}

secActionReflectionCulling::~secActionReflectionCulling()
{
    qkDELETE(m_Culling);
}

void secActionReflectionCulling::Run(const qmFrustum& volume, sgNode* start)
{
    qkPROBASE_SCOPE("FrustrumCull");
    qkPROBASE_SCOPE("Refl FrustumCull");
    m_Collected.clear();
    if (start == nullptr && m_Engine != nullptr)
        start = m_Engine->GetRoot();
    if (start == nullptr)
        return;
    m_Culling->Traverse(start, volume);
    // What the walk reached is drawn when it is visible: a graphic that its callback marked not visible (a
    // particle, or a mesh whose box lies outside) is only passed through.
    for (sgNode* node : m_Culling->GetCollected())
        if (!node->IsType(sgNode::Type_Graphic) || static_cast<sgGraphic*>(node)->IsVisible())
            m_Collected.push_back(node);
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
