// shdQKCar: the car shader's load and (for now empty) draw.
#include "shdQKCar.h"

#include "qkMem.h"

shdShader* shdQKCar::NewInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, shdQKCar);
}

bool shdQKCar::Load(const shdStdmat* material, const shdContext* meshPart, const char* effectFile,
                    const qkString& textureFolder)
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
    m_EffectFile = effectFile != nullptr ? effectFile : "";
    m_TextureFolder = textureFolder;
    return meshPart != nullptr;
}

uint32_t shdQKCar::Begin(qgRenderContext*)
{
    return 0;
}
