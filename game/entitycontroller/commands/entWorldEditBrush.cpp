// entWorldEdit: the terrain brushes' world edit: the ground's cells, the forests, the territory, the planted and
// cleared trees and the buildings under the brush.
#include "entWorldEdit.h"

#include "TreeRemovalEntry.h"
#include "entBase.h"
#include "entConstructionManager.h"
#include "entForest.h"
#include "entForestModule.h"
#include "entForestSelection.h"
#include "entManager.h"
#include "entPosing.h"
#include "entSimulationHooks.h"
#include "proPrototype.h"
#include "qkReportError.h"
#include "qmMatrix.h"
#include "secGraphicVH.h"
#include "sgNode.h"
#include "simTerritoryModule.h"
#include "tcBrush.h"
#include "tcBrushModule.h"
#include "tcTerrainController.h"
#include "wdMessageCodes.h"

#include <algorithm>
#include <cmath>

namespace {

bool Refuse(const char* why, int32_t player)
{
    qkREPORT(wdMSG_INFO, "entWorldEdit::ApplyBrushStroke refused for player %d: %s", player, why);
    return false;
}

// The largest number a stroke may carry (coordinates, amount, heights): far beyond any map, far below where
// the arithmetic of the cells would lose its integers.
constexpr float LIMIT = 1.0e8f;

bool Small(float v)
{
    return std::isfinite(v) && std::fabs(v) <= LIMIT;
}

void PlantTrees(const tcBrushStroke& stroke, tcTerrainController& terrain)
{
    entForestModule* forests = entForestModule::Get();
    if (forests == nullptr)
        return;
    const tcMapDimensions& d = terrain.GetDimensions();
    const float maxX = float(d.m_CellsX > 0 ? d.m_CellsX - 1 : 0) * d.m_CellSize;
    const float maxY = float(d.m_CellsY > 0 ? d.m_CellsY - 1 : 0) * d.m_CellSize;
    const float water = terrain.GetWaterHeight();
    for (const tcBrushTree& tree : stroke.m_Trees)
    {
        proPrototype* prototype = entPosing::FindPrototypeByIndex(tree.m_PrototypeIndex);
        if (prototype == nullptr || !Small(tree.m_Point.x) || !Small(tree.m_Point.y) || !Small(tree.m_Rotation))
            continue;
        const P2f point(std::min(std::max(tree.m_Point.x, 0.0f), maxX), std::min(std::max(tree.m_Point.y, 0.0f), maxY));
        entForest* forest = forests->GetForestAt(point);
        if (forest == nullptr)
            continue;
        P3f at(point.x, point.y, 0.0f);
        terrain.SnapToGround(at);
        if (prototype->m_AboveWater)
            at.z = water;
        // A prototype whose graphic does not load plants nothing; the loaded group's first node is the tree.
        sgNode* loaded = secGraphicVH::LoadGraphicGroup(*prototype, 0, 0);
        sgNode* part = loaded != nullptr ? loaded->GetSon(0) : nullptr;
        if (part == nullptr)
        {
            if (loaded != nullptr)
                qkDELETE(loaded);
            continue;
        }
        part->SetFather(nullptr);
        qkDELETE(loaded);
        qmMatrix transform(true);
        transform.RotationZ(tree.m_Rotation);
        transform.SetTranslation(at);
        part->SetLocalMatrix(transform);
        forest->AddPart(part, prototype);
    }
}

// Every tree of every forest within the circle goes, at no cost.
void ClearTrees(const P2f& centre, float radius)
{
    entForestModule* forests = entForestModule::Get();
    if (forests == nullptr)
        return;
    qkVector<entForestSelection*> found;
    qkVector<TreeRemovalEntry> entries;
    forests->FindTreesInCircle(centre, radius, found, entries);
    for (entForestSelection* selection : found)
        forests->RemoveMarkedTrees(*selection);
}

// The buildings whose position lies strictly inside the square cursor +- half that the mask passes become
// demolition sites (a closed one's jobs go first), or go when no site can be made.
void RemoveBuildingsUnder(const tcBrushStroke& stroke)
{
    entManager* manager = entManager::Get();
    if (manager == nullptr)
        return;
    const float half = stroke.m_Footprint.m_Size * 0.5f;
    const P2f c = stroke.m_Cursor;
    // The list changes while buildings go: the ones to remove are taken first.
    qkVector<entBase*> under;
    for (entBase* entity : manager->GetList(entLIST_BUILDINGS))
    {
        if (entity == nullptr)
            continue;
        const P3f p = entity->GetPosition();
        if (p.x > c.x - half && p.x < c.x + half && p.y > c.y - half && p.y < c.y + half &&
            stroke.m_Mask.Passes(p.x, p.y))
            under.push_back(entity);
    }
    for (entBase* entity : under)
    {
        if (entity->IsRemoving() || entity->IsPendingDestruction())
            continue;
        if (!entity->IsOpened())
            if (entConstructionManager* construction = entConstructionManager::Get())
                construction->RemoveEntity(entity);
        if (entity->CreateConstruction() == nullptr)
            entity->Remove();
    }
}

} // namespace

bool entWorldEdit::ApplyBrushStroke(const tcBrushStroke& sent)
{
    const entSimulationHooks& sim = entGetSimulationHooks();
    if (sim.m_PlayerExists.IsFilled() && !sim.m_PlayerExists(sent.m_Player))
        return Refuse("unknown player", sent.m_Player);
    const int32_t kind = tcBrushModule::GetBrushKind(sent.m_BrushId);
    if (kind < 0)
        return Refuse("no such brush", sent.m_Player);
    if (!Small(sent.m_Amount) || !Small(sent.m_LevelHeight) || !Small(sent.m_Cursor.x) || !Small(sent.m_Cursor.y) ||
        !Small(sent.m_Mask.m_RadiusSquared) || sent.m_TextureLayer < 0 || sent.m_TextureLayer > 127 ||
        sent.m_TextureVariant < -1 || sent.m_TextureVariant > 1)
        return Refuse("value out of range", sent.m_Player);
    for (const P2f& p : sent.m_Mask.m_Outline)
        if (!Small(p.x) || !Small(p.y))
            return Refuse("mask point not finite", sent.m_Player);
    tcTerrainController* terrain = tcTerrainController::Get();
    if (terrain == nullptr)
        return Refuse("no terrain", sent.m_Player);
    tcBrushStroke stroke = sent;
    if (!tcBrushModule::ApplyStrokeToGround(stroke))
        return Refuse("the brush changed nothing", sent.m_Player);
    const tcBrushFootprint& f = stroke.m_Footprint;
    if (!stroke.m_Click && (kind == tcBrush::KIND_HEIGHT || kind == tcBrush::KIND_TOOL))
    {
        if (entForestModule* forests = entForestModule::Get())
            forests->SnapTreesInRect(f.m_MinColumn, f.m_MinRow, f.m_MaxColumn, f.m_MaxRow);
        if (simTerritoryModule* territory = simTerritoryModule::Get())
            territory->OnTerrainChanged(f.m_MinColumn, f.m_MinRow, f.m_MaxColumn, f.m_MaxRow);
    }
    if (kind == tcBrush::KIND_FOREST)
        PlantTrees(stroke, *terrain);
    if (kind == tcBrush::KIND_CLEAR_FOREST && !stroke.m_Click)
        ClearTrees(stroke.m_Cursor, f.m_Size * 0.5f);
    if (stroke.m_RemoveBuildings)
        RemoveBuildingsUnder(stroke);
    return true;
}
