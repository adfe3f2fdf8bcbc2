// qgTextureUtils: loading, filtered copies and format changes of surfaces, and the pixel tools.
#include "qgTextureUtils.h"

#include "pfRenderDevice.h"
#include "qgColorType.h"
#include "qgConvolutionKernel.h"
#include "qgDDSFile.h"
#include "qgDXTCoder.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgSurface.h"
#include "qgUtils.h"
#include "qkFile.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkStreamBin.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using Surface = qgTextureUtils::Surface;
using Pixels = std::vector<uint8_t>; // bytes blue, green, red, alpha per pixel

// Groups the two formats whose pixels the tools below can take as one 32-bit word each. They
// differ in the top byte, so code that needs a real alpha asks for A8R8G8B8 alone.
bool IsFourByteFormat(uint32_t format)
{
    return format == qgSurface::Format_A8R8G8B8 || format == qgSurface::Format_X8R8G8B8;
}

// The whole surface as 32-bit pixels; false for a format the engine cannot read.
bool ToARGB(const qgSurface& surface, Pixels& out)
{
    // The output is sized and zeroed before anything can fail, so a caller that ignores the result
    // still finds width x height x 4 bytes to read.
    const uint32_t width = surface.GetWidth(), height = surface.GetHeight(), format = surface.GetFormat();
    out.assign(size_t(width) * height * 4, 0);
    if (surface.IsEmpty())
        return false;
    // Block formats are decoded straight into the tight output rows. This comes before the colour
    // type route, which handles the remaining formats one image at a time.
    if (qgDXTCoder::IsDXTFormat(format))
    {
        qgDXTCoder::DecodeLevel(format, width, height, surface.GetData(), out.data(), size_t(width) * 4);
        return true;
    }
    if (format == qgSurface::Format_A8R8G8B8)
    {
        std::memcpy(out.data(), surface.GetData(), out.size());
        return true;
    }
    // The other formats, X8R8G8B8 among them, go through the image class. The const_cast only
    // satisfies Attach's signature, as the attached picture is just the source of the conversion.
    qgImageClass image;
    qgImageClass argb;
    if (!image.Attach(const_cast<uint8_t*>(surface.GetData()), width, height, qgColorTypeDx::ToColorType(format),
                      false) ||
        !argb.ConvertToARGB(image))
        return false;
    // One copy for the whole picture relies on the converted rows lying one after another, four
    // bytes a pixel, as the output does.
    std::memcpy(out.data(), argb.GetRow(0), out.size());
    return true;
}

// 32-bit pixels into the surface's format, the whole surface.
bool FromARGB(const uint8_t* pixels, size_t size, qgSurface& surface)
{
    const uint32_t width = surface.GetWidth(), height = surface.GetHeight(), format = surface.GetFormat();
    // The size check keeps the encoder and the copies below within the pixel buffer: a 16 x 8
    // surface needs exactly 512 bytes, whatever its own format.
    if (surface.IsEmpty() || size != size_t(width) * height * 4)
        return false;
    if (qgDXTCoder::IsDXTFormat(format))
    {
        qgDXTCoder::EncodeLevel(format, width, height, pixels, size_t(width) * 4, surface.GetData());
        return true;
    }
    if (format == qgSurface::Format_A8R8G8B8)
    {
        std::memcpy(surface.GetData(), pixels, size);
        return true;
    }
    // The conversion runs into a separate image, and its pitch times height must equal the
    // surface's size before the bytes are copied. Rows padded differently from the surface's would
    // otherwise land shifted or run past its end.
    qgImageClass argb;
    qgImageClass converted;
    if (!argb.Attach(const_cast<uint8_t*>(pixels), width, height, 10, false) ||
        !converted.Convert(argb, qgColorTypeDx::ToColorType(format)) ||
        converted.GetPitch() * size_t(height) != surface.GetSize())
        return false;
    std::memcpy(surface.GetData(), converted.GetRow(0), surface.GetSize());
    return true;
}

bool FromARGB(const Pixels& pixels, qgSurface& surface)
{
    return FromARGB(pixels.data(), pixels.size(), surface);
}

// The weights of the triangle filter along one side: for each target position the source positions and
// their weights, the tent as wide as one source pixel or one target pixel, whichever is wider.
struct Tap
{
    // Already clamped to the source side, so it can index a row or column directly. One position
    // may occur in several taps of the same target pixel.
    uint32_t m_Source;
    // The weights of one target position add up to 1, so a flat colour keeps its value after
    // resampling.
    float m_Weight;
};

