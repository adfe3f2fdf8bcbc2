// shdFXComposite: the composite effect shader's load.
#include "shdFXComposite.h"

bool shdFXComposite::Load(const char* file, const shdStdmat* material, void* instance, const qkString& textureFolder,
                          const shdFXDefines& definitions)
{
    m_Material = material;
    m_Instance = instance;
    m_TextureFolder = textureFolder;
    const bool loaded = LoadFile(file, definitions);
    GetHandles();
    return loaded;
}
