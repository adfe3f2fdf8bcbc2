// ScopedSetting: sets or clears an environment setting for one test and restores it afterwards.
#pragma once

#include "vhKeptSetting.h"

#include <cstdlib>

// Tests change settings that the whole process reads; this guard puts the old value back on every exit.
class ScopedSetting
{
public:
    // value null clears the setting.
    ScopedSetting(const char* name, const char* value) : m_Kept(name)
    {
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

private:
    vhKeptSetting m_Kept;
};
