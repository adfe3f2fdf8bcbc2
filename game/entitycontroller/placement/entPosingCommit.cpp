// entPosingCommit: the placement command's execution, placing an entity, the housing block and the cost.
#include "entHelicoModule.h"
#include "entPosing.h"

#include "appGameCommandsManager.h"
#include "entBase.h"
#include "entBuilding.h"
#include "entClassRegister.h"
#include "entGhostManager.h"
#include "entIdRegister.h"
#include "entManager.h"
#include "entPosingCommand.h"
#include "entPosingHooks.h"
#include "entPosingRules.h"
#include "entSimulationHooks.h"
#include "entWorldEditCommand.h"
#include "entWorldEditRecords.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "proPrototypeController.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "simTerritoryCell.h"
#include "simTerritoryModule.h"
#include "srdRoadBridgePattern.h"
#include "srdRoadManager.h"
#include "tcHeightField.h"
#include "wdMessageCodes.h"

#include <cmath>
#include <cstdio>

namespace {

// Carries a placement from the player's click to the finished entity. PlaceEntity and the housing
// and carpet methods build a command or record, which goes through the game's command manager or,
// without one, runs at once; ExecuteCommand then checks the command, creates the entity, adapts
// the ground around it and charges the owner. ComputeCost fills the m_Cost that the sending side
// puts into what it sends. For a housing block, LayoutHousingBlock must run first, because the
// cost, the house transforms and the build read the row counts and axes it leaves in the object.
bool Finite(const qmMatrix& m)
{
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m[i]))
            return false;
    return true;
}

// The constant false lets a check log its reason and clear the caller's flag in one assignment.
bool Refuse(const char* why, int32_t index, int32_t player)
{
    qkREPORT(wdMSG_INFO, "entPosing: placement command dropped (%s; prototype %d, player %d)", why, index, player);
    return false;
}

// Without a road manager an outer half width of 1000 is assumed, which makes the road 2000 wide.
float RoadWidth()
{
    const srdRoadManager* roads = srdRoadManager::Get();
    return 2.0f * (roads != nullptr ? roads->GetParameters().m_OuterHalfWidth : 1000.0f);
}

} // namespace

// The negative test precedes the cast, which would turn -1 into 4294967295. The controller answers
// as soon as it holds a prototype; the building manager is asked only when the controller is
// absent or empty.
proPrototype* entPosing::FindPrototypeByIndex(int32_t index)
{
    if (index < 0)
        return nullptr;
    if (const proPrototypeController* controller = proPrototypeController::Get())
        if (controller->GetPrototypeCount() > 0)
            return controller->GetPrototype(uint32_t(index));
    const proBuildingManager* buildings = proBuildingManager::Get();
    return buildings != nullptr ? buildings->GetPrototype(uint32_t(index)) : nullptr;
}

entBase* entPosing::CreateEntityFromCommand(const entPosingCommand& command, proPrototype& prototypeRef,
                                            const entBase& exemplar)
{
    entPosingHooks& hooks = entGetPosingHooks();
    entManager* manager = entManager::Get();
    proPrototype* prototype = &prototypeRef;
    // The caller checked the command: the prototype, its class's exemplar, the player, the transform, the cost.
    entBase* entity = exemplar.CreateInstance();
    // Only buildings carry the command's extra byte; for other classes it is ignored.
    if (entBuilding* building = dynamic_cast<entBuilding*>(entity))
        building->SetSecondByte(command.m_Byte);
    entity->SetPlayerID(command.m_Owner);
    entity->SetPrototype(prototype, true);
    entity->CreateGraphicAndNotify(0);
    entity->SetState(uint32_t(command.m_State), true);
    // Must come before the naming below, which builds the name from the guid.
    manager->GetIdRegister()->AssignEntityId(entity);
    // A name the entity already has by now is kept.
    if (entity->GetInstanceName().IsEmpty())
    {
        // The guid names the instance, so that every machine gives the same entity the same name.
        qkString name;
        name.Sprintf("%s%u", prototype->GetName().c_str(), entity->GetGuid());
        entity->SetInstanceName(name);
    }
    entity->SetMatrix(command.m_Transform);
    manager->AddEntity(entity);
    // The carpet is named by its serial identifier, the same on every machine.
    void* carpet =
        command.m_CarpetFlag == 1 && command.m_CarpetId != 0 ? hooks.m_FindCarpet(command.m_CarpetId) : nullptr;
    // The carpet is tied to the entity before it enters the world. If the identifier finds no
    // carpet, the entity is placed without one.
    if (carpet != nullptr)
    {
        entity->SetGroundCarpet(carpet);
        hooks.m_AttachCarpet(carpet, entity);
    }
    entity->InsertInWorld();
    // A building that houses a helicopter gets it from the helicopter module.
    if (entHelicoModule* helicopters = entHelicoModule::Get(); helicopters != nullptr && entity->IsInWorld())
        if (entBuilding* building = dynamic_cast<entBuilding*>(entity))
        {
            // The first flag that is set decides, so a building marked both police and swat gets
            // kind 0. The value -1 means that it houses nothing, and no helicopter is requested.
            const int32_t kind = prototype->m_IsHelicoPoliceBuilding    ? 0
                                 : prototype->m_IsHelicoSwatBuilding    ? 1
                                 : prototype->m_IsHelicoMediaBuilding   ? 4
                                 : prototype->m_IsHelicoFireMenBuilding ? 2
                                 : prototype->m_HasZeppelin             ? 5
                                                                        : -1;
            if (kind >= 0)
                building->SetHelico(helicopters->AddHelico(kind, building));
        }
    return entity;
}

