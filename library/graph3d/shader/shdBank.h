// shdBank: the engine's bank of shader objects, keyed by file name, with the default shader object.
#pragma once

#include "qgBank.h"
#include "shdShader.h"

// The shader objects the engine's drawers share by name. Until the shader loaders exist, a name loads
// nothing and keeps a null entry; the drawers build their own objects from new default shader objects.
class shdBank : public qgBank<shdShader>
{
public:
    // A new shader object without passes, not entered in the table: its owner adds the passes it needs.
    boost::shared_ptr<shdShader> CreateDefaultShaderObject() const;

protected:
    bool Load(shdShader& shader, const qkString& name) override;
};
