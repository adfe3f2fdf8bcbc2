// fwkGlobalSettings: the published global settings file.
#include "fwkGlobalSettings.h"

namespace {

qkINI* s_GlobalSettings = nullptr;

} // namespace

qkINI* fwkGetGlobalSettings()
{
    return s_GlobalSettings;
}

void fwkSetGlobalSettings(qkINI* settings)
{
    s_GlobalSettings = settings;
}
