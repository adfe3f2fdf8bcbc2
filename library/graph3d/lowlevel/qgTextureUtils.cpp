// qgTextureUtils: image loading into surfaces, nearest-pixel scaling, mip halving and the DXT1 block codec.
#include "qgTextureUtils.h"

#include "qgImageClass.h"
#include "qgSurface.h"
#include "qkMem.h"
#include "qkReportError.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using Surface = qgTextureUtils::Surface;

Surface NewSurface(uint32_t width, uint32_t height, uint32_t format)
{
    Surface surface = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgSurface);
    if (surface && !surface->Create(width, height, format))
    {
        qkREPORT(qkERR_FAILED, "qgTextureUtils: cannot make a surface of %u x %u in format %u", width, height, format);
        surface.reset();
    }
    return surface;
}

bool IsFourByteFormat(uint32_t format)
{
    return format == qgSurface::Format_A8R8G8B8 || format == qgSurface::Format_X8R8G8B8;
}

// A copy of the source at the new size, each pixel taken from the nearest source pixel.
Surface Resample(const Surface& source, uint32_t width, uint32_t height)
{
    Surface target = NewSurface(width, height, source->GetFormat());
    if (!target)
        return target;
    const uint32_t sourceWidth = source->GetWidth();
    const uint32_t sourceHeight = source->GetHeight();
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint32_t sy = uint32_t(uint64_t(y) * sourceHeight / height);
        const uint8_t* sourceRow = source->GetData() + size_t(sy) * sourceWidth * 4;
        uint8_t* targetRow = target->GetData() + size_t(y) * width * 4;
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t sx = uint32_t(uint64_t(x) * sourceWidth / width);
            std::memcpy(targetRow + size_t(x) * 4, sourceRow + size_t(sx) * 4, 4);
        }
    }
    return target;
}

uint32_t NextPowerOfTwo(uint32_t side)
{
    uint32_t power = 4;
    while (power < side)
        power <<= 1;
    return power;
}

// The four colours of a block (blue, green, red, alpha each) from its two end colours, in the order the
// index bits choose them.
void BlockPalette(uint16_t c0, uint16_t c1, uint8_t palette[4][4])
{
    const uint16_t ends[2] = {c0, c1};
    for (int i = 0; i < 2; ++i)
    {
        const uint32_t r = (ends[i] >> 11) & 31, g = (ends[i] >> 5) & 63, b = ends[i] & 31;
        palette[i][0] = uint8_t((b << 3) | (b >> 2));
        palette[i][1] = uint8_t((g << 2) | (g >> 4));
        palette[i][2] = uint8_t((r << 3) | (r >> 2));
        palette[i][3] = 255;
    }
    for (int c = 0; c < 3; ++c)
    {
        const uint32_t a = palette[0][c], b = palette[1][c];
        if (c0 > c1)
        {
            palette[2][c] = uint8_t((2 * a + b) / 3);
            palette[3][c] = uint8_t((a + 2 * b) / 3);
        }
        else
        {
            palette[2][c] = uint8_t((a + b) / 2);
            palette[3][c] = 0;
        }
    }
    palette[2][3] = 255;
    palette[3][3] = c0 > c1 ? 255 : 0;
}

uint16_t Quantize565(const float rgb[3])
{
    auto channel = [](float value, int maximum) {
        const float clamped = std::min(255.0f, std::max(0.0f, value));
        return uint32_t(std::lround(clamped * float(maximum) / 255.0f));
    };
    return uint16_t((channel(rgb[0], 31) << 11) | (channel(rgb[1], 63) << 5) | channel(rgb[2], 31));
}

} // namespace

