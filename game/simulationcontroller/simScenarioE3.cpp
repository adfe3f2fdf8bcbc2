// simScenarioE3: the scenario of the city, read from scenario.ini.
#include "simScenarioE3.h"

#include "qkINI.h"
#include "qkString.h"

namespace {

// Publishes the scenario constructed last until it is destroyed, and records the outcome of
// loading its file.
simScenarioE3* s_Instance = nullptr;

} // namespace

simScenarioE3::simScenarioE3()
{
    s_Instance = this;
}

simScenarioE3::~simScenarioE3()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simScenarioE3* simScenarioE3::Get()
{
    return s_Instance;
}

bool simScenarioE3::Load(const char* path)
{
    qkINI ini;
    // A null path or failed read also resets the section count, so no earlier result lingers.
    m_Loaded = path != nullptr && ini.Load(qkString(path), false, false);
    m_Sections = m_Loaded ? ini.GetSectionCount() : 0;
    return m_Loaded;
}
