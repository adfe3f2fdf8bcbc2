// CustomizeGraphicsHooks: the program's one table of calls from the customizable graphics upwards.
#include "CustomizeGraphicsHooks.h"

CustomizeGraphicsHooks& GetCustomizeGraphicsHooks()
{
    static CustomizeGraphicsHooks s_Hooks;
    return s_Hooks;
}
