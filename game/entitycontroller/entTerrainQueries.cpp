// entTerrainQueries: the terrain's height and reference level for the entities' snapping and sight, and the
// terrain shader's refresh after a placement levelled ground.
#include "entTerrainQueries.h"
#include "entHookLink.h"

#include "entFootprintRect.h"
#include "entInterfaceHooks.h"
#include "entPosingHooks.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderModule.h"

namespace {

// The terrain's height at the point; 0 without a terrain.
float TerrainHeight(float x, float y)
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr ? terrain->GetHeight(x, y) : 0.0f;
}

// The low ground a sight reaches and a sea building stands on: the water level; 0 without a terrain.
float TerrainReferenceLevel()
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr ? terrain->GetWaterHeight() : 0.0f;
}

// The terrain's occupation marks under a footprint quad (corners 0 to 3, the first edge along the depth, the last
// along the width): every cell point inside takes the value. Nothing without a terrain.
void MarkTerrain(const P3f* corners, uint8_t value)
{
    if (corners == nullptr)
        return;
    entFootprintRect rect;
    rect.InitFromQuad(corners, 0.0f);
    rect.MarkCells(entFootprintRect::Terrain::Current(), value, 0.0f);
}

// The terrain patches whose ground changed are rebuilt now (a housing block levels many lots at once).
void RefreshTerrainShader()
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    if (tcTerrainShaderModule* shader = terrain != nullptr ? terrain->GetShaderModule() : nullptr)
        shader->RefreshPendingPatches();
}

void Link(bool fill)
{
    entInterfaceHooks& ui = entGetInterfaceHooks();
    entLinkHook(ui.m_GetTerrainHeight, TerrainHeight, fill);
    entLinkHook(ui.m_GetTerrainReferenceLevel, TerrainReferenceLevel, fill);
    entLinkHook(ui.m_MarkTerrain, MarkTerrain, fill);
    entLinkHook(entGetPosingHooks().m_RefreshTerrainShader, RefreshTerrainShader, fill);
}

} // namespace

void entFillTerrainQueries()
{
    Link(true);
}

void entClearTerrainQueries()
{
    Link(false);
}
