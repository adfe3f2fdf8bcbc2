// shdContext: what a mesh's shader loading tells the shader system of one sub-mesh.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class mshMorph;
class mshSkinMdl;
class qgTriMeshdata;
class qmMatrix;
class shdSkinSplitter;
struct shdMeshPart;

// The shader context of one sub-mesh, filled by the mesh's shader loading and handed to the shader bank, its
// loaders and the shaders they build: the mesh's names, its mesh data, the sub-mesh's ranges, the mesh's
// bounds, the counts and the deformers. The bank keys its shaders by the mesh data file name it points to and
// by whether the sub-mesh is instanced. Nothing here is owned.
struct shdContext
{
    // The load parameters' name and path.
    qkString m_Name;
    qkString m_Path;
    // The tri-mesh's mesh data file name (null: none).
    const qkString* m_MeshDataFileName = nullptr;
    // Both hold the tri-mesh's mesh data; the game's shaders read the name stored inside it.
    const qgTriMeshdata* m_MeshData = nullptr;
    const qgTriMeshdata* m_MeshData2 = nullptr;
    // The sub-mesh's index range (end exclusive) and vertex range (smallest, largest).
    uint32_t m_FirstIndex = 0;
    uint32_t m_EndIndex = 0;
    uint32_t m_FirstVertex = 0;
    uint32_t m_LastVertex = 0;
    // The mesh's bounding box: smallest x, y, z, then largest x, y, z.
    float m_Box[6] = {};
    uint32_t m_SubMeshCount = 0;
    uint32_t m_InstanceCount = 1;
    // The skin model and the skin instance's bone matrices, both null without a skin; the morph or null.
    const mshSkinMdl* m_SkinMdl = nullptr;
    const qkVector<qmMatrix>* m_BoneMatrices = nullptr;
    const mshMorph* m_Morph = nullptr;
    // What the shaders that skin on the card ask of the skin model (given with it by the mesh).
    const shdSkinSplitter* m_SkinSplitter = nullptr;
    uint32_t m_Flags = 0;

    // The part of the mesh a shader's buffers hold: the mesh data with the two ranges.
    shdMeshPart GetMeshPart() const;
};
