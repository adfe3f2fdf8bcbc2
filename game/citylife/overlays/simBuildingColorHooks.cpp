// simBuildingColorHooks: the program's one table of calls out of the building colouring overlay.
#include "simBuildingColorHooks.h"

simBuildingColorHooks& simGetBuildingColorHooks()
{
    static simBuildingColorHooks s_Hooks;
    return s_Hooks;
}
