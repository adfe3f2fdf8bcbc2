// simTrafficHooks: the street traffic's hooks table.
#include "simTrafficHooks.h"

simTrafficHooks& simGetTrafficHooks()
{
    static simTrafficHooks s_Hooks;
    return s_Hooks;
}
