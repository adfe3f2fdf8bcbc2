// DemoTown: the small town of --town, laid through the game's road edits and placement commands.
#include "DemoTown.h"

#include "PosingRoadPiece.h"
#include "entBase.h"
#include "entBuilding.h"
#include "entPosing.h"
#include "entPosingCommand.h"
#include "entSimulationHooks.h"
#include "entWorldEdit.h"
#include "gmoGameState.h"
#include "proPrototype.h"
#include "proPrototypeController.h"
#include "qkRandom.h"
#include "qkString.h"
#include "qmMatrix.h"
#include "simCity.h"
#include "simCityHooks.h"
#include "simComputeFunctions.h"
#include "simTerritory.h"
#include "simTerritoryCell.h"
#include "simTerritoryModule.h"
#include "srdRoadGrid.h"
#include "srdRoadManager.h"
#include "tcTerrainController.h"

#include <vector>

namespace {

// The game state in which the entities raise no construction site: a placed building stands finished.
constexpr int s_StateWithoutSites = 11;

// In world units (centimetres) from the map's centre: the avenue and the street run 120 m each way; a lot's
// centre lies 25 m off the road's axis and the lots follow each other every 35 m.
constexpr float s_AvenueHalf = 12000.0f;
constexpr float s_StreetHalf = 12000.0f;
constexpr float s_Setback = 2500.0f;
constexpr float s_Spacing = 3500.0f;

// Which side of its road a building stands on, and so which way it faces (its front is its local y axis).
enum class Side : uint8_t
{
    NorthOfAvenue, // faces south
    SouthOfAvenue, // faces north
    WestOfStreet,  // faces east
    EastOfStreet,  // faces west
};

struct Lot
{
    const char* m_Design;
    Side m_Side;
    // The lot's place along its road, in lots from the crossing (negative: west or south of it).
    int32_t m_Along;
};

// Houses of the two cultures the sample designs house (SUITS and BOBOS), workplaces for five cultures (a
// workplace hires its own culture first), entertainment, and the services: health, safety, fire, education and
// shopping.
const Lot s_Lots[] = {
    {"house0", Side::NorthOfAvenue, -3},
    {"house1", Side::NorthOfAvenue, -2},
    {"house2", Side::NorthOfAvenue, -1},
    {"house0", Side::NorthOfAvenue, 1},
    {"house1", Side::NorthOfAvenue, 2},
    {"house2", Side::NorthOfAvenue, 3},
    {"house1", Side::WestOfStreet, -2},
    {"house0", Side::WestOfStreet, 2},
    {"house2", Side::WestOfStreet, -1},
    {"Suits_industry0", Side::SouthOfAvenue, -3},
    {"Bobos_industry0", Side::SouthOfAvenue, -2},
    {"AllAm_industry0", Side::WestOfStreet, 1},
    {"LowLife_industry0", Side::EastOfStreet, -3},
    {"Fringe_industry0", Side::EastOfStreet, 3},
    {"market_hall", Side::SouthOfAvenue, -1},
    {"clinic", Side::SouthOfAvenue, 1},
    {"police_station", Side::SouthOfAvenue, 2},
    {"fire_station", Side::SouthOfAvenue, 3},
    {"school_suits", Side::EastOfStreet, -2},
    {"Suits_Entertainment0", Side::EastOfStreet, -1},
    {"Bobos_Entertainment0", Side::EastOfStreet, 1},
    {"library", Side::EastOfStreet, 2},
};

// The prototype of the table (an XML design) that a placement command names by its index; an INI design of the
// same name, which the managers may hold too, has no index.
// The seed of the program's random while the town is laid.
constexpr uint32_t s_TownSeed = 1234u;

const proPrototype* FindInTable(const char* design)
{
    const proPrototypeController* controller = proPrototypeController::Get();
    if (controller == nullptr)
        return nullptr;
    qkString name(design);
    name.MakeLower();
    for (const proPrototype* prototype : controller->GetPrototypes())
        if (prototype != nullptr && prototype->m_Name == name && prototype->m_InternalID >= 0)
            return prototype;
    return nullptr;
}

} // namespace

