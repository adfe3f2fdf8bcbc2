// qgConvolutionKernel: adding, normalising, transposing and copying taps.
#include "qgConvolutionKernel.h"

#include <cmath>
#include <utility>

qgConvolutionKernel& qgConvolutionKernel::Assign(const qgConvolutionKernel* other)
{
    if (other == nullptr)
        m_Taps.clear();
    else if (other != this)
        m_Taps = other->m_Taps;
    return *this;
}

void qgConvolutionKernel::AddTap(int32_t offsetX, int32_t offsetY, float weight)
{
    Tap tap;
    tap.m_OffsetX = offsetX;
    tap.m_OffsetY = offsetY;
    tap.m_Weight = weight;
    m_Taps.push_back(tap);
}

void qgConvolutionKernel::Normalize()
{
    float sum = 0.0f;
    for (const Tap& tap : m_Taps)
        sum += std::fabs(tap.m_Weight);
    // All weights zero: nothing to divide by, and the kernel already sums to nothing.
    if (sum == 0.0f)
        return;
    for (Tap& tap : m_Taps)
        tap.m_Weight /= sum;
}

void qgConvolutionKernel::Transpose()
{
    for (Tap& tap : m_Taps)
        std::swap(tap.m_OffsetX, tap.m_OffsetY);
}
