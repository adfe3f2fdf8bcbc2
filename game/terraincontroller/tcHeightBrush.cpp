// tcHeightBrush: the height brushes' keys, images and the cell function of each shape.
#include "tcHeightBrush.h"

#include "cVirtualTable.h"
#include "qgImageClass.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "qkReportError.h"
#include "tcBrushModule.h"
#include "tcTerrainController.h"
#include "wdMessageCodes.h"

#include <algorithm>
#include <cmath>

namespace {

// trunc of a product, kept within int32_t whatever the amount (not a number gives 0).
inline int32_t Trunc(float v)
{
    // Not a number fails both comparisons and so reaches the final 0; the limits of 2.0e9 lie
    // inside int32_t, so the conversion is defined for whatever value reaches it.
    return v >= -2.0e9f ? (v <= 2.0e9f ? int32_t(v) : 2000000000) : (v < -2.0e9f ? -2000000000 : 0);
}
inline int32_t Trunc(double v)
{
    return v >= -2.0e9 ? (v <= 2.0e9 ? int32_t(v) : 2000000000) : (v < -2.0e9 ? -2000000000 : 0);
}

// Takes the sum in 64 bits, so a sample plus the largest step from Trunc cannot overflow before it
// is held to 0..65535. Without this, lowering a sample of 10 by 20 would wrap to 65526 instead of
// stopping at 0.
inline uint16_t Clamp(int64_t h)
{
    return uint16_t(std::min<int64_t>(std::max<int64_t>(h, 0), 65535));
}

// 2 cos(m^4) - 1 with m = 4 r^2: 1 at the centre, falling to 0.08 at the inscribed circle.
float Falloff(float r2)
{
    // The eighth power of the radius keeps a broad plateau: at half the radius r2 is 0.0625, m is
    // 0.25 and the result is still about 1. Just past r2 = 0.25 the value turns negative, so
    // callers must reject those samples first.
    const float m = 4.0f * r2;
    return 2.0f * std::cos(m * m * m * m) - 1.0f;
}

} // namespace

tcHeightBrush::Shape tcHeightBrush::ShapeOfId(int32_t id)
{
    switch (id)
    {
    case 1:
        return SHAPE_CONE;
    case 2:
        return SHAPE_PEAK;
    case 7:
    case 8:
    case 9:
    case 10:
        return SHAPE_LOWER;
    case 11:
    case 12:
        return SHAPE_LEVEL;
    case 13:
    case 14:
        return SHAPE_SMOOTH;
    case 15:
    case 16:
        return SHAPE_ROUGHEN;
    // Ids without a case of their own, such as 0 or 3 to 6, raise a dome.
    default:
        return SHAPE_DOME;
    }
}

void tcHeightBrush::Load(int32_t id, qkINI& settings)
{
    // The image keys must be read before LoadImage runs, because SetImage bakes the scale and
    // decal into the stored samples and picks the shape from m_ImageAbsolute. The id's shape is
    // set first too, so it stays in force when the image is missing or refused.
    tcBrush::Load(id, settings);
    qkString section;
    tcBrushModule::GetBrushName(id, section);
    const char* s = section.c_str();
    m_ImageAbsolute = settings.GetBool(s, "ImageAbsolute", false);
    m_ImageZDecal = settings.GetInt(s, "ImageZDecal", 0);
    m_ImageZScale = settings.GetInt(s, "ImageZScale", 1);
    m_ImageAbsoluteSize = settings.GetFloat(s, "ImageAbsoluteSize", 10000.0f);
    m_Shape = ShapeOfId(id);
    settings.GetValue(s, "UseImage", "");
    const qkString image = settings.GetCurrentValue();
    if (!image.IsEmpty())
        LoadImage(image.c_str());
}

// The shape has to go back to the id's along with the image: an image shape without samples makes
// ApplyToGrid change nothing.
void tcHeightBrush::ClearData()
{
    m_Image.Free();
    m_Shape = ShapeOfId(m_Id);
}

bool tcHeightBrush::LoadImage(const char* fileName)
{
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* path = table != nullptr ? table->Find(fileName) : nullptr;
    if (path == nullptr)
        return false;
    qgImageClass image;
    if (!image.Load(path->c_str()))
        return false;
    return SetImage(image);
}

