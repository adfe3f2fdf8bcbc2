// sayStreetHooks: what the street scenes ask of the entities and the roads, which are built on the simulation.
#include "sayStreetHooks.h"

sayStreetHooks& sayGetStreetHooks()
{
    static sayStreetHooks s_Hooks;
    return s_Hooks;
}
