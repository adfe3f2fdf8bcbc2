// simCitizenRevaluation: the revaluation of a group of citizens.
#include "simCitizenRevaluation.h"

namespace {

simCitizenRevaluation* s_Instance = nullptr;

} // namespace

simCitizenRevaluation::simCitizenRevaluation()
{
    s_Instance = this;
}

simCitizenRevaluation::~simCitizenRevaluation()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simCitizenRevaluation* simCitizenRevaluation::Get()
{
    return s_Instance;
}