// Both sides must be at least 1. CopySurface ensures it, since Clip refuses rectangles with
// nothing left. Point sampling gives each target position a single tap of weight 1.
std::vector<std::vector<Tap>> Taps(uint32_t sourceSide, uint32_t targetSide, bool point)
{
    std::vector<std::vector<Tap>> taps(targetSide);
    const double ratio = double(sourceSide) / double(targetSide);
    // Shrinking widens the tent to the ratio so that no source pixel is skipped; enlarging keeps
    // it at one source pixel, which blends between neighbours.
    const double radius = std::max(1.0, ratio);
    for (uint32_t i = 0; i < targetSide; ++i)
    {
        // Pixel centres lie at half positions. Going from 4 to 2, the ratio is 2 and the centres
        // are 1 and 3; point sampling then picks source pixels 1 and 3.
        const double centre = (i + 0.5) * ratio;
        if (point)
        {
            // The minimum holds the index inside the source should the product round up to the
            // side itself.
            taps[i].push_back({std::min(uint32_t(centre), sourceSide - 1), 1.0f});
            continue;
        }
        const int64_t first = int64_t(std::floor(centre - radius));
        const int64_t last = int64_t(std::ceil(centre + radius));
        double total = 0;
        for (int64_t s = first; s <= last; ++s)
        {
            const double weight = 1.0 - std::fabs(double(s) + 0.5 - centre) / radius;
            if (weight <= 0)
                continue;
            // Positions beyond the border repeat the edge pixel. From 4 to 2, target 0 has raw
            // weights 0.25, 0.75, 0.75, 0.25 for positions -1 to 2; position -1 becomes 0, so
            // after division by the total of 2 pixel 0 counts 0.5, pixel 1 0.375 and pixel 2
            // 0.125.
            const uint32_t clamped = uint32_t(std::clamp<int64_t>(s, 0, int64_t(sourceSide) - 1));
            taps[i].push_back({clamped, float(weight)});
            total += weight;
        }
        // Dividing by the sum actually gathered, not by a theoretical one, absorbs the positions
        // dropped for having no weight.
        for (Tap& tap : taps[i])
            tap.m_Weight = float(tap.m_Weight / total);
    }
    return taps;
}

// A rectangle of 32-bit pixels resampled to another size (rows of their own widths).
Pixels Resample(const Pixels& source, uint32_t sw, uint32_t sh, uint32_t dw, uint32_t dh, uint32_t filter)
{
    // An unchanged size returns the pixels exactly, whatever the filter.
    if (sw == dw && sh == dh)
        return source;
    // No filter still has to choose a pixel when the sizes differ, so it acts as point sampling
    // here.
    const bool point = filter == qgTextureUtils::Filter_Point || filter == qgTextureUtils::Filter_None;
    const std::vector<std::vector<Tap>> across = Taps(sw, dw, point);
    const std::vector<std::vector<Tap>> down = Taps(sh, dh, point);
    // The filter is separable: the first pass changes only the width, giving dw x sh pixels, and
    // the second only the height. The values in between stay floating point so that rounding
    // happens once, at the end. Alpha is filtered like the colours, without weighting them.
    std::vector<float> rows(size_t(dw) * sh * 4);
    for (uint32_t y = 0; y < sh; ++y)
        for (uint32_t x = 0; x < dw; ++x)
            for (uint32_t c = 0; c < 4; ++c)
            {
                float sum = 0;
                for (const Tap& tap : across[x])
                    sum += tap.m_Weight * source[(size_t(y) * sw + tap.m_Source) * 4 + c];
                rows[(size_t(y) * dw + x) * 4 + c] = sum;
            }
    Pixels out(size_t(dw) * dh * 4);
    for (uint32_t y = 0; y < dh; ++y)
        for (uint32_t x = 0; x < dw; ++x)
            for (uint32_t c = 0; c < 4; ++c)
            {
                float sum = 0;
                for (const Tap& tap : down[y])
                    sum += tap.m_Weight * rows[(size_t(tap.m_Source) * dw + x) * 4 + c];
                out[(size_t(y) * dw + x) * 4 + c] = uint8_t(std::clamp(sum + 0.5f, 0.0f, 255.0f));
            }
    return out;
}

// A rectangle kept within a surface; false when nothing of it is left.
bool Clip(const pfRECT* rect, uint32_t width, uint32_t height, pfRECT& out)
{
    // Right and bottom are exclusive. On an 8 x 8 surface the rectangle -5, 2, 10, 20 becomes 0,
    // 2, 8, 8, while one starting at column 10 ends with left 10 and right 8 and is refused.
    out = pfRECT{0, 0, int32_t(width), int32_t(height)};
    if (rect != nullptr)
    {
        out.left = std::max(rect->left, 0);
        out.top = std::max(rect->top, 0);
        out.right = std::min(rect->right, int32_t(width));
        out.bottom = std::min(rect->bottom, int32_t(height));
    }
    return out.left < out.right && out.top < out.bottom;
}

