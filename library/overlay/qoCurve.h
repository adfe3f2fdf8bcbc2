// qoCurve: one curve of the curve graph: its samples, their range, visibility and colour.
#pragma once

#include "qkVector.h"

#include <cstdint>

// The samples of one curve, oldest first, with the minimum and maximum over all of them.
struct qoCurve
{
    qkVector<int32_t> m_Samples;
    int32_t m_Minimum = 0;
    int32_t m_Maximum = 0;
    uint8_t m_Visible = 0;
    // Blue, green, red, alpha.
    uint8_t m_Color[4] = {0, 0, 0, 255};

    uint32_t GetSampleCount() const { return static_cast<uint32_t>(m_Samples.size()); }
    // Computes the minimum and maximum again over all samples (an empty curve keeps the starting values: the
    // largest 32-bit integer as minimum, the smallest as maximum).
    void UpdateRange();
};
