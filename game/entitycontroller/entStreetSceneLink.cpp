// entStreetSceneLink: the entity controller's filling of the street scenes' hooks: buildings in view, their
// places and their roads.
#include "entStreetSceneLink.h"
#include "entHookLink.h"

#include "entBase.h"
#include "entBuilding.h"
#include "entInterfaceHooks.h"
#include "entManager.h"
#include "entStanding.h"
#include "genScriptCurrentEntity.h"
#include "saySayneteController.h"
#include "sayStreetHooks.h"
#include "secSimulationHooks.h"
#include "sgGraphic.h"
#include "simCitizenIdentity.h"
#include "simCitoyen.h"
#include "simCitoyenSelection.h"
#include "simCultureFormulas.h"
#include "simMapManagerModule.h"
#include "simTrafficHooks.h"
#include "srdMeshSegment.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadParameters.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The building's graphic as the sectors cull it, null for an entity without one.
sgGraphic* GraphicOf(const entBase* entity)
{
    sgNode* node = entity != nullptr ? entity->GetGraphic() : nullptr;
    return node != nullptr && node->IsType(sgNode::Type_Graphic) ? static_cast<sgGraphic*>(node) : nullptr;
}

void VisibleBuildings(qkVector<entBase*>& out)
{
    const entManager* manager = entManager::Get();
    if (manager == nullptr)
        return;
    for (entBase* building : manager->GetList(entLIST_BUILDINGS))
        if (const sgGraphic* graphic = GraphicOf(building))
            if (graphic->IsVisible())
                out.push_back(building);
}

void ClearVisibleMarks()
{
    const entManager* manager = entManager::Get();
    if (manager == nullptr)
        return;
    for (entBase* building : manager->GetList(entLIST_BUILDINGS))
        if (sgGraphic* graphic = GraphicOf(building))
            graphic->SetVisible(false);
}

bool Position(const entBase* entity, float* position)
{
    if (entity == nullptr)
        return false;
    const P3f p = entity->GetPosition();
    position[0] = p.x;
    position[1] = p.y;
    position[2] = p.z;
    return true;
}

bool Road(const entBase* entity, sayStreetRoad& road)
{
    const srdMeshSegment* segment = entity != nullptr ? entity->GetRoadSegment() : nullptr;
    if (segment == nullptr || segment->GetStart() == nullptr || segment->GetEnd() == nullptr)
        return false;
    const P3f& a = segment->GetStart()->GetPosition();
    const P3f& b = segment->GetEnd()->GetPosition();
    road.m_A[0] = a.x, road.m_A[1] = a.y, road.m_A[2] = a.z;
    road.m_B[0] = b.x, road.m_B[1] = b.y, road.m_B[2] = b.z;
    road.m_Length = segment->GetLength();
    road.m_Type = segment->GetType();
    road.m_HeightProfile = segment->GetProfileCount() > 0;
    // Type 2 has no pavements.
    road.m_Pavement = segment->GetType() != 2;
    road.m_Side = 0;
    return true;
}

float RoadHeight(const entBase* entity, float distance)
{
    const srdMeshSegment* segment = entity != nullptr ? entity->GetRoadSegment() : nullptr;
    return segment != nullptr ? segment->GetHeightAt(distance, false) : 0.0f;
}

// The widest road type's width: the street spots sit at (type + 1) sixths of it from the axis, on the kerb line.
float RoadWidth()
{
    const srdRoadParameters& parameters = srdRoadParameters::GetActive();
    return *std::max_element(std::begin(parameters.m_Width), std::end(parameters.m_Width));
}

// The formulas' subject (the map's query point and road segment, the scripts' entity), kept while a street
// scene reads a housing's needs and put back afterwards: the camera's scenes leave the simulation's subject as
// they found it.
class KeptSubject
{
public:
    KeptSubject() : m_Entity(genScriptCurrentEntity::Get())
    {
        if (const simMapManagerModule* maps = simMapManagerModule::Get())
        {
            m_X = maps->GetQueryX();
            m_Y = maps->GetQueryY();
            m_Segment = maps->GetSubjectRoadSegment();
        }
    }
    ~KeptSubject()
    {
        if (simMapManagerModule* maps = simMapManagerModule::Get())
        {
            maps->SetQueryPoint(m_X, m_Y);
            maps->SetSubjectRoadSegment(m_Segment);
        }
        genScriptCurrentEntity::Set(m_Entity);
    }
    KeptSubject(const KeptSubject&) = delete;
    KeptSubject& operator=(const KeptSubject&) = delete;

private:
    entBase* m_Entity;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    srdMeshSegment* m_Segment = nullptr;
};

