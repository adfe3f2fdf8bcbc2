// qgVBDeclaration: an editable list of vertex elements with a running size per stream.
#pragma once

#include "pfRenderTypes.h"
#include "qkVector.h"

#include <cstdint>

class pfRenderVertexDeclaration;
class qkStreamIO;

// The elements of a vertex declaration, always closed by the end marker, the byte size of a vertex in each
// of the streams 0 to 7, and the device declaration made from them on demand (dropped at every change).
class qgVBDeclaration
{
public:
    static constexpr uint32_t Streams = 8;
    // The most elements a saved declaration may hold, end marker included.
    static constexpr uint32_t MaxElements = 65;

    qgVBDeclaration();
    virtual ~qgVBDeclaration();
    qgVBDeclaration(const qgVBDeclaration&) = delete;
    qgVBDeclaration& operator=(const qgVBDeclaration&) = delete;

    // The bytes of a declaration type (0 to 16), 0 for any other.
    static uint32_t GetTypeSize(uint32_t type);
    static pfD3DVERTEXELEMENT9 EndMarker();

    void Reset();
    // Adds an element at the stream's current size, unless one of the same type, method, usage and usage
    // index is already there (in any stream). A type of 17 or more is reported and the stream does not grow;
    // a stream above 7 is reported and refused.
    void AddElement(uint32_t stream, uint32_t type, uint32_t method, uint32_t usage, uint32_t usageIndex);
    void Add(uint32_t type, uint32_t usage) { AddElement(0, type, 0, usage, 0); }
    void AddIndexed(uint32_t type, uint32_t usage, uint32_t usageIndex) { AddElement(0, type, 0, usage, usageIndex); }
    void AddToStream(uint32_t stream, uint32_t type, uint32_t usage, uint32_t usageIndex)
    {
        AddElement(stream, type, 0, usage, usageIndex);
    }
    // Copies the sizes and the elements; this object's device declaration stays.
    void Copy(const qgVBDeclaration& other);

    // Made on first use on the engine's device and kept; null without a device or for a refused declaration.
    pfRenderVertexDeclaration* GetD3DDeclaration();
    void ReleaseD3DDeclaration();
    // The vertex format the elements describe, or 0 when they describe none.
    uint32_t GetFVF() const;
    const pfD3DVERTEXELEMENT9* FindElement(uint32_t usage, uint32_t usageIndex) const;
    uint32_t GetOffset(uint32_t usage, uint32_t usageIndex) const;
    uint32_t GetType(uint32_t usage, uint32_t usageIndex) const;
    uint32_t GetStreamSize(uint32_t stream) const { return stream < Streams ? m_StreamSize[stream] : 0; }
    const qkVector<pfD3DVERTEXELEMENT9>& GetElements() const { return m_Elements; }

    // The block "decl", version 100: the eight sizes, the element count (end marker included) and the
    // elements. Reading checks the tag, the version, the count (1 to 65) and that the last element is the
    // end marker, and changes nothing when any is wrong (false).
    bool Serialize(qkStreamIO& stream);

private:
    uint32_t m_StreamSize[Streams] = {};
    qkVector<pfD3DVERTEXELEMENT9> m_Elements;
    pfRenderVertexDeclaration* m_Declaration = nullptr;
};
