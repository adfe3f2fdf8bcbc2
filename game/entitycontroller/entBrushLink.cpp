// entBrushLink: the terrain brushes' hooks as the entities, prototypes, roads and simulation maps answer them.
#include "entBrushLink.h"

#include "entBase.h"
#include "entClassRegister.h"
#include "entForest.h"
#include "entForestModule.h"
#include "entManager.h"
#include "entPosing.h"
#include "entPosingHooks.h"
#include "entSimulationHooks.h"
#include "entWorldEditCommand.h"
#include "genCameraModule.h"
#include "ovwOverlayWidgetController.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "proPrototypeController.h"
#include "proTerrainHooks.h"
#include "simMapManagerModule.h"
#include "srdRoadManager.h"
#include "tcBrushHooks.h"
#include "tcBrushModule.h"
#include "tcTerrainController.h"

namespace {

// Connects the terrain brushes to entities, prototypes, roads and simulation maps through tables
// of function pointers. Fill enters the local functions into the brush, terrain and posing tables,
// and Empty clears the same entries. Each function looks up the module it needs at the moment of
// the call and has a quiet answer when that module is absent, so the hooks keep no state of their
// own. The preview ghost is held by entPosing between calls, and strokes leave through
// entWorldEditCommand.
constexpr float TREE_REACH = 1000.0f;

tcBrushModule* Brushes()
{
    tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr ? terrain->GetBrushModule() : nullptr;
}

bool FindTreePrototype(const char* name, tcBrushTreeKind& out)
{
    proPrototype* prototype = proFindPrototype(name);
    if (prototype == nullptr)
        return false;
    // The output is filled only when the prototype exists; after a false answer it still holds
    // what the caller put there.
    out.m_Index = prototype->m_InternalID;
    out.m_Size = prototype->m_GabaritHeight;
    out.m_Floats = prototype->m_AboveWater;
    return true;
}

bool IsSpotFree(const P2f& point, float radius)
{
    entForestModule* forests = entForestModule::Get();
    // Without a forest module there are no trees to collide with, so every spot is free.
    if (forests == nullptr)
        return true;
    // The cells within the radius and a tree's reach more: a tree of a neighbouring cell can stand within its own
    // half size of a point near the cells' border (trees up to 2000 across are seen).
    const float reach = radius + TREE_REACH;
    // The box is square around the point: a radius of 100 searches 1100 to each side. It only
    // selects candidate forests, and each of them then tests the point with the plain radius.
    qkVector<entForest*> near;
    forests->CollectForests(point.x - reach, point.y - reach, point.x + reach, point.y + reach, near);
    for (const entForest* forest : near)
        if (!forest->IsSpotFree(point, radius))
            return false;
    return true;
}

bool InFootprintOf(const qkVector<entBase*>& list, const P2f& point)
{
    for (const entBase* entity : list)
        if (entity != nullptr && entity->ContainsFootprintPoint(point.x, point.y))
            return true;
    return false;
}

bool IsSpotBlocked(const P2f& point, float roadDistance)
{
    // Buildings and housing are separate lists and both must be asked. The road test comes last
    // and is reached only when no footprint holds the point.
    if (const entManager* manager = entManager::Get())
        if (InFootprintOf(manager->GetList(entLIST_BUILDINGS), point) ||
            InFootprintOf(manager->GetList(entLIST_HOUSING), point))
            return true;
    if (const srdRoadManager* roads = srdRoadManager::Get())
    {
        srdMeshSegment* segment = nullptr;
        P3f nearest;
        // The road manager gives the plan distance to the nearest chord.
        const float distance = roads->GetNearestSegment(segment, nearest, P3f(point.x, point.y, 0.0f), false);
        // The distance means something only when a segment was found, so the segment is tested
        // first. A point exactly at roadDistance is not blocked.
        if (segment != nullptr && distance < roadDistance)
            return true;
    }
    return false;
}

// The preview: a ghost of the prototype's entity class, out of the scene, at the point; moved when the same
// prototype is shown again.
void ShowGhost(int32_t prototypeIndex, const P3f& point)
{
    entPosing* posing = entPosing::Get();
    if (posing == nullptr)
        return;
    proPrototype* prototype = entPosing::FindPrototypeByIndex(prototypeIndex);
    if (prototype == nullptr)
    {
        // An index without a prototype takes the present ghost away, so no outdated preview stays
        // on show.
        posing->SetGhostEntity(nullptr);
        return;
    }
    entBase* ghost = posing->GetGhostEntity();
    // A ghost is rebuilt only when the prototype changes. While the brush moves with the same one,
    // the call comes down to the SetPosition at the end.
    if (ghost == nullptr || ghost->GetPrototype() != prototype)
    {
        entClassRegister* classes = entClassRegister::Get();
        entBase* exemplar = classes != nullptr ? classes->FindByClassID(prototype->m_EntityClassID) : nullptr;
        // Without an exemplar of the prototype's class nothing can be built; the method leaves
        // before touching the ghost that posing holds.
        if (exemplar == nullptr)
            return;
        ghost = exemplar->CreateInstance();
        // Both flags are set before the prototype, so whatever SetPrototype does already finds an
        // entity that is a ghost and outside the world.
        ghost->SetInWorld(false);
        ghost->SetGhost(true);
        ghost->SetPrototype(prototype, false);
        // Posing keeps the new ghost from here on; the next call gets it back through
        // GetGhostEntity.
        posing->SetGhostEntity(ghost);
    }
    ghost->SetPosition(point.x, point.y, point.z);
}

void SetForestSet(int32_t set)
{
    if (proPrototypeController* prototypes = proPrototypeController::Get())
        prototypes->SetForestSet(set);
}

void ShowMap(const char* map)
{
    if (simMapManagerModule* maps = simMapManagerModule::Get())
        maps->ShowMap(qkString(map));
}

int32_t CurrentPlayer()
{
    const entSimulationHooks& sim = entGetSimulationHooks();
    // Player 0 is the answer while the simulation has not filled its hook.
    return sim.m_GetCurrentPlayer.IsFilled() ? sim.m_GetCurrentPlayer() : 0;
}

bool MousePosition(int32_t& x, int32_t& y)
{
    const ovwOverlayWidgetController* overlay = ovwOverlayWidgetController::Get();
    // On false, x and y are left as the caller had them.
    if (overlay == nullptr)
        return false;
    x = overlay->GetMouseX();
    y = overlay->GetMouseY();
    return true;
}

qkINI* ForestSetIni()
{
    tcBrushModule* brushes = Brushes();
    return brushes != nullptr ? brushes->GetForestSetIni() : nullptr;
}

// A stroke goes through the game commands: sent while they record, else applied here.
bool IssueStroke(const tcBrushStroke& stroke)
{
    return entWorldEditCommand::ApplyBrushStroke(stroke).Issue();
}

void LoadForestBrushSet()
{
    if (tcBrushModule* brushes = Brushes())
        brushes->ReloadForestSets();
}

void StopBrush()
{
    if (tcBrushModule* brushes = Brushes())
        brushes->StopBrush();
}

} // namespace

