// simOrderManager: the order manager (slot 5 of the simulation controller).
#pragma once

#include "wdModuleBase.h"

// A module without simulation work: it registers with the controller and answers the lifecycle as the base does.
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