// Turns a 0 to 1 channel into a byte, clamping first, since sums and filters may leave that range
// and a float outside a byte's range must not be cast. Halves round up: 0.5 gives 127.5 + 0.5, so
// 128.
uint8_t StoreChannel(float f)
{
    if (f >= 1.0f)
        return 255;
    if (f <= 0.0f)
        return 0;
    return uint8_t(f * 255.0f + 0.5f);
}

// Builds the word as alpha, red, green, blue from the top byte down, which in little-endian memory
// is the blue, green, red, alpha order of the pixel buffers.
uint32_t Pack(const qgColorF& c)
{
    return uint32_t(StoreChannel(c.m_Alpha)) << 24 | uint32_t(StoreChannel(c.m_Red)) << 16 |
           uint32_t(StoreChannel(c.m_Green)) << 8 | StoreChannel(c.m_Blue);
}

// A new 32-bit surface of the source's size in A8R8G8B8 (the source converted), or empty.
Surface ARGBCopy(const Surface& source)
{
    if (!source || source->IsEmpty())
        return Surface();
    // ConvertSurface hands back the very same object when the format already matches. The
    // comparison detects that case and clones instead, so that callers may write to the result
    // without changing the source.
    return qgTextureUtils::ConvertSurface(qgSurface::Format_A8R8G8B8, source) == source
               ? qgTextureUtils::CloneSurface(source)
               : qgTextureUtils::ConvertSurface(qgSurface::Format_A8R8G8B8, source);
}

// A copy in the same format (32-bit) whose pixels the function maps; other formats go through A8R8G8B8.
template <typename Map> Surface MapPixels(const Surface& source, Map map)
{
    // Either branch yields a new surface, so the map is free to overwrite it. A null source gives
    // an empty result by either route.
    Surface target =
        IsFourByteFormat(source ? source->GetFormat() : 0) ? qgTextureUtils::CloneSurface(source) : ARGBCopy(source);
    if (!target)
        return target;
    target->Lock();
    uint32_t* bits = target->GetBits();
    const size_t count = size_t(target->GetWidth()) * target->GetHeight();
    for (size_t i = 0; i < count; ++i)
        bits[i] = map(bits[i]);
    target->Unlock();
    return target;
}

// Gives 1 for 0 and 1, 8 for 5, and 8 again for 8.
uint32_t PowerOfTwoAtLeast(uint32_t n)
{
    uint32_t power = 1;
    while (power < n)
        power <<= 1;
    return power;
}

// Shared by the BMP and DDS savers. A DDS keeps the surface's format and holds one level; a BMP is
// brought to A8R8G8B8 first. False covers a missing name, an empty surface, a rectangle wholly
// outside, a failed conversion and a failed write.
bool SaveSurface(const char* fileName, const Surface& surface, const pfRECT* rect, bool dds)
{
    pfRECT clipped;
    if (fileName == nullptr || !surface || surface->IsEmpty() ||
        !Clip(rect, surface->GetWidth(), surface->GetHeight(), clipped))
        return false;
    const uint32_t width = uint32_t(clipped.right - clipped.left), height = uint32_t(clipped.bottom - clipped.top);
    const uint32_t format = dds ? surface->GetFormat() : qgSurface::Format_A8R8G8B8;
    // A whole 32-bit surface is written as it is (the copy would give the same bytes).
    Surface part = surface;
    // The copy is made for any other format, a BMP that needs conversion, or a partial rectangle.
    // Cutting a rectangle out of a block-compressed surface therefore decodes and encodes it
    // again.
    if (format != qgSurface::Format_A8R8G8B8 || surface->GetFormat() != format || width != surface->GetWidth() ||
        height != surface->GetHeight())
    {
        part = qgSurface::CreateShared(width, height, format);
        if (!part || !qgTextureUtils::CopySurface(*part, *surface, qgTextureUtils::Filter_None, &clipped, nullptr))
            return false;
    }
    if (dds)
    {
        std::vector<uint8_t> bytes;
        qgDDSFile::Write(bytes, width, height, format, {part->GetData()});
        qkFile file;
        if (!file.Open(fileName, "wb"))
            return false;
        // The count written is compared with the size, so a short write reports failure, and the
        // file is closed before either result is returned.
        const bool whole = file.Write(bytes.data(), 1, uint32_t(bytes.size())) == bytes.size();
        file.Close();
        return whole;
    }
    qgImageClass image;
    return image.Attach(part->GetData(), width, height, 10, false) && image.Save(fileName);
}

} // namespace

