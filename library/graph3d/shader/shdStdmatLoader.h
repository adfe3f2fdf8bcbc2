// shdStdmatLoader: the loader the shader bank makes for one load of a material file no listed loader builds.
#pragma once

#include "shdLoader.h"

class shdStdmat;

// Builds a standard shader of one pass from the material read from the file: the material's colours as the
// pass's device material, the bitmap of texture slot 0 (looked up in the texture folder) on stage 0. It
// serves no additional object and never asks for a rebuild.
class shdStdmatLoader : public shdLoader
{
public:
    // The material is not owned and must outlive the loads.
    shdStdmatLoader(dispDev* dev, const shdStdmat& material);
    ~shdStdmatLoader() override;

    void Load(Ref& result, const qkString& name, uint32_t additional, void* instance) override;
    bool Accepts(const qkString& name) override;

    // The name's extension is "stdmat" (without regard to case).
    static bool IsMaterialFile(const char* name);
    // The folder of a material file's textures: the file's folder followed by "/../Textures/".
    static qkString TextureFolderOf(const char* name);

private:
    const shdStdmat& m_Material;
};
