// smoMobilierManager: the street-furniture module (slot 8 of the simulation controller).
#pragma once

#include "wdModuleBase.h"

// Keeps the street furniture beside the roads; the furniture comes with the roads. It takes part in the late start of
// the controller. The one instance is published through a global pointer while it lives.
class smoMobilierManager : public wdModuleBase
{
public:
    explicit smoMobilierManager(wdControllerBase* controller);
    ~smoMobilierManager() override;

    // The published instance, or null.
    static smoMobilierManager* Get();

    const char* GetName() override { return "smoMobilierManager"; }
};