entBase* entPosing::ExecPlacementCommand(const entPosingCommand& command)
{
    return ExecuteCommand(command, false);
}

// Runs at once, without the command manager and without a pending ghost. The owner -1 stands for
// no player and passes only because the call is marked automatic; the cost carried is 0.
entBase* entPosing::PlaceCarpetObject(const proPrototype& prototype, const P3f& position, uint32_t carpetId)
{
    qmMatrix transform(true);
    transform.SetTranslation(position);
    entPosingCommand command;
    command.Set(prototype.m_InternalID, transform, -1, 0u, nullptr, 0.0f);
    command.m_CarpetId = carpetId;
    command.m_CarpetFlag = carpetId != 0 ? 1 : 0;
    return ExecuteCommand(command, true);
}

// Returns null for a refused command, and then nothing has been created or charged. The automatic
// flag does three things: it admits the owner -1, skips the layer request and keeps the forced
// placement from ending.
entBase* entPosing::ExecuteCommand(const entPosingCommand& command, bool automatic)
{
    entSimulationHooks& sim = entGetSimulationHooks();
    entPosingHooks& hooks = entGetPosingHooks();
    // Every machine checks the command where it runs: what a peer sent is not trusted.
    proPrototype* prototype = FindPrototypeByIndex(command.m_PrototypeIndex);
    entClassRegister* classes = entClassRegister::Get();
    entBase* exemplar =
        prototype != nullptr && classes != nullptr ? classes->FindByClassID(prototype->m_EntityClassID) : nullptr;
    entManager* manager = entManager::Get();
    bool ok = true;
    // The checks form one chain, so only the first failure is logged. Its order matters: the
    // prototype is known to exist before its class is blamed, and the code after the chain uses
    // prototype, exemplar and manager without testing them again.
    if (prototype == nullptr)
        ok = Refuse("no prototype at that index", command.m_PrototypeIndex, command.m_Owner);
    else if (exemplar == nullptr)
        ok = Refuse("no exemplar of the prototype's class", command.m_PrototypeIndex, command.m_Owner);
    else if (!(automatic && command.m_Owner == -1) && !sim.m_PlayerExists(command.m_Owner))
        ok = Refuse("unknown player", command.m_PrototypeIndex, command.m_Owner);
    else if (!Finite(command.m_Transform))
        ok = Refuse("transform not finite", command.m_PrototypeIndex, command.m_Owner);
    else if (!std::isfinite(command.m_Cost) || command.m_Cost < 0.0f)
        ok = Refuse("cost not finite or negative", command.m_PrototypeIndex, command.m_Owner);
    else if (manager == nullptr || manager->GetIdRegister() == nullptr)
        ok = Refuse("no entity manager", command.m_PrototypeIndex, command.m_Owner);
    // The ghost of this machine's own placement goes whatever the command's fate.
    if (entGhostManager* ghosts = manager != nullptr ? manager->GetGhostManager() : nullptr)
        ghosts->RemoveGhost(command);
    if (!ok)
        return nullptr;
    // Priced before the ground under it changes, as the preview priced it.
    const float price = ChargedPrice(command, *prototype, automatic);

    entBase* entity = CreateEntityFromCommand(command, *prototype, *exemplar);
    const bool onCarpet = command.m_CarpetFlag == 1 && command.m_CarpetId != 0;

    // The box is centred on the building's origin, as in the preview, so the transform alone
    // places the footprint.
    const float box[6] = {-0.5f * prototype->m_GabaritWidth, -0.5f * prototype->m_GabaritHeight, 0.0f,
                          0.5f * prototype->m_GabaritWidth,  0.5f * prototype->m_GabaritHeight,  0.0f};
    entFootprintRect footprint;
    footprint.InitFromBox(box, command.m_Transform.GetElements(), 0.0f);
    const entFootprintRect::Terrain terrain = GetTerrain();
    // Buildings of the flattening type cut into the ground unless they stand on a carpet or there
    // is no height field.
    if (prototype->m_PosingType == E_POSING_TYPE_FLATTEN && entity->GetGroundCarpet() == nullptr &&
        terrain.m_Field != nullptr)
    {
        float level = entity->GetPosition().z;
        // The higher of the building's origin and its door sets the level: an origin at 500 with a
        // door at 520 gives 520. The margin around the footprint is nine tenths of a terrain cell.
        if (const entBuilding* building = dynamic_cast<const entBuilding*>(entity))
            level = std::max(level, building->GetDoorPosition().z);
        footprint.LowerUnder(terrain, 0.9f * terrain.m_Field->GetCellSize(), level);
    }
    entity->StartConstruction();
    footprint.MarkCells(terrain, 1, 0.0f);
    hooks.m_MediaReportNewEntity(entity);
    // The layers the player's new building emits are made current on the next steps of every machine, since
    // the request lies in the saved scheduler; an automatic carpet object asks for none.
    if (!automatic)
        hooks.m_PrototypePlaced(prototype);
    // The carpets learn of the new footprint where the command runs, on every machine: the automatic carpets
    // under it go and seeds are dropped around it, which the simulation step grows. An object placed on its
    // own carpet leaves the carpets as they are.
    if (!onCarpet)
    {
        P2f corners[4];
        footprint.GetCorners(corners);
        // The hook receives the four corners as eight consecutive floats, which relies on P2f
        // holding just x and y.
        hooks.m_ClearCarpetsUnder(&corners[0].x);
    }

    entFootprintRect cleared;
    // Objects are cleared from a footprint widened on its sides, while the trees further down are
    // cleared from the footprint itself.
    cleared.InitGrown(footprint, m_Params.m_BBoxCollisionDoodadExt, m_Params.m_BBoxCollisionDoodadExt);
    qkVector<entBase*> covered, resources;
    CollectEntitiesInRect(cleared, covered, resources);
    // The new entity is already in the world when the rectangle is searched, so it must be left
    // out or it would remove itself.
    for (entBase* other : covered)
        if (other != entity)
            other->Remove();
    for (entBase* other : resources)
        other->Remove();
    ClearTreesUnder(footprint);
    SettlePlacedEntity(*entity);

    // A price of 0 shows no floating amount and books nothing. Otherwise the same sum leaves the
    // player's money and enters the budget with the opposite sign.
    if (price != 0.0f)
    {
        hooks.m_ShowFloatingCost(entity->GetPosition(), price);
        sim.m_AddPlayerMoney(command.m_Owner, -price);
        sim.m_AddToBudget(command.m_Owner, 0, price);
    }
    // The first city hall ends the forced placement only on the machine of the player who placed it.
    if (!automatic && hooks.m_HasForcedPrototype() && command.m_Owner == sim.m_GetCurrentPlayer())
        FinishForced();
    return entity;
}

