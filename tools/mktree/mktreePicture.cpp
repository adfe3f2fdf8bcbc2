// mktreePicture: the tool's pictures: the leaf atlas with its levels, the barks, and the TGA and DDS writers.
#include "mktreePicture.h"

#include "qgSurface.h"
#include "qgTextureUtils.h"
#include "qkBoost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Draws the leaf atlas and the barks from constants and seeded random numbers, and writes pictures
// as TGA or DXT5 DDS files. A texel is one word with alpha in its top byte, then red, green and
// blue; alpha 0 means empty, though such a texel may still carry a colour. Float colours are
// clamped to 0..1 and rounded here, so shades above 1 are allowed and 0.5 becomes 128. The atlas
// is drawn cell by cell from ellipses and lines; the composite then fills its empty texels before
// halving it level by level, an order the smaller levels' colours depend on.
uint32_t mktreeARGB(float r, float g, float b, uint32_t alpha)
{
    auto c = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return alpha << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// Averages blocks of 2 x 2 texels. Example: one opaque texel of red 200 beside three empty ones
// gives alpha (255 + 2) / 4 = 64 and red still 200, where a plain mean would mix in the empty
// texels' colour.
mktreePicture mktreePicture::Halved() const
{
    mktreePicture out(std::max(1u, m_Width / 2), std::max(1u, m_Height / 2));
    for (uint32_t y = 0; y < out.m_Height; ++y)
        for (uint32_t x = 0; x < out.m_Width; ++x)
        {
            // The colour weighted by the alpha, so that the seen texels alone colour the smaller level; a block
            // of empty texels keeps the mean of their colours.
            uint32_t plain[3] = {0, 0, 0}, weighted[3] = {0, 0, 0}, alpha = 0, n = 0;
            for (uint32_t dy = 0; dy < 2; ++dy)
                for (uint32_t dx = 0; dx < 2; ++dx)
                {
                    // The clamp matters only for a side of one texel, which is then read twice;
                    // the last column or row of a longer odd side is left out.
                    const uint32_t sx = std::min(m_Width - 1, 2 * x + dx), sy = std::min(m_Height - 1, 2 * y + dy);
                    const uint32_t t = At(sx, sy), a = t >> 24;
                    for (int c = 0; c < 3; ++c)
                    {
                        plain[c] += (t >> (8 * c)) & 0xFF;
                        weighted[c] += a * ((t >> (8 * c)) & 0xFF);
                    }
                    alpha += a;
                    ++n;
                }
            uint32_t t = ((alpha + n / 2) / n) << 24;
            for (int c = 0; c < 3; ++c)
                t |= (alpha != 0 ? (weighted[c] + alpha / 2) / alpha : (plain[c] + n / 2) / n) << (8 * c);
            out.At(x, y) = t;
        }
    return out;
}

// Copies texels with their alpha, without blending, and cuts off what would pass the right or
// bottom edge.
void mktreePicture::Paste(const mktreePicture& picture, uint32_t x, uint32_t y)
{
    for (uint32_t row = 0; row < picture.m_Height && y + row < m_Height; ++row)
        for (uint32_t col = 0; col < picture.m_Width && x + col < m_Width; ++col)
            At(x + col, y + row) = picture.At(col, row);
}

// Gives the empty texels of a square the mean colour of its other texels. Every texel with some
// alpha counts the same, however faint it is.
void mktreePicture::FillEmpty(uint32_t x0, uint32_t y0, uint32_t size)
{
    uint64_t sum[3] = {0, 0, 0}, seen = 0;
    for (uint32_t y = y0; y < y0 + size && y < m_Height; ++y)
        for (uint32_t x = x0; x < x0 + size && x < m_Width; ++x)
            if (const uint32_t t = At(x, y); (t >> 24) != 0)
            {
                for (int c = 0; c < 3; ++c)
                    sum[c] += (t >> (8 * c)) & 0xFF;
                ++seen;
            }
    // A square with nothing drawn stays as it is; this also keeps the division below from having a
    // zero divisor.
    if (seen == 0)
        return;
    // The mean has no alpha bits, so the filled texels stay empty and a second call finds the same
    // set of seen texels.
    uint32_t mean = 0;
    for (int c = 0; c < 3; ++c)
        mean |= uint32_t((sum[c] + seen / 2) / seen) << (8 * c);
    for (uint32_t y = y0; y < y0 + size && y < m_Height; ++y)
        for (uint32_t x = x0; x < x0 + size && x < m_Width; ++x)
            if ((At(x, y) >> 24) == 0)
                At(x, y) = mean;
}

// The mean over all texels, whatever their alpha, as red, green, blue in 0..1; a picture without
// texels gives black. The shift counts down from 16 because red is the highest colour byte.
void mktreePicture::MeanColour(float rgb[3]) const
{
    uint64_t sum[3] = {0, 0, 0};
    for (uint32_t t : m_Texels)
        for (int c = 0; c < 3; ++c)
            sum[c] += (t >> (16 - 8 * c)) & 0xFF;
    for (int c = 0; c < 3; ++c)
        rgb[c] = m_Texels.empty() ? 0.0f : float(double(sum[c]) / double(m_Texels.size()) / 255.0);
}

bool mktreeWriteTga(const std::string& path, const mktreePicture& picture, bool alpha)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    uint8_t header[18] = {};
    header[2] = 2; // uncompressed true colour
    // The sizes are 16-bit values, low byte first: a width of 1024 is stored as 0, 4. A side above
    // 65535 would lose its upper bits.
    header[12] = uint8_t(picture.m_Width & 0xFF);
    header[13] = uint8_t(picture.m_Width >> 8);
    header[14] = uint8_t(picture.m_Height & 0xFF);
    header[15] = uint8_t(picture.m_Height >> 8);
    header[16] = alpha ? 32 : 24;
    header[17] = uint8_t(0x20 | (alpha ? 8 : 0)); // top-left origin, alpha bits
    bool ok = std::fwrite(header, 1, sizeof(header), file) == sizeof(header);
    std::vector<uint8_t> row;
    for (uint32_t y = 0; y < picture.m_Height && ok; ++y)
    {
        row.clear();
        for (uint32_t x = 0; x < picture.m_Width; ++x)
        {
            const uint32_t t = picture.At(x, y);
            // TGA stores blue, green, red and then alpha, the word's bytes from the lowest up.
            row.push_back(uint8_t(t & 0xFF));
            row.push_back(uint8_t((t >> 8) & 0xFF));
            row.push_back(uint8_t((t >> 16) & 0xFF));
            if (alpha)
                row.push_back(uint8_t(t >> 24));
        }
        ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    // The close comes first in the condition so that the file is closed after a failed write too,
    // and so that an error in flushing the last bytes counts as a failure.
    return std::fclose(file) == 0 && ok;
}

bool mktreeWriteDds(const std::string& path, const mktreePicture& picture)
{
    qgTextureUtils::Surface surface = qgSurface::CreateShared(picture.m_Width, picture.m_Height, pfD3DFMT_A8R8G8B8);
    if (!surface || !surface->Lock())
        return false;
    // Copied row by row, because the surface's rows lie a pitch apart, which need not equal the
    // picture's width. The texel words already have the A8R8G8B8 layout.
    for (uint32_t y = 0; y < picture.m_Height; ++y)
        std::memcpy(surface->GetBits() + y * surface->GetPitchInPixels(),
                    &picture.m_Texels[size_t(y) * picture.m_Width], picture.m_Width * 4u);
    surface->Unlock();
    qgTextureUtils::Surface coded = qgTextureUtils::ConvertSurface(pfD3DFMT_DXT5, surface);
    return coded && qgTextureUtils::SaveSurfaceAsDds(path.c_str(), coded, nullptr);
}

namespace {

// The kinds of the atlas cells.
enum class Cell
{
    BroadLeaves,
    RoundLeaves,
    Needles,
    Tuft,
    // Drawn exactly as BroadLeaves; only the colour passed to DrawCell differs.
    DarkLeaves,
};

// A filled ellipse of the colour, the colour varied a little texel by texel.
void Ellipse(mktreePicture& p, uint32_t x0, uint32_t y0, float cx, float cy, float rx, float ry, float angle,
             const float rgb[3], mktreeRandom& random)
{
    const float ca = std::cos(angle), sa = std::sin(angle);
    // The longer radius bounds the ellipse at any angle; the extra texel covers the rounding to
    // whole texels.
    const float reach = std::max(rx, ry) + 1.0f;
    for (int y = int(cy - reach); y <= int(cy + reach); ++y)
        for (int x = int(cx - reach); x <= int(cx + reach); ++x)
        {
            // Coordinates are local to the cell, so a leaf reaching over the edge is cut there
            // instead of showing in the neighbouring cell.
            if (x < 0 || y < 0 || x >= 128 || y >= 128)
                continue;
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            // The offset of the texel's centre is turned into the ellipse's own axes and scaled by
            // the radii, so d is 0 in the middle and 1 on the rim.
            const float u = (dx * ca + dy * sa) / rx, v = (-dx * sa + dy * ca) / ry;
            const float d = u * u + v * v;
            if (d > 1.0f)
                continue;
            // Without the random part the shade falls from 1.05 in the middle to 0.8 at the rim. A
            // number is drawn only for covered texels, so changing a leaf's size or place changes
            // all that the cell draws after it.
            const float shade = 0.8f + 0.25f * (1.0f - d) + 0.08f * (random.Unit() - 0.5f);
            p.At(x0 + uint32_t(x), y0 + uint32_t(y)) = mktreeARGB(rgb[0] * shade, rgb[1] * shade, rgb[2] * shade, 255);
        }
}

// Stamps discs along the segment, clipped to the cell like the ellipses. width is the disc's
// radius: 1.5 makes a line about three texels thick.
void Line(mktreePicture& p, uint32_t x0, uint32_t y0, float ax, float ay, float bx, float by, float width,
          const float rgb[3])
{
    // Two steps per texel leave no gaps, and the added one keeps the divisor above zero for a
    // segment of no length.
    const int steps = int(std::hypot(bx - ax, by - ay) * 2.0f) + 1;
    for (int i = 0; i <= steps; ++i)
    {
        const float t = float(i) / float(steps);
        const float cx = ax + (bx - ax) * t, cy = ay + (by - ay) * t;
        for (int y = int(cy - width); y <= int(cy + width); ++y)
            for (int x = int(cx - width); x <= int(cx + width); ++x)
                if (x >= 0 && y >= 0 && x < 128 && y < 128 &&
                    std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) <= width)
                    p.At(x0 + uint32_t(x), y0 + uint32_t(y)) = mktreeARGB(rgb[0], rgb[1], rgb[2], 255);
    }
}

void DrawCell(mktreePicture& p, uint32_t index, Cell kind, const float rgb[3])
{
    // Four cells to a row: index 5 starts at 128, 128.
    const uint32_t x0 = (index % 4) * 128, y0 = (index / 4) * 128;
    // Each cell has its own seed, so changing one cell's drawing leaves the others as they were.
    mktreeRandom random(1000u + index);
    const float stem[3] = {rgb[0] * 0.6f, rgb[1] * 0.5f, rgb[2] * 0.4f};
    switch (kind)
    {
    case Cell::BroadLeaves:
    case Cell::DarkLeaves:
    case Cell::RoundLeaves: {
        const int count = kind == Cell::RoundLeaves ? 22 : 14;
        const float size = kind == Cell::RoundLeaves ? 11.0f : 17.0f;
        // The stem goes first, so that the leaves drawn after it cover it.
        Line(p, x0, y0, 64.0f, 124.0f, 64.0f, 30.0f, 1.5f, stem);
        for (int i = 0; i < count; ++i)
        {
            const float a = random.Unit() * 6.2831853f, r = 8.0f + random.Unit() * 42.0f;
            const float cx = 64.0f + std::cos(a) * r, cy = 60.0f + std::sin(a) * r * 0.9f;
            const float rx = size * (0.7f + 0.4f * random.Unit());
            const float ry = rx * (kind == Cell::RoundLeaves ? 0.8f : 0.5f);
            // The angle that places the leaf also turns it, so its long axis points roughly away
            // from the middle of the crown.
            Ellipse(p, x0, y0, cx, cy, rx, ry, a, rgb, random);
        }
        break;
    }
    case Cell::Needles:
    case Cell::Tuft: {
        // A spray of needles from a twig up the middle (fronds), or from one point (tufts).
        Line(p, x0, y0, 64.0f, 126.0f, 64.0f, 6.0f, kind == Cell::Needles ? 2.0f : 1.0f, stem);
        const int count = kind == Cell::Needles ? 60 : 40;
        for (int i = 0; i < count; ++i)
        {
            const float t = random.Unit();
            const float sy = kind == Cell::Needles ? 8.0f + 116.0f * t : 70.0f;
            // Needles alternate between right and left, 2.54 being about pi - 0.6, and both lean
            // upwards since y grows downwards. Tufts fan over the upper half circle.
            const float a = (kind == Cell::Needles ? (i % 2 ? 0.6f : 2.54f) : random.Unit() * 3.1415927f) +
                            0.25f * (random.Unit() - 0.5f);
            // Frond needles shorten from 44 texels at the top of the twig to 20 at its foot. The
            // top ones pass the cell's edge (8 - 0.56 * 44 is about -17) and are clipped by Line.
            const float len = kind == Cell::Needles ? 20.0f + 24.0f * (1.0f - t) : 30.0f + 25.0f * random.Unit();
            const float shade = 0.85f + 0.3f * random.Unit();
            const float c[3] = {rgb[0] * shade, rgb[1] * shade, rgb[2] * shade};
            Line(p, x0, y0, 64.0f, sy, 64.0f + std::cos(a) * len, sy - std::sin(a) * len, 1.0f, c);
        }
        break;
    }
    }
}

} // namespace

