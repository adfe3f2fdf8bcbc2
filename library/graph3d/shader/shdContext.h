// shdContext: what a mesh hands the shader system about one of its sub-meshes when it asks for its shader.
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "qmMatrix.h"

#include <cstdint>

class mshMorph;
class mshSkinMdl;
class qgTriMeshdata;

// The sub-mesh's names, data, ranges and deformers, as the mesh's shader loading fills it for each sub-mesh. The
// shader bank puts the mesh data file name into its cache key; the game's loader reads the name stored inside the
// mesh data. Nothing here is owned: the mesh keeps it all for as long as its shaders live.
struct shdContext
{
    qkString m_Name;
    qkString m_Path;
    const qkString* m_MeshDataFile = nullptr;
    const qgTriMeshdata* m_MeshData = nullptr;
    const qgTriMeshdata* m_DrawData = nullptr;
    uint32_t m_FirstIndex = 0;
    uint32_t m_EndIndex = 0;
    uint32_t m_FirstVertex = 0;
    uint32_t m_LastVertex = 0;
    float m_Box[6] = {};
    uint32_t m_SubMeshCount = 0;
    uint32_t m_InstanceCount = 1;
    mshSkinMdl* m_SkinModel = nullptr;
    const qkVector<qmMatrix>* m_BoneMatrices = nullptr;
    mshMorph* m_Morph = nullptr;
    uint32_t m_Flags = 0;
};
