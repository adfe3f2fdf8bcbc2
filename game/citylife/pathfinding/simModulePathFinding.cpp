// simModulePathFinding: the path-finding module: cost grids, parameters and path finders.
#include "simModulePathFinding.h"

#include "coDebugMenu.h"
#include "fwkGlobalSettings.h"
#include "qkINI.h"
#include "simPathFinderContext.h"
#include "simdisPathFinder.h"
#include "wdProgramHooks.h"
#include "wdTerrainHooks.h"

#include <cmath>
#include <cstring>

namespace {

// Follows the newest instance: each constructor overwrites it, and a destructor clears it only
// while it still names that same object.
simModulePathFinding* s_ModulePathFinding = nullptr;

const char* const s_Section = "PARAM_PATHFINDING";

} // namespace

simModulePathFinding::simModulePathFinding(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_ModulePathFinding = this;
}

simModulePathFinding::~simModulePathFinding()
{
    // Covers a module destroyed without Shutdown; after Shutdown the pointers are already null and
    // the deletes do nothing.
    DestroyFinders();
    if (s_ModulePathFinding == this)
        s_ModulePathFinding = nullptr;
    m_WorkGrid.Free();
    m_WorkList.clear();
    for (qmArray2<uint8_t>& grid : m_Grids)
        grid.Free();
}

simModulePathFinding* simModulePathFinding::Get()
{
    return s_ModulePathFinding;
}

bool simModulePathFinding::Ignite(const char* name)
{
    // A second Ignite keeps the one registration, and makes the finders again rather than leaving the first ones
    // behind.
    if (!IsRegistered())
        wdModuleBase::Ignite(name);
    DestroyFinders();
    for (int32_t i = 0; i < FINDER_COUNT; ++i)
    {
        // The finder must exist before its context, which is constructed from it; both share the
        // index i.
        m_Finders[i] = new simdisPathFinder();
        m_Contexts[i] = new simPathFinderContext(*m_Finders[i]);
    }
    // Must be set before SizeGrids, which divides the terrain's extent by it.
    m_CellSize = 400.0f;
    SizeGrids();
    // A grid that already had the right size keeps its old bytes through SizeGrids, so a second
    // Ignite has to clear it here. Grids without storage are skipped.
    for (qmArray2<uint8_t>& grid : m_Grids)
        if (grid.GetData() != nullptr)
            std::memset(grid.GetData(), 0, size_t(grid.GetWidth()) * grid.GetHeight());
    if (!wdGetProgramHooks().m_IsWorldEditor())
    {
        if (coDebugMenu* menu = coDebugMenu::Get())
        {
            menu->AddSketchToggleGroup("PathFinding");
            menu->AddSketchToggle("PathFinding", "Road Energy", &m_ShowRoadEnergy, nullptr);
            menu->AddSketchToggle("PathFinding", "General Energy", &m_ShowGeneralEnergy, nullptr);
            menu->AddSketchToggle("PathFinding", "Slope", &m_ShowSlope, nullptr);
        }
    }
    ReadParameters();
    m_MapsDirty = false;
    return true;
}

bool simModulePathFinding::Shutdown()
{
    // The base step's result is returned, but the finders are destroyed whether it succeeded or
    // not.
    const bool result = wdModuleBase::Shutdown();
    DestroyFinders();
    return result;
}

void simModulePathFinding::SizeGrids()
{
    for (qmArray2<uint8_t>& grid : m_Grids)
        ResizeGridToTerrain(*this, grid);
}