void qgTextureUtils::EncodeDXT1Block(const uint8_t* pixels64, uint8_t* block8)
{
    // The opaque pixels as red, green, blue points.
    float points[16][3];
    bool opaque[16];
    uint32_t count = 0;
    bool transparent = false;
    for (int i = 0; i < 16; ++i)
    {
        const uint8_t* pixel = pixels64 + i * 4;
        opaque[i] = pixel[3] >= 128;
        if (!opaque[i])
        {
            transparent = true;
            continue;
        }
        points[count][0] = pixel[2];
        points[count][1] = pixel[1];
        points[count][2] = pixel[0];
        ++count;
    }
    if (count == 0)
    {
        // Both ends black (so the three-colour form) and every index 3: all transparent.
        std::memset(block8, 0, 4);
        std::memset(block8 + 4, 0xFF, 4);
        return;
    }

    // The main axis of the colours: the mean, the covariance and a few steps of the power iteration.
    float mean[3] = {0, 0, 0};
    for (uint32_t i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c)
            mean[c] += points[i][c];
    for (float& m : mean)
        m /= float(count);
    float covariance[3][3] = {};
    for (uint32_t i = 0; i < count; ++i)
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                covariance[a][b] += (points[i][a] - mean[a]) * (points[i][b] - mean[b]);
    // The iteration starts from the covariance's column of the widest channel: a fixed start such as the grey
    // axis can be at right angles to the main axis (red against blue) and would never leave it.
    int widest = 0;
    for (int a = 1; a < 3; ++a)
        if (covariance[a][a] > covariance[widest][widest])
            widest = a;
    float axis[3] = {1, 1, 1};
    if (covariance[widest][widest] > 1e-3f)
        for (int a = 0; a < 3; ++a)
            axis[a] = covariance[a][widest];
    for (int step = 0; step < 8; ++step)
    {
        float next[3];
        for (int a = 0; a < 3; ++a)
            next[a] = covariance[a][0] * axis[0] + covariance[a][1] * axis[1] + covariance[a][2] * axis[2];
        const float largest = std::max({std::fabs(next[0]), std::fabs(next[1]), std::fabs(next[2])});
        if (largest < 1e-6f)
            break; // one colour only: any axis will do
        for (int a = 0; a < 3; ++a)
            axis[a] = next[a] / largest;
    }
    const float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    for (float& a : axis)
        a /= length;

    // The range of the colours along the axis gives the two ends.
    float low = 0, high = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float t = (points[i][0] - mean[0]) * axis[0] + (points[i][1] - mean[1]) * axis[1] +
                        (points[i][2] - mean[2]) * axis[2];
        low = std::min(low, t);
        high = std::max(high, t);
    }
    float start[3], end[3];
    for (int c = 0; c < 3; ++c)
    {
        start[c] = mean[c] + low * axis[c];
        end[c] = mean[c] + high * axis[c];
    }
    uint16_t c0 = Quantize565(end);
    uint16_t c1 = Quantize565(start);
    // The order of the ends chooses the form: c0 > c1 four colours, c0 <= c1 three and transparency.
    if (transparent ? c0 > c1 : c0 < c1)
        std::swap(c0, c1);

    uint8_t palette[4][4];
    BlockPalette(c0, c1, palette);
    const int choices = c0 > c1 ? 4 : 3;
    uint32_t indices = 0;
    for (int i = 0; i < 16; ++i)
    {
        uint32_t best = 3;
        if (opaque[i])
        {
            const uint8_t* pixel = pixels64 + i * 4;
            int32_t bestDistance = INT32_MAX;
            for (int choice = 0; choice < choices; ++choice)
            {
                int32_t distance = 0;
                for (int c = 0; c < 3; ++c)
                {
                    const int32_t d = int32_t(pixel[c]) - int32_t(palette[choice][c]);
                    distance += d * d;
                }
                if (distance < bestDistance)
                {
                    bestDistance = distance;
                    best = uint32_t(choice);
                }
            }
        }
        indices |= best << (2 * i);
    }
    block8[0] = uint8_t(c0);
    block8[1] = uint8_t(c0 >> 8);
    block8[2] = uint8_t(c1);
    block8[3] = uint8_t(c1 >> 8);
    for (int i = 0; i < 4; ++i)
        block8[4 + i] = uint8_t(indices >> (8 * i));
}

void qgTextureUtils::DecodeDXT1Block(const uint8_t* block8, uint8_t* pixels64)
{
    const uint16_t c0 = uint16_t(block8[0] | (block8[1] << 8));
    const uint16_t c1 = uint16_t(block8[2] | (block8[3] << 8));
    uint8_t palette[4][4];
    BlockPalette(c0, c1, palette);
    const uint32_t indices =
        uint32_t(block8[4]) | (uint32_t(block8[5]) << 8) | (uint32_t(block8[6]) << 16) | (uint32_t(block8[7]) << 24);
    for (int i = 0; i < 16; ++i)
        std::memcpy(pixels64 + i * 4, palette[(indices >> (2 * i)) & 3], 4);
}

