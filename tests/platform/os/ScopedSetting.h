// ScopedSetting: sets or clears an environment setting for one test and restores it afterwards.
#pragma once

#include <cstdlib>
#include <string>

// Tests change settings that the whole process reads; this guard puts the old value back on every exit.
class ScopedSetting
{
public:
    // value null clears the setting.
    ScopedSetting(const char* name, const char* value) : m_Name(name)
    {
        const char* old = std::getenv(name);
        m_HadValue = old != nullptr;
        if (m_HadValue)
            m_OldValue = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedSetting()
    {
        if (m_HadValue)
            setenv(m_Name.c_str(), m_OldValue.c_str(), 1);
        else
            unsetenv(m_Name.c_str());
    }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    std::string m_Name;
    std::string m_OldValue;
    bool m_HadValue = false;
};