// The atlas at full size with its empty texels left at zero; mktreeComposite fills them in its own
// copy.
mktreePicture mktreeAtlas()
{
    mktreePicture atlas(512, 256, 0);
    const float oak[3] = {0.35f, 0.55f, 0.2f}, oak2[3] = {0.42f, 0.6f, 0.22f};
    const float birch[3] = {0.55f, 0.75f, 0.3f}, birch2[3] = {0.6f, 0.72f, 0.28f};
    const float pine[3] = {0.2f, 0.4f, 0.25f}, pine2[3] = {0.22f, 0.45f, 0.28f};
    const float mangrove[3] = {0.18f, 0.35f, 0.16f}, mangrove2[3] = {0.22f, 0.4f, 0.18f};
    DrawCell(atlas, 0, Cell::BroadLeaves, oak);
    DrawCell(atlas, 1, Cell::BroadLeaves, oak2);
    DrawCell(atlas, 2, Cell::RoundLeaves, birch);
    DrawCell(atlas, 3, Cell::RoundLeaves, birch2);
    DrawCell(atlas, 4, Cell::Needles, pine);
    DrawCell(atlas, 5, Cell::Tuft, pine2);
    DrawCell(atlas, 6, Cell::DarkLeaves, mangrove);
    DrawCell(atlas, 7, Cell::DarkLeaves, mangrove2);
    return atlas;
}

