// stCompositeTextureLoader: the composite atlas with its hand-made levels, and the silhouettes of the trees.
#include "stCompositeTextureLoader.h"

#include "qgColorType.h"
#include "qgEngineDx.h"
#include "qgSurface.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgTextureUtils.h"
#include "qkBoost.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qkString.h"

#include <algorithm>
#include <cstring>

namespace {

// Builds two kinds of tree texture from source pictures and keeps each in the engine's texture
// manager under its file title. Both loaders follow one path: look the title up, try the cached
// DDS file, and only then read and convert the source picture, register the result and write the
// DDS for next time. The composite loader cuts finished levels out of one wide atlas, while the
// silhouette loader turns a picture into a cropped mask. Most failures return the new texture
// object unregistered, so a non-null result alone doesn't prove that it holds an image.
constexpr uint32_t ColourTypeARGB = 10;
constexpr uint32_t ColourTypeDXT5 = 27;

stCompositeTextureLoader::Texture NewTexture(const qkString& title)
{
    return qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgTextureDx, title.c_str());
}

// The texel rows of level l: columns from x of the source, rows from 0, copied unchanged.
qgTextureUtils::Surface CopyLevel(qgSurface& source, uint32_t x, uint32_t width, uint32_t height)
{
    qgTextureUtils::Surface level = qgSurface::CreateShared(width, height, pfD3DFMT_A8R8G8B8);
    // An empty handle tells LoadComposite that the level failed. Nothing here checks x + width
    // against the source, so the caller must have proved that the columns lie inside it.
    if (!level || !level->Lock() || !source.Lock())
        return {};
    const uint32_t* from = source.GetBits();
    uint32_t* to = level->GetBits();
    const uint32_t pitch = source.GetPitchInPixels();
    // Rows are copied one at a time because either surface's pitch may be wider than its visible
    // texels.
    for (uint32_t row = 0; row < height; ++row)
        std::memcpy(to + row * level->GetPitchInPixels(), from + row * pitch + x, width * 4u);
    level->Unlock();
    source.Unlock();
    return level;
}

} // namespace

stCompositeTextureLoader::Texture stCompositeTextureLoader::LoadComposite(const qkString& path)
{
    qgTextureCtrl& textures = qgEngineDx::Get()->GetTextureCtrl();
    qkString title;
    qkGetFileTitle(title, path);
    // A file with the same title in another folder finds this same texture, because the folder is
    // not part of the key.
    if (Texture found = textures.Find(title))
        return found;
    qkString entry = title;
    entry.Append(".dds");
    Texture texture = NewTexture(title);
    if (!texture)
        return texture;
    if (textures.TryToLoadDDSFile(path, *texture, entry))
    {
        textures.SetTexture(title, texture);
        return texture;
    }
    qgTextureUtils::Surface image =
        qgTextureUtils::ConvertSurface(pfD3DFMT_A8R8G8B8, qgTextureUtils::LoadSurfaceFromFile(path.c_str()));
    if (!image)
    {
        qkREPORT(qkERR_FAILED, "stCompositeTextureLoader: composite <%s> cannot be read", path.c_str());
        // The texture is returned without being registered, so a later call for this title misses
        // the lookup and tries the file again.
        return texture;
    }
    const float scale = textures.GetSizeScale();
    if (scale != 1.0f)
    {
        const uint32_t w = uint32_t(scale * float(image->GetWidth())), h = uint32_t(scale * float(image->GetHeight()));
        // Point filtering picks single texels. An averaging filter would mix texels across the
        // borders of levels that lie side by side. If the scale rounds a side down to 0, the
        // picture keeps its full size.
        if (w > 0 && h > 0)
            image = qgTextureUtils::ResizeSurface(w, h, image, qgTextureUtils::Filter_Point);
        if (!image)
            return texture;
    }
    const uint32_t width = image->GetWidth(), height = image->GetHeight();
    // Counts levels while the halved height stays above one texel: a height of 256 gives 8 levels,
    // 256 down to 2 texels high, and a height of 2 gives one. A height of 1 gives none and is
    // refused below.
    uint32_t levels = 0;
    while (height >= 2 && (1u << levels) < height)
        ++levels;
    // Every level must lie inside the source: the widths of the levels side by side, from half the width down.
    uint32_t needed = 0;
    // For 512 x 256 texels the widths are 256 + 128 + ... + 2 = 510, which fits in 512. For 4 x
    // 256 they are 2 and then seven times 1, together 9, which does not fit. This sum is what
    // keeps CopyLevel's columns inside the source.
    for (uint32_t l = 0; l < levels; ++l)
        needed += std::max(1u, (width / 2) >> l);
    if (levels == 0 || width < 2 || needed > width)
    {
        qkREPORT(qkERR_FAILED,
                 "stCompositeTextureLoader: composite <%s> of %u x %u texels cannot hold its levels (at least two "
                 "texels high, twice as wide as its first level)",
                 path.c_str(), width, height);
        return texture;
    }
    if (!texture->Create(width / 2, height, ColourTypeDXT5, levels, false))
        return texture;
    // x is the left edge of the current level and moves right by each level's width, in the same
    // steps as the sum above. With a width of 512 the levels start at 0, 256, 384 and so on.
    uint32_t x = 0;
    for (uint32_t l = 0; l < levels; ++l)
    {
        const uint32_t w = std::max(1u, (width / 2) >> l), h = std::max(1u, height >> l);
        qgTextureUtils::Surface level = CopyLevel(*image, x, w, h);
        x += w;
        qgSurface coded;
        // Each level is compressed from its own part of the atlas, not derived from the level
        // above it, so hand-made detail survives. One failed level ends the call before the
        // texture is registered or cached.
        if (!level || !coded.Create(w, h, pfD3DFMT_DXT5) ||
            !qgTextureUtils::CopySurface(coded, *level, qgTextureUtils::Filter_Triangle, nullptr, nullptr) ||
            !texture->WriteLevel(l, coded))
        {
            qkREPORT(qkERR_FAILED, "stCompositeTextureLoader: level %u of composite <%s> cannot be made", l,
                     path.c_str());
            return texture;
        }
    }
    // Registration and the DDS file wait until all levels are written, so neither can hold a
    // partly filled composite.
    textures.SetTexture(title, texture);
    textures.GenerateDDS(entry, *texture, path);
    return texture;
}

