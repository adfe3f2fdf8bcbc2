// srdRoadManager: the road network module (slot 7 of the simulation controller).
#pragma once

#include "wdModuleBase.h"

// Keeps the road points and segments of the city; the network comes with the roads. Its Render runs only through the
// world's road layer (RenderRoadModule), never in the controller's own render. The one instance is published through a
// global pointer while it lives.
class srdRoadManager : public wdModuleBase
{
public:
    explicit srdRoadManager(wdControllerBase* controller);
    ~srdRoadManager() override;

    // The published instance, or null.
    static srdRoadManager* Get();

    const char* GetName() override { return "srdRoadManager"; }
};
