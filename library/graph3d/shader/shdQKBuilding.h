// shdQKBuilding: the building shader of the game's shader set.
#pragma once

#include "qkString.h"
#include "shdContext.h"
#include "shdFXShader.h"

class shdStdmat;

// Draws the city's buildings from their standard material on "Data/Shader/QKBuilding.fx". Until its drawing comes it
// keeps what it was loaded with and draws nothing (Begin gives no pass).
class shdQKBuilding : public shdFXShader
{
public:
    shdQKBuilding() = default;
    ~shdQKBuilding() override = default;

    shdShader* NewInstance() const override;
    // What the loader hands over; true once given a mesh part.
    using shdFXShader::Load;
    bool Load(const shdStdmat* material, const char* effectFile, const qkString& textureFolder,
              const shdContext* meshPart);
    uint32_t Begin(qgRenderContext* context) override;

    const shdStdmat* GetMaterial() const { return m_Material; }
    // A copy of the mesh part it was loaded for (its mesh data file name left out), or null.
    const shdContext* GetMeshPart() const { return m_HasMeshPart ? &m_MeshPart : nullptr; }
    const qkString& GetEffectFile() const { return m_EffectFile; }
    const qkString& GetTextureFolder() const { return m_TextureFolder; }

private:
    const shdStdmat* m_Material = nullptr;
    shdContext m_MeshPart;
    bool m_HasMeshPart = false;
    qkString m_EffectFile;
    qkString m_TextureFolder;
};
