// simGangLordModule: the gang lords (slot 14 of the simulation controller).
#pragma once

#include "wdModuleBase.h"

// Runs the gang lords of the city; their rules come with the media buildings and gang lords.
// The one instance is published through a global pointer while it lives.
class simGangLordModule : public wdModuleBase
{
public:
    explicit simGangLordModule(wdControllerBase* controller);
    ~simGangLordModule() override;

    // The published instance, or null.
    static simGangLordModule* Get();

    const char* GetName() override { return "simGangLordModule"; }
};
