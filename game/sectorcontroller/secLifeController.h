// secLifeController: the sector controller's module of the ambient life (a plane and seagull flocks).
#pragma once

#include "wdModuleBase.h"

// Flies a plane and seagull flocks near what the player looks at. So far it takes part in the sector controller's
// lifecycle; it saves nothing (the base Serialize).
class secLifeController : public wdModuleBase
{
public:
    explicit secLifeController(wdControllerBase* controller);
    ~secLifeController() override;

    // The program's instance, or null.
    static secLifeController* Get();

    bool Ignite(const char* name) override;
    const char* GetName() override { return "secLifeController"; }
};
