// pfSettings: settings read from the process environment.
#include "pfSettings.h"

#include <cstdlib>

const char* pfGetSetting(const char* name)
{
    if (name == nullptr || *name == '\0')
        return nullptr;
    return std::getenv(name);
}
