// cSimParameters: the simulation parameters, named by path ("DEBUG/ShowPuppetPath").
#include "cSimParameters.h"

namespace {

cSimParameters* s_Parameters = nullptr;

} // namespace

cSimParameters::cSimParameters()
{
    s_Parameters = this;
}

cSimParameters::~cSimParameters()
{
    if (s_Parameters == this)
        s_Parameters = nullptr;
}

cSimParameters* cSimParameters::Get()
{
    return s_Parameters;
}

void cSimParameters::SetFloat(const char* path, float value)
{
    for (Entry& entry : m_Entries)
        if (entry.m_Path.IsEqual(path))
        {
            entry.m_Value = value;
            return;
        }
    m_Entries.push_back({qkString(path), value});
}

float cSimParameters::GetFloat(const char* path, float defaultValue) const
{
    for (const Entry& entry : m_Entries)
        if (entry.m_Path.IsEqual(path))
            return entry.m_Value;
    return defaultValue;
}

bool cSimParameters::Load()
{
    return true;
}
