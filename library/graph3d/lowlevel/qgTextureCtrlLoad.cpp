// qgTextureCtrl: the loaders, converting source images into the requested formats through the cache.
#include "qgTextureCtrl.h"

#include "qgCubeTextureDx.h"
#include "qgSurface.h"
#include "qgTextureDx.h"
#include "qgTextureUtils.h"
#include "qgUtils.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkStreamBin.h"

#include <cmath>

namespace {

using Surface = qgTextureUtils::Surface;
using Surfaces = std::vector<Surface>;

// Returns the title by value so that the loaders can build their keys in one expression.
qkString Title(const qkString& name)
{
    qkString title;
    qkGetFileTitle(title, name);
    return title;
}

// Scaled (when the scale is not 1), then sized to powers of two when asked, then in the format.
Surface Finish(Surface surface, float scale, bool powerOfTwo, uint32_t format)
{
    // A null surface passes through every step untouched, so a failure in any of them reaches the
    // caller as a null result and needs one test there.
    if (surface && scale != 1.0f)
        surface = qgTextureUtils::ScaleSurface(surface, scale);
    // Sizing has to follow scaling: a side of 256 at a scale of 0.75 becomes 192, which is no
    // power of two until this step.
    if (surface && powerOfTwo)
        surface = qgTextureUtils::ResizeToPowerOfTwo(surface);
    if (surface)
        surface = qgTextureUtils::ConvertSurface(format, surface);
    return surface;
}

// The converters share one signature so that LoadConverted can call any of them; parameters that
// one does not use stay unnamed. They read in[0] without a test, since LoadConverted passes on no
// null surface and at least one source is expected.
Surface ToDXT1(float scale, const Surfaces& in, uint32_t, float)
{
    return Finish(in[0], scale, true, qgSurface::Format_DXT1);
}

// Keeps the scaled size, as no power of two is asked for here.
Surface ToRGBX(float scale, const Surfaces& in, uint32_t, float)
{
    return Finish(in[0], scale, false, qgSurface::Format_X8R8G8B8);
}

Surface ToDXT5(float scale, const Surfaces& in, uint32_t, float)
{
    return Finish(in[0], scale, true, qgSurface::Format_DXT5);
}

// Colour and an alpha map, the alpha map made grey from its green channel first.
// Without an alpha map the alpha is opaque.
Surface Merged(const Surfaces& in)
{
    // A single source means that there is no alpha map. White has a green of 255, so the grey made
    // from it gives full alpha.
    const Surface alpha = in.size() > 1 ? in[1] : qgTextureUtils::CreateColorSurface(0xFFFFFFFFu);
    return qgTextureUtils::CombineColorAndAlpha(in[0], qgTextureUtils::GreyFromGreen(alpha));
}

Surface ToAlphaMapDXT5(float scale, const Surfaces& in, uint32_t, float)
{
    return Finish(Merged(in), scale, true, qgSurface::Format_DXT5);
}

Surface ToAlphaMapRGBA(float scale, const Surfaces& in, uint32_t, float)
{
    return Finish(Merged(in), scale, false, qgSurface::Format_A8R8G8B8);
}

Surface ToConstantAlpha(float scale, const Surfaces& in, uint32_t alpha, float)
{
    // The multiplication repeats the low byte in all four channels, 0x80 becoming 0x80808080, so
    // the green that is read back is the alpha itself. This holds for values up to 0xFF, which
    // LoadTextureWithConstantAlpha ensures by masking.
    const Surface grey = qgTextureUtils::GreyFromGreen(qgTextureUtils::CreateColorSurface(alpha * 0x01010101u));
    return Finish(qgTextureUtils::CombineColorAndAlpha(in[0], grey), scale, true, qgSurface::Format_DXT5);
}

Surface ToColourWithAlpha(float scale, const Surfaces& in, uint32_t colour, float)
{
    // The roles are turned round here: the constant supplies the colour and the loaded image is
    // passed as the alpha.
    return Finish(qgTextureUtils::CombineColorAndAlpha(qgTextureUtils::CreateColorSurface(colour), in[0]), scale, true,
                  qgSurface::Format_DXT5);
}

// Does not go through Finish, because the normals have to be made between the scaling and the
// compression. The green channel serves as the height, and it is blurred before the slopes are
// taken so that single-pixel steps do not become hard edges.
Surface ToNormalMap(float scale, const Surfaces& in, uint32_t, float bumpScale)
{
    Surface surface = in[0];
    if (surface && scale != 1.0f)
        surface = qgTextureUtils::ScaleSurface(surface, scale);
    if (surface)
        surface = qgTextureUtils::GreyFromGreen(surface);
    if (surface)
        surface = qgTextureUtils::Blur(surface);
    if (surface)
        surface = qgTextureUtils::MakeNormalMap(surface, bumpScale);
    // Red moves to alpha before the compression because DXT5 stores alpha in a block of its own,
    // apart from the colour, which keeps that component more exact.
    if (surface)
        surface = qgTextureUtils::MoveRedToAlpha(surface);
    if (surface)
        surface = qgTextureUtils::ConvertSurface(qgSurface::Format_DXT5, surface);
    return surface;
}

} // namespace