stCompositeTextureLoader::Texture stCompositeTextureLoader::LoadSilhouette(const qkString& path, const int32_t size[2])
{
    qgTextureCtrl& textures = qgEngineDx::Get()->GetTextureCtrl();
    qkString title;
    qkGetFileTitle(title, path);
    // The size is not part of this key: once a silhouette is registered, a call with another size
    // gets the existing one.
    if (Texture found = textures.Find(title))
        return found;
    // Sizes are held to 1 to 4096 before they become unsigned, so a zero or negative size gives
    // one texel and not a huge number.
    const uint32_t width = uint32_t(std::clamp(size[0], 1, 4096)), height = uint32_t(std::clamp(size[1], 1, 4096));
    qkString entry;
    // The DDS name carries the requested size, as in oak_128x256.dds, so a cache file made for one
    // size is not taken for another.
    entry.Sprintf("%s_%dx%d.dds", title.c_str(), size[0], size[1]);
    Texture texture = NewTexture(title);
    if (!texture)
        return texture;
    if (textures.TryToLoadDDSFile(path, *texture, entry))
    {
        textures.SetTexture(title, texture);
        return texture;
    }
    qgTextureUtils::Surface image =
        qgTextureUtils::ConvertSurface(pfD3DFMT_A8R8G8B8, qgTextureUtils::LoadSurfaceFromFile(path.c_str()));
    if (!image)
    {
        qkREPORT(qkERR_FAILED, "stCompositeTextureLoader: silhouette <%s> cannot be read", path.c_str());
        return texture;
    }
    // The top-left texel defines the background, so the source picture needs a margin of plain
    // background in that corner.
    const uint32_t background = qgTextureUtils::GetFirstPixel(image);
    const qgRect rect = qgTextureUtils::FindContentRect(image, background);
    qgTextureUtils::Surface mask;
    if (rect.m_Width == 0 || rect.m_Height == 0)
    {
        // A picture of one colour holds no tree: its silhouette is transparent.
        mask = qgSurface::CreateShared(width, height, pfD3DFMT_A8R8G8B8);
        if (mask)
            std::memset(mask->GetData(), 0, mask->GetSize());
    }
    else
    {
        // The crop comes first so that the tree fills the whole mask. The threshold leaves two
        // values and the inversion makes the dark tree the opaque part. Resizing comes last, so
        // its filter works on the finished mask and not on the picture's shades.
        mask = qgTextureUtils::Invert(qgTextureUtils::Threshold(qgTextureUtils::CropSurface(image, rect), 128));
        if (mask)
            mask = qgTextureUtils::ResizeSurface(width, height, mask, qgTextureUtils::Filter_Triangle);
    }
    // Both branches meet here, so the blank mask is compressed like a real one. A null mask from
    // either branch ends the call before registration.
    mask = mask ? qgTextureUtils::ConvertSurface(pfD3DFMT_DXT1, mask) : mask;
    if (!mask)
        return texture;
    textures.SetTexture(title, texture);
    if (!texture->CreateFromSurface(*mask, 0))
        return texture;
    textures.GenerateDDS(entry, *texture, path);
    return texture;
}
