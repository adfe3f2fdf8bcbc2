// simCitizenHooks: the program's one table of calls out of the citizens, the players and the culture queries.
#include "simCitizenHooks.h"

simCitizenHooks& simGetCitizenHooks()
{
    static simCitizenHooks s_Hooks;
    return s_Hooks;
}