// A housing's state for the scene choice: its culture, conflict level and strongest enemy culture, its fire, and,
// with the housing as the formulas' subject, its culture's residence satisfaction and the satisfaction of each
// of the seven needs. A housing without culture or on fire gets no satisfactions (the choice plays nothing
// there); anything but a housing gets false.
bool Housing(const entBase* entity, sayHousingState& state)
{
    state = sayHousingState();
    if (entity == nullptr || !entity->IsKindOf(entCLASS_STANDING))
        return false;
    entStanding* house = static_cast<entStanding*>(const_cast<entBase*>(entity));
    state.m_Culture = house->GetCulture();
    state.m_Conflict = int32_t(house->GetStoredConflictLevel());
    state.m_Enemy = entBase::GetStrongestEnemyCulture(house);
    state.m_OnFire = house->IsBurning();
    if (state.m_OnFire || state.m_Culture < 0 || state.m_Culture > 5)
        return true;
    const KeptSubject kept;
    house->SetAsCurrentSubject();
    state.m_Satisfaction = ComputeResidenceSatisfaction(state.m_Culture);
    for (int32_t need = 0; need < simNEED_COUNT; ++need)
        state.m_Needs[need] = ComputeNeedSatisfaction(state.m_Culture, need);
    return true;
}

// A building that asks for roof scenes and does not burn: the nodes of its scene graph whose name holds
// "DUM_SAY_" (in any case), each once, in the order of a walk from its graphic.
bool RoofScene(const entBase* entity, qkVector<sgNode*>& dummies)
{
    if (entity == nullptr || !entity->IsKindOf(entCLASS_BUILDING))
        return false;
    const entBuilding* building = static_cast<const entBuilding*>(entity);
    if (!building->HasRoofScene() || building->IsBurning() || building->GetGraphic() == nullptr)
        return false;
    qkVector<sgNode*> work{building->GetGraphic()};
    while (!work.empty())
    {
        sgNode* node = work.back();
        work.pop_back();
        std::vector<char> upper(node->GetName().GetLength() + 1);
        qkToUpperCopy(node->GetName().c_str(), upper.data());
        if (std::strstr(upper.data(), "DUM_SAY_") != nullptr)
            dummies.push_back(node);
        for (uint32_t i = node->GetNbSons(); i > 0; --i)
            work.push_back(node->GetSon(i - 1));
    }
    return true;
}

// The player's selection, when it is a building: the debug menu's street scenes play there.
entBase* SelectedBuilding()
{
    entBase* selected = entGetInterfaceHooks().m_GetSelectedEntity();
    return selected != nullptr && selected->IsKindOf(entCLASS_BUILDING) ? selected : nullptr;
}

// The sectors in view changed: the street scenes look for the buildings in view again, once the next render has
// marked them.
void VisibleSectorsChanged()
{
    if (saySayneteController* saynetes = saySayneteController::Get())
        saynetes->InvalidateVisibility();
}

// The followed citizen's job path as the traffic's roads: cars that stand for it keep to it at the crossroads.
int32_t FollowedPath(const simTrafficRoad** out, int32_t max)
{
    const simCitoyenSelection* selection = simCitoyenSelection::GetInstance();
    const simCitoyenSelection::Slot* current = selection != nullptr ? selection->GetCurrent() : nullptr;
    const simCitoyen* citizen = current != nullptr && current->m_Identity ? current->m_Identity->m_Citizen : nullptr;
    if (citizen == nullptr || out == nullptr)
        return 0;
    int32_t count = 0;
    for (const srdMeshSegment* segment : citizen->GetPath(simSLOT_JOB))
        if (count < max)
            out[count++] = segment;
    return count;
}

} // namespace

void entStreetSceneLink::Fill()
{
    Link(true);
}

void entStreetSceneLink::Empty()
{
    Link(false);
}

void entStreetSceneLink::Link(bool fill)
{
    sayStreetHooks& hooks = sayGetStreetHooks();
    entLinkHook(hooks.m_GetVisibleBuildings, VisibleBuildings, fill);
    entLinkHook(hooks.m_ClearVisibleMarks, ClearVisibleMarks, fill);
    entLinkHook(hooks.m_GetPosition, Position, fill);
    entLinkHook(hooks.m_GetRoad, Road, fill);
    entLinkHook(hooks.m_GetRoadHeight, RoadHeight, fill);
    entLinkHook(hooks.m_GetRoadWidth, RoadWidth, fill);
    entLinkHook(hooks.m_GetHousing, Housing, fill);
    entLinkHook(hooks.m_GetRoofScene, RoofScene, fill);
    entLinkHook(hooks.m_GetSelectedBuilding, SelectedBuilding, fill);
    entLinkHook(secGetSimulationHooks().m_OnVisibleSectorsChanged, VisibleSectorsChanged, fill);
    entLinkHook(simGetTrafficHooks().m_GetFollowedPath, FollowedPath, fill);
}
