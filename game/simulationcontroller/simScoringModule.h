// simScoringModule: the scoring module: victories and medals (slot 17 of the simulation controller).
#pragma once

#include "wdModuleBase.h"

#include <cstdint>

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

    // The population and the six culture shares of the population panel, which the population and culture-share
    // objectives read.
    void SetPopulation(int32_t population, const int32_t (&shares)[6])
    {
        m_Population = population;
        for (int32_t c = 0; c < 6; ++c)
            m_Shares[c] = shares[c];
    }
    int32_t GetPopulation() const { return m_Population; }
    int32_t GetShare(int32_t culture) const { return culture >= 0 && culture < 6 ? m_Shares[culture] : 0; }

private:
    float m_ConstructedSurface = 0.0f;
    int32_t m_Population = 0;
    int32_t m_Shares[6] = {};
};
