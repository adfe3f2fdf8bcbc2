// qoCurveSeries: one series of a scrolling curve: its samples, their range, visibility and colour.
#pragma once

#include "qkVector.h"

#include <cstdint>

// The samples of one series, oldest first, with the minimum and maximum over all of them (a series without
// samples keeps the largest 32-bit value as minimum and the smallest as maximum).
struct qoCurveSeries
{
    qkVector<int32_t> m_Samples;
    int32_t m_Minimum = INT32_MAX;
    int32_t m_Maximum = INT32_MIN;
    uint8_t m_Visible = 0;
    // Blue, green, red, alpha.
    uint8_t m_Color[4] = {0, 0, 0, 0};

    uint32_t GetSampleCount() const { return static_cast<uint32_t>(m_Samples.size()); }
    // Computes the minimum and maximum again over all samples.
    void UpdateRange();
    // The colour packed as 0xAARRGGBB.
    uint32_t GetColor() const;
};
