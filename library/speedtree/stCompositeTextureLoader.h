// stCompositeTextureLoader: the trees' composite (leaf and frond atlas) texture and their silhouette textures.
#pragma once

#include "qkSharedRef.h"

#include <cstdint>

class qgTextureDx;
class qkString;

// Makes the two tree textures that are not plain image files, registered in the engine's texture manager under
// their source's file title (the title alone is the key) and cached as DDS files in its cache folder.
class stCompositeTextureLoader
{
public:
    using Texture = boost::shared_ptr<qgTextureDx>;

    // The composite atlas: its source holds level 0 at its left edge (half the width, full height) and each
    // smaller level to the right of the one before, all at the top; the texture is DXT5 with exactly those
    // levels. A source under two texels high or too narrow for its levels gives no texture (reported).
    static Texture LoadComposite(const qkString& path);
    // The silhouette of a tree from its self-shadow picture: cropped to what differs from the top-left texel,
    // opaque white where the tree is dark, transparent elsewhere, resized to width x height, DXT1. A picture of
    // one colour gives a transparent silhouette of that size.
    static Texture LoadSilhouette(const qkString& path, const int32_t size[2]);
};
