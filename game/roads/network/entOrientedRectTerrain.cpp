// entOrientedRect: the containment test and the lowering of the height field under a rectangle.
#include "entOrientedRect.h"

#include "srdMeshSegment.h"
#include "srdRoadGround.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

bool entOrientedRect::Contains(const P2f& point) const
{
    // The axes have unit length, so the two dot products are distances that compare directly with
    // the width and the height.
    const P2f d = point - m_Corner;
    const float along = d.Dot(m_AxisX);
    const float across = d.Dot(m_AxisY);
    return along >= 0.0f && along <= m_fWidth && across >= 0.0f && across <= m_fHeight;
}

bool entOrientedRect::LowerTerrain(const srdMeshSegment& segment, float offset) const
{
    srdRoadGround* ground = srdRoadGround::Get();
    if (ground == nullptr)
        return false;
    const float cell = ground->GetCellSize();
    const float scale = ground->GetHeightScale();
    const int32_t columns = ground->GetSamplesX();
    const int32_t rows = ground->GetSamplesY();
    // The negated comparisons also turn away values that are not numbers; both the cell size and
    // the scale are divisors below.
    if (!(cell > 0.0f) || !(scale > 0.0f) || columns <= 0 || rows <= 0)
        return false;
    float xmin = FLT_MAX;
    float ymin = FLT_MAX;
    float xmax = -FLT_MAX;
    float ymax = -FLT_MAX;
    for (int k = 0; k < 4; ++k)
    {
        const P2f c = GetCorner(k);
        xmin = std::min(xmin, c.x);
        ymin = std::min(ymin, c.y);
        xmax = std::max(xmax, c.x);
        ymax = std::max(ymax, c.y);
    }
    // Sample indices of the bounding box, clamped to the map; a box wholly outside the map touches nothing.
    auto first = [cell](float value) { return std::ceil(value / cell); };
    // Rounding the low side up and the high side down keeps only samples within the box: with a
    // cell of 100, a range from 150 to 420 gives the indices 2 to 4.
    auto last = [cell](float value) { return std::floor(value / cell); };
    const float c0f = std::max(first(xmin), 0.0f);
    const float r0f = std::max(first(ymin), 0.0f);
    const float c1f = std::min(last(xmax), static_cast<float>(columns - 1));
    const float r1f = std::min(last(ymax), static_cast<float>(rows - 1));
    // A box that falls between two samples ends here too, as its rounded-up start exceeds its
    // rounded-down end.
    if (!(c0f <= c1f) || !(r0f <= r1f))
        return false;
    const int32_t c0 = static_cast<int32_t>(c0f);
    const int32_t c1 = static_cast<int32_t>(c1f);
    const int32_t r0 = static_cast<int32_t>(r0f);
    const int32_t r1 = static_cast<int32_t>(r1f);
    bool changed = false;
    for (int32_t row = r0; row <= r1; ++row)
        for (int32_t column = c0; column <= c1; ++column)
        {
            const P2f sample(static_cast<float>(column) * cell, static_cast<float>(row) * cell);
            // The box around a tilted rectangle also holds samples outside the rectangle, so each
            // one is tested.
            if (!Contains(sample))
                continue;
            const float height = segment.GetFlatHeight(segment.Project(sample), cell) + offset;
            const float raw = height / scale;
            const float clamped = raw > 0.0f ? std::min(raw, 65535.0f) : 0.0f; // NaN and below 0 give 0
            // The cast drops the fraction, so a positive height is stored at or below the wanted
            // one: 25 at a scale of 10 becomes 2, which stands for 20.
            const uint16_t target = static_cast<uint16_t>(clamped);
            if (target < ground->GetRawHeight(column, row))
            {
                ground->SetRawHeight(column, row, target);
                changed = true;
            }
        }
    // The range passed on is the whole clamped box, which may include samples that kept their
    // height.
    if (changed)
        ground->OnHeightsChanged(c0, r0, c1, r1);
    return changed;
}
