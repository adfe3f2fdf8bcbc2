// entWorldEditPlacement: placement's world edits: carpets, districts, borders, trees, flattening, housing blocks.
#include "entWorldEdit.h"

#include "entBase.h"
#include "entClassRegister.h"
#include "entFootprintRect.h"
#include "entForestModule.h"
#include "entIdRegister.h"
#include "entManager.h"
#include "entPosing.h"
#include "entPosingCommand.h"
#include "entPosingHooks.h"
#include "entSimulationHooks.h"
#include "proPrototype.h"
#include "qkReportError.h"
#include "qmGeometry2D.h"
#include "simPlayerManager.h"
#include "simTerritoryCell.h"
#include "simTerritoryModule.h"
#include "srdRoadManager.h"
#include "tcHeightField.h"
#include "wdMessageCodes.h"

#include <cmath>

namespace {

// Logs the reason and returns false, so that a failed check can leave its edit in a single return
// statement.
bool Refuse(const char* edit, const char* why, int32_t player)
{
    qkREPORT(wdMSG_INFO, "entWorldEdit::%s refused for player %d: %s", edit, player, why);
    return false;
}

bool Finite(const P3f& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The checks every edit shares (the player is checked when a simulation answers); the reason of a refusal, or
// null.
const char* CheckCommon(int32_t player, float cost)
{
    const entSimulationHooks& sim = entGetSimulationHooks();
    if (sim.m_PlayerExists.IsFilled() && !sim.m_PlayerExists(player))
        return "unknown player";
    // The finite test is needed beside the sign test: a NaN compares false with everything, so
    // "cost < 0" alone would let it through to the player's money.
    if (!std::isfinite(cost) || cost < 0.0f)
        return "cost not finite or negative";
    return nullptr;
}

// Takes the cost from the player and books it as a positive amount under budget category 0: a cost
// of 250 adds -250 to the money and +250 to the budget. Callers pass the cost through CheckCommon
// or compare it with the district's price first, so it is finite and not negative here.
void Charge(int32_t player, float cost)
{
    if (cost == 0.0f)
        return;
    entSimulationHooks& sim = entGetSimulationHooks();
    sim.m_AddPlayerMoney(player, -cost);
    sim.m_AddToBudget(player, 0, cost);
}

// What placement may clear whoever owns it: trees, decorations, features and resources.
bool Clearable(const entBase* entity)
{
    return entity->IsKindOf(entCLASS_TREE) || entity->IsKindOf(entCLASS_DECOR) || entity->IsKindOf(entCLASS_FEATURE) ||
           entity->IsKindOf(entCLASS_RESOURCE);
}

// What an edit of the player may clear: what placement may clear, and the player's own entities.
bool MayClear(const entBase* entity, int32_t player)
{
    return Clearable(entity) || entity->GetPlayerID() == player;
}

// Removes what stands in the rectangle, judged by each entity's position in plan and not by its
// extent: a wide object whose position lies just outside stays. Ghosts and entities already being
// removed are passed over.
void RemoveInRect(const entFootprintRect& rect, bool everything)
{
    entManager* manager = entManager::Get();
    if (manager == nullptr)
        return;
    // The list changes while entities go: the covered ones are gathered first.
    qkVector<entBase*> covered;
    for (entBase* entity : manager->GetList(entLIST_ALL))
    {
        if (entity == nullptr || entity->IsGhost() || entity->IsRemoving())
            continue;
        const P3f p = entity->GetPosition();
        if ((everything || Clearable(entity)) && rect.ContainsPoint(P2f(p.x, p.y)))
            covered.push_back(entity);
    }
    for (entBase* entity : covered)
        entity->Remove();
}

// The placing edits charge their whole cost once through Charge; m_PricedByEdit marks the command
// as already priced that way.
entPosingCommand MakeCommand(int32_t prototypeIndex, const qmMatrix& transform, int32_t player)
{
    entPosingCommand command;
    command.Set(prototypeIndex, transform, player, 0u, nullptr, 0.0f);
    command.m_PricedByEdit = true;
    return command;
}

} // namespace

// The building stands at the mean of the polygon's points, which is not the centre of its area.
// The square (0,0), (10,0), (10,10), (0,10) gives (5,5), but extra points along one side pull the
// result towards that side.
qmMatrix entWorldEdit::CarpetBuildingTransform(const qkVector<P2f>& polygon, float height, float rotation)
{
    P2f centre;
    for (const P2f& p : polygon)
        centre += p;
    // An empty polygon skips the division by zero.
    if (!polygon.empty())
        centre = centre * (1.0f / float(polygon.size()));
    const entPosing* posing = entPosing::Get();
    const entFootprintRect::Terrain terrain = posing != nullptr ? posing->GetTerrain() : entFootprintRect::Terrain();
    // The ground under the centre decides the height; the height passed in counts only when there
    // is no height field.
    const float z = terrain.m_Field != nullptr ? terrain.m_Field->GetHeight(centre.x, centre.y) : height;
    qmMatrix transform(true);
    transform.RotationZ(rotation);
    transform.SetTranslation(P3f(centre.x, centre.y, z));
    return transform;
}

// Every refusal comes before the first removal, so a refused carpet leaves the world as it was.
// After the checks the order is: clear the field, find or create the carpet, place the building on
// it, charge.
bool entWorldEdit::LayCarpet(int32_t player, const qkVector<P2f>& polygon, float height, const qkString& motif,
                             int32_t prototypeIndex, float rotation, bool removeInside, float cost, uint32_t carpetId,
                             uint32_t* laid)
{
    // Zeroed before the checks, so the caller reads 0 after a refusal and also when no carpet came
    // of the edit.
    if (laid != nullptr)
        *laid = 0;
    if (const char* why = CheckCommon(player, cost))
        return Refuse("LayCarpet", why, player);
    if (polygon.size() < 3 || polygon.size() > 1000)
        return Refuse("LayCarpet", "a polygon needs 3 to 1000 points", player);
    for (const P2f& p : polygon)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return Refuse("LayCarpet", "point not finite", player);
    if (!std::isfinite(height) || !std::isfinite(rotation))
        return Refuse("LayCarpet", "height or rotation not finite", player);
    entPosing* posing = entPosing::Get();
    // An index of -1 means a carpet without a building and needs neither prototype nor placement.
    // Any other index needs both, which is why posing is used below without a further check.
    if (prototypeIndex != -1 && (entPosing::FindPrototypeByIndex(prototypeIndex) == nullptr || posing == nullptr))
        return Refuse("LayCarpet", "no prototype at that index", player);
    if (removeInside)
    {
        // This clears more than RemoveInRect does: the player's own entities of every kind go too,
        // while other players lose only the clearable kinds. The entities are gathered first
        // because removing them changes the list being walked.
        entManager* manager = entManager::Get();
        qkVector<entBase*> inside;
        if (manager != nullptr)
            for (entBase* entity : manager->GetList(entLIST_ALL))
            {
                if (entity == nullptr || entity->IsGhost() || entity->IsRemoving() || !MayClear(entity, player))
                    continue;
                const P3f p = entity->GetPosition();
                if (IsPointInPointList(polygon.data(), int32_t(polygon.size()), P2f(p.x, p.y), true))
                    inside.push_back(entity);
            }
        for (entBase* entity : inside)
            entity->Remove();
    }
    // The forests' trees inside the field go whatever removeInside says, found by the forest query here on every
    // machine; the preview's marks only priced them.
    if (entForestModule* forests = entForestModule::Get())
        forests->ClearTreesInPolygon(polygon);
    // The hook takes the points as one run of floats x0, y0, x1, y1 and so on, but its count is in
    // points: 4 points give 8 floats and a count of 4.
    qkVector<float> xy;
    for (const P2f& p : polygon)
    {
        xy.push_back(p.x);
        xy.push_back(p.y);
    }
    entPosingHooks& hooks = entGetPosingHooks();
    // A known carpet identifier reuses that carpet, and then the height and motif passed in are
    // not applied to it. Identifier 0, or one that finds nothing, creates a new carpet.
    void* carpet = carpetId != 0 ? hooks.m_FindCarpet(carpetId) : nullptr;
    if (carpet == nullptr)
        carpet = hooks.m_CreateCarpet(xy.data(), uint32_t(polygon.size()), height, motif.c_str());
    if (laid != nullptr && carpet != nullptr)
        *laid = hooks.m_GetCarpetId(carpet);
    if (prototypeIndex != -1)
    {
        entPosingCommand command =
            MakeCommand(prototypeIndex, CarpetBuildingTransform(polygon, height, rotation), player);
        // The building is tied to its carpet by identifier; 0 means no carpet, and the flag
        // follows the identifier so that the two agree.
        command.m_CarpetId = carpet != nullptr ? hooks.m_GetCarpetId(carpet) : 0u;
        command.m_CarpetFlag = command.m_CarpetId != 0 ? 1 : 0;
        posing->ExecPlacementCommand(command);
    }
    Charge(player, cost);
    return true;
}

// The territory module trades whichever cell is selected, so the edit selects the district, trades
// it and then puts the selection back. Money moves only after the trade has succeeded.
bool entWorldEdit::TradeDistrict(int32_t player, const char* district, bool buy, float price)
{
    if (const char* why = CheckCommon(player, price))
        return Refuse("TradeDistrict", why, player);
    simTerritoryModule* territory = simTerritoryModule::Get();
    // A missing territory or a null name ends in the same refusal as a name that no cell bears.
    simTerritoryCell* cell =
        territory != nullptr && district != nullptr ? territory->FindCellByName(district) : nullptr;
    if (cell == nullptr)
        return Refuse("TradeDistrict", "no such district", player);
    // The price is the district's where the edit runs: a sender's stale or forged figure moves no money.
    if (price != territory->GetTradePrice(cell))
        return Refuse("TradeDistrict", "the price is not the district's", player);
    entSimulationHooks& sim = entGetSimulationHooks();
    // Asked before the trade, so that there is no purchase to undo. A sale, a price of 0 or an
    // unfilled hook skips the question.
    if (buy && price > 0.0f && sim.m_CanAfford.IsFilled() && !sim.m_CanAfford(player, price))
        return Refuse("TradeDistrict", "the player cannot pay the district", player);
    const simPlayerManager* players = simPlayerManager::Get();
    // The sign is tested before the cast, since -1 would become a huge unsigned index.
    const simPlayer* acting = players != nullptr && player >= 0 ? players->GetPlayer(uint32_t(player)) : nullptr;
    simTerritoryCell* selected = territory->GetSelectedCell();
    territory->SetSelectedCell(cell);
    const bool done = buy ? territory->BuySelectedCell(acting) : territory->SellSelectedCell(acting);
    // The earlier selection returns even when the trade failed. If the traded district was itself
    // the selected one, the selection is cleared instead.
    territory->SetSelectedCell(selected == cell ? nullptr : selected);
    if (!done)
        return Refuse("TradeDistrict", buy ? "the district cannot be bought" : "the district cannot be sold", player);
    // A purchase is charged like other edits. A sale goes the other way: a price of 100 adds 100
    // to the player's money and is booked as income of 100 rather than as a budget cost.
    if (buy)
        Charge(player, price);
    else if (price != 0.0f)
    {
        sim.m_AddPlayerMoney(player, price);
        entGetPosingHooks().m_AddToIncome(player, 0, price);
    }
    return true;
}

bool entWorldEdit::LayBorder(int32_t player, const P3f& from, const P3f& to)
{
    // A border has no price of its own, so 0 is passed and only the player check can refuse here.
    if (const char* why = CheckCommon(player, 0.0f))
        return Refuse("LayBorder", why, player);
    if (!Finite(from) || !Finite(to))
        return Refuse("LayBorder", "point not finite", player);
    simTerritoryModule* territory = simTerritoryModule::Get();
    if (territory == nullptr)
        return Refuse("LayBorder", "no territory", player);
    territory->AddSegment(from, to);
    territory->SetNeedUpdate();
    return true;
}

// Builds the tree directly through the entity manager instead of through a placement command, and
// charges nothing.
bool entWorldEdit::PlantTree(int32_t player, int32_t prototypeIndex, const P3f& position, float rotation)
{
    if (const char* why = CheckCommon(player, 0.0f))
        return Refuse("PlantTree", why, player);
    if (!Finite(position) || !std::isfinite(rotation))
        return Refuse("PlantTree", "point or rotation not finite", player);
    proPrototype* prototype = entPosing::FindPrototypeByIndex(prototypeIndex);
    entClassRegister* classes = entClassRegister::Get();
    // The registered tree of this class serves only as the pattern from which a new instance is
    // created.
    const entBase* exemplar = classes != nullptr ? classes->FindByClassID(entCLASS_TREE) : nullptr;
    entManager* manager = entManager::Get();
    // Everything the steps below use without a check is tested here, the identifier register
    // included.
    if (prototype == nullptr || exemplar == nullptr || manager == nullptr || manager->GetIdRegister() == nullptr)
        return Refuse("PlantTree", "no tree prototype at that index", player);
    P3f at = position;
    const entFootprintRect::Terrain terrain =
        entPosing::Get() != nullptr ? entPosing::Get()->GetTerrain() : entFootprintRect::Terrain::Current();
    // Where there is terrain, the z passed in is replaced by the ground's height; without it the
    // position is used as given.
    if (terrain.m_Field != nullptr)
    {
        at.z = terrain.m_Field->GetHeight(at.x, at.y);
        // The water level is kept in height-field units and needs the height scale to compare with
        // the ground. Level 20 at scale 0.5 is a height of 10, so a prototype marked m_AboveWater
        // on ground at 7 is lifted to 10, and one on ground at 12 stays there.
        const float water = float(terrain.m_WaterLevel) * terrain.m_Field->GetHeightScale();
        if (prototype->m_AboveWater && at.z < water)
            at.z = water;
    }
    // The tree gets its player, prototype, graphic, identifier and matrix before the manager and
    // the world receive it, so neither sees it half set up or at the wrong place.
    entBase* tree = exemplar->CreateInstance();
    tree->SetPlayerID(player);
    tree->SetPrototype(prototype, true);
    tree->CreateGraphicAndNotify(0);
    manager->GetIdRegister()->AssignEntityId(tree);
    qmMatrix transform(true);
    transform.RotationZ(rotation);
    transform.SetTranslation(at);
    tree->SetMatrix(transform);
    manager->AddEntity(tree);
    tree->InsertInWorld();
    return true;
}

bool entWorldEdit::FlattenTerrain(int32_t player, const entFootprintRect& footprint, float margin, float smoothing,
                                  float height, float cost)
{
    if (const char* why = CheckCommon(player, cost))
        return Refuse("FlattenTerrain", why, player);
    // All the floats are gathered in one array so that a single loop can refuse a NaN or an
    // infinity before it reaches the terrain. A new float parameter belongs in this list too.
    const float values[] = {
        footprint.m_Origin.x, footprint.m_Origin.y, footprint.m_U.x, footprint.m_U.y, footprint.m_V.x, footprint.m_V.y,
        footprint.m_Width,    footprint.m_Depth,    margin,          smoothing,       height};
    for (float v : values)
        if (!std::isfinite(v))
            return Refuse("FlattenTerrain", "value not finite", player);
    // Sizes must lie between 0 and a million. The margin may be negative, hence the absolute
    // value; smoothing and height need only be finite.
    if (footprint.m_Width < 0.0f || footprint.m_Depth < 0.0f || footprint.m_Width > 1.0e6f ||
        footprint.m_Depth > 1.0e6f || std::fabs(margin) > 1.0e6f)
        return Refuse("FlattenTerrain", "footprint out of range", player);
    const entFootprintRect::Terrain terrain =
        entPosing::Get() != nullptr ? entPosing::Get()->GetTerrain() : entFootprintRect::Terrain::Current();
    if (terrain.m_Field == nullptr)
        return Refuse("FlattenTerrain", "no terrain", player);
    footprint.Flatten(terrain, margin, smoothing, height);
    Charge(player, cost);
    return true;
}

// Checks all its input first, then lays the roads, clears the block, places the houses and charges
// once for the whole.
bool entWorldEdit::BuildHousingBlock(int32_t player, int32_t prototypeIndex, const qkVector<PosingRoadPiece>& roads,
                                     int32_t roadType, const qkVector<qmMatrix>& houses, const entFootprintRect& block,
                                     float cost)
{
    if (const char* why = CheckCommon(player, cost))
        return Refuse("BuildHousingBlock", why, player);
    entPosing* posing = entPosing::Get();
    proPrototype* prototype = entPosing::FindPrototypeByIndex(prototypeIndex);
    if (prototype == nullptr || posing == nullptr)
        return Refuse("BuildHousingBlock", "no prototype at that index", player);
    // Both lists are capped before the loops below walk them.
    if (houses.size() > 4096 || roads.size() > 4096)
        return Refuse("BuildHousingBlock", "too many houses or roads", player);
    for (const PosingRoadPiece& piece : roads)
        if (!Finite(piece.m_Start) || !Finite(piece.m_End))
            return Refuse("BuildHousingBlock", "point not finite", player);
    for (const qmMatrix& m : houses)
        for (int i = 0; i < 16; ++i)
            if (!std::isfinite(m[i]))
                return Refuse("BuildHousingBlock", "transform not finite", player);
    // The roads are laid at cost 0 because the block's own cost, charged at the end, covers them.
    if (!roads.empty() && srdRoadManager::Get() != nullptr)
        LayRoadChain(player, roads, roadType, false, false, false, 0.0f);
    // Cleared before the houses are placed. Only trees, decorations, features and resources go;
    // unlike a carpet's removeInside, this leaves the player's own buildings standing.
    RemoveInRect(block, false);
    const entFootprintRect::Terrain terrain = posing->GetTerrain();
    // A flat box centred on the house's origin, its minimum corner first: a width of 20 and a
    // height of 12 give (-10, -6, 0) to (10, 6, 0). Each house's transform turns it into that
    // house's footprint.
    const float box[6] = {-0.5f * prototype->m_GabaritWidth, -0.5f * prototype->m_GabaritHeight, 0.0f,
                          0.5f * prototype->m_GabaritWidth,  0.5f * prototype->m_GabaritHeight,  0.0f};
    for (const qmMatrix& transform : houses)
    {
        entFootprintRect footprint;
        footprint.InitFromBox(box, transform.GetElements(), 0.0f);
        entBase* house = posing->ExecPlacementCommand(MakeCommand(prototypeIndex, transform, player));
        // The ground is lowered only under a house that was really placed. Element 14 of the
        // transform is the house's z, and the reach is nine tenths of a terrain cell, so 3.6 for
        // cells of 4.
        if (house != nullptr && terrain.m_Field != nullptr)
            footprint.LowerUnder(terrain, 0.9f * terrain.m_Field->GetCellSize(), transform[14]);
    }
    Charge(player, cost);
    return true;
}

bool entWorldEdit::RemoveCoveredEntities(int32_t player, const PosingRoadPiece& piece, float halfWidth)
{
    if (const char* why = CheckCommon(player, 0.0f))
        return Refuse("RemoveCoveredEntities", why, player);
    // A half width of 0 is accepted; a negative one is refused with the same reason as a value
    // that is not finite.
    if (!Finite(piece.m_Start) || !Finite(piece.m_End) || !std::isfinite(halfWidth) || halfWidth < 0.0f)
        return Refuse("RemoveCoveredEntities", "value not finite", player);
    entFootprintRect band;
    // The band follows the piece in plan only; the heights of its two ends play no part.
    band.InitFromSegment(P2f(piece.m_Start.x, piece.m_Start.y), P2f(piece.m_End.x, piece.m_End.y), 0.0f, halfWidth);
    RemoveInRect(band, false);
    return true;
}

bool entWorldEdit::RemoveEntity(int32_t player, uint32_t guid)
{
    if (const char* why = CheckCommon(player, 0.0f))
        return Refuse("RemoveEntity", why, player);
    entManager* manager = entManager::Get();
    entBase* entity = manager != nullptr && manager->GetIdRegister() != nullptr
                          ? manager->GetIdRegister()->FindEntity(guid)
                          : nullptr;
    // An entity already being removed counts as absent, so a second command for the same
    // identifier is refused instead of removing it twice.
    if (entity == nullptr || entity->IsRemoving())
        return Refuse("RemoveEntity", "no such entity", player);
    // Clearable kinds may be removed whoever owns them; anything else must belong to the acting
    // player.
    if (!MayClear(entity, player))
        return Refuse("RemoveEntity", "the entity is another player's", player);
    entity->Remove();
    return true;
}