// Nothing is put between the folder and the key. With no cache folder the name is still built but
// not used, as the cache methods return early in that case.
qkString qgTextureCtrl::CacheEntryOf(const qkString& key)
{
    qkString entry = GetCacheFolder();
    entry.Append(key);
    entry.Append(".dds");
    return entry;
}

// The common path of the loaders: look for a stored texture, then for a fresh cache entry, and
// only then read and convert the sources and write the entry. The result is set on every path. On
// failure it is the missing texture and nothing is stored under the key, so a later request tries
// again.
void qgTextureCtrl::LoadConverted(Texture& result, const qkString& key, const std::vector<qkString>& sources,
                                  Convert convert, uint32_t value, float number, uint32_t levels, bool lookup)
{
    // A caller that has just made a unique key passes false, since there is no earlier texture to
    // share.
    if (lookup)
        if (Texture stored = Find(key))
        {
            result = stored;
            return;
        }
    Texture texture = NewTexture(key);
    if (!texture)
    {
        result = GetMissingTexture();
        return;
    }
    // The entry is named after the key, so that each format and constant of a source has its own.
    qkString entry = CacheEntryOf(key);
    // A source named by a colour ("@ r g b a") is made, not read, and its texture is not cached.
    bool colourNamed = false;
    // One colour among the sources is enough to keep the whole texture out of the cache, because a
    // colour has no file date to compare with.
    for (const qkString& source : sources)
        colourNamed = colourNamed || IsColourName(source);
    // The entry name is already filled in, so the cache methods use it and do not build their
    // default from the source titles.
    const bool cached = !colourNamed && (sources.size() == 1 ? TryToLoadDDSFile(sources[0], *texture, entry)
                                                             : TryToLoadDDSFileMulti(sources, *texture, entry));
    if (!cached)
    {
        Surfaces surfaces;
        for (const qkString& source : sources)
        {
            // Each source is decided by itself, so a colour can be paired with a file, for
            // instance a colour image with a constant as its alpha map.
            uint32_t colour = 0;
            if (IsColourName(source))
                qgUtils::ColorFromText(source.c_str(), colour);
            surfaces.push_back(IsColourName(source) ? qgTextureUtils::CreateColorSurface(colour)
                                                    : qgTextureUtils::LoadSurfaceFromFile(source.c_str()));
            // Stops at the first source that fails, so that the converters receive only surfaces
            // that exist.
            if (!surfaces.back())
            {
                result = GetMissingTexture();
                return;
            }
        }
        // The size scale is applied here, on the way from the sources; a texture taken from the
        // cache is not scaled again.
        const Surface converted = convert(GetSizeScale(), surfaces, value, number);
        if (!converted || !texture->CreateFromSurface(*converted, levels))
        {
            result = GetMissingTexture();
            return;
        }
        // Written only after the texture has been created, as the cache is given the finished
        // texture and not the converted surface. The one-source and many-source forms match those
        // used for reading above, so that the entry's date is tested the way it was set.
        if (!colourNamed && sources.size() == 1)
            GenerateDDS(entry, *texture, sources[0]);
        else if (!colourNamed)
            GenerateDDSMulti(entry, *texture, sources);
    }
    Store(key, texture);
    result = texture;
}

bool qgTextureCtrl::IsColourName(const qkString& name)
{
    return name.c_str()[0] == '@';
}

// An image becomes DXT1, which suits pictures whose alpha does not matter. A colour name goes to
// CreateColorTexture, where the key is made from the colour's value, so two spellings of one
// colour share a texture.
void qgTextureCtrl::LoadTexture(Texture& result, const qkString& name, uint32_t levels)
{
    if (IsColourName(name))
    {
        // The colour texture of the name, its alpha kept.
        uint32_t colour = 0;
        qgUtils::ColorFromText(name.c_str(), colour);
        CreateColorTexture(result, colour);
        return;
    }
    qkString key = Title(name);
    // The suffix keeps the formats of one image apart, both in memory and in the cache: a title
    // "stone" gives "stone_DXT1" here and "stone_DXT5" in LoadTextureDXT5.
    key.Append("_DXT1");
    LoadConverted(result, key, {name}, ToDXT1, 0, 0.0f, levels, true);
}

