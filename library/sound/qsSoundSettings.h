// qsSoundSettings: the settings block of a sound database entry, copied as one piece into each of its sounds.
#pragma once

#include <cstdint>

// The keys of an entry section in their order and layout.
struct qsSoundSettings
{
    uint8_t m_Streaming = 0;    // USE_STREAMING
    uint8_t m_Is3D = 0;         // USE_3D
    uint8_t m_Loop = 0;         // LOOP
    uint8_t m_KeepInMemory = 0; // KEEP_IN_MEMORY
    int32_t m_Priority = 100;   // PRIORITY
    int32_t m_Category = -1;    // CATEGORY
    int32_t m_UserParam = -1;   // USER_PARAM
    int32_t m_StartDelay = -1;  // START_DELAY, milliseconds; -1: none
    int32_t m_Volume = 100;     // VOLUME, percent
    float m_MinDistance = 0.0f; // 3D_MIN_DISTANCE
    float m_MaxDistance = 0.0f; // 3D_MAX_DISTANCE
};
