// qgTextureUtils: the operations on surfaces from an image file to a texture's level, and the pixel tools.
#pragma once

#include "qkBoost.h"
#include "qkString.h"

#include <cstdint>

class qgImageClass;
class qgSurface;
class qkStreamIO;
struct pfRECT;

// The image information of a file: its size, levels, device format and file type.
struct qgImageInfo
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_Depth = 0;
    uint32_t m_MipLevels = 0;
    uint32_t m_Format = 0;
    uint32_t m_ResourceType = 0;
    uint32_t m_ImageFileFormat = 0;
};

// A rectangle by its corner and size, in pixels.
struct qgRect
{
    uint32_t m_X = 0;
    uint32_t m_Y = 0;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
};

// Operations on surfaces. Each gives a reference to a new surface, or the source itself when nothing has to
// change, or an empty reference (reported) when it cannot be done; a source is never modified. Scaling and
// format changes are filtered (the triangle filter by default), and the DXT formats are coded by the
// engine's own block coder.
class qgTextureUtils
{
public:
    using Surface = boost::shared_ptr<qgSurface>;

    // The filters of the copies.
    enum Filter : uint32_t
    {
        Filter_None = 1,
        Filter_Point = 2,
        Filter_Linear = 3,
        Filter_Triangle = 4,
        Filter_Box = 5,
        Filter_Default = 0xFFFFFFFF,
    };

    // Reads the image file (mounted archives, then the disk) into a scratch surface of its own size and
    // format; empty when the file cannot be opened or read.
    static Surface LoadSurfaceFromFile(const char* fileName);
    // The same from a stream of the file's bytes (null: the named file is opened), into a surface of the
    // description's size and format.
    static Surface LoadSurfaceFromStream(const char* fileName, qkStreamIO* stream, const qgImageInfo& info);
    // Copies the source rectangle (null: the whole source) into the destination rectangle (null: the whole
    // destination), scaled with the filter and converted to the destination's format. Both rectangles are
    // clipped to their surfaces; nothing is written outside the destination. False when nothing was copied.
    static bool CopySurface(qgSurface& destination, const qgSurface& source, uint32_t filter, const pfRECT* sourceRect,
                            const pfRECT* destinationRect);
    static Surface CloneSurface(const Surface& source);
    static Surface ResizeSurface(uint32_t width, uint32_t height, const Surface& source, uint32_t filter);
    // Each side max(4, truncate(side x scale)); the source for the scale 1.
    static Surface ScaleSurface(const Surface& source, float scale);
    // Each side max(4, the smallest power of two not below side - 1); the source when nothing changes.
    static Surface ResizeToPowerOfTwo(const Surface& source);
    // The surface in the format (the DXT formats sized to powers of two first); the source when it has it.
    static Surface ConvertSurface(uint32_t format, const Surface& source);
    // A8R8G8B8 of the larger sides: colour from the first, alpha = 0.5 red + 0.3 green + 0.2 blue of the second.
    static Surface CombineColorAndAlpha(const Surface& colour, const Surface& alpha);
    static Surface GreyFromGreen(const Surface& source);
    static Surface MoveRedToAlpha(const Surface& source);
    // The normal map of the heights in the red channel, the slopes multiplied by the scale.
    static Surface MakeNormalMap(const Surface& source, float scale);
    static Surface Blur(const Surface& source);
    static Surface Threshold(const Surface& source, uint8_t level);
    static Surface Invert(const Surface& source);
    // Grows the picture by one pixel into the key-coloured area (the average of the non-key neighbours).
    static Surface FillKeyColor(const Surface& source, uint32_t key, bool keepAlpha);
    // The rectangle of the content within the key colour; empty (all zero) for a picture wholly of the key.
    static qgRect FindContentRect(const Surface& source, uint32_t key);
    // The rectangle's pixels in A8R8G8B8 (see the crop's wrap-around); empty for an empty rectangle.
    static Surface CropSurface(const Surface& source, const qgRect& rect);
    static Surface FillSurface(const Surface& surface, uint32_t colour);
    static Surface CreateColorSurface(uint32_t colour);
    static uint32_t GetFirstPixel(const Surface& surface);
    // A scratch copy of the device's back buffer; empty when there is none.
    static Surface CopyBackBuffer();
    // The surface (or its rectangle, null: whole) as a BMP or a DDS file on the disk; true when written.
    static bool SaveSurfaceAsBmp(const char* fileName, const Surface& surface, const pfRECT* rect);
    static bool SaveSurfaceAsDds(const char* fileName, const Surface& surface, const pfRECT* rect);

    // The surface of an image (A8R8G8B8, opaque images with alpha 255); empty for an empty image.
    static Surface SurfaceFromImage(const qgImageClass& image);
    // One 4 x 4 block of pixels (bytes blue, green, red, alpha, row by row) into its 8 DXT1 bytes and back.
    static void EncodeDXT1Block(const uint8_t* pixels64, uint8_t* block8);
    static void DecodeDXT1Block(const uint8_t* block8, uint8_t* pixels64);
};
