// shdStdShader: the shader object of a standard material, which the loaders build pass by pass.
#pragma once

#include "shdShader.h"

// The shader a loader makes with shdLoader::CreateShader: the fixed-pipeline passes of a standard material
// (each pass with its states, textures and device material). It draws as the base shader does; the game's
// material shaders derive from it.
class shdStdShader : public shdShader
{
public:
    shdStdShader();
    ~shdStdShader() override;
};
