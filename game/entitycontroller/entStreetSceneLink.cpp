// entStreetSceneLink: the entity controller's filling of the street scenes' hooks: buildings in view, their
// places and their roads.
#include "entStreetSceneLink.h"
#include "entHookLink.h"

#include "entBase.h"
#include "entManager.h"
#include "sayStreetHooks.h"
#include "sgGraphic.h"
#include "simCitizenIdentity.h"
#include "simCitoyen.h"
#include "simCitoyenSelection.h"
#include "simTrafficHooks.h"
#include "srdMeshSegment.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadParameters.h"

#include <algorithm>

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
    entLinkHook(simGetTrafficHooks().m_GetFollowedPath, FollowedPath, fill);
}