bool qgTextureUtils::CopySurface(qgSurface& destination, const qgSurface& source, uint32_t filter,
                                 const pfRECT* sourceRect, const pfRECT* destinationRect)
{
    // The two rectangles are clipped independently, and whatever remains of one is fitted to
    // whatever remains of the other. A source cut from 10 to 8 columns against a 10-column
    // destination is thus stretched, not shifted.
    pfRECT from, to;
    if (!Clip(sourceRect, source.GetWidth(), source.GetHeight(), from) ||
        !Clip(destinationRect, destination.GetWidth(), destination.GetHeight(), to))
        return false;
    const uint32_t sw = uint32_t(from.right - from.left), sh = uint32_t(from.bottom - from.top);
    const uint32_t dw = uint32_t(to.right - to.left), dh = uint32_t(to.bottom - to.top);
    // After clipping, a rectangle as large as the surface can only start at 0, 0, so comparing the
    // sizes is enough.
    const bool wholeSource = sw == source.GetWidth() && sh == source.GetHeight();
    // The pixels go through as few copies as the copy needs: a whole 32-bit source is read where it lies, a
    // copy of the same size is not resampled.
    Pixels whole;
    // Points at the latest stage of the pixels: the source itself, then the decoded, cut out or
    // scaled buffer. Those buffers are declared at function level because the pointer is used
    // until the last line.
    const uint8_t* current = nullptr;
    if (wholeSource && source.GetFormat() == qgSurface::Format_A8R8G8B8 && !source.IsEmpty())
        current = source.GetData();
    else
    {
        if (!ToARGB(source, whole))
            return false;
        current = whole.data();
    }
    Pixels part;
    if (!wholeSource)
    {
        // The cut-out is packed to rows of its own width, because Resample computes positions from
        // that width and knows no separate pitch.
        part.resize(size_t(sw) * sh * 4);
        for (uint32_t y = 0; y < sh; ++y)
            std::memcpy(part.data() + size_t(y) * sw * 4,
                        current + (size_t(from.top + int32_t(y)) * source.GetWidth() + size_t(from.left)) * 4,
                        size_t(sw) * 4);
        current = part.data();
    }
    Pixels scaled;
    if (sw != dw || sh != dh)
    {
        // Resample takes a vector, so a source that was being read in place has to be copied now.
        // In the other cases one of the two buffers already holds the pixels.
        if (part.empty() && whole.empty())
            part.assign(current, current + size_t(sw) * sh * 4);
        scaled = Resample(part.empty() ? whole : part, sw, sh, dw, dh, filter);
        current = scaled.data();
    }
    const uint32_t width = destination.GetWidth();
    // A destination covered completely needs none of its old pixels, so it is written without
    // being read.
    if (dw == width && dh == destination.GetHeight())
        return FromARGB(current, size_t(dw) * dh * 4, destination);
    // For a partial destination the whole surface is read, patched and written back, as blocks and
    // packed formats cannot take single pixels here. In a block-compressed destination the area
    // outside the rectangle is encoded again too.
    Pixels target;
    if (!ToARGB(destination, target))
        return false;
    for (uint32_t y = 0; y < dh; ++y)
        std::memcpy(target.data() + (size_t(to.top + int32_t(y)) * width + size_t(to.left)) * 4,
                    current + size_t(y) * dw * 4, size_t(dw) * 4);
    return FromARGB(target, destination);
}

Surface qgTextureUtils::LoadSurfaceFromFile(const char* fileName)
{
    qkStreamBin stream;
    if (fileName == nullptr || !stream.Open(fileName))
        return Surface();
    // The description and the pixels come from one decoding of the file.
    return qgUtils::LoadImage(stream, fileName, nullptr);
}

// Loads a picture and brings it to the size and format in the info. A given stream is used as it
// is; with none, the file name is opened. Any failure gives an empty surface.
Surface qgTextureUtils::LoadSurfaceFromStream(const char* fileName, qkStreamIO* stream, const qgImageInfo& info)
{
    // Declared outside the branch because the stream pointer may refer to it until the loading
    // below is done.
    qkStreamBin own;
    if (stream == nullptr)
    {
        if (fileName == nullptr || !own.Open(fileName))
            return Surface();
        stream = &own;
    }
    Surface loaded = qgUtils::LoadSurfaceFromStreamBin(*stream, fileName);
    if (!loaded || (loaded->GetWidth() == info.m_Width && loaded->GetHeight() == info.m_Height &&
                    loaded->GetFormat() == info.m_Format))
        return loaded;
    // Size and format change in a single copy. The size is the info's exactly, even for a block
    // format, without the rounding to powers of two that ConvertSurface applies.
    Surface target = qgSurface::CreateShared(info.m_Width, info.m_Height, info.m_Format);
    if (!target || !CopySurface(*target, *loaded, Filter_Triangle, nullptr, nullptr))
        return Surface();
    return target;
}

