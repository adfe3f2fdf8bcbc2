// simTouristModule: the tourist module (slot 16 of the simulation controller).
#pragma once

#include "wdModuleBase.h"

// Brings tourists to the city's hotels; its tourists come with the tourism part of the simulation.
// The one instance is published through a global pointer while it lives.
class simTouristModule : public wdModuleBase
{
public:
    explicit simTouristModule(wdControllerBase* controller);
    ~simTouristModule() override;

    // The published instance, or null.
    static simTouristModule* Get();

    const char* GetName() override { return "simTouristModule"; }
};
