// simTerritoryHooks: the program's one table of calls out of the territory module.
#include "simTerritoryHooks.h"

simTerritoryHooks& simGetTerritoryHooks()
{
    static simTerritoryHooks s_Hooks;
    return s_Hooks;
}