mktreePicture mktreeComposite()
{
    mktreePicture composite(1024, 256, 0);
    // The levels are halved from a level 0 whose empty texels carry the mean colour of their own cell's leaves,
    // so that neither the filtering of any level nor a block of the coded texture darkens or tints a leaf's
    // edge: black there made the trees at full detail several times darker than their billboards, and the
    // colour of the leaves' rims alone still a tenth.
    mktreePicture level = mktreeAtlas();
    for (uint32_t y0 = 0; y0 < level.m_Height; y0 += 128)
        for (uint32_t x0 = 0; x0 < level.m_Width; x0 += 128)
            level.FillEmpty(x0, y0, 128);
    uint32_t x = 0;
    // The widths 512, 256, ... 4 add up to 1020 of the 1024 columns. The last level is 4 x 2, one
    // texel per cell, so no halving up to it mixes two cells; a further one would.
    for (int l = 0; l < 8; ++l)
    {
        composite.Paste(level, x, 0);
        x += level.m_Width;
        level = level.Halved();
    }
    return composite;
}

mktreePicture mktreeBark(uint32_t seed, float r, float g, float b, bool rings)
{
    mktreePicture bark(128, 256);
    mktreeRandom random(seed);
    std::vector<float> columns(128);
    for (float& c : columns)
        c = 0.8f + 0.35f * random.Unit();
    // Smooths the columns' brightness with the neighbours weighted 1, 2, 1. The indices wrap
    // around, so the left and right edges match when the bark is repeated around a trunk. It works
    // in place: the left neighbour is mostly the already smoothed value.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < columns.size(); ++i)
            columns[i] = (columns[i] * 2.0f + columns[(i + 1) % 128] + columns[(i + 127) % 128]) * 0.25f;
    for (uint32_t y = 0; y < 256; ++y)
    {
        // With rings, about one row in 23 is darkened to 0.35. Without them no number is drawn
        // here, so the flag also changes the grain that follows.
        const float band = rings && (random.Next() % 23 == 0) ? 0.35f : 1.0f;
        for (uint32_t x = 0; x < 128; ++x)
        {
            // The column's brightness is shared by all rows, which makes the grain run up the
            // trunk. A ring darkens only the first 18 of every 40 columns, so it shows as separate
            // dashes.
            const float s =
                columns[x] * (0.92f + 0.16f * random.Unit()) * (rings && band < 1.0f && x % 40 < 18 ? band : 1.0f);
            bark.At(x, y) = mktreeARGB(r * s, g * s, b * s, 255);
        }
    }
    return bark;
}
