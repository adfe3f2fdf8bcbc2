// qgUtils: the engine's image utilities: image information, surfaces from streams, colour text, file types.
#pragma once

#include "qgTextureUtils.h"
#include "qkString.h"

#include <cstdint>

class qgSurface;
class qgTextureDx;
class qkStreamIO;

// Free-standing image utilities of the engine.
class qgUtils
{
public:
    using Surface = qgTextureUtils::Surface;

    // The information of an image file: from its side file (the name with ".info" appended: 28 bytes,
    // width, height, depth, levels, format, resource type and file type, little-endian) when there is one,
    // else from the image itself. A side file that exists but does not open is reported ("failed to open
    // file <%s>") and leaves the information as it was; one that is short or claims a side above 16384 is
    // ignored with a warning. False when the image cannot be read.
    static bool GetImageInfo(const char* fileName, qgImageInfo& info);
    // The image's width and height as GetImageInfo gives them, from the side file, a DDS file's header or an
    // image file's header alone (its pixels not decoded); an image whose header does not read goes through
    // GetImageInfo.
    static bool GetImageSize(const char* fileName, uint32_t& width, uint32_t& height);
    // The information in a side file's bytes: false (the information unchanged) for fewer than 28 bytes or a
    // side above 16384.
    static bool ParseInfoFile(const uint8_t* bytes, uint32_t size, qgImageInfo& info);
    // The information of the image file whose bytes the stream holds (a DDS file, or any type the image
    // library reads); the name, when given, helps tell the type. False, reported, when it cannot be read.
    static bool GetImageInfoFromStream(qkStreamIO& stream, qgImageInfo& info, const char* fileName = nullptr);
    // The image file in the stream, decoded once, as a surface of its own size and format (a DDS file's top
    // level; the paletted types in X8R8G8B8), with its information when asked. Empty, reported, when it
    // cannot be read.
    static Surface LoadImage(qkStreamIO& stream, const char* fileName, qgImageInfo* info);
    // A scratch surface of the size and format filled from the image file in the stream; empty when the
    // image cannot be read.
    static Surface CreateSurfaceFromStreamBin(qkStreamIO& stream, uint32_t width, uint32_t height, uint32_t format);
    // The image file in the stream as a surface of its own size and format (LoadImage without information).
    static Surface LoadSurfaceFromStreamBin(qkStreamIO& stream, const char* fileName = nullptr);
    // A8R8G8B8 of the size: the colour of the colour source, the alpha of the alpha source's red channel.
    // A source is a file, or a constant written as colour text ("@ r g b a"), or opaque white when empty.
    static Surface CreateSurfaceFromColorAndAlpha(const qkString& colourName, const qkString& alphaName, uint32_t width,
                                                  uint32_t height);

    // Each channel truncate(min(value, 1) x 255); a value that is not a number gives 255.
    static void ColorFromFloats(uint32_t& colour, float red, float green, float blue, float alpha);
    // The colour text: the at sign and the four values red, green, blue, alpha, each after a blank.
    static void ColorToText(uint32_t colour, qkString& text);
    static void ColorFToText(float red, float green, float blue, float alpha, qkString& text);
    // Reads four integers after the first character as red, green, blue, alpha.
    static void ColorFromText(const char* text, uint32_t& colour);
    // The file type by extension: "bmp" 0, "jpg" 1, "tga" 2, "png" 3, "dds" 4, "ppm" 5, "dib" 6, "hdr" 7,
    // "pfm" 8, any other 0x7FFFFFFF.
    static uint32_t GetImageFileType(const char* fileName);
    // The Direct3D identifier of a format ("D3DFMT_DXT1"), or "Unknown format".
    static const char* GetFormatName(uint32_t format);

    // Surface level 0 of the texture becomes the device's render target of the index; nothing for a texture
    // without a device texture or one that cannot be drawn into.
    static void SetRenderTargetFromTexture(uint32_t index, const qgTextureDx& texture);
    // Draws every texture of the texture manager not wider nor higher than maxSize once, on (0, 0, 100, 100)
    // at depths from 1 down by 1 / count, so that the driver has them where they are drawn; the scene is
    // ended and begun again after every 50th texture. With manageScene the scene is begun when none is open,
    // and afterwards ended, then the screen is cleared and presented twice.
    static void WarmUpTextures(uint32_t maxSize, bool manageScene);
};