// Copies the stored bytes, so a block-compressed surface is duplicated without the loss of
// decoding and encoding that CopySurface would bring.
Surface qgTextureUtils::CloneSurface(const Surface& source)
{
    if (!source || source->IsEmpty())
        return Surface();
    Surface target = qgSurface::CreateShared(source->GetWidth(), source->GetHeight(), source->GetFormat());
    if (target)
        std::memcpy(target->GetData(), source->GetData(), source->GetSize());
    return target;
}

Surface qgTextureUtils::ResizeSurface(uint32_t width, uint32_t height, const Surface& source, uint32_t filter)
{
    if (!source || source->IsEmpty())
        return Surface();
    // Returns the caller's own surface when there is nothing to do. Code that means to write to
    // the result must clone it first.
    if (source->GetWidth() == width && source->GetHeight() == height)
        return source;
    Surface target = qgSurface::CreateShared(width, height, source->GetFormat());
    if (target && !CopySurface(*target, *source, filter, nullptr, nullptr))
        target.reset();
    return target;
}

Surface qgTextureUtils::ScaleSurface(const Surface& source, float scale)
{
    if (!source || scale == 1.0f)
        return source;
    const uint32_t width = std::max(4u, uint32_t(std::max(0.0f, float(source->GetWidth()) * scale)));
    const uint32_t height = std::max(4u, uint32_t(std::max(0.0f, float(source->GetHeight()) * scale)));
    return ResizeSurface(width, height, source, Filter_Triangle);
}

Surface qgTextureUtils::ResizeToPowerOfTwo(const Surface& source)
{
    if (!source)
        return source;
    // One is subtracted before rounding up, so 256 stays 256, 257 comes down to 256 and 258 goes
    // up to 512. Sides under 4 become 4, the side of a compression block.
    const uint32_t width = std::max(4u, PowerOfTwoAtLeast(source->GetWidth() - 1));
    const uint32_t height = std::max(4u, PowerOfTwoAtLeast(source->GetHeight() - 1));
    return ResizeSurface(width, height, source, Filter_Triangle);
}

// Returns the source itself when the format already matches, and an empty surface when the
// conversion fails.
Surface qgTextureUtils::ConvertSurface(uint32_t format, const Surface& source)
{
    if (!source || source->GetFormat() == format)
        return source;
    // Only block-compressed targets change the size, so the result of such a conversion may differ
    // in width and height from its source. Other formats keep the size, on which the per-pixel
    // tools depend.
    Surface sized = qgDXTCoder::IsDXTFormat(format) ? ResizeToPowerOfTwo(source) : source;
    if (!sized)
        return sized;
    Surface target = qgSurface::CreateShared(sized->GetWidth(), sized->GetHeight(), format);
    if (target && !CopySurface(*target, *sized, Filter_Triangle, nullptr, nullptr))
        target.reset();
    return target;
}

Surface qgTextureUtils::CombineColorAndAlpha(const Surface& colour, const Surface& alpha)
{
    if (!colour || !alpha)
        return Surface();
    // The larger side is taken in each direction, so neither picture loses detail. A 64 x 16
    // colour with a 32 x 32 alpha gives 64 x 32, and one index then serves all three surfaces.
    const uint32_t width = std::max(colour->GetWidth(), alpha->GetWidth());
    const uint32_t height = std::max(colour->GetHeight(), alpha->GetHeight());
    Surface c = ConvertSurface(qgSurface::Format_A8R8G8B8, ResizeSurface(width, height, colour, Filter_Triangle));
    Surface a = ConvertSurface(qgSurface::Format_A8R8G8B8, ResizeSurface(width, height, alpha, Filter_Triangle));
    Surface target = qgSurface::CreateShared(width, height, qgSurface::Format_A8R8G8B8);
    if (!c || !a || !target)
        return Surface();
    c->Lock();
    a->Lock();
    target->Lock();
    for (size_t i = 0; i < size_t(width) * height; ++i)
    {
        const uint32_t ap = a->GetBits()[i];
        // The alpha picture's brightness becomes the alpha, with red weighing most. Pure red of
        // 255 gives 127.5, stored as 128. The colour picture's own alpha is discarded, and so is
        // that of the alpha picture.
        const float value = 0.5f * float((ap >> 16) & 0xFF) + 0.3f * float((ap >> 8) & 0xFF) + 0.2f * float(ap & 0xFF);
        target->GetBits()[i] = (c->GetBits()[i] & 0xFFFFFF) | uint32_t(StoreChannel(value / 255.0f)) << 24;
    }
    c->Unlock();
    a->Unlock();
    target->Unlock();
    return target;
}

