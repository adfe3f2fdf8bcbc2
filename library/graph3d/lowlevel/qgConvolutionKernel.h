// qgConvolutionKernel: a small filter kernel of weighted taps at pixel offsets.
#pragma once

#include "qkVector.h"

#include <cstdint>

// The taps, in the order added, of a filter over a pixel's neighbours: the normal-map maker adds a 3 x 3
// horizontal gradient, normalises it and takes its transpose for the vertical one.
class qgConvolutionKernel
{
public:
    struct Tap
    {
        int32_t m_OffsetX = 0;
        int32_t m_OffsetY = 0;
        float m_Weight = 0.0f;
    };

    qgConvolutionKernel() = default;
    qgConvolutionKernel(const qgConvolutionKernel& other) = default;
    // The other's taps (a missing kernel empties this one).
    qgConvolutionKernel& operator=(const qgConvolutionKernel& other) = default;
    qgConvolutionKernel& Assign(const qgConvolutionKernel* other);

    void AddTap(int32_t offsetX, int32_t offsetY, float weight);
    // Every weight divided by the sum of the weights' absolute values; a kernel whose weights are all zero
    // is left as it is.
    void Normalize();
    // Swaps the two offsets of every tap.
    void Transpose();

    const qkVector<Tap>& GetTaps() const { return m_Taps; }
    uint32_t GetNbTaps() const { return uint32_t(m_Taps.size()); }

private:
    qkVector<Tap> m_Taps;
};
