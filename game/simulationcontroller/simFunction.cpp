// simFunction: the sim-function scheduler of the city, so far its start.
#include "simFunction.h"

namespace {

simFunction* s_Instance = nullptr;

} // namespace

simFunction::simFunction()
{
    s_Instance = this;
}

bool simFunction::Start()
{
    m_Started = true;
    return true;
}

simFunction::~simFunction()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simFunction* simFunction::Get()
{
    return s_Instance;
}
