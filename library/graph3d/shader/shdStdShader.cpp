// shdStdShader: the shader object of a standard material, which the loaders build pass by pass.
#include "shdStdShader.h"

shdStdShader::shdStdShader() = default;

shdStdShader::~shdStdShader() = default;
