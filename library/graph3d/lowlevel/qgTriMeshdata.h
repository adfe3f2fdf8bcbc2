// qgTriMeshdata: the geometry of one triangle mesh as plain arrays, shared by meshes, morphs and shaders.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class qkStreamIO;

// An index list, vertex positions, three unit-vector streams (normals, binormals, tangents), eight texture
// coordinate sets, vertex colours (ARGB words) and a name. Every non-empty per-vertex stream has one element
// per vertex (the count of positions); a set the mesh does not use is empty. Shaders read these arrays when
// they fill their vertex and index buffers; the mesh data file ("TRDT") reads and writes them.
class qgTriMeshdata
{
public:
    static constexpr int TEXTURE_SET_COUNT = 8;
    // The version the writer writes; the reader takes every version, 103 and above packed.
    static constexpr uint32_t FILE_VERSION = 104;

    qgTriMeshdata() = default;
    // Reads the mesh data file of the path (see Load).
    explicit qgTriMeshdata(const char* path);
    qgTriMeshdata(const qgTriMeshdata& other) = default;
    // Copies every vertex stream and the name, not the index list: a deformer's output keeps no indices.
    qgTriMeshdata& operator=(const qgTriMeshdata& other);

    uint32_t GetVertexCount() const { return uint32_t(m_Positions.size()); }

    // Opens the file ("rb", disk or mounted archives) and reads it; a file that does not open is reported
    // ("failed to open file <%s>") and leaves the object as it was.
    void Load(const char* path);
    // Reads or writes the whole file, writing FILE_VERSION.
    bool Serialize(qkStreamIO& stream);
    // The same, writing the layout of the version given (tools write older versions; a version above 104 is
    // written in 104's layout). Reading takes the file's own version. Reading is all or nothing: a refused
    // packed block, a file cut short, an index at or beyond the vertex count or a non-empty stream whose
    // count differs from the positions' is reported, gives false and leaves the object as it was.
    bool Serialize(qkStreamIO& stream, uint32_t writeVersion);

    // Whether the arrays keep the invariants (counts of the streams, indices below the vertex count); the
    // first fault is reported naming the source.
    bool CheckConsistency(const char* source) const;

    // The file version read last (FILE_VERSION before any read).
    uint32_t GetFileVersion() const { return m_FileVersion; }

    qkVector<uint16_t> m_Indices;
    qkVector<P3f> m_Positions;
    qkVector<P3f> m_Normals;
    qkVector<P3f> m_Binormals;
    qkVector<P3f> m_Tangents;
    qkVector<P2f> m_TexCoords[TEXTURE_SET_COUNT];
    qkVector<uint32_t> m_Colors;
    qkString m_Name;

private:
    bool SerializeBody(qkStreamIO& stream, uint32_t version);

    uint32_t m_FileVersion = FILE_VERSION;
};
