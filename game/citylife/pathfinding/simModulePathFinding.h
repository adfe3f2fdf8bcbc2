// simModulePathFinding: the path-finding module: cost grids, parameters and path finders (slot 2 of the
// simulation controller).
#pragma once

#include "qkVector.h"
#include "qmArray2.h"
#include "wdModuleBase.h"

#include <cstdint>

class simdisPathFinder;
class simPathFinderContext;

// Owns the cost grids over the whole terrain, the path-finding parameters and the three path finders with their
// search contexts. It has no per-tick, render or situation work; after a load the maps-dirty flag tells the
// finders to rebuild their maps. The one instance is published through a global pointer while it lives.
class simModulePathFinding : public wdModuleBase
{
public:
    static constexpr int32_t GRID_COUNT = 5;
    static constexpr int32_t FINDER_COUNT = 3;

    // The parameters of section "PARAM_PATHFINDING" of the global settings, with their defaults.
    struct Parameters
    {
        float m_SlopeMax = 500.0f;
        float m_SlopeThresholdSup = 250.0f;
        float m_SlopeThresholdInf = 75.0f;
        int32_t m_ValSlopeSup = 64;
        int32_t m_ValSlopeInf = 32;
        int32_t m_AddTroopOnPath = 8;
        int32_t m_AddTroopMaxOnPath = 16;
        int32_t m_AddTroopOnPathSee = 1;
        int32_t m_AddTroopMaxOnPathSee = 5;
        int32_t m_ValBuilding = 128;
        int32_t m_ValAroundBuilding = 1;
        int32_t m_ValRoad = 0;
        int32_t m_ValSeaBoat = 10;
        int32_t m_ValSeaNoBoat = 255;
    };

    explicit simModulePathFinding(wdControllerBase* controller);
    ~simModulePathFinding() override;

    // The published instance, or null.
    static simModulePathFinding* Get();

    // The finders and their contexts, the grids sized to the terrain and zeroed, the debug toggles (game
    // only) and the parameters.
    bool Ignite(const char* name) override;
    // The base step, then the finders and contexts destroyed in pairs.
    bool Shutdown() override;
    const char* GetName() override { return "simModulePathFinding"; }

    const qmArray2<uint8_t>& GetGrid(int32_t index) const { return m_Grids[index]; }
    qmArray2<uint8_t>& GetGrid(int32_t index) { return m_Grids[index]; }
    const Parameters& GetParameters() const { return m_Parameters; }
    float GetCellSize() const { return m_CellSize; }
    simdisPathFinder* GetFinder(int32_t index) const { return m_Finders[index]; }
    simPathFinderContext* GetContext(int32_t index) const { return m_Contexts[index]; }

    // Set by the situation loading once the entities are read, so that the finders rebuild their maps.
    bool AreMapsDirty() const { return m_MapsDirty; }
    void SetMapsDirty(bool dirty) { m_MapsDirty = dirty; }

    // The display switches of the debug toggles "Road Energy", "General Energy" and "Slope".
    bool m_ShowRoadEnergy = false;
    bool m_ShowGeneralEnergy = false;
    bool m_ShowSlope = false;

private:
    void SizeGrids();
    void ReadParameters();
    void DestroyFinders();

    qmArray2<uint8_t> m_Grids[GRID_COUNT];
    Parameters m_Parameters;
    bool m_MapsDirty = false;
    simdisPathFinder* m_Finders[FINDER_COUNT] = {};
    simPathFinderContext* m_Contexts[FINDER_COUNT] = {};
    // The finders' own grid and work list.
    qmArray2<uint8_t> m_WorkGrid;
    qkVector<uint32_t> m_WorkList;
    float m_CellSize = 400.0f;
};

// Sizes a path-finding grid to the terrain: trunc(W x (1 / c) x s + 0.5) by trunc(H x (1 / c) x s + 0.5) for a
// terrain of W x H cells of size s and the module's grid cell size c; a terrain of width 0 leaves the grid
// alone, and so does a grid of that size already.
void ResizeGridToTerrain(const simModulePathFinding& module, qmArray2<uint8_t>& grid);