// Reads only the cell size from the module, so a caller can size any grid with it, not just the
// module's own.
void ResizeGridToTerrain(const simModulePathFinding& module, qmArray2<uint8_t>& grid)
{
    uint32_t cellsX = 0;
    uint32_t cellsY = 0;
    float terrainCellSize = 0.0f;
    // Without a terrain (no cells in x) the grid keeps its size.
    if (!wdGetTerrainHooks().m_GetTerrainCells(cellsX, cellsY, terrainCellSize) || cellsX == 0)
        return;
    // In double precision, so that a terrain of whole grid cells and a half (2.5) rounds up as the sum reads,
    // which single-precision steps of 1 / c would leave just below.
    const double inverse = 1.0 / double(module.GetCellSize());
    // With grid cells of 400, 3 terrain cells of 500 give 3.75 + 0.5 = 4.25, so 4 grid cells; 1
    // terrain cell of 100 gives 0.75, so 0, which the range test below refuses.
    const double width = std::trunc(double(cellsX) * inverse * double(terrainCellSize) + 0.5);
    const double height = std::trunc(double(cellsY) * inverse * double(terrainCellSize) + 0.5);
    // A size that is not finite or not positive (a broken terrain) leaves the grid as it is.
    if (!(width >= 1.0 && height >= 1.0 && width <= 65536.0 && height <= 65536.0))
        return;
    // Both sizes lie between 1 and 65536 here, so the casts are exact. A grid of the same size is
    // left untouched, contents included.
    if (grid.GetWidth() != uint32_t(width) || grid.GetHeight() != uint32_t(height))
    {
        grid.Free();
        grid.Resize(uint32_t(width), uint32_t(height));
    }
}

void simModulePathFinding::ReadParameters()
{
    // Back to the defaults first, because each read below passes the member's present value as its
    // fallback; otherwise a second read would fall back on values from the previous one. Without
    // settings the defaults stand.
    m_Parameters = Parameters();
    qkINI* settings = fwkGetGlobalSettings();
    if (settings == nullptr)
        return;
    Parameters& p = m_Parameters;
    p.m_SlopeMax = settings->GetFloat(s_Section, "SlopeMax", p.m_SlopeMax);
    p.m_SlopeThresholdSup = settings->GetFloat(s_Section, "SlopeThresholdSup", p.m_SlopeThresholdSup);
    p.m_SlopeThresholdInf = settings->GetFloat(s_Section, "SlopeThresholdInf", p.m_SlopeThresholdInf);
    p.m_ValSlopeSup = settings->GetInt(s_Section, "ValSlopeSup", p.m_ValSlopeSup);
    p.m_ValSlopeInf = settings->GetInt(s_Section, "ValSlopeInf", p.m_ValSlopeInf);
    p.m_AddTroopOnPath = settings->GetInt(s_Section, "AddTroopOnPath", p.m_AddTroopOnPath);
    p.m_AddTroopMaxOnPath = settings->GetInt(s_Section, "AddTroopMaxOnPath", p.m_AddTroopMaxOnPath);
    p.m_AddTroopOnPathSee = settings->GetInt(s_Section, "AddTroopOnPathSee", p.m_AddTroopOnPathSee);
    p.m_AddTroopMaxOnPathSee = settings->GetInt(s_Section, "AddTroopMaxOnPathSee", p.m_AddTroopMaxOnPathSee);
    p.m_ValBuilding = settings->GetInt(s_Section, "ValBuilding", p.m_ValBuilding);
    p.m_ValAroundBuilding = settings->GetInt(s_Section, "ValAroundBuilding", p.m_ValAroundBuilding);
    p.m_ValRoad = settings->GetInt(s_Section, "ValRoad", p.m_ValRoad);
    p.m_ValSeaBoat = settings->GetInt(s_Section, "ValSeaBoat", p.m_ValSeaBoat);
    p.m_ValSeaNoBoat = settings->GetInt(s_Section, "ValSeaNoBoat", p.m_ValSeaNoBoat);
}

// Called by Ignite, Shutdown and the destructor, so each pointer is nulled after its delete to let
// a repeated call do nothing.
void simModulePathFinding::DestroyFinders()
{
    for (int32_t i = 0; i < FINDER_COUNT; ++i)
    {
        // The finder goes before its context, which works because the context's destructor deletes
        // its open list without using the finder. Keep it so, or swap the two deletes.
        delete m_Finders[i];
        m_Finders[i] = nullptr;
        delete m_Contexts[i];
        m_Contexts[i] = nullptr;
    }
}
