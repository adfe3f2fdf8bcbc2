// entPosingHooks: the program's one table of what placement asks of the interface and the network.
#include "entPosingHooks.h"

entPosingHooks& entGetPosingHooks()
{
    static entPosingHooks s_Hooks;
    return s_Hooks;
}
