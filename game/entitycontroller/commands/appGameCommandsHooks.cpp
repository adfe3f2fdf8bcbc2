// appGameCommandsHooks: the program's table of the game commands' hooks.
#include "appGameCommandsHooks.h"

appGameCommandsHooks& appGetGameCommandsHooks()
{
    static appGameCommandsHooks s_Hooks;
    return s_Hooks;
}