bool tcHeightBrush::SetImage(const qgImageClass& image)
{
    const uint32_t bits = image.GetBitsPerPixel();
    // The width comes from the row pitch: 768 bytes at 24 bits give 768 * 8 / 24 = 256 pixels.
    // Zero bits give a width of 0, which avoids the division and is refused below.
    const uint32_t width = bits != 0 ? image.GetPitch() * 8 / bits : 0;
    const uint32_t height = image.GetHeight();
    if ((bits != 8 && bits != 16 && bits != 24 && bits != 32) || width < 1 || width > MAX_IMAGE_SIDE || height < 1 ||
        height > MAX_IMAGE_SIDE || image.IsEmpty())
    {
        qkREPORT(wdMSG_WARNING, "[tcHeightBrush] brush image of %u bits, %u x %u refused", bits, width, height);
        return false;
    }
    if (!m_Image.Resize(width, height))
        return false;
    const uint32_t bytes = bits / 8;
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint8_t* row = image.GetRow(y);
        // The cast keeps the low 16 bits. Byte 0 with a decal of -128 is stored as 65408; the
        // relative shape reads that back as the signed -128, while the absolute shape reads
        // samples as unsigned.
        for (uint32_t x = 0; x < width; ++x)
            m_Image.At(x, y) = uint16_t(int64_t(row[x * bytes]) * m_ImageZScale + m_ImageZDecal);
    }
    m_Shape = m_ImageAbsolute ? SHAPE_IMAGE_ABSOLUTE : SHAPE_IMAGE_RELATIVE;
    return true;
}

void tcHeightBrush::PrepareStroke(tcBrushStroke& stroke, float frameMilliseconds)
{
    tcBrush::PrepareStroke(stroke, frameMilliseconds);
    // Seconds times the multiplier, so the change per second does not depend on the frame rate: 16
    // ms at the default 6.0 give 0.096. It is set after the base call so that this amount is the
    // one that stays.
    stroke.m_Amount = frameMilliseconds * 0.001f * m_Multiplier;
}

// Only the samples change here; the field's highest sample, slope map and land count are not
// recomputed.
bool tcHeightBrush::Apply(const tcBrushStroke& stroke, tcTerrainController& terrain)
{
    tcHeightField* field = terrain.GetHeightField();
    if (field == nullptr || field->GetHeights().GetData() == nullptr)
        return false;
    ApplyToGrid(stroke, field->GetHeights(), field->GetCellSize(), field->GetHeightScale());
    return true;
}

