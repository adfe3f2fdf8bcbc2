// LowInterfaceDomain_NewPopulation: the population panel of the lower interface, so far its place in the panel manager.
#include "LowInterfaceDomain_NewPopulation.h"

LowInterfaceDomain_NewPopulation::LowInterfaceDomain_NewPopulation()
{
    s_Instance = this;
}

LowInterfaceDomain_NewPopulation::~LowInterfaceDomain_NewPopulation()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}
