// qgTextureUtils: the steps from an image file to a texture's surface: loading, scaling, sizing, converting.
#pragma once

#include "qkBoost.h"

#include <cstdint>

class qgImageClass;
class qgSurface;

// Operations on surfaces. Each gives a reference to a new surface, or the source itself when nothing has to
// change, or an empty reference (reported) when it cannot be done; a source is never modified.
class qgTextureUtils
{
public:
    using Surface = boost::shared_ptr<qgSurface>;

    // Loads the image file (mounted archives first, then the disk) into a 32-bit surface with alpha
    // (A8R8G8B8); an opaque image gets alpha 255. Empty when the image cannot be read.
    static Surface LoadSurface(const char* fileName);
    // The same from an image already loaded; empty for an empty image.
    static Surface SurfaceFromImage(const qgImageClass& image);
    // Scales the sides by the factor (rounded, at least 1) by nearest pixels; the source when the size stays.
    // Only uncompressed 32-bit surfaces are scaled.
    static Surface ScaleSurface(const Surface& source, float scale);
    // Enlarges the sides to the next powers of two, at least 4, by nearest pixels; the source when they are.
    static Surface MakePowerOfTwo(const Surface& source);
    // Converts between A8R8G8B8 (or X8R8G8B8) and DXT1; the source when it already has the format.
    static Surface ConvertSurface(const Surface& source, uint32_t format);
    // The next level of a mip chain: each side halved (at least 1), each pixel the mean of the 2 x 2 pixels
    // (fewer at an odd edge) it covers. A8R8G8B8 and X8R8G8B8 only.
    static Surface HalveSurface(const Surface& source);

    // One 4 x 4 block of pixels (16 pixels of 4 bytes: blue, green, red, alpha, row by row) into its 8 DXT1
    // bytes. The end colours span the range of the block's colours along their main axis; a block with a
    // pixel whose alpha is below 128 is written in the three-colour form, with those pixels transparent.
    static void EncodeDXT1Block(const uint8_t* pixels64, uint8_t* block8);
    // The 8 DXT1 bytes back into 16 pixels as above (a transparent pixel is black with alpha 0).
    static void DecodeDXT1Block(const uint8_t* block8, uint8_t* pixels64);
};
