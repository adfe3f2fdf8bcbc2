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

    // The surface the ground carpets cover, in square metres, which the carpet manager reports after every
    // change of its totals; the victory of the constructed surface reads it.
    void SetConstructedSurface(float squareMetres) { m_ConstructedSurface = squareMetres; }
    float GetConstructedSurface() const { return m_ConstructedSurface; }

private:
    float m_ConstructedSurface = 0.0f;
};
