// simCityVar: the variation state of the city: catastrophe records, the drifting city values and the level watch.
#pragma once

#include "qkString.h"

#include <cstdint>

class qkStreamIO;

// Made by the city with its catastrophe records, it keeps the drifting values that the mission scripts set, the
// threshold and the level of the city-level computation, and the fifteen catastrophe records; their daily rules
// come with the city rules. The one instance is published through a global pointer while it lives.
class simCityVar
{
public:
    static constexpr uint32_t CATASTROPHE_COUNT = 15;
    static constexpr uint32_t LEVEL_COUNT = 10;
    static constexpr uint32_t BLOCK_VERSION = 2;
    static constexpr uint32_t CATASTROPHE_VERSION = 2;

    // One catastrophe: its intensity curve over four times and its advisor pop-up.
    struct Catastrophe
    {
        qkString m_Name;
        float m_Tuning[2] = {0.125f, 0.5f};
        uint8_t m_Active = 0;
        float m_Intensity = 0.0f;
        float m_Peak = 1.0f;
        int64_t m_Times[4] = {};
        int64_t m_AdvisorTime = 0;
        uint8_t m_AdvisorShown = 0;
        qkString m_AdvisorKey;
    };

    explicit simCityVar(uint32_t catastrophes);
    uint32_t GetCatastropheCount() const { return m_Catastrophes; }
    // Reads the settings; so far there are none to read.
    bool LoadSettings();
    // The values of a new city; every catastrophe record as made, named after its slot.
    void Reset();
    // The record inside the city's block (tagged, version 2). Reading refuses, changing nothing, a record cut
    // short or damaged; a newer version is reported ("Version Inconnue") and read no further.
    bool Serialize(qkStreamIO& stream);
    ~simCityVar();
    simCityVar(const simCityVar&) = delete;
    simCityVar& operator=(const simCityVar&) = delete;

    // The published instance, or null.
    static simCityVar* Get();

    // The record's fields, in their order.
    Catastrophe m_Records[CATASTROPHE_COUNT];
    float m_CataGlobalFactor = 1.0f;
    int32_t m_SecurityFeelingLevel = 2;
    int32_t m_VariationStart = 300;
    int32_t m_VariationEnd = 7200;
    int32_t m_VariationMode = 0;
    int32_t m_VariationFirst[4] = {};
    int32_t m_VariationSecond[4] = {};
    float m_VariationResult[4] = {};
    int32_t m_LevelPercentile = 20;
    int32_t m_MaxWatchedLevel = 8;
    int64_t m_WaitPeriod[LEVEL_COUNT] = {};
    int64_t m_Delay[LEVEL_COUNT] = {};
    float m_TaxImpact[5] = {1.0f, 0.9f, 0.75f, 0.5f, 0.33f};
    int32_t m_CityLevel = 0;
    int32_t m_UpsetState = 0;
    int64_t m_LastLevelChange = 0;
    int64_t m_GraceEnd = 0;

private:
    uint32_t m_Catastrophes;
};
