// mshSkinSplit: a group of a skin's triangles that together use no more bones than a bone limit.
#pragma once

#include "mshSkinMdl.h"
#include "qkSharedRef.h"
#include "qkVector.h"

#include <cstdint>
#include <map>

class qgIBDx;
class qgVBDeclaration;
class qgVBDx;

// The bones used (a bone's position in the palette is its palette index), the source vertices mapped to the
// split's own vertex numbers in order of first use, and the triangles in those numbers. The buffers a vertex
// shader skins from are made from it: the skin stream (blend indices and weights), the geometry, the indices.
class mshSkinSplit
{
public:
    // Writes one vertex of the geometry buffer: source vertex, split vertex, the buffer's memory, the caller's
    // parameter.
    using VertexFiller = void (*)(uint32_t source, uint32_t split, void* memory, void* parameter);

    mshSkinSplit() = default;
    virtual ~mshSkinSplit();

    // Takes the triangle when its vertices' bones fit in the palette with those it holds (bones met before a
    // refusal stay in it); the vertices must have influence lists.
    bool Accept(const uint32_t vertices[3], const qkVector<mshInfluenceList>& influences);

    // Blend indices as a colour word, then blend weights as four floats, on the stream given.
    static void AddSkinDeclaration(qgVBDeclaration& declaration, uint32_t stream);
    // A vertex per mapped vertex: the palette indices (255 for a bone not in the palette) and the weights of its
    // first four influences, the weights divided by their sum (a sum of 0 leaves them 0). Empty without engine.
    boost::shared_ptr<qgVBDx> CreateSkinStream(const qkVector<mshInfluenceList>& influences) const;
    // A vertex per mapped vertex of the declaration's stream, each written by the filler, then unlocked.
    boost::shared_ptr<qgVBDx> CreateGeometryBuffer(VertexFiller filler, void* parameter,
                                                   const qgVBDeclaration& declaration, uint32_t stream) const;
    // The split's indices in a write-only 16-bit index buffer; empty when the device refuses it.
    boost::shared_ptr<qgIBDx> CreateIndexBuffer() const;

    uint32_t m_BoneLimit = 0;
    qkVector<uint32_t> m_Palette;
    std::map<uint32_t, uint32_t> m_VertexMap;
    qkVector<uint16_t> m_Indices;
};
