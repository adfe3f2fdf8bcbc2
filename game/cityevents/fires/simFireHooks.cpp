// simFireHooks: the program's one table of calls out of the fire module.
#include "simFireHooks.h"

simFireHooks& simGetFireHooks()
{
    static simFireHooks s_Hooks;
    return s_Hooks;
}
