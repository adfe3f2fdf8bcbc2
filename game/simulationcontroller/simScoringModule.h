// simScoringModule: the scoring module: victories and medals (slot 17 of the simulation controller).
#pragma once

#include "wdModuleBase.h"

// Follows the player's progress towards the medals; its victories come with the scoring and media reports.
// The one instance is published through a global pointer while it lives.
class simScoringModule : public wdModuleBase
{
public:
    explicit simScoringModule(wdControllerBase* controller);
    ~simScoringModule() override;

    // The published instance, or null.
    static simScoringModule* Get();

    const char* GetName() override { return "simScoringModule"; }
};
