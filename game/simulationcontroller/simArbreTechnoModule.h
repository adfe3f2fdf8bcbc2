// simArbreTechnoModule: the technology tree (slot 15 of the simulation controller).
#pragma once

#include "wdModuleBase.h"

// Decides which constructions the player may build; its tree comes with the city rules.
// The one instance is published through a global pointer while it lives.
class simArbreTechnoModule : public wdModuleBase
{
public:
    explicit simArbreTechnoModule(wdControllerBase* controller);
    ~simArbreTechnoModule() override;

    // The published instance, or null.
    static simArbreTechnoModule* Get();

    const char* GetName() override { return "simArbreTechnoModule"; }
};
