// entManager: the lowering of the ground under a surface carpet.
#include "entManager.h"

#include "P2f.h"
#include "qmGeometry2D.h"
#include "tcTerrainController.h"

#include <algorithm>
#include <cmath>

// Turns the carpet's height into a raw height-field limit, then walks the samples in a box around
// the polygon and cuts down those inside it that stand higher. Samples are only ever lowered, so
// repeating a call changes nothing. The field and then the terrain are told of the whole box, and
// only when a sample changed.
void entManager::FlattenGround(const qkVector<P2f>& polygon, const P2f& centre, const P2f& size, float height)
{
    tcTerrainController* terrain = tcTerrainController::Get();
    tcHeightField* field = terrain != nullptr ? terrain->GetHeightField() : nullptr;
    if (field == nullptr || polygon.size() < 3 || !std::isfinite(height))
        return;
    qmArray2<uint16_t>& heights = field->GetHeights();
    const float cell = field->GetCellSize(), scale = field->GetHeightScale();
    if (heights.GetData() == nullptr || !(cell > 0.0f) || !(scale > 0.0f))
        return;
    // The box to look in: the carpet's box, grown to hold the enlarged polygon.
    qmRect2f box;
    GetPointListBounds(polygon, box, 0.0f);
    box.xmin = std::min(box.xmin, centre.x - size.x * 0.5f);
    box.ymin = std::min(box.ymin, centre.y - size.y * 0.5f);
    box.xmax = std::max(box.xmax, centre.x + size.x * 0.5f);
    box.ymax = std::max(box.ymax, centre.y + size.y * 0.5f);
    const int32_t width = int32_t(heights.GetWidth()), rows = int32_t(heights.GetHeight());
    // Maps a world coordinate to a sample index held within 0 to count - 1; the negated test also
    // sends NaN to 0. With a cell of 2, 7.0 gives 3.
    auto sample = [cell](float v, int32_t count) {
        const double s = std::floor(double(v) / double(cell));
        return !(s > 0.0) ? 0 : s >= double(count - 1) ? count - 1 : int32_t(s);
    };
    const int32_t x0 = sample(box.xmin, width), x1 = std::min(width - 1, sample(box.xmax, width) + 1);
    const int32_t y0 = sample(box.ymin, rows), y1 = std::min(rows - 1, sample(box.ymax, rows) + 1);
    // In raw units, height 20 at scale 0.5 gives 40 - 10 = 30; height 4 gives -2, which the cap
    // clamps to 0 before the unsigned cast.
    const double limit = std::floor(double(height) / double(scale)) - 10.0;
    const uint16_t cap = limit <= 0.0 ? uint16_t(0) : limit >= 65535.0 ? uint16_t(65535) : uint16_t(limit);
    bool changed = false;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
        {
            uint16_t& raw = heights.At(uint32_t(x), uint32_t(y));
            if (raw <= cap || !IsPointInPolygon2D(polygon, P2f(float(x) * cell, float(y) * cell), false))
                continue;
            raw = cap;
            changed = true;
        }
    if (changed)
    {
        field->NoteHeightsChanged(x0, y0, x1, y1);
        terrain->OnHeightsChanged(x0, y0, x1, y1, false);
    }
}
