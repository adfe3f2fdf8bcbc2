// srdRoadGrid: the road grid's cell conversions.
#include "srdRoadGrid.h"

#include <cmath>
#include <cstdint>

namespace {

// A float held to the range of a cell index, NaN as 0, so that the conversion is always defined.
int32_t ToCellIndex(float value)
{
    // Only NaN differs from itself; it would pass both range tests below and reach a cast that is
    // undefined for it.
    if (!(value == value))
        return 0;
    // This is the largest float below 2^31, so anything from here up becomes INT32_MAX.
    if (value >= 2147483520.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

} // namespace

void srdRoadGrid::Quotients(const P2f& position, float centreOffset, float& qx, float& qy) const
{
    const P2f d = position - m_Origin;
    // The scale must not be zero.
    qx = (d.x * m_M11 + d.y * m_M12 + centreOffset) / m_Scale;
    qy = (d.x * m_M21 + d.y * m_M22 + centreOffset) / m_Scale;
}

srdRoadCell srdRoadGrid::CellOf(const P2f& position, float centreOffset) const
{
    float qx = 0.0f;
    float qy = 0.0f;
    Quotients(position, centreOffset, qx, qy);
    // With scale 2000 and no offset, 3500 gives 1.75 and cell 1, while NearestCell gives 2.
    // Truncation puts -1500 in cell 0 as well.
    return srdRoadCell{ToCellIndex(std::trunc(qx)), ToCellIndex(std::trunc(qy))};
}

srdRoadCell srdRoadGrid::NearestCell(const P2f& position, float centreOffset) const
{
    float qx = 0.0f;
    float qy = 0.0f;
    Quotients(position, centreOffset, qx, qy);
    return srdRoadCell{ToCellIndex(std::round(qx)), ToCellIndex(std::round(qy))};
}

P2f srdRoadGrid::CellPosition(const srdRoadCell& cell, float centreOffset) const
{
    const float u = static_cast<float>(cell.x) * m_Scale - centreOffset;
    const float v = static_cast<float>(cell.y) * m_Scale - centreOffset;
    // Multiplies by the transposed matrix, which undoes Quotients only while the axes are
    // perpendicular and of unit length.
    return P2f(u * m_M11 + v * m_M21 + m_Origin.x, u * m_M12 + v * m_M22 + m_Origin.y);
}
