// simSelectionHooks: what the followed citizen asks of the interface and the roads, which are not linked to it.
#include "simSelectionHooks.h"

simSelectionHooks& simGetSelectionHooks()
{
    static simSelectionHooks s_Hooks;
    return s_Hooks;
}
