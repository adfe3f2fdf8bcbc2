// entPlayerActionModule: the player action module of the entity controller.
#pragma once

#include "wdModuleBase.h"

// The player action module: registered with the entity controller, reset and shut down with it. The actions
// come with the game-mode interface; it has nothing to save (the base Serialize).
class entPlayerActionModule : public wdModuleBase
{
public:
    explicit entPlayerActionModule(wdControllerBase* controller) : wdModuleBase(controller) {}
    ~entPlayerActionModule() override = default;

    const char* GetName() override { return "entPlayerActionModule"; }
};