DemoTown::Placed DemoTown::Lay()
{
    Placed placed;
    srdRoadManager* roads = srdRoadManager::Get();
    const tcTerrainController* terrain = tcTerrainController::Get();
    entPosing* posing = entPosing::Get();
    if (roads == nullptr || terrain == nullptr || terrain->GetHeightField() == nullptr || posing == nullptr)
    {
        placed.m_Refused = uint32_t(sizeof(s_Lots) / sizeof(s_Lots[0]));
        return placed;
    }
    // The crossing stands on the road grid's node nearest the map's centre: roads laid off the grid meet a
    // player's grid-bound road with a short jog, which placement refuses (too short, or a narrow crossing).
    const srdRoadGrid& grid = roads->GetGrid();
    const P2f centre = grid.CellPosition(
        grid.NearestCell(P2f(terrain->GetWorldSizeX() / 2, terrain->GetWorldSizeY() / 2), 0.0f), 0.0f);
    const float cx = centre.x, cy = centre.y;
    auto at = [&](float dx, float dy) {
        P3f point(cx + dx, cy + dy, 0.0f);
        terrain->SnapToGround(point);
        return point;
    };
    // What the laying draws from the program's random (the buildings' foundation borders) is drawn from a fixed
    // seed, so that the map is the same file at every making.
    qkGetRandom().Seed(s_TownSeed);
    const PosingRoadPiece pieces[] = {
        {at(-s_AvenueHalf, 0.0f), at(s_AvenueHalf, 0.0f)},
        {at(0.0f, -s_StreetHalf), at(0.0f, s_StreetHalf)},
    };
    for (const PosingRoadPiece& piece : pieces)
        roads->AddStraightRoad(piece, false, false, false);
    placed.m_Roads = uint32_t(roads->GetSegments().size());

    // The placement reads the state only: the value is set aside and put back, no screen is shown for it.
    const int32_t previousState = g_GameState;
    g_GameState = s_StateWithoutSites;
    const int32_t player = entGetSimulationHooks().m_GetCurrentPlayer();
    std::vector<entBuilding*> buildings;
    for (const Lot& lot : s_Lots)
    {
        const proPrototype* prototype = FindInTable(lot.m_Design);
        if (prototype == nullptr)
        {
            ++placed.m_Refused;
            continue;
        }
        const float along = float(lot.m_Along) * s_Spacing;
        // The front's direction (fx, fy) towards the road, whole numbers so that the map is the same bytes
        // whatever the build computes a sine with.
        float dx = 0.0f, dy = 0.0f, fx = 0.0f, fy = 0.0f;
        switch (lot.m_Side)
        {
        case Side::NorthOfAvenue:
            dx = along, dy = s_Setback, fy = -1.0f;
            break;
        case Side::SouthOfAvenue:
            dx = along, dy = -s_Setback, fy = 1.0f;
            break;
        case Side::WestOfStreet:
            dx = -s_Setback, dy = along, fx = 1.0f;
            break;
        case Side::EastOfStreet:
            dx = s_Setback, dy = along, fx = -1.0f;
            break;
        }
        // The local x axis is the front turned a quarter clockwise, the y axis the front.
        qmMatrix transform(true);
        transform[0] = fy;
        transform[1] = -fx;
        transform[4] = fx;
        transform[5] = fy;
        transform.SetTranslation(at(dx, dy));
        entPosingCommand command;
        command.Set(prototype->m_InternalID, transform, player, 0u, nullptr, 0.0f);
        // The map's town is laid, not bought: the player starts with the whole of its money.
        command.m_PricedByEdit = true;
        entBase* entity = posing->ExecPlacementCommand(command);
        if (entity == nullptr)
        {
            ++placed.m_Refused;
            continue;
        }
        ++placed.m_Buildings;
        if (entity->IsKindOf(entCLASS_BUILDING))
            buildings.push_back(static_cast<entBuilding*>(entity));
    }
    g_GameState = previousState;
    for (entBuilding* building : buildings)
    {
        if (building->GetRoadSegment() == nullptr)
            building->RelinkToNearestRoad();
        placed.m_Linked += building->GetRoadSegment() != nullptr ? 1u : 0u;
    }
    // The service layers and the houses' attraction for each culture, as the city's scheduler computes them, so
    // that the town is saved as it stands and a load keeps them: the first newcomers find their houses at once.
    if (simCity* city = simCity::Get())
    {
        qkRandom* previous = qkSetCurrentRandom(&city->GetRandom());
        RefreshAllLayers();
        for (int32_t culture = 0; culture < 6; ++culture)
            simGetCityHooks().m_RefreshCultureActivity(3, culture);
        qkSetCurrentRandom(previous);
    }
    return placed;
}

DemoTown::Districts DemoTown::LayDistricts()
{
    Districts districts;
    const tcTerrainController* terrain = tcTerrainController::Get();
    simTerritoryModule* territory = simTerritoryModule::Get();
    if (terrain == nullptr || territory == nullptr)
    {
        districts.m_Refused = true;
        return districts;
    }
    const float width = terrain->GetWorldSizeX(), height = terrain->GetWorldSizeY();
    const int32_t player = entGetSimulationHooks().m_GetCurrentPlayer();
    for (int32_t third = 1; third <= 2; ++third)
    {
        const float x = width * float(third) / 3.0f, y = height * float(third) / 3.0f;
        districts.m_Refused |= !entWorldEdit::LayBorder(player, P3f(x, 0.0f, 0.0f), P3f(x, height, 0.0f));
        districts.m_Refused |= !entWorldEdit::LayBorder(player, P3f(0.0f, y, 0.0f), P3f(width, y, 0.0f));
    }
    // The new districts belong to nobody: the town's is given to the player's territory.
    territory->EnsurePlayerTerritory();
    simTerritory* own = territory->GetPlayerTerritory();
    simTerritoryCell* middle = territory->FindCellAt(P2f(width / 2.0f, height / 2.0f));
    if (own == nullptr || middle == nullptr)
        districts.m_Refused = true;
    else if (middle->m_Owner != own)
    {
        middle->SetOwner(own);
        own->AddCell(middle);
        territory->SetNeedUpdate();
    }
    districts.m_Count = uint32_t(territory->GetCells().size());
    for (const simTerritoryCell* cell : territory->GetCells())
        districts.m_Owned += own != nullptr && cell->m_Owner == own ? 1u : 0u;
    return districts;
}
