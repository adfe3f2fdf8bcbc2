// simCityCataRecord: one catastrophe of the city: its intensity curve over game time and its advisor pop-up.
#pragma once

#include "qkString.h"

#include <cstdint>

class qkStreamIO;

// A catastrophe rises from its start to its peak, holds until its plateau end and falls to its end, where it stops;
// the advisor shows its text once the advisor time has passed. Only a loaded city record starts one.
class simCityCataRecord
{
public:
    static constexpr uint32_t VERSION = 2;

    simCityCataRecord();

    // The values of construction, with the slot's name.
    void Reset(const char* name);
    // The daily step at that game time (milliseconds of the step clock).
    void DailyUpdate(int64_t now);
    // The record inside the city variation's record; false when the stream ended inside it.
    bool Serialize(qkStreamIO& stream);

    qkString m_Name;
    float m_TuningA = 0.125f;
    float m_TuningB = 0.5f;
    bool m_Active = false;
    float m_Intensity = 0.0f;
    float m_PeakIntensity = 1.0f;
    int64_t m_Start = 0;
    int64_t m_Peak = 0;
    int64_t m_PlateauEnd = 0;
    int64_t m_End = 0;
    int64_t m_AdvisorTime = 0;
    bool m_AdvisorShown = false;
    qkString m_AdvisorKey;
};
