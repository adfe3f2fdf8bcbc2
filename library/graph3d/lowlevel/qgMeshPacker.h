// qgMeshPacker: the packed form of a mesh data's vertex streams inside the mesh data file.
#pragma once

#include "qkVector.h"

#include <cstdint>

class qgTriMeshdata;
class qkStreamIO;

// Positions quantised to 16 bits over the mesh's box, unit vectors at one byte per component and texture
// coordinates as half floats. A packer lives for one read or write of a packed file: it packs before writing
// and unpacks after reading. The reader trusts no count: each is checked against the bytes the stream still
// holds, a cut block is refused, and so is a block whose Y, Z or unit-stream arrays do not match their X
// array's count; a refused block unpacks nothing.
class qgMeshPacker
{
public:
    static constexpr int UNIT_STREAM_COUNT = 9;
    static constexpr int TEXTURE_SET_COUNT = 8;

    // Packs the mesh data when the stream writes; then the packed block; when the stream reads and the block
    // was accepted, unpacks into the mesh data. The block's result.
    bool Serialize(qgTriMeshdata& mesh, qkStreamIO& stream);
    // The packed block alone: the "MPAK" module header (version 100, at least 100 read), the arrays, the
    // extent and the minimum.
    bool SerializeInternal(qkStreamIO& stream);
    void Pack(const qgTriMeshdata& mesh);
    void Unpack(qgTriMeshdata& mesh) const;

    qkVector<uint16_t> m_QuantX;
    qkVector<uint16_t> m_QuantY;
    qkVector<uint16_t> m_QuantZ;
    float m_Extent[3] = {0.0f, 0.0f, 0.0f};
    float m_Min[3] = {0.0f, 0.0f, 0.0f};
    // Normal X, Y, Z, binormal X, Y, Z, tangent X, Y, Z.
    qkVector<uint8_t> m_Units[UNIT_STREAM_COUNT];
    // Each element the u half in its low 16 bits and the v half in its high 16 bits.
    qkVector<uint32_t> m_TexSets[TEXTURE_SET_COUNT];
    qkVector<uint32_t> m_Colors;

private:
    // Whether the counts agree, reported when they do not.
    bool CountsAgree() const;
};
