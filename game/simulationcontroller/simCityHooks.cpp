// simCityHooks: the program's one table of calls out of the city's update cycle and scheduler.
#include "simCityHooks.h"

simCityHooks& simGetCityHooks()
{
    static simCityHooks s_Hooks;
    return s_Hooks;
}
