// shdBank: the engine's bank of shader objects, keyed by file name, with the default shader object.
#include "shdBank.h"

boost::shared_ptr<shdShader> shdBank::CreateDefaultShaderObject() const
{
    return qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdShader);
}

bool shdBank::Load(shdShader&, const qkString&)
{
    // No loader is registered yet: the name stays a failed entry, which the bank does not report.
    return false;
}
