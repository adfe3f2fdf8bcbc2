// shdTexmap: the base of the texture-map records that materials and particle shaders describe textures with.
#pragma once

#include "qkString.h"

#include <cstdint>

class qkStreamIO;

// A serializable texture-map record of a kind number of the factory (shdTexmapUtil): 0 a bitmap, 4 a cube.
// The shader module reads its fields and loads the textures through the texture manager.
class shdTexmap
{
public:
    enum Kind : uint32_t
    {
        Kind_Bitmap = 0,
        Kind_Cube = 4,
    };

    explicit shdTexmap(uint32_t kind) : m_Kind(kind) {}
    virtual ~shdTexmap() = default;
    shdTexmap(const shdTexmap&) = delete;
    shdTexmap& operator=(const shdTexmap&) = delete;

    // The name, then the kind as 32 bits, in the stream's direction; false on a short stream, or when the
    // kind read is not this record's own.
    virtual bool Serialize(qkStreamIO& stream);

    const qkString& GetName() const { return m_Name; }
    void SetName(const qkString& name) { m_Name = name; }
    uint32_t GetKind() const { return m_Kind; }

    // A packed 32-bit ARGB colour as red, green, blue and alpha, each its byte divided by 255.
    static void ColorToFloats(uint32_t colour, float* rgba);

protected:
    qkString m_Name;
    uint32_t m_Kind;
};
