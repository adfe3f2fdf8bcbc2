// sayStreetHooks: what the street scenes ask of the entities, the roads and the culture formulas.
#include "sayStreetHooks.h"

sayStreetHooks& sayGetStreetHooks()
{
    static sayStreetHooks s_Hooks;
    return s_Hooks;
}
