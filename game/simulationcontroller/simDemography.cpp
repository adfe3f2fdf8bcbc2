// simDemography: the demography of the city: births, deaths and ages, so far its place among the city's objects.
#include "simDemography.h"

namespace {

simDemography* s_Instance = nullptr;

} // namespace

simDemography::simDemography()
{
    s_Instance = this;
}

simDemography::~simDemography()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simDemography* simDemography::Get()
{
    return s_Instance;
}
