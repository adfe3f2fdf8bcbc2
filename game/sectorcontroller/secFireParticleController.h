// secFireParticleController: the sector controller's module that lends fire and smoke particles to burning buildings.
#pragma once

#include "wdModuleBase.h"

// Lends fire and smoke particle systems to burning buildings. So far it takes part in the sector controller's
// lifecycle; it saves nothing (the base Serialize).
class secFireParticleController : public wdModuleBase
{
public:
    explicit secFireParticleController(wdControllerBase* controller);
    ~secFireParticleController() override;

    // The program's instance, or null.
    static secFireParticleController* Get();

    bool Ignite(const char* name) override;
    const char* GetName() override { return "secFireParticleController"; }
};