// The forced prototype is cleared first, so the availability update and the main interface already
// work without it; the placement mode ends last.
void entPosing::FinishForced()
{
    entPosingHooks& hooks = entGetPosingHooks();
    hooks.m_ClearForcedPrototype();
    hooks.m_UpdateAvailability();
    hooks.m_ShowMainInterface();
    StopPosing(false, true, true);
}

void entPosing::SendPlacementCommand(proPrototype* prototype, const qmMatrix& transform, float cost, void* carpet,
                                     const qkVector<PosingRoadPiece>* accessRoad)
{
    if (prototype == nullptr)
        return;
    entPosingCommand command;
    command.Set(prototype->m_InternalID, transform, entGetSimulationHooks().m_GetCurrentPlayer(), 0u, accessRoad, cost);
    // A carpet pointer means something only on this machine, so the identifier is sent. The flag
    // follows the identifier, not the pointer: a carpet whose identifier is 0 travels as no
    // carpet.
    command.m_CarpetId = carpet != nullptr ? entGetPosingHooks().m_GetCarpetId(carpet) : 0u;
    command.m_CarpetFlag = command.m_CarpetId != 0 ? 1 : 0;
    SendCommand(command);
}

void entPosing::SendCommand(const entPosingCommand& command)
{
    // The pending building stands as a ghost until its command runs.
    if (entManager* manager = entManager::Get())
        if (entGhostManager* ghosts = manager->GetGhostManager())
            ghosts->AddGhost(command);
    // The ghost has to be added before this point. Without a command manager the command runs
    // inside this call and removes its ghost there, so one added afterwards would stay standing.
    // The copy keeps the caller's command out of the manager's reach.
    entPosingCommand sent = command;
    if (appGameCommandsManager* commands = appGameCommandsManager::Get())
        commands->Place(sent);
    else
        ExecPlacementCommand(sent);
}

