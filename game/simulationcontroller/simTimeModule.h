// simTimeModule: the calendar of the simulation (slot 1 of the simulation controller).
#pragma once

#include "wdModuleBase.h"

// Advances the game days from the game clock and runs the daily and monthly updates of the city; its day counting comes
// with the calendar rules. The one instance is published through a global pointer while it lives.
class simTimeModule : public wdModuleBase
{
public:
    explicit simTimeModule(wdControllerBase* controller);
    ~simTimeModule() override;

    // The published instance, or null.
    static simTimeModule* Get();

    const char* GetName() override { return "simTimeModule"; }
};
