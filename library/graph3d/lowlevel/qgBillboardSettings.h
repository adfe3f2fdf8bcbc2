// qgBillboardSettings: the look of a billboard node, read from the small ".bb" file beside its scene file.
#pragma once

#include "qkString.h"

#include <cstdint>

class qkStreamIO;

// One tagged section (version 101): blend kind, size, the colour and alpha texture names, and from version 101
// the camera offset, fade start, fade end and spin factor, in that order. A record of version 100 carries none
// of the last four, so the reader leaves them as they are; a record below 100 carries nothing.
class qgBillboardSettings
{
public:
    static constexpr uint32_t VERSION = 101;

    // The camera offset becomes 0 and both names empty; the other numbers stay.
    void Clear();
    // Reads the file (a disk file or an entry of a mounted archive). A file that cannot be opened is reported
    // and reads as a record without fields (blend kind 0); true either way.
    bool Read(const qkString& fileName);
    // Reads or writes by the stream's mode; true.
    bool Serialize(qkStreamIO& stream);

    float m_Size = 1.0f;
    float m_CameraOffset = 50.0f;
    float m_SpinFactor = 0.0f;
    float m_FadeStart = 2000.0f;
    float m_FadeEnd = 10000.0f;
    int32_t m_BlendKind = 1;
    qkString m_TextureName;
    qkString m_AlphaTextureName;
};