void entPosing::LayCarpetAndSendBuilding(int32_t player, const qkVector<P2f>& polygon, const qkString& motif,
                                         bool removeInside, uint32_t target)
{
    // The carpet, its building and the clearing travel as one record, which every machine runs whole.
    entCarpetFieldRecord record;
    record.m_Player = player;
    record.m_Polygon = polygon;
    record.m_Height = m_PolygonHeight;
    record.m_Motif = motif;
    record.m_PrototypeIndex = m_Prototype != nullptr ? m_Prototype->m_InternalID : -1;
    record.m_Rotation = m_RotationAngle;
    record.m_RemoveInside = removeInside ? 1 : 0;
    record.m_Cost = m_Cost;
    record.m_CarpetId = target;
    // Both branches carry the same values, so a field added to the record has to reach the direct
    // call as well.
    if (appGameCommandsManager* commands = appGameCommandsManager::Get())
        commands->LayCarpetField(record);
    else
        entWorldEditCommand::LayCarpet(player, polygon, m_PolygonHeight, motif, record.m_PrototypeIndex,
                                       m_RotationAngle, removeInside, m_Cost, target)
            .Run();
}

void entPosing::CommitRoadConnections()
{
    if (m_ConnectionPieces.empty())
        return;
    const int32_t player = entGetSimulationHooks().m_GetCurrentPlayer();
    // If the road chain is not issued, nothing is cleared either; otherwise objects would vanish
    // beside a road that was not laid.
    if (!entWorldEditCommand::LayRoadChain(player, m_ConnectionPieces, 0, false, false, false, 0.0f).Issue())
        return;
    // Half the road plus the margin: an outer half width of 1000 and a margin of 200 clear 1200 to
    // each side of a piece.
    const float clear = 0.5f * RoadWidth() + m_Params.m_BBoxCollisionDoodadExt;
    for (const PosingRoadPiece& piece : m_ConnectionPieces)
        entWorldEditCommand::RemoveCoveredEntities(player, piece, clear).Issue();
}

// Places what the ghost shows and then refreshes the preview. The coordinates are the cursor's and
// serve only that refresh; the placement itself uses the ghost's transform.
void entPosing::PlaceEntity(int32_t x, int32_t y)
{
    if (m_Prototype == nullptr || m_Ghost == nullptr)
        return;
    entPosingHooks& hooks = entGetPosingHooks();
    entSimulationHooks& sim = entGetSimulationHooks();
    const int32_t player = sim.m_GetCurrentPlayer();
    if (m_Prototype->m_EntityClassID == entCLASS_TREE)
    {
        // A tree is placed without payment; its turn is cosmetic, drawn here and handed to the edit.
        const float rotation = float(sim.m_FxRandom()) / 32768.0f * 6.2831853f;
        entWorldEditCommand::PlantTree(player, m_Prototype->m_InternalID, m_Ghost->GetPosition(), rotation).Issue();
    }
    else
    {
        CommitRoadConnections();
        // The access road travels in the point list: the executor prices it with the building.
        // A free placement (a catalogue item) is sent at the price 0, which the executing machine reads as such;
        // the cost a free mode keeps is the last paid placement's.
        SendPlacementCommand(m_Prototype, m_Ghost->GetMatrix(), m_Free ? 0.0f : m_Cost, nullptr, &m_RoadPieces);
        hooks.m_InvalidateShadows();
        // The mode and the prototype are tested again because the send may have run the command on
        // the spot, and the end of a forced placement stops the posing. Only workers with a mesh
        // for one of the first two states get a new ghost.
        if (m_Active && m_Prototype != nullptr && m_Prototype->m_EntityClassID == entCLASS_WORKER &&
            (!m_Prototype->m_MeshState[0].IsEmpty() || !m_Prototype->m_MeshState[1].IsEmpty()))
        {
            // Saved before the ghost is created anew, so that the next one stands where the last
            // one did.
            const qmMatrix transform = m_Ghost->GetMatrix();
            CreateGhost();
            if (m_Ghost != nullptr)
                m_Ghost->SetMatrix(transform);
        }
    }
    // Repeats the last move at the same cursor position, since the placement has changed what the
    // preview has to show there.
    if (m_Active)
        OnMouseMove(x, y, false);
}