void entBrushLink::Fill()
{
    // Three tables are filled: the brushes' own, the prototypes' terrain table and posing's stop
    // hook. A hook added here needs its counterpart in Empty.
    tcBrushHooks& hooks = tcGetBrushHooks();
    hooks.m_ApplyStroke = &IssueStroke;
    hooks.m_FindTreePrototype = &FindTreePrototype;
    hooks.m_IsSpotFree = &IsSpotFree;
    hooks.m_IsSpotBlocked = &IsSpotBlocked;
    hooks.m_ShowGhost = &ShowGhost;
    hooks.m_SetForestSet = &SetForestSet;
    hooks.m_ShowMap = &ShowMap;
    hooks.m_GetCurrentPlayer = &CurrentPlayer;
    hooks.m_GetMousePosition = &MousePosition;
    proTerrainHooks& terrain = proGetTerrainHooks();
    terrain.m_GetBrushForestSetIni = &ForestSetIni;
    terrain.m_LoadForestBrushSet = &LoadForestBrushSet;
    entGetPosingHooks().m_StopBrush = &StopBrush;
}

void entBrushLink::Empty()
{
    // The pointers go back to null so that a caller testing a hook sees it as unfilled after
    // shutdown.
    tcBrushHooks& hooks = tcGetBrushHooks();
    hooks.m_ApplyStroke = nullptr;
    hooks.m_FindTreePrototype = nullptr;
    hooks.m_IsSpotFree = nullptr;
    hooks.m_IsSpotBlocked = nullptr;
    hooks.m_ShowGhost = nullptr;
    hooks.m_SetForestSet = nullptr;
    hooks.m_ShowMap = nullptr;
    hooks.m_GetCurrentPlayer = nullptr;
    hooks.m_GetMousePosition = nullptr;
    proTerrainHooks& terrain = proGetTerrainHooks();
    terrain.m_GetBrushForestSetIni = nullptr;
    terrain.m_LoadForestBrushSet = nullptr;
    entGetPosingHooks().m_StopBrush = nullptr;
}
