// secGraphEngine: the sector engine's making, its callbacks and its end.
#include "secGraphEngine.h"

#include "qkMem.h"
#include "secBridgeVH.h"
#include "secBuildingVH.h"
#include "secFadeAlphaVH.h"
#include "secGraphQuadTree.h"
#include "secGraphicVH.h"
#include "sgActionCtrl.h"
#include "sgGraphEngine.h"
#include "sgParticle.h"
#include "stCtrl.h"

namespace {

secGraphEngine* s_CurrentGraphEngine = nullptr;

} // namespace

void secGraphEngine::RegisterCallbacks(sgActionCtrl& actions)
{
    sgActionCulling& culling = actions.GetCulling();
    culling.SetTypeCallback(sgNode::Type_SectorQuadTree, &secGraphQuadTree::CullCallback);
    culling.SetTypeCallback(sgNode::Type_SectorGraphic, &secGraphicVH::OnCull);
    culling.SetTypeCallback(sgNode::Type_SectorFadeAlpha, &secFadeAlphaVH::OnCull);
    sgActionDepthSort& sort = actions.GetDepthSort();
    sort.SetTypeCallback(sgNode::Type_SectorQuadTree, &secGraphQuadTree::SortCallback);
    sort.SetTypeCallback(sgNode::Type_SectorGraphic, &secGraphicVH::SortCallback);
    sort.SetTypeCallback(sgNode::Type_SectorFadeAlpha, &secFadeAlphaVH::SortCallback);
    actions.InheritCallback(sgNode::Type_SectorGraphic, sgNode::Type_Graphic);
    actions.InheritCallback(sgNode::Type_SectorFadeAlpha, sgNode::Type_Graphic);
    // Buildings and bridges cull by their own tests and sort as sector graphics.
    culling.SetTypeCallback(sgNode::Type_SectorBuilding, &secBuildingVH::BuildingCullCallback);
    culling.SetTypeCallback(sgNode::Type_SectorBridge, &secBridgeVH::BridgeCullCallback);
    actions.GetTimeAction().SetTypeCallback(sgNode::Type_SectorBuilding, &secBuildingVH::ForwardFirstAction);
    actions.GetEventAction().SetTypeCallback(sgNode::Type_SectorBuilding, &secBuildingVH::ForwardSecondAction);
    actions.InheritCallback(sgNode::Type_SectorBuilding, sgNode::Type_SectorGraphic);
    actions.InheritCallback(sgNode::Type_SectorBridge, sgNode::Type_SectorGraphic);
    // The particle nodes advance in the time action; the clouds answer as particle nodes there.
    sgActionTimeCallback& time = actions.GetTimeAction();
    time.SetTypeCallback(sgNode::Type_Particle, &sgParticle::ActionTime);
    time.InheritCallback(sgNode::Type_PCloud, sgNode::Type_Particle);
    // Tree nodes are graphic nodes culled by their bounding sphere.
    stCtrl::RegisterNodeType(actions);
}

secGraphEngine* secGraphEngine::Create()
{
    if (s_CurrentGraphEngine != nullptr)
        return s_CurrentGraphEngine;
    secGraphEngine* object = qkNEW(sgNode::s_MemCategory, secGraphEngine);
    object->m_Actions = qkNEW(sgNode::s_MemCategory, sgActionCtrl, KIND_COUNT);
    RegisterCallbacks(*object->m_Actions);
    object->m_Engine = qkNEW(sgNode::s_MemCategory, sgGraphEngine, object->m_Actions);
    object->m_Graph = object->m_Engine->GetRoot();
    s_CurrentGraphEngine = object;
    return object;
}

void secGraphEngine::Destroy()
{
    if (s_CurrentGraphEngine == nullptr)
        return;
    secGraphEngine* object = s_CurrentGraphEngine;
    s_CurrentGraphEngine = nullptr;
    qkDELETE(object->m_Engine);
    qkDELETE(object->m_Actions);
    qkDELETE(object);
}

secGraphEngine* secGraphEngine::Get()
{
    return s_CurrentGraphEngine;
}
