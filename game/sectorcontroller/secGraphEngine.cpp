// secGraphEngine: the sector engine's making, its callbacks and its end.
#include "secGraphEngine.h"

#include "genModuleChrono.h"
#include "qkMem.h"
#include "secBridgeVH.h"
#include "secBuildingVH.h"
#include "secFadeAlphaVH.h"
#include "secGraphQuadTree.h"
#include "secGraphicVH.h"
#include "sgActionCtrl.h"
#include "sgGraphEngine.h"
#include "sgGraphHelper.h"
#include "sgParticle.h"
#include "sgTimeSource.h"
#include "stCtrl.h"

namespace {

secGraphEngine* s_CurrentGraphEngine = nullptr;

// The world's scene time: the game clock's milliseconds, the time the sector controllers and the saynetes hand
// the particles' updates (0 without a game clock, as they hand then).
class SectorGameClockTimeSource : public sgTimeSource
{
public:
    double GetTime() const override
    {
        const genModuleChrono* clock = genModuleChrono::Get();
        return clock != nullptr ? static_cast<double>(clock->GetGameTime()) : 0.0;
    }
};

} // namespace

void secGraphEngine::RegisterCallbacks(sgActionCtrl& actions)
{
    RegisterSectorCallbacks(actions);
    DeclareSectorBases(actions);
}

void secGraphEngine::RegisterSectorCallbacks(sgActionCtrl& actions)
{
    sgActionCulling& culling = actions.GetCulling();
    sgActionDepthSort& sort = actions.GetDepthSort();
    culling.SetTypeCallback(sgNode::Type_SectorQuadTree, &secGraphQuadTree::CullCallback);
    culling.SetTypeCallback(sgNode::Type_SectorGraphic, &secGraphicVH::OnCull);
    culling.SetTypeCallback(sgNode::Type_SectorFadeAlpha, &secFadeAlphaVH::OnCull);
    sort.SetTypeCallback(sgNode::Type_SectorQuadTree, &secGraphQuadTree::SortCallback);
    sort.SetTypeCallback(sgNode::Type_SectorGraphic, &secGraphicVH::SortCallback);
    sort.SetTypeCallback(sgNode::Type_SectorFadeAlpha, &secFadeAlphaVH::SortCallback);
    // Buildings and bridges cull by their own tests and sort as sector graphics (their declared base).
    culling.SetTypeCallback(sgNode::Type_SectorBuilding, &secBuildingVH::BuildingCullCallback);
    culling.SetTypeCallback(sgNode::Type_SectorBridge, &secBridgeVH::BridgeCullCallback);
    actions.GetTimeAction().SetTypeCallback(sgNode::Type_SectorBuilding, &secBuildingVH::ForwardFirstAction);
    actions.GetEventAction().SetTypeCallback(sgNode::Type_SectorBuilding, &secBuildingVH::ForwardSecondAction);
    // The particle nodes advance in the time action (the clouds answer as particle nodes there).
    actions.GetTimeAction().SetTypeCallback(sgNode::Type_Particle, &sgParticle::ActionTime);
}

void secGraphEngine::DeclareSectorBases(sgActionCtrl& actions)
{
    actions.GetTimeAction().InheritCallback(sgNode::Type_PCloud, sgNode::Type_Particle);
    // The sector kinds registered theirs first.
    for (const auto& pair : s_SectorBases)
        actions.InheritCallback(pair[0], pair[1]);
    // Tree nodes are graphic nodes culled by their bounding sphere.
    stCtrl::RegisterNodeType(actions);
}

secActionCtrl::secActionCtrl(uint32_t kindCount) : sgActionCtrl(kindCount)
{
    // The base's constructor ran its own slots; the sectors' run now, each after the base's part.
    secActionCtrl::RegisterDefaultCallbacks();
    secActionCtrl::DeclareTypeInheritance();
    // The quad-tree squares, the prototypes' graphics and the super sprays are never picked.
    for (const int32_t kind :
         {int32_t(sgNode::Type_SectorQuadTree), int32_t(sgNode::Type_DoodadQuad), int32_t(sgNode::Type_SuperSpray)})
        GetPicking().SetTypeCallback(kind, nullptr);
}

void secActionCtrl::RegisterDefaultCallbacks()
{
    sgActionCtrl::RegisterDefaultCallbacks();
    secGraphEngine::RegisterSectorCallbacks(*this);
}

void secActionCtrl::DeclareTypeInheritance()
{
    sgActionCtrl::DeclareTypeInheritance();
    secGraphEngine::DeclareSectorBases(*this);
}

secGraphEngine* secGraphEngine::Create()
{
    if (s_CurrentGraphEngine != nullptr)
        return s_CurrentGraphEngine;
    secGraphEngine* object = qkNEW(sgNode::s_MemCategory, secGraphEngine);
    object->m_Actions = qkNEW(sgNode::s_MemCategory, secActionCtrl, KIND_COUNT);
    object->m_Engine = qkNEW(sgNode::s_MemCategory, sgGraphEngine, object->m_Actions);
    object->m_Graph = object->m_Engine->GetRoot();
    sgTimeSource* gameTime = qkNEW(sgNode::s_MemCategory, SectorGameClockTimeSource);
    object->m_Helper = qkNEW(sgNode::s_MemCategory, sgGraphHelper, object->m_Engine, gameTime);
    s_CurrentGraphEngine = object;
    return object;
}

void secGraphEngine::Destroy()
{
    if (s_CurrentGraphEngine == nullptr)
        return;
    secGraphEngine* object = s_CurrentGraphEngine;
    s_CurrentGraphEngine = nullptr;
    qkDELETE(object->m_Helper);
    qkDELETE(object->m_Engine);
    qkDELETE(object->m_Actions);
    qkDELETE(object);
}

secGraphEngine* secGraphEngine::Get()
{
    return s_CurrentGraphEngine;
}
