// CustomizeGraphicsHooks: the program's one table of calls from the customizable graphics upwards.
#include "proSectorHooks.h"

CustomizeGraphicsHooks& GetCustomizeGraphicsHooks()
{
    static CustomizeGraphicsHooks s_Hooks;
    return s_Hooks;
}
