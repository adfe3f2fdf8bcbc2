// entHelicoHooks: the program's one table of calls out of the helicopters.
#include "entHelicoHooks.h"

entHelicoHooks& entGetHelicoHooks()
{
    static entHelicoHooks s_Hooks;
    return s_Hooks;
}
