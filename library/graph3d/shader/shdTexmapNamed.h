// shdTexmapNamed: the named texture-map record (kind 3): a picture in the shader's texture folder.
#pragma once

#include "shdTexmap.h"

// A picture named by its file in the shader's texture folder; the particle shaders take their gradient from
// it.
class shdTexmapNamed : public shdTexmap
{
public:
    static constexpr uint32_t Version = 100;

    shdTexmapNamed() : shdTexmap(Kind_Named) {}

    // The base part, a version word (100 written, read and not kept), the file name. False on a short
    // stream, or a file name that leaves the texture folder (reported).
    bool Serialize(qkStreamIO& stream) override;

    qkString m_FileName;
};
