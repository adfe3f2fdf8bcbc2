// shdFXComposite: the composite effect shader, made for materials whose first texture slot holds a composite map.
#pragma once

#include "qkString.h"
#include "shdFXShader.h"

class shdFXDefines;
class shdStdmat;

// The effect shader of a composite material: the effect file compiled with the definitions, for the
// material and instance it was made for and the folder of the material's textures.
class shdFXComposite : public shdFXShader
{
public:
    bool Load(const char* file, const shdStdmat* material, void* instance, const qkString& textureFolder,
              const shdFXDefines& definitions);
    const shdStdmat* GetMaterial() const { return m_Material; }
    const qkString& GetTextureFolder() const { return m_TextureFolder; }

private:
    const shdStdmat* m_Material = nullptr;
    void* m_Instance = nullptr;
    qkString m_TextureFolder;
};