Surface qgTextureUtils::SurfaceFromImage(const qgImageClass& image)
{
    if (image.IsEmpty())
        return Surface();
    const uint32_t width = image.GetWidth(), height = image.GetHeight();
    Surface surface = NewSurface(width, height, qgSurface::Format_A8R8G8B8);
    if (!surface)
        return surface;
    const qkArray1<uint32_t>& palette = image.GetPalette();
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint8_t* row = image.GetRow(y);
        uint8_t* out = surface->GetData() + size_t(y) * width * 4;
        for (uint32_t x = 0; x < width; ++x, out += 4)
        {
            uint32_t b = 0, g = 0, r = 0, a = 255;
            switch (image.GetFormat())
            {
            case qgImageClass::PixelFormat_8Palette:
                // Palette entries keep blue, green, red and a reserved byte.
                if (row[x] < palette.GetCount())
                {
                    const uint32_t colour = palette.GetData()[row[x]];
                    b = colour & 0xFF, g = (colour >> 8) & 0xFF, r = (colour >> 16) & 0xFF;
                }
                break;
            case qgImageClass::PixelFormat_8:
                b = g = r = row[x];
                break;
            case qgImageClass::PixelFormat_16:
            case qgImageClass::PixelFormat_16Alpha:
            case qgImageClass::PixelFormat_15: {
                const uint32_t v = uint32_t(row[2 * x]) | (uint32_t(row[2 * x + 1]) << 8);
                if (image.GetFormat() == qgImageClass::PixelFormat_16)
                {
                    r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
                    r = (r << 3) | (r >> 2), g = (g << 2) | (g >> 4), b = (b << 3) | (b >> 2);
                }
                else
                {
                    r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                    r = (r << 3) | (r >> 2), g = (g << 3) | (g >> 2), b = (b << 3) | (b >> 2);
                    if (image.GetFormat() == qgImageClass::PixelFormat_16Alpha)
                        a = (v & 0x8000) != 0 ? 255 : 0;
                }
                break;
            }
            case qgImageClass::PixelFormat_24:
                b = row[3 * x], g = row[3 * x + 1], r = row[3 * x + 2];
                break;
            case qgImageClass::PixelFormat_32Alpha:
            case qgImageClass::PixelFormat_32:
                b = row[4 * x], g = row[4 * x + 1], r = row[4 * x + 2];
                // An opaque 32-bit file may leave its fourth byte zero.
                a = image.GetFormat() == qgImageClass::PixelFormat_32Alpha ? row[4 * x + 3] : 255;
                break;
            default:
                qkREPORT(qkERR_FAILED, "qgTextureUtils: images of pixel format %u cannot become surfaces",
                         image.GetFormat());
                return Surface();
            }
            out[0] = uint8_t(b), out[1] = uint8_t(g), out[2] = uint8_t(r), out[3] = uint8_t(a);
        }
    }
    return surface;
}

Surface qgTextureUtils::LoadSurface(const char* fileName)
{
    // The image reports why a file cannot be read.
    qgImageClass image;
    if (fileName == nullptr || !image.Load(fileName))
        return Surface();
    return SurfaceFromImage(image);
}

Surface qgTextureUtils::ScaleSurface(const Surface& source, float scale)
{
    if (!source || !IsFourByteFormat(source->GetFormat()))
        return source;
    if (!(scale > 0.0f) || !std::isfinite(scale))
    {
        qkREPORT(qkERR_WARNING, "qgTextureUtils::ScaleSurface: a scale of %g is ignored", double(scale));
        return source;
    }
    auto side = [scale](uint32_t value) {
        const double scaled = std::round(double(value) * double(scale));
        return uint32_t(std::min(double(qgSurface::MaxSide), std::max(1.0, scaled)));
    };
    const uint32_t width = side(source->GetWidth()), height = side(source->GetHeight());
    if (width == source->GetWidth() && height == source->GetHeight())
        return source;
    return Resample(source, width, height);
}

