// vhKeptSetting: one setting of the process's environment, kept as it was and put back when the test ends.
#pragma once

#include <cstdlib>
#include <string>

// Keeps a setting the test changes and puts it back (or takes it away again, where it was not set).
class vhKeptSetting
{
public:
    explicit vhKeptSetting(const char* name) : m_Name(name)
    {
        const char* value = std::getenv(name);
        m_Had = value != nullptr;
        m_Value = value != nullptr ? value : "";
    }
    ~vhKeptSetting()
    {
        if (m_Had)
            setenv(m_Name, m_Value.c_str(), 1);
        else
            unsetenv(m_Name);
    }
    vhKeptSetting(const vhKeptSetting&) = delete;
    vhKeptSetting& operator=(const vhKeptSetting&) = delete;

private:
    const char* m_Name;
    bool m_Had = false;
    std::string m_Value;
};