// Spreads green over the three colours and makes every pixel opaque: 0x40102030 becomes
// 0xFF202020. The result is A8R8G8B8 even for an X8R8G8B8 source, unlike the tools built on
// MapPixels.
Surface qgTextureUtils::GreyFromGreen(const Surface& source)
{
    Surface target = ARGBCopy(source);
    if (!target)
        return target;
    target->Lock();
    for (size_t i = 0; i < size_t(target->GetWidth()) * target->GetHeight(); ++i)
    {
        const uint32_t g = (target->GetBits()[i] >> 8) & 0xFF;
        target->GetBits()[i] = 0xFF000000u | g << 16 | g << 8 | g;
    }
    target->Unlock();
    return target;
}

Surface qgTextureUtils::MoveRedToAlpha(const Surface& source)
{
    // Red replaces the old alpha and is cleared, while green and blue stay: 0x80FF2010 becomes
    // 0xFF002010.
    return MapPixels(source, [](uint32_t p) { return (p & 0x0000FFFFu) | ((p >> 16) & 0xFF) << 24; });
}

Surface qgTextureUtils::Threshold(const Surface& source, uint8_t level)
{
    return MapPixels(source, [level](uint32_t p) {
        const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Each term is shifted on its own, so white sums to 127 + 63 + 63 = 253, and a level of
        // 253 or more turns every pixel to 0. The comparison is strict: a brightness equal to the
        // level gives 0. Alpha follows the result and does not affect it.
        return uint32_t(level) < (r >> 1) + (g >> 2) + (b >> 2) ? 0xFFFFFFFFu : 0u;
    });
}

Surface qgTextureUtils::Invert(const Surface& source)
{
    // All 32 bits flip, alpha included, so opaque black 0xFF000000 becomes 0x00FFFFFF.
    return MapPixels(source, [](uint32_t p) { return ~p; });
}

// Reads the red channel as a height and stores the direction of its slope as a colour; the scale
// makes the slopes steeper. The samples come from the input and the results go to a clone, so no
// pixel sees an already converted neighbour.
Surface qgTextureUtils::MakeNormalMap(const Surface& source, float scale)
{
    Surface input = IsFourByteFormat(source ? source->GetFormat() : 0) ? source : ARGBCopy(source);
    Surface target = CloneSurface(input);
    if (!target)
        return target;
    // The horizontal gradient row by row, weights 1, 0, -1, normalised to +-1/6; its transpose is the vertical.
    qgConvolutionKernel horizontal;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            horizontal.AddTap(dx, dy, float(-dx));
    horizontal.Normalize();
    qgConvolutionKernel vertical;
    vertical = horizontal;
    vertical.Transpose();
    std::vector<qgKernelEntry> kernelX, kernelY;
    for (const qgConvolutionKernel::Tap& tap : horizontal.GetTaps())
        kernelX.push_back({tap.m_OffsetX, tap.m_OffsetY, tap.m_Weight});
    for (const qgConvolutionKernel::Tap& tap : vertical.GetTaps())
        kernelY.push_back({tap.m_OffsetX, tap.m_OffsetY, tap.m_Weight});
    input->Lock();
    target->Lock();
    const uint32_t width = target->GetWidth(), height = target->GetHeight();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const float gx = input->SampleKernel(int32_t(x), int32_t(y), kernelX).m_Red * scale;
            const float gy = input->SampleKernel(int32_t(x), int32_t(y), kernelY).m_Red * scale;
            // The vector gx, gy, 1 is brought to length 1, then moved from -1..1 to 0..1. Flat
            // ground gives 0.5, 0.5, 1, stored as 0xFF8080FF; a gx of 1 with a gy of 0 gives about
            // 0.854, 0.5, 0.854, stored as 0xFFDA80DA.
            const float length = std::sqrt(gx * gx + gy * gy + 1.0f);
            qgColorF n;
            n.m_Red = gx / length * 0.5f + 0.5f;
            n.m_Green = gy / length * 0.5f + 0.5f;
            n.m_Blue = 1.0f / length * 0.5f + 0.5f;
            n.m_Alpha = 1.0f;
            target->GetBits()[size_t(y) * width + x] = Pack(n);
        }
    input->Unlock();
    target->Unlock();
    return target;
}

Surface qgTextureUtils::Blur(const Surface& source)
{
    Surface input = IsFourByteFormat(source ? source->GetFormat() : 0) ? source : ARGBCopy(source);
    Surface target = CloneSurface(input);
    if (!target)
        return target;
    std::vector<qgKernelEntry> kernel;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
        {
            // The centre counts 2, the four direct neighbours 0.75 and the four corners 0.25. They
            // total 2 + 3 + 1 = 6, hence the division, which keeps the overall brightness.
            const float weight = dx == 0 && dy == 0 ? 2.0f : (dx == 0 || dy == 0 ? 0.75f : 0.25f);
            kernel.push_back({dx, dy, weight / 6.0f});
        }
    input->Lock();
    target->Lock();
    const uint32_t width = target->GetWidth(), height = target->GetHeight();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            target->GetBits()[size_t(y) * width + x] = Pack(input->SampleKernel(int32_t(x), int32_t(y), kernel));
    input->Unlock();
    target->Unlock();
    return target;
}