void tcHeightBrush::ApplyToGrid(const tcBrushStroke& stroke, qmArray2<uint16_t>& heights, float cellSize,
                                float heightScale) const
{
    const float k = stroke.m_Amount;
    const tcBrushMask* mask = &stroke.m_Mask;
    const tcBrushFootprint& f = stroke.m_Footprint;
    uint16_t* data = heights.GetData();
    const int32_t width = int32_t(heights.GetWidth()), rows = int32_t(heights.GetHeight());
    // A footprint reaching past the last column or row is refused whole rather than clipped, since
    // the accessor below indexes without a check.
    if (data == nullptr || f.m_MaxColumn >= width || f.m_MaxRow >= rows)
        return;
    auto at = [data, width](int32_t column, int32_t row) -> uint16_t& { return data[column + row * width]; };
    switch (m_Shape)
    {
    case SHAPE_DOME:
    case SHAPE_LOWER: {
        // Both shapes share one paraboloid that reaches 0 at r = 0.5. With k = 0.096 the centre
        // moves by about 0.25 * 0.096 * 20000 = 480 raw units, up or down by the sign.
        const int64_t sign = m_Shape == SHAPE_DOME ? 1 : -1;
        ForEachSample(f, cellSize, mask, [&](int32_t c, int32_t r, float, float, float, float, float r2) {
            if (r2 <= 0.25f)
                at(c, r) = Clamp(at(c, r) + sign * Trunc((0.25f - r2) * k * 20000.0f));
        });
        break;
    }
    case SHAPE_CONE:
        ForEachSample(f, cellSize, mask, [&](int32_t c, int32_t r, float, float, float, float, float r2) {
            // Linear in the distance, so the slope is constant up to the tip; with k = 0.096 the
            // centre gains about 960.
            const float d = std::sqrt(r2);
            if (d <= 0.5f)
                at(c, r) = Clamp(at(c, r) + int64_t(Trunc((0.5f - d) * k * 20000.0f)));
        });
        break;
    case SHAPE_PEAK:
        ForEachSample(f, cellSize, mask, [&](int32_t c, int32_t r, float, float, float, float, float r2) {
            // The fourth root of r2 is the square root of the distance, which makes a sharp spike.
            // The limit 0.71 is about the square root of 0.5, so the shape ends almost at the same
            // circle as the others.
            const float q = std::sqrt(std::sqrt(r2));
            if (q <= 0.71f)
                at(c, r) = Clamp(at(c, r) + int64_t(Trunc((0.71f - q) * k * 20000.0f)));
        });
        break;
    case SHAPE_LEVEL: {
        // The level height is turned into raw units to compare with the samples; a scale that is
        // not positive, or a result that is not a number, gives a target of 0.
        const double target = heightScale > 0.0f ? std::trunc(double(stroke.m_LevelHeight) / heightScale) : 0.0;
        const int64_t t = int64_t(std::min(65535.0, std::max(0.0, target == target ? target : 0.0)));
        ForEachSample(f, cellSize, mask, [&](int32_t c, int32_t r, float, float, float, float, float r2) {
            if (r2 > 0.25f)
                return;
            const int64_t h = at(c, r);
            const int64_t step = Trunc(Falloff(r2) * k * 3000.0f);
            // The max and min stop the step at the target, so the ground does not swing around it:
            // with h = 1000, t = 1100 and a step of 288 the result is 1100, not 1288.
            at(c, r) = Clamp(h > t ? std::max(t, h - step) : std::min(t, h + step));
        });
        break;
    }
    case SHAPE_SMOOTH:
        ForEachSample(f, cellSize, mask, [&](int32_t c, int32_t r, float, float, float, float, float r2) {
            if (r2 > 0.25f)
                return;
            const int64_t h = at(c, r);
            int64_t sum = 0;
            for (int32_t dr = -1; dr <= 1; ++dr)
                for (int32_t dc = -1; dc <= 1; ++dc)
                {
                    if (dc == 0 && dr == 0)
                        continue;
                    const int32_t nc = c + dc, nr = r + dr;
                    // A neighbour off the grid counts as the sample itself, so the map's edge is
                    // not pulled towards 0. The grid is changed in place, so neighbours visited
                    // earlier in this pass already hold their new heights.
                    sum += (nc < 0 || nr < 0 || nc >= width || nr >= rows) ? h : int64_t(at(nc, nr));
                }
            const int64_t a = sum / 8;
            // Moves towards the neighbours' mean with full weight at the centre and none at the
            // rim. For h = 1000, a = 1100 and k = 0.096 the centre gains trunc(9.6) = 9; a product
            // below 1 leaves the sample as it is.
            at(c, r) = Clamp(h + Trunc(double(k) * (1.0 - 4.0 * double(r2)) * double(a - h)));
        });
        break;
    case SHAPE_ROUGHEN:
        ForEachSample(f, cellSize, mask, [&](int32_t c, int32_t r, float x, float y, float, float, float r2) {
            if (r2 > 0.25f)
                return;
            // A generator of the sample's own, seeded by its diagonal: the same draw for samples of one
            // trunc((X + Y) / cell size), and no other stream moves.
            qkRandom random(uint32_t(Trunc((x + y) / cellSize)));
            // Shifts the draw to -0.5..0.5. As the seed depends on position and cell size alone,
            // repeated passes push a sample the same way and deepen one relief instead of
            // averaging out.
            const float n = float(random.Next()) / float(qkRAND_MAX) - 0.5f;
            at(c, r) = Clamp(at(c, r) + int64_t(Trunc(2.0f * n * Falloff(r2) * k * 2000.0f)));
        });
        break;
    case SHAPE_IMAGE_RELATIVE: {
        const int32_t iw = int32_t(m_Image.GetWidth()), ih = int32_t(m_Image.GetHeight());
        if (m_Image.GetData() == nullptr)
            break;
        ForEachSample(f, cellSize, mask, [&](int32_t c, int32_t r, float, float, float u, float v, float r2) {
            if (r2 > 0.25f)
                return;
            // No clamp follows, so u and v must lie in 0..1; with 256 columns, u = 0.5 picks
            // column 127.
            const int32_t ic = int32_t(u * float(iw - 1)), ir = int32_t(v * float(ih - 1));
            // Reading the sample as signed lets one image both raise and lower the ground.
            const float s = float(int16_t(m_Image.At(uint32_t(ic), uint32_t(ir))));
            at(c, r) = Clamp(at(c, r) + int64_t(Trunc(Falloff(r2) * s * k)));
        });
        break;
    }
    case SHAPE_IMAGE_ABSOLUTE: {
        const int32_t iw = int32_t(m_Image.GetWidth()), ih = int32_t(m_Image.GetHeight());
        const float size = m_ImageAbsoluteSize;
        // A tile of no size (or not a number) cannot be laid: the brush then changes nothing.
        if (m_Image.GetData() == nullptr || !(size > 0.0f) || !std::isfinite(size))
            break;
        ForEachSample(f, cellSize, mask, [&](int32_t c, int32_t r, float x, float y, float, float, float r2) {
            const float d = std::sqrt(r2);
            if (d > 0.5f)
                return;
            // The image repeats every size units: with size 10000 and 256 columns, x = 25000
            // leaves 5000 and picks column 127. fmod keeps the sign of x, so the clamp stops a
            // negative remainder from indexing before the image.
            const int32_t ic = std::min(iw - 1, std::max(0, int32_t(std::fmod(x, size) / size * float(iw - 1))));
            const int32_t ir = std::min(ih - 1, std::max(0, int32_t(std::fmod(y, size) / size * float(ih - 1))));
            const int64_t s = m_Image.At(uint32_t(ic), uint32_t(ir));
            const int64_t h = at(c, r);
            // The image sample is a height to approach, not an amount to add. With h = 1000, s =
            // 200 and k = 0.096 the centre goes to 1000 - 76 = 924, and the pull fades linearly to
            // 0 at the rim.
            at(c, r) = Clamp(h + Trunc(double(k) * double(s - h) * (1.0 - 2.0 * double(d))));
        });
        break;
    }
    }
}