// Replaces the sample house of the housing mode. The old one is deleted first and its pointer
// cleared, so the early return for a missing prototype leaves no dangling preview.
void entPosing::SetHousingPrototype()
{
    qkDELETE(m_HousePreview);
    m_HousePreview = nullptr;
    if (m_Prototype == nullptr)
        return;
    if (entClassRegister* classes = entClassRegister::Get())
        if (const entBase* exemplar = classes->FindByClassID(m_Prototype->m_EntityClassID))
        {
            m_HousePreview = exemplar->CreateInstance();
            // The sample is marked as outside the world and as a ghost before it receives its
            // prototype.
            m_HousePreview->SetInWorld(false);
            m_HousePreview->SetGhost(true);
            m_HousePreview->SetPrototype(m_Prototype, false);
        }
    m_HouseOrientation = 0;
    const bool even = m_HouseOrientation % 2 == 0;
    m_LotWidth = even ? m_Prototype->m_GabaritWidth : m_Prototype->m_GabaritHeight;
    m_LotDepth = even ? m_Prototype->m_GabaritHeight : m_Prototype->m_GabaritWidth;
}

// Derives the block's rows and houses from its two side vectors. With a road 2000 wide, lots 2000
// by 3000 and sides of 15000 and 20000, the row pitch is 8000, so two double rows fit and the 4000
// left take a single row. Of the first side 13000 remain beside the road, enough for 6 houses per
// row, 30 in total.
void entPosing::LayoutHousingBlock(const P2f& axis1, const P2f& axis2)
{
    m_BlockLength1 = axis1.Length();
    m_BlockLength2 = axis2.Length();
    // A side without length falls back to a fixed unit axis, which avoids dividing by zero while
    // the player has not yet dragged the block open.
    m_BlockAxis1 = m_BlockLength1 > 0.0f ? axis1 * (1.0f / m_BlockLength1) : P2f(1.0f, 0.0f);
    m_BlockAxis2 = m_BlockLength2 > 0.0f ? axis2 * (1.0f / m_BlockLength2) : P2f(0.0f, 1.0f);
    const float road = RoadWidth();
    m_RowPitch = 2.0f * m_LotDepth + road;
    // Reset before the early returns below, because a count of 0 houses per row is what the other
    // housing methods recognise as no block.
    m_DoubleRows = 0;
    m_SingleRow = false;
    m_HousesPerRow = 0;
    // A lot without width or depth holds no house: the block is refused (no house per row).
    if (!(m_LotWidth > 0.0f) || !(m_LotDepth > 0.0f) || !std::isfinite(m_BlockLength1) ||
        !std::isfinite(m_BlockLength2))
        return;
    const float rows = std::floor(m_BlockLength2 / m_RowPitch);
    // Capped before the conversion, since a float too large for the integer has no defined result.
    m_DoubleRows = rows < 1000.0f ? int32_t(rows) : 1000;
    m_SingleRow = m_BlockLength2 - float(m_DoubleRows) * m_RowPitch >= m_LotDepth;
    // The road that joins the double rows runs along the block's start and takes its width from
    // the houses. A lone single row has no such road and uses the full length.
    const float usable = m_DoubleRows >= 1 ? m_BlockLength1 - road : m_BlockLength1;
    if (usable <= 0.0f)
        return;
    const float houses = std::floor(usable / m_LotWidth);
    const float remainder = usable - houses * m_LotWidth;
    // A last lot that is more than 99 percent there counts as a whole one. With lots of 2000, a
    // usable length of 11990 holds 5 and leaves 1990, which is above 1980, so the row gets 6.
    m_HousesPerRow = (houses < 1000.0f ? int32_t(houses) : 1000) + (remainder > 0.99f * m_LotWidth ? 1 : 0);
}

