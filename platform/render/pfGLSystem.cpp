// pfGLSystem: the GL render system's entry.
#include "pfDirect3D.h"

#include <memory>
#include <string>

std::unique_ptr<pfDirect3D> pfCreateGLSystem(std::string* why)
{
    if (why != nullptr)
        *why += "the GL device is not part of this build";
    return nullptr;
}