void qgTextureCtrl::LoadTextureRGBX(Texture& result, const qkString& name, uint32_t levels)
{
    qkString key = Title(name);
    key.Append("_RGBX");
    LoadConverted(result, key, {name}, ToRGBX, 0, 0.0f, levels, true);
}

void qgTextureCtrl::LoadTextureDXT5(Texture& result, const qkString& name, uint32_t levels)
{
    qkString key = Title(name);
    key.Append("_DXT5");
    LoadConverted(result, key, {name}, ToDXT5, 0, 0.0f, levels, true);
}

void qgTextureCtrl::LoadTextureWithAlphaMap(Texture& result, const qkString& colourName, const qkString& alphaName,
                                            uint32_t levels)
{
    // Without an alpha map the request becomes a plain LoadTexture, so the result is DXT1 under
    // the colour image's own key and is shared with its other users.
    if (alphaName.IsEmpty())
    {
        LoadTexture(result, colourName, 0);
        return;
    }
    qkString key = Title(colourName);
    key.Append(Title(alphaName));
    key.Append("_DXT5");
    LoadConverted(result, key, {colourName, alphaName}, ToAlphaMapDXT5, 0, 0.0f, levels, true);
}

// Uncompressed counterpart of LoadTextureWithAlphaMap, for images that have to keep their scaled
// size and exact colours.
void qgTextureCtrl::LoadTextureWithAlphaMapRGBA(Texture& result, const qkString& colourName, const qkString& alphaName,
                                                uint32_t levels)
{
    qkString key = Title(colourName);
    key.Append(Title(alphaName));
    key.Append("_RGBA");
    if (alphaName.IsEmpty())
    {
        // Without an alpha map the colour image alone, at its scaled size with opaque alpha.
        LoadConverted(result, key, {colourName}, ToAlphaMapRGBA, 0, 0.0f, levels, true);
        return;
    }
    LoadConverted(result, key, {colourName, alphaName}, ToAlphaMapRGBA, 0, 0.0f, levels, true);
}

void qgTextureCtrl::LoadTextureWithConstantAlpha(Texture& result, const qkString& name, uint32_t alpha, uint32_t levels)
{
    // The upper bits are dropped before the key is made, so 0x180 and 0x80 name the same texture.
    // The same byte goes into the key and into the converter, and the two have to stay in step.
    const uint32_t a = alpha & 0xFF;
    qkString key = Title(name);
    key.Append("_DXT5A");
    key.Append(ColorKeyText(a * 0x01010101u));
    LoadConverted(result, key, {name}, ToConstantAlpha, a, 0.0f, levels, true);
}

void qgTextureCtrl::LoadTextureWithColor(Texture& result, const qkString& name, uint32_t colour, uint32_t levels)
{
    // The colour is part of the key because it is part of the pixels: the same image in two
    // colours needs two textures and two cache entries.
    qkString key = ColorKeyText(colour);
    key.Append(Title(name));
    key.Append("_DXT5RGB");
    LoadConverted(result, key, {name}, ToColourWithAlpha, colour, 0.0f, levels, true);
}

// Made from the value alone and kept in memory only, with no cache entry. The scale is fixed at 1,
// so the size scale of the loaders has no effect, and 0 levels asks for the full chain.
void qgTextureCtrl::CreateColorTexture(Texture& result, uint32_t colour)
{
    qkString key = ColorKeyText(colour);
    key.Append("_DXT5RGBA");
    if (Texture stored = Find(key))
    {
        result = stored;
        return;
    }
    Texture texture = NewTexture(key);
    const Surface surface = Finish(qgTextureUtils::CreateColorSurface(colour), 1.0f, true, qgSurface::Format_DXT5);
    if (!texture || !surface || !texture->CreateFromSurface(*surface, 0))
    {
        result = GetMissingTexture();
        return;
    }
    Store(key, texture);
    result = texture;
}

