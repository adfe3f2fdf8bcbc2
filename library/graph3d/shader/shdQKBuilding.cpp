// shdQKBuilding: the building shader's load and (for now empty) draw.
#include "shdQKBuilding.h"

#include "qkMem.h"

shdShader* shdQKBuilding::NewInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, shdQKBuilding);
}

bool shdQKBuilding::Load(const shdStdmat* material, const char* effectFile, const qkString& textureFolder,
                         const shdContext* meshPart)
{
    m_Material = material;
    // The context lives only while the mesh loads its shaders: the shader keeps a copy, without the pointer to
    // the tri-mesh's file name, which a mesh may drop.
    m_HasMeshPart = meshPart != nullptr;
    if (m_HasMeshPart)
    {
        m_MeshPart = *meshPart;
        m_MeshPart.m_MeshDataFileName = nullptr;
    }
    m_EffectFile = "Data/Shader/QKBuilding.fx";
    m_TextureFolder = textureFolder;
    // The building chooses its effect file itself; the name the loader gives is empty.
    (void)effectFile;
    return meshPart != nullptr;
}

uint32_t shdQKBuilding::Begin(qgRenderContext*)
{
    return 0;
}
