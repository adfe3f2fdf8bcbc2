// entInterfaceHooks: what the entities ask of the selection, the information display and the terrain.
#include "entInterfaceHooks.h"

entInterfaceHooks& entGetInterfaceHooks()
{
    static entInterfaceHooks s_Hooks;
    return s_Hooks;
}
