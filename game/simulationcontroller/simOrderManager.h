// simOrderManager: the order manager of the simulation (slot 5 of the simulation controller).
#pragma once

#include "wdModuleBase.h"

// Keeps the orders given to the city's services; its orders come with the city rules.
// The one instance is published through a global pointer while it lives.
class simOrderManager : public wdModuleBase
{
public:
    explicit simOrderManager(wdControllerBase* controller);
    ~simOrderManager() override;

    // The published instance, or null.
    static simOrderManager* Get();

    const char* GetName() override { return "simOrderManager"; }
};