// Replaces each pixel of the key colour by the average of its direct neighbours that are not. The
// key is compared with all 32 bits, alpha included, so a pixel of the same colour with another
// alpha is left alone.
Surface qgTextureUtils::FillKeyColor(const Surface& source, uint32_t key, bool keepAlpha)
{
    Surface input = IsFourByteFormat(source ? source->GetFormat() : 0) ? source : ARGBCopy(source);
    Surface target = CloneSurface(input);
    if (!target)
        return target;
    const uint32_t width = target->GetWidth(), height = target->GetHeight();
    // Neighbours are read from the input, not from the target being filled. Each call therefore
    // grows the content by one pixel only; reading the target would smear colours along the scan
    // direction.
    const uint8_t* in = input->GetData();
    auto pixel = [in, width](uint32_t x, uint32_t y) {
        const uint8_t* p = in + (size_t(y) * width + x) * 4;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    };
    target->Lock();
    uint32_t* out = target->GetBits();
    for (uint32_t y = 0; y < height; ++y)
    {
        // Rows wrap round, as the columns do below, so a picture that tiles is filled correctly
        // across its seams. Adding the height first keeps row 0 from going below zero.
        const uint32_t up = (y + height - 1) % height, down = (y + 1) % height;
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t own = pixel(x, y);
            if (own != key)
                continue;
            const uint32_t neighbours[4] = {pixel(x == 0 ? width - 1 : x - 1, y), pixel(x + 1 == width ? 0 : x + 1, y),
                                            pixel(x, up), pixel(x, down)};
            qgColorF sum;
            uint32_t count = 0;
            for (uint32_t n : neighbours)
            {
                if (n == key)
                    continue;
                sum.m_Red += float((n >> 16) & 0xFF) / 255.0f;
                sum.m_Green += float((n >> 8) & 0xFF) / 255.0f;
                sum.m_Blue += float(n & 0xFF) / 255.0f;
                sum.m_Alpha += float(n >> 24) / 255.0f;
                ++count;
            }
            // A key pixel surrounded by key pixels keeps its value from the clone; this also
            // avoids a division by zero.
            if (count == 0)
                continue;
            qgColorF average{sum.m_Red / float(count), sum.m_Green / float(count), sum.m_Blue / float(count),
                             sum.m_Alpha / float(count)};
            uint32_t result = Pack(average);
            if (keepAlpha)
                result = (result & 0xFFFFFF) | (own & 0xFF000000u);
            out[size_t(y) * width + x] = result;
        }
    }
    target->Unlock();
    return target;
}

qgRect qgTextureUtils::FindContentRect(const Surface& source, uint32_t key)
{
    Surface input = IsFourByteFormat(source ? source->GetFormat() : 0) ? source : ARGBCopy(source);
    if (!input)
        return qgRect();
    const uint32_t width = input->GetWidth(), height = input->GetHeight();
    auto rowIsKey = [&](uint32_t y) {
        for (uint32_t x = 0; x < width; ++x)
            if (input->GetPixel(x, y) != key)
                return false;
        return true;
    };
    auto columnIsKey = [&](uint32_t x) {
        for (uint32_t y = 0; y < height; ++y)
            if (input->GetPixel(x, y) != key)
                return false;
        return true;
    };
    // A picture wholly of the key colour has no content.
    uint32_t first = 0;
    // Finding one row with content first lets the edge scans below assume that there is some.
    while (first < height && rowIsKey(first))
        ++first;
    if (first == height)
        return qgRect();
    uint32_t top = 0, bottom = height - 1, left = 0, right = width - 1;
    for (uint32_t y = 0; y < height && rowIsKey(y); ++y)
        top = y;
    for (uint32_t y = height; y-- > 0 && rowIsKey(y);)
        bottom = y;
    for (uint32_t x = 0; x < width && columnIsKey(x); ++x)
        left = x;
    for (uint32_t x = width; x-- > 0 && columnIsKey(x);)
        right = x;
    return qgRect{left, top, right - left, bottom - top};
}

