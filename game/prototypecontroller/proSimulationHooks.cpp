// proPrototypeHooks: the program's one table of calls from the prototypes upwards.
#include "proSimulationHooks.h"

proPrototypeHooks& proGetPrototypeHooks()
{
    static proPrototypeHooks s_Hooks;
    return s_Hooks;
}
