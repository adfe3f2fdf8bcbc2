// qkIsContainedName: the check of a file name relative to the folder of the file that names it.
#include "qkIsContainedName.h"

#include <cstring>

bool qkIsContainedName(const char* name)
{
    if (name == nullptr || *name == 0 || name[0] == '/' || name[0] == '\\' || std::strchr(name, ':') != nullptr)
        return false;
    const size_t length = std::strlen(name);
    for (size_t at = 0; at + 1 < length; ++at)
    {
        if (name[at] != '.' || name[at + 1] != '.')
            continue;
        const bool startsPart = at == 0 || name[at - 1] == '/' || name[at - 1] == '\\';
        const bool endsPart = at + 2 == length || name[at + 2] == '/' || name[at + 2] == '\\';
        if (startsPart && endsPart)
            return false;
    }
    return true;
}
