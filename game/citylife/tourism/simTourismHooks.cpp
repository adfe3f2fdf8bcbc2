// simTourismHooks: the program's one table of calls out of the tourists, media buildings, gang lords and requests.
#include "simTourismHooks.h"

simTourismHooks& simGetTourismHooks()
{
    static simTourismHooks s_Hooks;
    return s_Hooks;
}
