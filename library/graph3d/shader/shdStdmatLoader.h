// shdStdmatLoader: the loader the shader bank makes for one load of a material file no listed loader builds.
#pragma once

#include "shdLoader.h"

class shdStdmat;

// Builds the fixed-function standard shader of a material; the shader bank calls its builder directly with
// the material it read. It serves no additional shader and never asks for a rebuild.
class shdStdmatLoader : public shdLoader
{
public:
    explicit shdStdmatLoader(dispDev* dev);
    ~shdStdmatLoader() override;

    // Reads the material file ("rb"; one that does not open is an empty material) and builds it.
    void Load(Ref& result, const qkString& fileName, uint32_t context, const shdContext* shaderContext) override;
    bool Accepts(const qkString& fileName) override;
    // The standard shader of a material, its textures under the loader's texture folder; with a shader
    // context, the shader's buffers hold the sub-mesh.
    void Build(Ref& result, const shdStdmat& material, const shdContext* shaderContext);

    // The name's extension is "stdmat" (without regard to case).
    static bool IsMaterialFile(const char* name);
    // The folder of a material file's textures: the file's folder followed by "/../Textures/".
    static qkString TextureFolderOf(const char* name);
};
