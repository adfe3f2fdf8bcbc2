// qgViewPort: setting and applying the engine's viewport.
#include "qgViewPort.h"

#include "dispDev.h"

#include <cmath>

namespace {

// Truncation toward zero; what no unsigned number can hold (negative, not a number, too large) is clamped.
uint32_t TruncateToPixel(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 4294967040.0f)
        return 0xFFFFFF00u;
    return uint32_t(std::trunc(value));
}

} // namespace

void qgViewPort::Set(float x, float y, float width, float height, float minZ, float maxZ)
{
    m_X = TruncateToPixel(x);
    m_Y = TruncateToPixel(y);
    m_Width = TruncateToPixel(width);
    m_Height = TruncateToPixel(height);
    m_MinZ = minZ;
    m_MaxZ = maxZ;
}

void qgViewPort::Apply() const
{
    if (dispDev* dev = dispDev::GetCurrent())
        dev->SetViewPort(*this);
}