// Prices the houses only; ComputeCost adds the road pieces. Two double rows and a single row of 6
// houses are 5 x 6 = 30 units.
float entPosing::GetHousingBlockCost() const
{
    const float unit = m_Prototype != nullptr ? m_Prototype->m_ConstructionCost : 0.0f;
    return float((m_SingleRow ? 1 : 0) + 2 * m_DoubleRows) * float(m_HousesPerRow) * unit;
}

// Gives the centre and rotation of the houses, strip by strip. The offsets must match the lots and
// roads BuildHousingBlock lays out, or houses would stand on the road. The list is empty when no
// corner has been clicked.
void entPosing::GetHousingBlockHouses(qkVector<qmMatrix>& out) const
{
    out.clear();
    if (m_Points.empty())
        return;
    const P2f corner(m_Points[0].x, m_Points[0].y);
    const float road = RoadWidth();
    const float start = m_DoubleRows >= 1 ? road : 0.0f;
    const float facing1 = std::atan2(m_BlockAxis2.y, m_BlockAxis2.x);
    // Lays one row whose near side is at the given offset. House k sits in the middle of its lot:
    // with a start of 2000 and lots of 2000 the centres are at 3000, 5000 and so on. The chosen
    // orientation adds quarter turns to the angle.
    auto strip = [&](float offset, float angle) {
        for (int32_t k = 0; k < m_HousesPerRow; ++k)
        {
            const P2f c = corner + m_BlockAxis1 * (start + (float(k) + 0.5f) * m_LotWidth) +
                          m_BlockAxis2 * (offset + 0.5f * m_LotDepth);
            qmMatrix m(true);
            m.RotationZ(angle + 1.5707963f * float(m_HouseOrientation));
            m.SetTranslation(P3f(c.x, c.y, m_Points[0].z));
            out.push_back(m);
        }
    };
    for (int32_t r = 0; r < m_DoubleRows; ++r)
    {
        const float base = float(r) * m_RowPitch;
        // The near houses face the row's road ahead of them, the far houses face back towards it.
        strip(base, facing1);
        strip(base + m_LotDepth + road, facing1 + 3.1415927f);
    }
    // The single row takes the space behind the last double row and is turned like the far houses.
    if (m_SingleRow)
        strip(float(m_DoubleRows) * m_RowPitch, facing1 + 3.1415927f);
}

