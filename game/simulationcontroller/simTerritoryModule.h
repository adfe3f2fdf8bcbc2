// simTerritoryModule: the territory module: the districts of the map and their owners (slot 3 of the simulation
// controller).
#pragma once

#include "wdModuleBase.h"

// Keeps the districts of the map with their borders and owners; the districts come with the territory rules. It takes
// part in the late start and the post-link step of the controller. The one instance is published through a global
// pointer while it lives.
class simTerritoryModule : public wdModuleBase
{
public:
    explicit simTerritoryModule(wdControllerBase* controller);
    ~simTerritoryModule() override;

    // The published instance, or null.
    static simTerritoryModule* Get();

    const char* GetName() override { return "simTerritoryModule"; }
};
