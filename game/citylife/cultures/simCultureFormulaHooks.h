// simCultureFormulaHooks: what the native culture formulas read of the culture manager and the script natives.
#pragma once

#include "qkHook.h"

#include <cstdint>

// Filled by the culture manager's demand tables and the game's script natives at their Ignite, emptied at their
// Shutdown. Every entry answers the neutral value of a city without them by default.
struct simCultureFormulaHooks
{
    static constexpr const char* TABLE = "simCultureFormulaHooks";

    // The demand of a culture for a need: citizens / the culture's divisor + its demand value, capped by its
    // maximum demand for the need.
    qkHook<float(int32_t culture, int32_t need)> m_GetDemand{TABLE, "GetDemand", 0.0f};
    // The city's factor of the layer supplies.
    qkHook<float()> m_GetLayerFactor{TABLE, "GetLayerFactor", 1.0f};
    // The land supply's two terms beside layer 0: the query building's value and the per-cell table value.
    qkHook<float()> m_GetBuildingLandValue{TABLE, "GetBuildingLandValue", 0.0f};
    qkHook<float()> m_GetCellTableValue{TABLE, "GetCellTableValue", 0.0f};
    // The job availability for a culture at the query building.
    qkHook<float(int32_t culture)> m_GetJobAvailability{TABLE, "GetJobAvailability", 0.0f};
    // The relation term of a culture ("Compute_Satis" of the relation to the query building's culture).
    qkHook<float(int32_t culture)> m_GetRelationTerm{TABLE, "GetRelationTerm", 0.0f};
    // The city's cap factor of attractiveness.
    qkHook<float()> m_GetCapFactor{TABLE, "GetCapFactor", 1.0f};
    // The immigration settings: the Suits, Preppy and Bobos flags and rates, the general rate and the rates of
    // culture-less workers and households.
    qkHook<bool(int32_t culture, float& rate)> m_GetCultureImmigration{TABLE, "GetCultureImmigration", false};
    qkHook<float()> m_GetImmigrationRate{TABLE, "GetImmigrationRate", 0.0f};
    qkHook<float()> m_GetWorkerImmigrationRate{TABLE, "GetWorkerImmigrationRate", 0.0f};
    qkHook<float()> m_GetHouseholdImmigrationRate{TABLE, "GetHouseholdImmigrationRate", 0.0f};
    // The current citizen of the formulas: its culture (-1 without one), its own work value, its home made the
    // query building and cell ("LinkCitoyenHouse"), and its record's satisfaction for its current activity.
    qkHook<int32_t()> m_GetCitizenCulture{TABLE, "GetCitizenCulture", -1};
    qkHook<float()> m_GetCitizenWorkValue{TABLE, "GetCitizenWorkValue", 0.0f};
    qkHook<void()> m_LinkCitizenHouse{TABLE, "LinkCitizenHouse"};
    qkHook<float()> m_GetActivitySatisfaction{TABLE, "GetActivitySatisfaction", 0.0f};
};

// The program's one table.
simCultureFormulaHooks& simGetCultureFormulaHooks();
