// simCityVar: the city variation: the four drifting values, the city-level watch and the fifteen catastrophes.
#pragma once

#include "simCityCataRecord.h"

#include <cstdint>

class qkStreamIO;
class qscFunctionCtrl;

// The mission scripts make four values (security, serenity, leisure, health) drift from a first to a second value
// between two dates; the city-level watch keeps the highest house level reached and the upset state of a city whose
// level does not rise; the fifteen catastrophe records follow their curves day by day. The one instance is published
// through a global pointer while it lives.
class simCityVar
{
public:
    static constexpr uint32_t CATASTROPHE_COUNT = 15;
    static constexpr uint32_t VERSION = 2;
    static constexpr uint32_t LEVEL_COUNT = 10;
    static constexpr uint32_t TAX_STATES = 5;
    static constexpr int64_t GRACE_PERIOD = 30000000;

    // The slots' names, in order.
    static const char* CatastropheName(uint32_t index);

    explicit simCityVar(uint32_t catastrophes = CATASTROPHE_COUNT);
    uint32_t GetCatastropheCount() const { return CATASTROPHE_COUNT; }
    // The settings are the values of Reset; there is nothing to read.
    bool LoadSettings();
    ~simCityVar();
    simCityVar(const simCityVar&) = delete;
    simCityVar& operator=(const simCityVar&) = delete;

    // The published instance, or null.
    static simCityVar* Get();

    void Reset();
    // Once per game day at that game time (milliseconds of the step clock): the catastrophes, then the variation.
    void DailyUpdate(int64_t now);
    // The variation alone at that game time.
    void UpdateVariation(int64_t now);
    // The city's five-day recount: the level it computed for a player; missionNumber is the city's mission.
    void UpdateCityLevel(int32_t level, bool force, int64_t now, int32_t missionNumber);
    // The start of a game at that game time: level 0, no upset, and a grace period before the watch begins.
    void StartWatch(int64_t now);
    void SetUpsetState(int32_t state);

    // The record inside the city record; false when the stream ended inside it.
    bool Serialize(qkStreamIO& stream);

    // The script functions of the variation and the watch.
    static void RegisterScriptFunctions(qscFunctionCtrl& functions);
    // What the script setters store.
    void SetVariationDate(int32_t start, int32_t end);
    void SetVariationDifficulty(int32_t mode);
    // Pair 0 security, 1 serenity, 2 leisure, 3 health.
    void SetVariation(uint32_t pair, int32_t first, int32_t second);
    void SetUpsetWaitPeriodByLevel(int32_t seconds, int32_t level);
    void SetUpsetDelayByLevel(int32_t seconds, int32_t level);
    void SetUpsetTaxImpact(float value, int32_t state);

    simCityCataRecord m_Catastrophes[CATASTROPHE_COUNT];
    float m_CataGlobalFactor = 1.0f;
    int32_t m_SecurityFeelingLevel = 2;
    int32_t m_VariationStart = 300;
    int32_t m_VariationEnd = 7200;
    int32_t m_VariationMode = 0;
    int32_t m_First[4] = {};
    int32_t m_Second[4] = {};
    float m_Results[4] = {};
    int32_t m_LevelPercentile = 20;
    int32_t m_MaxWatchedLevel = 8;
    int64_t m_WaitPeriod[LEVEL_COUNT] = {};
    int64_t m_Delay[LEVEL_COUNT] = {};
    float m_TaxImpact[TAX_STATES] = {};
    int32_t m_CityLevel = 0;
    int32_t m_UpsetState = 0;
    int64_t m_LastLevelChange = 0;
    int64_t m_GraceEnd = 0;
};
