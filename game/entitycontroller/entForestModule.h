// entForestModule: the forest module of the entity controller.
#pragma once

#include "wdModuleBase.h"

// The forest module: registered with the entity controller, reset, linked and shut down with it. Its forests
// and its region updates after terrain changes come with the forests; it has nothing to save (the base
// Serialize).
class entForestModule : public wdModuleBase
{
public:
    explicit entForestModule(wdControllerBase* controller) : wdModuleBase(controller) {}
    ~entForestModule() override = default;

    const char* GetName() override { return "entForestModule"; }
};
