// simResidenceBuilderManager: the residence builder: construction of houses by the simulation (slot 6 of the simulation
// controller).
#pragma once

#include "wdModuleBase.h"

// Builds houses where the simulation asks for them; its construction rules come with the city rules. It takes part in
// the late start of the controller. The one instance is published through a global pointer while it lives.
class simResidenceBuilderManager : public wdModuleBase
{
public:
    explicit simResidenceBuilderManager(wdControllerBase* controller);
    ~simResidenceBuilderManager() override;

    // The published instance, or null.
    static simResidenceBuilderManager* Get();

    const char* GetName() override { return "simResidenceBuilderManager"; }
};
