// srdRoadHooks: the roads' hooks table.
#include "srdRoadHooks.h"

srdRoadHooks& srdGetRoadHooks()
{
    static srdRoadHooks s_Hooks;
    return s_Hooks;
}