// Packs the channels with alpha on top, then red, green and blue: red 1, green 0.5, blue 0 and
// alpha 1 give 0xFFFF8000.
void qgTextureCtrl::CreateColorTexture(Texture& result, float red, float green, float blue, float alpha)
{
    auto channel = [](float v) -> uint32_t {
        // Written as a negated comparison so that NaN also ends up as 0. Both ends have to be
        // caught before the cast, because converting a float outside the range of uint32_t is
        // undefined.
        if (!(v > 0.0f))
            return 0;
        if (v >= 1.0f)
            return 255;
        // Adding a half rounds to the nearest step: 0.5 gives 127.5, then 128.
        return uint32_t(v * 255.0f + 0.5f);
    };
    CreateColorTexture(result, channel(alpha) << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue));
}

void qgTextureCtrl::LoadNormalMap(Texture& result, const qkString& name, float bumpScale, uint32_t levels, bool unique)
{
    qkString key = Title(name);
    key.Append("_nmap");
    // A unique request gets a key of its own and skips the lookup, so its texture is not shared
    // with later callers.
    if (unique)
        key = MakeUniqueName(key);
    LoadConverted(result, key, {name}, ToNormalMap, 0, bumpScale, levels, !unique);
}

// Hands the file's data to the texture object as it is, with no converter and no cache entry. The
// key is the bare title, the same form that LoadTextureFromStream uses, so a texture stored by one
// is found by the other.
void qgTextureCtrl::GetTexture(Texture& result, const qkString& name, uint32_t levels, bool unique)
{
    const qkString key = unique ? MakeUniqueName(Title(name)) : Title(name);
    if (Texture stored = Find(key))
    {
        result = stored;
        return;
    }
    qkStreamBin stream;
    Texture texture = NewTexture(key);
    // Only a failure to make the object or to open the file ends in the missing texture, and then
    // nothing is stored.
    if (!texture || !stream.Open(name.c_str()))
    {
        result = GetMissingTexture();
        return;
    }
    // Stored whether or not the texture object could read the data, as the callers expect one entry a file.
    texture->CreateFromStream(stream, levels);
    Store(key, texture);
    result = texture;
}

void qgTextureCtrl::LoadTextureFromStream(Texture& result, qkStreamIO& stream, const qkString& name, uint32_t levels,
                                          bool unique)
{
    const qkString key = unique ? MakeUniqueName(Title(name)) : Title(name);
    if (Texture stored = Find(key))
    {
        result = stored;
        return;
    }
    qgImageInfo info;
    Texture texture = NewTexture(key);
    Surface surface;
    // When the texture is null the surface stays null too, so the single test below covers both
    // before the texture is used.
    if (texture && qgUtils::GetImageInfoFromStream(stream, info, name.c_str()))
    {
        // The description is adjusted before the pixels are loaded, because the surface is loaded
        // according to it.
        AdjustToDeviceRequirements(info);
        surface = qgTextureUtils::LoadSurfaceFromStream(name.c_str(), &stream, info);
    }
    if (!surface || !texture->CreateFromSurface(*surface, levels))
    {
        result = GetMissingTexture();
        return;
    }
    Store(key, texture);
    result = texture;
}

// Keeps to the order of LoadConverted, lookup, cache, build, write, store, but with a cube object
// that creates itself from the six files.
void qgTextureCtrl::LoadCubeTexture(Texture& result, const std::vector<qkString>& faces, uint32_t levels,
                                    uint32_t usage, uint32_t format, uint32_t pool)
{
    if (faces.size() != 6)
    {
        result = GetMissingTexture();
        return;
    }
    // The titles are joined in face order, so the same six images in another order make another
    // texture.
    qkString key;
    for (const qkString& face : faces)
        key.Append(Title(face));
    key.Append("_cube");
    if (Texture stored = Find(key))
    {
        result = stored;
        return;
    }
    boost::shared_ptr<qgCubeTextureDx> cube = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgCubeTextureDx, key.c_str());
    if (!cube)
    {
        result = GetMissingTexture();
        return;
    }
    qkString entry = CacheEntryOf(key);
    // All six files are compared with the entry, so changing a single face rebuilds the whole
    // cube.
    if (!TryToLoadDDSFileMulti(faces, *cube, entry))
    {
        qgImageInfo info;
        if (!qkFileExists(faces[0], true) || !qgUtils::GetImageInfo(faces[0].c_str(), info))
        {
            result = GetMissingTexture();
            return;
        }
        // The first face alone sets the edge length: a width of 512 at a scale of 0.5 gives an
        // edge of 256 for all the faces.
        const uint32_t edge = uint32_t(float(info.m_Width) * GetSizeScale());
        if (!cube->CreateFromFaces(faces, edge, levels, usage, format, pool))
        {
            result = GetMissingTexture();
            return;
        }
        GenerateDDSMulti(entry, *cube, faces);
    }
    result = cube;
    Store(key, result);
}