// Serves both the preview and the build from one layout, so what was tested is what gets built.
// The preview tests the lots and sets m_Valid and m_Error; the build goes ahead only if m_Valid is
// set, so a preview has to come first.
void entPosing::BuildHousingBlock(bool preview)
{
    if (m_HousesPerRow == 0 || (m_DoubleRows == 0 && !m_SingleRow))
    {
        if (preview)
            m_Error = entPOSINGERROR_NOROOM;
        return;
    }
    if (!preview && !m_Valid)
        return;
    if (m_Points.empty())
        return;
    entPosingHooks& hooks = entGetPosingHooks();
    const P2f corner(m_Points[0].x, m_Points[0].y);
    const float z = m_Points[0].z;
    const float road = RoadWidth();
    const float start = m_DoubleRows >= 1 ? road : 0.0f;
    const float rowLength = float(m_HousesPerRow) * m_LotWidth;
    // Turns distances along the block's two axes into a world point. Heights are not followed: the
    // whole block is planned at the height of the first corner.
    auto point = [&](float along, float across) {
        const P2f p = corner + m_BlockAxis1 * along + m_BlockAxis2 * across;
        return P3f(p.x, p.y, z);
    };
    // The road pieces: one along the block's start (joining the rows), then each double row's road.
    m_RoadPieces.clear();
    if (m_DoubleRows >= 1)
        m_RoadPieces.push_back({point(0.5f * road, 0.0f), point(0.5f * road, m_BlockLength2)});
    for (int32_t r = 0; r < m_DoubleRows; ++r)
    {
        const float across = float(r) * m_RowPitch + m_LotDepth + 0.5f * road;
        // Starts on the centre line of the joining road, so the two roads meet. With a pitch of
        // 8000, a lot depth of 3000 and a road of 2000, the second row's road lies at 8000 + 3000
        // + 1000 = 12000.
        m_RoadPieces.push_back({point(0.5f * road, across), point(start + rowLength, across)});
    }
    m_Lots.clear();
    m_Lots.reserve(25);
    // One rectangle covers a whole strip of houses, not a single house, so a double row adds two.
    auto lot = [&](float across, float depth) {
        entFootprintRect rect;
        rect.m_Origin = P2f(point(start, across).x, point(start, across).y);
        rect.m_U = m_BlockAxis1;
        rect.m_V = m_BlockAxis2;
        rect.m_Width = rowLength;
        rect.m_Depth = depth;
        m_Lots.push_back(rect);
    };
    for (int32_t r = 0; r < m_DoubleRows; ++r)
    {
        lot(float(r) * m_RowPitch, m_LotDepth);
        lot(float(r) * m_RowPitch + m_LotDepth + road, m_LotDepth);
    }
    if (m_SingleRow)
        lot(float(m_DoubleRows) * m_RowPitch, m_LotDepth);
    if (preview)
    {
        bool lotsPass = true;
        for (const entFootprintRect& rect : m_Lots)
            lotsPass = m_Rules->TestLot(*this, rect) && lotsPass;
        if (!lotsPass)
            return;
        m_Error = m_Rules->TestHousingLots(*this);
        m_Valid = m_Error == entPOSINGERROR_NONE;
        return;
    }
    const int32_t houses = m_HousesPerRow * (2 * m_DoubleRows + (m_SingleRow ? 1 : 0));
    if (houses > 2)
        hooks.m_MediaReportHousingBlock();
    hooks.m_RefreshTerrainShader();
    // The flag stays raised while the block is sent or run and is lowered at the end of the
    // method. A return added in between would leave it raised.
    hooks.m_SetHousingFlag(true);
    qkVector<qmMatrix> transforms;
    GetHousingBlockHouses(transforms);
    // The clearing covers the full dragged block, including the strip left over beyond the last
    // house or row.
    entFootprintRect block;
    block.m_Origin = corner;
    block.m_U = m_BlockAxis1;
    block.m_V = m_BlockAxis2;
    block.m_Width = m_BlockLength1;
    block.m_Depth = m_BlockLength2;
    // The roads, the clearing and every house travel as one record, which every machine runs whole.
    entHousingBlockRecord record;
    record.m_Player = entGetSimulationHooks().m_GetCurrentPlayer();
    record.m_PrototypeIndex = m_Prototype != nullptr ? m_Prototype->m_InternalID : -1;
    record.m_Roads = m_RoadPieces;
    record.m_RoadType = srdRoadManager::Get() != nullptr ? srdRoadManager::Get()->GetCurrentRoadType() : 0;
    record.m_Houses = transforms;
    record.m_Block = block;
    record.m_Cost = m_Cost;
    if (appGameCommandsManager* commands = appGameCommandsManager::Get())
        commands->BuildHousingBlock(record);
    else
        entWorldEditCommand::BuildHousingBlock(record.m_Player, record.m_PrototypeIndex, record.m_Roads,
                                               record.m_RoadType, record.m_Houses, record.m_Block, m_Cost)
            .Run();
    hooks.m_RefreshTerrainShader();
    hooks.m_SetHousingFlag(false);
}

