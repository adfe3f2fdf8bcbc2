// wdWorldHooks: the program's one table of calls into the subsystems built on the framework.
#include "wdProgramHooks.h"

wdWorldHooks& wdGetWorldHooks()
{
    static wdWorldHooks s_Hooks;
    return s_Hooks;
}
