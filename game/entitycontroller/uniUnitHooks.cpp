// uniUnitHooks: the program's one table of what the unit controller asks of the interface.
#include "uniUnitHooks.h"

uniUnitHooks& uniGetUnitHooks()
{
    static uniUnitHooks s_Hooks;
    return s_Hooks;
}