// Works out the price and the place where it is shown, and returns whether the player can afford
// it. A free placement returns true and leaves m_Cost as it was. Modes that can work without a
// prototype are let through; their unit price is then 0.
bool entPosing::ComputeCost()
{
    if ((m_Prototype == nullptr && m_Mode != entPOSING_DISTRICT && m_Mode != entPOSING_DRAG &&
         m_Mode != entPOSING_ROAD) ||
        m_Free)
        return true;
    const srdRoadManager* roads = srdRoadManager::Get();
    const srdRoadParameters& parameters = roads != nullptr ? roads->GetParameters() : srdRoadParameters::GetActive();
    float cost = 0.0f;
    const float unit = m_Prototype != nullptr ? m_Prototype->m_ConstructionCost : 0.0f;
    // Roads that come along with another placement are priced as type 0; only the road mode
    // replaces this with the chosen type.
    float linear = parameters.m_PosingCost[0];
    const bool minimum = m_Mode != entPOSING_DRAG && m_Mode != entPOSING_ROAD;
    const entFootprintRect::Terrain terrain = GetTerrain();
    switch (m_Mode)
    {
    case entPOSING_ENTITY:
        if (m_Ghost == nullptr)
            return false;
        cost = unit;
        m_CostPosition = m_Ghost->GetPosition() + P3f(0.0f, 0.0f, 2000.0f);
        // The earthwork at the ghost's height, which the command carries and the executor levels the ground to
        // (the cursor's point may lie lower on a slope).
        if (m_Prototype->m_PosingType == E_POSING_TYPE_FLATTEN)
            cost += m_Footprint.EarthworkCost(terrain, m_Ghost->GetMatrix()[14], m_Params.m_TerrainLevelCost);
        // The trees under the building go with the command: their destruction is paid with it.
        cost += PriceTreesUnder(m_Footprint);
        break;
    case entPOSING_BRIDGE:
        if (!m_Points.empty() && m_Prototype->m_BridgePattern != nullptr)
        {
            // Only the horizontal length is priced. The price is shown above the middle of the
            // bridge, or at the cursor until the first end is set.
            const P2f d(m_Position.x - m_Points[0].x, m_Position.y - m_Points[0].y);
            cost = m_Prototype->m_BridgePattern->GetConstructionCost(d.Length());
            m_CostPosition = (m_Points[0] + m_Position) * 0.5f;
        }
        else
            m_CostPosition = m_Position;
        m_CostPosition.z += 1000.0f;
        break;
    case entPOSING_CARPET:
    case entPOSING_CARPET_FIELD: {
        cost = unit * m_PolygonArea;
        P2f centre;
        if (m_Polygon.size() >= 3)
        {
            // The plain mean of the outline's points, good enough for placing the price. With
            // fewer than three points the middle between the first point and the cursor is used,
            // or else the cursor itself.
            for (const P2f& p : m_Polygon)
                centre += p;
            centre = centre * (1.0f / float(m_Polygon.size()));
        }
        else if (!m_Points.empty())
            centre = P2f(0.5f * (m_Points[0].x + m_Position.x), 0.5f * (m_Points[0].y + m_Position.y));
        else
            centre = P2f(m_Position.x, m_Position.y);
        const float ground = terrain.m_Field != nullptr ? terrain.m_Field->GetHeight(centre.x, centre.y) : 0.0f;
        m_CostPosition = P3f(centre.x, centre.y, ground + 1000.0f);
        break;
    }
    case entPOSING_DISTRICT:
        if (const simTerritoryModule* territory = simTerritoryModule::Get())
            if (const simTerritoryCell* cell = territory->GetSelectedCell())
            {
                m_CostPosition = cell->GetCentre() + P3f(0.0f, 0.0f, 1000.0f);
                cost = cell->m_Cost;
                // A district that already has an owner returns at once, so its cost meets neither
                // the minimum nor the affordability test.
                if (cell->m_Owner != nullptr)
                {
                    m_Cost = std::floor(cost + 0.5f);
                    return true;
                }
            }
        break;
    case entPOSING_ROAD:
        linear =
            parameters.m_PosingCost[srdRoadParameters::ClampType(roads != nullptr ? roads->GetCurrentRoadType() : 0)];
        if (!m_RoadPieces.empty())
            m_CostPosition = m_RoadPieces.back().m_End + P3f(0.0f, 0.0f, 1000.0f);
        break;
    case entPOSING_HOUSING_BLOCK: {
        cost = GetHousingBlockCost();
        if (!m_Points.empty())
        {
            const P2f a = P2f(m_Points[0].x, m_Points[0].y) + m_BlockAxis1 * m_BlockLength1;
            const P2f b = P2f(m_Points[0].x, m_Points[0].y) + m_BlockAxis2 * m_BlockLength2;
            // Half the sum of the two corners next to the first one is the centre of the block.
            m_CostPosition = P3f(0.5f * (a.x + b.x), 0.5f * (a.y + b.y), m_Points[0].z + 1000.0f);
        }
        break;
    }
    default:
        break;
    }
    for (const entPosingCostItem& item : m_CostItems)
        cost += item.m_Cost;
    for (const entPosingCostItem& item : m_CostItems2)
        cost += item.m_Cost;
    // The positive test guards the division. With a distance of 1000 and a rate of 50, a piece of
    // 2500 adds 125.
    if (m_Params.m_RoadLinearDistForCost > 0.0f)
        for (const PosingRoadPiece& piece : m_RoadPieces)
        {
            const P2f d(piece.m_End.x - piece.m_Start.x, piece.m_End.y - piece.m_Start.y);
            cost += d.Length() / m_Params.m_RoadLinearDistForCost * linear;
        }
    cost = std::floor(cost + 0.5f);
    // Rounding to whole units can bring a small price to 0, as with 0.4, and the minimum lifts it
    // to 1. Roads and dragging are exempt and may cost nothing.
    if (minimum && cost < 1.0f)
        cost = 1.0f;
    // Stored before the affordability test, so the price is known even when the player cannot pay
    // it.
    m_Cost = cost;
    return entGetSimulationHooks().m_CanAfford(entGetSimulationHooks().m_GetCurrentPlayer(), cost);
}