Surface qgTextureUtils::MakePowerOfTwo(const Surface& source)
{
    if (!source || !IsFourByteFormat(source->GetFormat()))
        return source;
    const uint32_t width = NextPowerOfTwo(source->GetWidth()), height = NextPowerOfTwo(source->GetHeight());
    if (width == source->GetWidth() && height == source->GetHeight())
        return source;
    return Resample(source, width, height);
}

Surface qgTextureUtils::HalveSurface(const Surface& source)
{
    if (!source || !IsFourByteFormat(source->GetFormat()))
        return Surface();
    const uint32_t width = source->GetWidth(), height = source->GetHeight();
    const uint32_t halfWidth = std::max(1u, width / 2), halfHeight = std::max(1u, height / 2);
    Surface target = NewSurface(halfWidth, halfHeight, source->GetFormat());
    if (!target)
        return target;
    for (uint32_t y = 0; y < halfHeight; ++y)
        for (uint32_t x = 0; x < halfWidth; ++x)
        {
            uint32_t sums[4] = {0, 0, 0, 0}, taken = 0;
            for (uint32_t dy = 0; dy < 2; ++dy)
                for (uint32_t dx = 0; dx < 2; ++dx)
                {
                    const uint32_t sx = 2 * x + dx, sy = 2 * y + dy;
                    if (sx >= width || sy >= height)
                        continue;
                    const uint8_t* pixel = source->GetData() + (size_t(sy) * width + sx) * 4;
                    for (int c = 0; c < 4; ++c)
                        sums[c] += pixel[c];
                    ++taken;
                }
            uint8_t* out = target->GetData() + (size_t(y) * halfWidth + x) * 4;
            for (int c = 0; c < 4; ++c)
                out[c] = uint8_t((sums[c] + taken / 2) / taken);
        }
    return target;
}

Surface qgTextureUtils::ConvertSurface(const Surface& source, uint32_t format)
{
    if (!source || source->GetFormat() == format)
        return source;
    const uint32_t width = source->GetWidth(), height = source->GetHeight();
    const uint32_t blocksWide = (width + 3) / 4, blocksHigh = (height + 3) / 4;
    if (IsFourByteFormat(source->GetFormat()) && format == qgSurface::Format_DXT1)
    {
        Surface target = NewSurface(width, height, format);
        if (!target)
            return target;
        const bool keepsAlpha = source->GetFormat() == qgSurface::Format_A8R8G8B8;
        uint8_t pixels[64];
        for (uint32_t by = 0; by < blocksHigh; ++by)
            for (uint32_t bx = 0; bx < blocksWide; ++bx)
            {
                // A block reaching past the picture's edge repeats the edge pixels.
                for (uint32_t i = 0; i < 16; ++i)
                {
                    const uint32_t x = std::min(width - 1, bx * 4 + i % 4);
                    const uint32_t y = std::min(height - 1, by * 4 + i / 4);
                    std::memcpy(pixels + i * 4, source->GetData() + (size_t(y) * width + x) * 4, 4);
                    if (!keepsAlpha)
                        pixels[i * 4 + 3] = 255;
                }
                EncodeDXT1Block(pixels, target->GetData() + (size_t(by) * blocksWide + bx) * 8);
            }
        return target;
    }
    if (source->GetFormat() == qgSurface::Format_DXT1 && IsFourByteFormat(format))
    {
        Surface target = NewSurface(width, height, format);
        if (!target)
            return target;
        uint8_t pixels[64];
        for (uint32_t by = 0; by < blocksHigh; ++by)
            for (uint32_t bx = 0; bx < blocksWide; ++bx)
            {
                DecodeDXT1Block(source->GetData() + (size_t(by) * blocksWide + bx) * 8, pixels);
                for (uint32_t i = 0; i < 16; ++i)
                {
                    const uint32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                    if (x < width && y < height)
                        std::memcpy(target->GetData() + (size_t(y) * width + x) * 4, pixels + i * 4, 4);
                }
            }
        return target;
    }
    qkREPORT(qkERR_FAILED, "qgTextureUtils::ConvertSurface: no conversion from format %u to format %u",
             source->GetFormat(), format);
    return Surface();
}
