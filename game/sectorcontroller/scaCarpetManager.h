// scaCarpetManager: the sector controller's module of the ground carpets.
#pragma once

#include "wdModuleBase.h"

// Holds the ground carpets that cover the free ground between roads and buildings. So far it takes part in the
// sector controller's lifecycle under its block name; the carpets, their drawer and their situation block come
// with the carpet manager's own work (its Serialize is the base's until then: no block, no failure).
class scaCarpetManager : public wdModuleBase
{
public:
    explicit scaCarpetManager(wdControllerBase* controller);
    ~scaCarpetManager() override;

    // The program's instance, or null.
    static scaCarpetManager* Get();

    bool Ignite(const char* name) override;
    // The post-ignite step the sector controller calls (the drawer's start once the drawer exists).
    bool PostIgnite();
    const char* GetName() override { return "scaCarpetManager"; }
};
