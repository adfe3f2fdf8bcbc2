// shdTexmapCube: the cube texture-map record (kind 4): a bitmap record with the six face suffixes.
#pragma once

#include "shdTexmapBitmap.h"

// A cube map named by a base path and six face suffixes (the sky boxes' "_rt" to "_dn").
class shdTexmapCube : public shdTexmapBitmap
{
public:
    shdTexmapCube() : shdTexmapBitmap(Kind_Cube) {}

    // The bitmap part, a version word (100 written, read and not kept), then the face suffixes.
    bool Serialize(qkStreamIO& stream) override;
    // Six names: base + face suffix i (entries the record lacks are empty suffixes).
    void BuildFaceNames(qkVString& names, const qkString& base) const;

    qkVString m_FaceSuffixes;
};
