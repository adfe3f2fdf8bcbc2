// qgTriMeshdata: the geometry of one triangle mesh as plain arrays, shared by meshes, morphs and shaders.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

// An index list, vertex positions, three unit-vector streams (normals, binormals, tangents), eight texture
// coordinate sets, vertex colours (ARGB words) and a name. Every non-empty per-vertex stream has one element
// per vertex (the count of positions); a set the mesh does not use is empty. Shaders read these arrays when
// they fill their vertex and index buffers; the mesh data file reads and writes them.
class qgTriMeshdata
{
public:
    static constexpr int TEXTURE_SET_COUNT = 8;

    qgTriMeshdata() = default;
    qgTriMeshdata(const qgTriMeshdata& other) = default;
    // Copies every vertex stream and the name, not the index list: a deformer's output keeps no indices.
    qgTriMeshdata& operator=(const qgTriMeshdata& other);

    uint32_t GetVertexCount() const { return uint32_t(m_Positions.size()); }

    qkVector<uint16_t> m_Indices;
    qkVector<P3f> m_Positions;
    qkVector<P3f> m_Normals;
    qkVector<P3f> m_Binormals;
    qkVector<P3f> m_Tangents;
    qkVector<P2f> m_TexCoords[TEXTURE_SET_COUNT];
    qkVector<uint32_t> m_Colors;
    qkString m_Name;
};
