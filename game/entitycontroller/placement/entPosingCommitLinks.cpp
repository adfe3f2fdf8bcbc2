// entPosingCommitLinks: what the placement command does for the ground it takes: the new building's road link
// and the trees under its footprint.
#include "entPosing.h"

#include "entBase.h"
#include "entBuilding.h"
#include "entForestModule.h"
#include "entInterfaceHooks.h"

void entPosing::SettlePlacedEntity(entBase& entity)
{
    // The access road that the press laid is there when the release's command runs: the building joins the
    // segment nearest its door at once when that is within the building's connection bound, and does not
    // wait for its site to end. The end of the site relinks it to the nearest road in any case.
    entInterfaceHooks& ui = entGetInterfaceHooks();
    if (entBuilding* building = dynamic_cast<entBuilding*>(&entity); building != nullptr && ui.m_FindNearestRoadSegment)
    {
        P3f point;
        float distance = 0.0f;
        if (srdMeshSegment* nearest = ui.m_FindNearestRoadSegment(building->GetDoorPosition(), point, distance))
            building->ConnectToSegment(nearest);
    }
    // An entity that stands at once (no construction site: the editor's state, or no construction manager)
    // finishes its set-up now, as a site's end would.
    if (entity.GetConstruction() == nullptr)
        entity.ApplyCustomGraphic();
}

namespace {

// The four corners of a footprint as the forests' polygon queries take them.
qkVector<P2f> Corners(const entFootprintRect& footprint)
{
    P2f corners[4];
    footprint.GetCorners(corners);
    qkVector<P2f> polygon;
    for (const P2f& corner : corners)
        polygon.push_back(corner);
    return polygon;
}

} // namespace

uint32_t entPosing::ClearTreesUnder(const entFootprintRect& footprint)
{
    entForestModule* forests = entForestModule::Get();
    return forests != nullptr ? forests->ClearTreesInPolygon(Corners(footprint)) : 0;
}

float entPosing::PriceTreesUnder(const entFootprintRect& footprint)
{
    ClearDestroyedLists();
    entForestModule* forests = entForestModule::Get();
    if (forests == nullptr)
        return 0.0f;
    forests->FindTreesInPolygon(Corners(footprint), m_DestroyedForests, m_DestroyedEntries, false);
    float cost = 0.0f;
    for (const TreeRemovalEntry& entry : m_DestroyedEntries)
        cost += entry.m_Cost;
    return cost;
}

float entPosing::PriceTreesCleared(const entFootprintRect& footprint)
{
    entForestModule* forests = entForestModule::Get();
    return forests != nullptr ? forests->PriceTreesInPolygon(Corners(footprint)) : 0.0f;
}