Surface qgTextureUtils::CropSurface(const Surface& source, const qgRect& rect)
{
    if (!source || source->IsEmpty() || rect.m_Width == 0 || rect.m_Height == 0)
        return Surface();
    Surface input = IsFourByteFormat(source->GetFormat()) ? source : ARGBCopy(source);
    Surface target = qgSurface::CreateShared(rect.m_Width, rect.m_Height, qgSurface::Format_A8R8G8B8);
    if (!input || !target)
        return Surface();
    const uint32_t sw = input->GetWidth(), sh = input->GetHeight();
    target->Lock();
    // The counters are 64-bit so that an origin plus a size near the 32-bit limit does not wrap.
    for (uint64_t row = rect.m_Y; row <= uint64_t(rect.m_Y) + rect.m_Height; ++row)
        for (uint64_t column = rect.m_X; column <= uint64_t(rect.m_X) + rect.m_Width; ++column)
        {
            const uint32_t ox = uint32_t((column - rect.m_X) % rect.m_Width);
            const uint32_t oy = uint32_t((row - rect.m_Y) % rect.m_Height);
            // Source positions past the edge wrap round, so with a source 8 pixels wide column 9
            // reads column 1.
            target->GetBits()[size_t(oy) * rect.m_Width + ox] =
                input->GetPixel(uint32_t(column % sw), uint32_t(row % sh));
        }
    target->Unlock();
    return target;
}

// Fills the caller's surface in place and returns that same surface. A null surface or one of
// another format comes back untouched, with no sign of failure.
Surface qgTextureUtils::FillSurface(const Surface& surface, uint32_t colour)
{
    if (!surface || !IsFourByteFormat(surface->GetFormat()))
        return surface;
    surface->Lock();
    std::fill(surface->GetBits(), surface->GetBits() + size_t(surface->GetWidth()) * surface->GetHeight(), colour);
    surface->Unlock();
    return surface;
}

Surface qgTextureUtils::CreateColorSurface(uint32_t colour)
{
    return FillSurface(qgSurface::CreateShared(4, 4, qgSurface::Format_A8R8G8B8), colour);
}

uint32_t qgTextureUtils::GetFirstPixel(const Surface& surface)
{
    if (!surface || surface->IsEmpty())
        return 0;
    if (IsFourByteFormat(surface->GetFormat()))
        return surface->GetPixel(0, 0);
    Pixels pixels;
    // The result need not be checked: a format that cannot be read leaves the zeroed buffer, and
    // the answer is then 0.
    ToARGB(*surface, pixels);
    return uint32_t(pixels[0]) | uint32_t(pixels[1]) << 8 | uint32_t(pixels[2]) << 16 | uint32_t(pixels[3]) << 24;
}

Surface qgTextureUtils::CopyBackBuffer()
{
    qgEngineDx* engine = qgEngineDx::Get();
    pfRenderSurface* back = engine != nullptr ? engine->GetDevice().GetBackBuffer(0, 0) : nullptr;
    if (back == nullptr)
        return Surface();
    pfD3DSURFACE_DESC desc;
    back->GetDesc(desc);
    pfD3DLOCKED_RECT locked;
    Surface copy = qgSurface::CreateShared(desc.Width, desc.Height, desc.Format);
    // The copy is created before the lock is tried, so a failed creation cannot leave the back
    // buffer locked.
    if (!copy || back->LockRect(locked, nullptr, pfD3DLOCK_READONLY) != pfD3D_OK)
        return Surface();
    const size_t rowBytes = size_t(qgSurface::GetRowBytes(desc.Format, desc.Width));
    // Rows are copied one by one because the device's pitch may be larger than the bytes of a row,
    // while the copy's rows are tight.
    for (uint32_t y = 0; y < desc.Height; ++y)
        std::memcpy(copy->GetData() + y * rowBytes,
                    static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch, rowBytes);
    back->UnlockRect();
    return copy;
}

bool qgTextureUtils::SaveSurfaceAsBmp(const char* fileName, const Surface& surface, const pfRECT* rect)
{
    return SaveSurface(fileName, surface, rect, false);
}

bool qgTextureUtils::SaveSurfaceAsDds(const char* fileName, const Surface& surface, const pfRECT* rect)
{
    return SaveSurface(fileName, surface, rect, true);
}

Surface qgTextureUtils::SurfaceFromImage(const qgImageClass& image)
{
    if (image.IsEmpty())
        return Surface();
    qgImageClass argb;
    if (!argb.ConvertToARGB(image))
        return Surface();
    Surface surface = qgSurface::CreateShared(argb.GetWidth(), argb.GetHeight(), qgSurface::Format_A8R8G8B8);
    if (surface)
        std::memcpy(surface->GetData(), argb.GetRow(0), surface->GetSize());
    return surface;
}

// Works on one block of 4 x 4 pixels: 64 bytes in at four per pixel, 8 bytes out. The caller
// provides both buffers in full, as no size is passed.
void qgTextureUtils::EncodeDXT1Block(const uint8_t* pixels64, uint8_t* block8)
{
    qgDXTCoder::EncodeBlock(qgSurface::Format_DXT1, pixels64, block8);
}

void qgTextureUtils::DecodeDXT1Block(const uint8_t* block8, uint8_t* pixels64)
{
    qgDXTCoder::DecodeBlock(qgSurface::Format_DXT1, block8, pixels64);
}
