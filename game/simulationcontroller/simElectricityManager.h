// simElectricityManager: the electricity and waste manager (slot 11 of the simulation controller).
#pragma once

#include "wdModuleBase.h"

// Balances the electricity and the waste of the city each month; its balances come with the city rules.
// The one instance is published through a global pointer while it lives.
class simElectricityManager : public wdModuleBase
{
public:
    explicit simElectricityManager(wdControllerBase* controller);
    ~simElectricityManager() override;

    // The published instance, or null.
    static simElectricityManager* Get();

    const char* GetName() override { return "simElectricityManager"; }
};
