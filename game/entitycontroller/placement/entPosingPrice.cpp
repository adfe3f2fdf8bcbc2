// entPosingPrice: the price of a placement command as the machine that runs it computes it.
#include "entPosing.h"

#include "entPosingCommand.h"
#include "entPosingItems.h"
#include "proPrototype.h"
#include "qkReportError.h"
#include "qmPolygonFunc.h"
#include "srdRoadManager.h"
#include "wdMessageCodes.h"

#include <cmath>

bool entPosing::IsFreeItem(const proPrototype& prototype)
{
    const entPosingItems* items = entPosingItems::Get();
    if (items == nullptr)
        return false;
    for (int32_t i = 0; i < entPosingItems::ITEM_COUNT; ++i)
        if (items->GetItem(i) == &prototype)
            return true;
    return false;
}

float entPosing::PriceCommand(const entPosingCommand& command, const proPrototype& prototype) const
{
    // The preview's rules for one entity: the prototype's construction cost, the earthwork under a flattened
    // footprint at the transform's height, the trees under it, the access road of the
    // point list at the first road type's linear price; a whole number, at least 1. A catalogue item placed as
    // such (sent at the price 0) is free; the same building placed from the construction panel is paid.
    if (command.m_Cost == 0.0f && IsFreeItem(prototype))
        return 0.0f;
    float cost = prototype.m_ConstructionCost;
    const float box[6] = {-0.5f * prototype.m_GabaritWidth, -0.5f * prototype.m_GabaritHeight, 0.0f,
                          0.5f * prototype.m_GabaritWidth,  0.5f * prototype.m_GabaritHeight,  0.0f};
    entFootprintRect footprint;
    footprint.InitFromBox(box, command.m_Transform.GetElements(), 0.0f);
    if (prototype.m_PosingType == E_POSING_TYPE_FLATTEN)
        cost += footprint.EarthworkCost(GetTerrain(), command.m_Transform[14], m_Params.m_TerrainLevelCost);
    // The trees under the footprint, which the command clears, are paid with the building.
    cost += PriceTreesCleared(footprint);
    return WholePrice(cost + RoadPrice(command.m_Points));
}

float entPosing::PriceCarpetField(const proPrototype* prototype, const qkVector<P2f>& polygon) const
{
    // The preview's: the building's construction cost per square metre of the field.
    const float unit = prototype != nullptr ? prototype->m_ConstructionCost : 0.0f;
    const float area = polygon.size() >= 3 ? qmPolygonFunc::GetArea(polygon) * 0.0001f : 0.0f;
    return WholePrice(unit * area);
}

float entPosing::PriceHousingBlock(const proPrototype& prototype, size_t houses,
                                   const qkVector<PosingRoadPiece>& roads) const
{
    // The preview's: each house's construction cost, and the block's roads at the first road type's price.
    return WholePrice(float(houses) * prototype.m_ConstructionCost + RoadPrice(roads));
}

float entPosing::RoadPrice(const qkVector<PosingRoadPiece>& pieces) const
{
    if (!(m_Params.m_RoadLinearDistForCost > 0.0f))
        return 0.0f;
    const srdRoadManager* roads = srdRoadManager::Get();
    const srdRoadParameters& parameters = roads != nullptr ? roads->GetParameters() : srdRoadParameters::GetActive();
    float cost = 0.0f;
    for (const PosingRoadPiece& piece : pieces)
    {
        const P2f d(piece.m_End.x - piece.m_Start.x, piece.m_End.y - piece.m_Start.y);
        cost += d.Length() / m_Params.m_RoadLinearDistForCost * parameters.m_PosingCost[0];
    }
    return cost;
}

float entPosing::WholePrice(float cost)
{
    // A whole number, at least 1; a price that is not a number stays so, and the edit refuses it.
    cost = std::floor(cost + 0.5f);
    return cost < 1.0f ? 1.0f : cost;
}

float entPosing::ChargedPrice(const entPosingCommand& command, const proPrototype& prototype, bool automatic) const
{
    // An automatic carpet's object is free; a building that an edit places is paid within the edit's own price.
    if (automatic || command.m_PricedByEdit)
        return 0.0f;
    const float price = PriceCommand(command, prototype);
    if (price != command.m_Cost)
        qkREPORT(wdMSG_INFO, "entPosing: the placement of prototype %d for player %d was sent at %.0f; it costs %.0f",
                 command.m_PrototypeIndex, command.m_Owner, double(command.m_Cost), double(price));
    return price;
}
