// proPrototypeHooks: the program's one table of calls from the prototypes upwards.
#include "proPrototypeHooks.h"

proPrototypeHooks& proGetPrototypeHooks()
{
    static proPrototypeHooks s_Hooks;
    return s_Hooks;
}
