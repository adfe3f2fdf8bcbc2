// shdStdmatLoader: the standard-material fixed-function builder and the loader of material files.
#pragma once

#include "shdLoader.h"

class shdStdmat;

// Builds the fixed-function standard shader (shdStdShader) of a material: one pass of two texture stages
// (diffuse, then self-illumination, or a light map first), a third for a reflection cube, render states for
// opacity and blending, a device material and a vertex declaration that matches the stages. The shader bank
// calls its builder directly with the material it read; the game's shaders call ApplyMaterialStates for their
// passes. It serves no additional shader and never asks for a rebuild.
class shdStdmatLoader : public shdLoader
{
public:
    explicit shdStdmatLoader(dispDev* dev);
    ~shdStdmatLoader() override;

    // Reads the material file ("rb"; one that does not open, or does not read, is an empty material) and builds it.
    void Load(Ref& result, const qkString& fileName, uint32_t context, const shdContext* shaderContext) override;
    bool Accepts(const qkString& fileName) override;
    // The standard shader of a material, its textures under the loader's texture folder; with a shader
    // context, the shader's buffers hold the sub-mesh.
    void Build(Ref& result, const shdStdmat& material, const shdContext* shaderContext);

    // The material's render states (culling, opacity and blending by its mode and opacity map, depth, the
    // lighting's colour sources), then the pass's device material from its colours.
    static void ApplyMaterialStates(const shdStdmat& material, shdPass& pass);
    // The name of a colour's texture: "@ r g b a", each channel limited to 0 to 1, times 255, truncated.
    static qkString ColourName(const float* rgba);

    // The name's extension is "stdmat" (without regard to case).
    static bool IsMaterialFile(const char* name);
    // The folder of a material file's textures: the file's folder followed by "/../Textures/".
    static qkString TextureFolderOf(const char* name);
};
