// proPrototypeControllerHooks: the program's one table of calls from the prototype controller upwards.
#include "proGameModeHooks.h"

proPrototypeControllerHooks& proGetPrototypeControllerHooks()
{
    static proPrototypeControllerHooks s_Hooks;
    return s_Hooks;
}
