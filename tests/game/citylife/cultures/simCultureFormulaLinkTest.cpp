// Tests of what the simulation gives the native culture formulas: the demands of the parameters' tables growing
// with the town, the demography's immigration rates and flags, and the filling of the formulas' hooks.
#include "simCultureFormulaLink.h"
#include "cSimParameters.h"
#include "simCultureFormulaHooks.h"
#include "simCultureFormulas.h"
#include "simCultureTestSupport.h"
#include "simDemography.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class simCultureFormulaLinkTest : public simCultureManagerTest
{
protected:
    vhKeptHooks m_Kept;
    cSimParameters m_Parameters;
    simDemography m_Demography;
};

TEST_F(simCultureFormulaLinkTest, TheDemandIsTheTablesValuePlusTheTownSizeDemandUpToItsMaximum)
{
    // The parameters' table: Suits' job 100, procurement 90, land 20; LowLife's safety 0; every maximum 100.
    const struct
    {
        int32_t m_Culture;
        int32_t m_Need;
        float m_Demand;
    } empty[] = {{0, simNEED_JOB, 100.0f},   {0, simNEED_PROCUREMENT, 90.0f},   {0, simNEED_LAND, 20.0f},
                 {3, simNEED_SAFETY, 0.0f},  {1, simNEED_ENTERTAINMENT, 70.0f}, {5, simNEED_EDUCATION, 50.0f},
                 {2, simNEED_HEALTH, 70.0f}, {0, simNEED_COUNT, -1.0f},         {6, simNEED_JOB, -1.0f},
                 {-1, simNEED_LAND, -1.0f}};
    for (const auto& c : empty)
    {
        SCOPED_TRACE(c.m_Culture * 10 + c.m_Need);
        EXPECT_FLOAT_EQ(simCultureFormulaLink::ComputeDemand(c.m_Culture, c.m_Need), c.m_Demand);
    }
    // Twelve citizens and a Suits factor of 4 (the demography keeps Preppy's first, then Suits'): 3 more.
    for (int32_t i = 0; i < 12; ++i)
        Citizen(i % 6);
    m_Demography.ExigenceTownSizeFactor[1] = 4.0f;
    EXPECT_FLOAT_EQ(simCultureFormulaLink::ComputeTownSizeDemand(0), 3.0f);
    EXPECT_FLOAT_EQ(simCultureFormulaLink::ComputeDemand(0, simNEED_LAND), 23.0f);
    EXPECT_FLOAT_EQ(simCultureFormulaLink::ComputeDemand(0, simNEED_PROCUREMENT), 93.0f);
    EXPECT_FLOAT_EQ(simCultureFormulaLink::ComputeDemand(0, simNEED_JOB), 100.0f) << "capped by its maximum";
    // LowLife's factor is the last; a factor of 0, or not a number, adds nothing.
    m_Demography.ExigenceTownSizeFactor[5] = 0.5f;
    EXPECT_FLOAT_EQ(simCultureFormulaLink::ComputeDemand(3, simNEED_SAFETY), 24.0f);
    EXPECT_FLOAT_EQ(simCultureFormulaLink::ComputeTownSizeDemand(1), 0.0f);
    m_Demography.ExigenceTownSizeFactor[5] = NAN;
    EXPECT_FLOAT_EQ(simCultureFormulaLink::ComputeDemand(3, simNEED_SAFETY), 0.0f);
    EXPECT_FLOAT_EQ(simCultureFormulaLink::ComputeTownSizeDemand(9), -1.0f);
}

TEST_F(simCultureFormulaLinkTest, TheFormulasReadTheDemographysRatesOnceTheirImmigrationStarted)
{
    simCultureFormulaLink::Fill();
    m_Demography.ImmigRateSuits = 4.0f;
    m_Demography.ImmigRatePreppy = 5.0f;
    m_Demography.ImmigRateBobos = 6.0f;
    m_Demography.ImmigRatePoor = 7.0f;
    m_Demography.ImmigRateIncoloreWorker = 8.0f;
    m_Demography.ImmigRateIncoloreHouse = 9.0f;
    for (int32_t culture = 0; culture < 6; ++culture)
    {
        SCOPED_TRACE(culture);
        const bool started = culture == 2 || culture == 3 || culture == 4;
        EXPECT_FLOAT_EQ(ComputeRateImmigrationByCulture(culture), started ? 7.0f : 0.0f);
    }
    m_Demography.m_ImmigrationStarted[0] = true;
    m_Demography.m_ImmigrationStarted[5] = true;
    EXPECT_FLOAT_EQ(ComputeRateImmigrationByCulture(0), 4.0f);
    EXPECT_FLOAT_EQ(ComputeRateImmigrationByCulture(1), 0.0f);
    EXPECT_FLOAT_EQ(ComputeRateImmigrationByCulture(5), 6.0f);
    EXPECT_FLOAT_EQ(ComputeRateImmigrationIncoloreWorker(), 8.0f);
    EXPECT_FLOAT_EQ(ComputeRateImmigrationIncoloreHouse(), 9.0f);
    // The needs read the demand: with no layer and no job reach, safety of LowLife (demand 0) is 100, of Preppy
    // (demand 100) 0; the job reach answers 0 without a map manager.
    EXPECT_TRUE(simGetCultureFormulaHooks().m_GetDemand.IsFilled());
    EXPECT_TRUE(simGetCultureFormulaHooks().m_GetJobAvailability.IsFilled());
    InitCultures();
    EXPECT_FLOAT_EQ(ComputeNeedSatisfaction(3, simNEED_SAFETY), 100.0f);
    EXPECT_FLOAT_EQ(ComputeNeedSatisfaction(1, simNEED_SAFETY), 0.0f);
    EXPECT_FLOAT_EQ(simGetCultureFormulaHooks().m_GetJobAvailability(0), 0.0f);
    EXPECT_FLOAT_EQ(simGetCultureFormulaHooks().m_GetLayerFactor(), m_Parameters.m_CoefLayer);
    simCultureFormulaLink::Clear();
    EXPECT_FALSE(simGetCultureFormulaHooks().m_GetLayerFactor.IsFilled());
    EXPECT_FALSE(simGetCultureFormulaHooks().m_GetImmigrationRate.IsFilled());
    EXPECT_FALSE(simGetCultureFormulaHooks().m_GetDemand.IsFilled());
    EXPECT_FALSE(simGetCultureFormulaHooks().m_GetJobAvailability.IsFilled());
}

} // namespace
