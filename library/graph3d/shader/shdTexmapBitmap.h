// shdTexmapBitmap: the bitmap texture-map record (kind 0): an image file, or a numbered animation of files.
#pragma once

#include "qkVString.h"
#include "shdTexmap.h"
#include "shdUVTransform.h"

// One image file with its coordinate settings; a frame count above 0 makes it a numbered sequence of files
// (frame n of anim.tga is anim00n.tga). The values the shader module alone reads are kept and stored.
class shdTexmapBitmap : public shdTexmap
{
public:
    static constexpr uint32_t Version = 104;

    shdTexmapBitmap() : shdTexmapBitmap(Kind_Bitmap) {}

    // The base part, the version (104 written), the path, three values, the coordinate settings, then by
    // version: above 100 the frame count and the second animation value, above 102 the byte flag, from 104
    // the string list; a record older than 102 clears the second field. False on a short stream or a
    // version above 104.
    bool Serialize(qkStreamIO& stream) override;
    // Frame 0: the path; frame n: the path without its extension, n in three digits, then the extension.
    void GetFrameFileName(qkString& name, uint32_t frame) const;

    qkString m_Path;
    uint32_t m_Value2 = 1;
    uint32_t m_Value3 = 0;
    uint32_t m_Value4 = 0;
    shdUVTransform m_TexCoords;
    uint32_t m_FrameCount = 0;
    uint32_t m_AnimationValue = 0;
    uint8_t m_Flag = 0;
    qkVString m_Strings;

protected:
    explicit shdTexmapBitmap(uint32_t kind) : shdTexmap(kind) {}
};
