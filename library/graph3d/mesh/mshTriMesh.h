// mshTriMesh: one drawable mesh on disk: its sub-meshes, its mesh data, bounds, skin and morph names.
#pragma once

#include "qkSharedRef.h"
#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"
#include "qmBox3f.h"
#include "qmSphere.h"

#include <cstdint>
#include <utility>

class qgTriMeshdata;
class qkStreamIO;

extern template class qkSharedSlot<qgTriMeshdata>;

// The sub-meshes (a shader name and a range of the mesh data's index list each), the mesh data file it
// names and loads, the bounding sphere and box, and the relative names of an optional skin model file and an
// optional morph file. Vertex ranges are computed after loading. Names of files pass the core's check of
// contained names; a sub-mesh whose index range is missing, reversed or past the index list is dropped.
class mshTriMesh
{
public:
    using Range = std::pair<uint32_t, uint32_t>;
    static constexpr uint32_t VERSION = 108;

    mshTriMesh();
    virtual ~mshTriMesh();
    mshTriMesh(const mshTriMesh&) = delete;
    mshTriMesh& operator=(const mshTriMesh&) = delete;

    // Reads the tri-mesh file ("rb"), then its mesh data from the file's folder, then the vertex ranges.
    // A file that does not open is reported, leaves no sub-meshes and gives false.
    bool Load(const char* path);
    // The tagged section of version 108. Reading is whole or empty: a cut file or a count that the file
    // cannot hold is reported, leaves the tri-mesh empty and gives false.
    bool Serialize(qkStreamIO& stream);
    // Drops the sub-meshes whose index range does not lie in the mesh data's index list (reported), then
    // computes each remaining sub-mesh's smallest and largest vertex number.
    void UpdateAllVertexRange();

    uint32_t GetSubMeshCount() const { return uint32_t(m_ShaderNames.size()); }
    const qkString& GetShaderName(uint32_t i) const { return m_ShaderNames[i]; }
    const Range& GetIndexRange(uint32_t i) const { return m_IndexRanges[i]; }
    const Range& GetVertexRange(uint32_t i) const { return m_VertexRanges[i]; }
    const boost::shared_ptr<qgTriMeshdata>& GetMeshData() const { return m_MeshData.Get(); }
    // The name stored inside the mesh data; empty without mesh data.
    const qkString& GetMeshDataName() const;
    const qmSphere& GetBoundingSphere() const { return m_Sphere; }
    const qmBox3f& GetBoundingBox() const { return m_Box; }
    const qkString& GetMeshDataFile() const { return m_MeshDataFile; }
    const qkString& GetSkinFile() const { return m_SkinFile; }
    const qkString& GetMorphFile() const { return m_MorphFile; }

    // What the asset tools set before they write a tri-mesh.
    void AddSubMesh(const char* shaderName, uint32_t first, uint32_t end);
    void SetFileNames(const char* meshData, const char* skin, const char* morph);
    void SetBounds(const qmSphere& sphere, const qmBox3f& box);
    void SetMeshData(const boost::shared_ptr<qgTriMeshdata>& meshData) { m_MeshData.Set(meshData); }

private:
    void Clear();

    qkVString m_ShaderNames;
    qkVector<Range> m_IndexRanges;
    qkVector<Range> m_VertexRanges;
    qkString m_MeshDataFile;
    qkString m_SkinFile;
    qkString m_MorphFile;
    qkSharedSlot<qgTriMeshdata> m_MeshData;
    qmSphere m_Sphere;
    qmBox3f m_Box;
};
