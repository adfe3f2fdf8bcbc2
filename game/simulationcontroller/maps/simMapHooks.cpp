// simMapHooks: the program's one table of calls out of the simulation maps.
#include "simMapHooks.h"

simMapHooks& simGetMapHooks()
{
    static simMapHooks s_Hooks;
    return s_Hooks;
}
