// LowInterfaceDomain_NewBudget: the budget panel of the lower interface, so far its place in the panel manager.
#include "LowInterfaceDomain_NewBudget.h"

LowInterfaceDomain_NewBudget::LowInterfaceDomain_NewBudget()
{
    s_Instance = this;
}

LowInterfaceDomain_NewBudget::~LowInterfaceDomain_NewBudget()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}
