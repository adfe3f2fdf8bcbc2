// shdTexmap: the base of the texture-map records that materials and particle shaders describe textures with.
#pragma once

#include "qkString.h"

#include <cstdint>

class qkStreamIO;

// A serializable texture-map record of a kind number of the factory (shdTexmapUtil): 0 a bitmap, 1 a blend
// of two maps, 2 a plain map, 3 a named picture, 4 a cube, 5 a composite, 6 a blend of three maps. The
// shader module reads its fields and loads the textures through the texture manager.
class shdTexmap
{
public:
    enum Kind : uint32_t
    {
        Kind_Bitmap = 0,
        Kind_Blend = 1,
        Kind_Plain = 2,
        Kind_Named = 3,
        Kind_Cube = 4,
        Kind_Composite = 5,
        Kind_Blend3 = 6,
    };

    // Maps that hold maps (kinds 1, 5 and 6) nest at most this deep; a file nesting deeper is refused, so
    // that a crafted file cannot recurse without end.
    static constexpr uint32_t MaxNesting = 4;

    // Held by a map that holds maps while it reads or writes them: one level deeper for as long as it lives.
    class Nesting
    {
    public:
        explicit Nesting(const shdTexmap& map);
        ~Nesting();
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        // False, reported, when the map sits deeper than MaxNesting.
        bool IsAllowed() const { return m_Allowed; }

    private:
        bool m_Allowed;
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
