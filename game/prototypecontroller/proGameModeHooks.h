// proPrototypeControllerHooks: the calls the prototype controller makes into the subsystems built above it.
#pragma once

class qkINI;

// The prototype controller runs post-load steps of subsystems that are built on the prototypes (the
// terrain brushes, placement, the entities, the carpets, the construction panel, the graphics options, the
// city hall) and asks the camera and the graphics options for their state. Those
// subsystems cannot be called by name from here, so each puts its operation into this one table when it
// starts; the controller calls what is there and takes the default of what is not.
struct proPrototypeControllerHooks
{
    // State.
    bool (*m_IsWorldEditor)() = nullptr;                // default false: the game
    bool (*m_GetTreeLodDistance)(float* out) = nullptr; // the current camera's "TreeLODDistance"; none: no change
    bool (*m_IsTreeFeatureOn)() = nullptr;              // the graphics options' test for the tree mode 2
    int (*m_GetGraphicsDetailLevel)() = nullptr;        // 0 to 2; default 0
    qkINI* (*m_GetBrushForestSetIni)() = nullptr;       // the terrain brushes' current forest-set file

    // The construction panel's catalogue rebuild, after the table is filled.
    void (*m_RebuildConstructionCatalogue)() = nullptr;

    // The post-load steps at the end of PostIgnite, in the order they run.
    void (*m_LoadForestBrushSet)() = nullptr;        // the terrain brush module
    void (*m_ResolveSnapAnchor)() = nullptr;         // placement's snapping anchor prototype
    void (*m_FillEntityPrototypeSlots)() = nullptr;  // the entity controller's slots and gauge texture
    void (*m_ReadCarpetParameters)() = nullptr;      // the carpet manager
    void (*m_RefreshConstructionPanel)() = nullptr;  // after the cache is written
    void (*m_ReadLargeBuildings)() = nullptr;        // the graphics options
    void (*m_ResolveCityHallPrototypes)() = nullptr; // the city-hall module
};

// The program's one table; every entry is empty until a subsystem fills it.
proPrototypeControllerHooks& proGetPrototypeControllerHooks();
