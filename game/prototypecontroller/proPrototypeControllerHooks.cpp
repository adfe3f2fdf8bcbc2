// proPrototypeControllerHooks: the program's one table of calls from the prototype controller upwards.
#include "proPrototypeControllerHooks.h"

proPrototypeControllerHooks& proGetPrototypeControllerHooks()
{
    static proPrototypeControllerHooks s_Hooks;
    return s_Hooks;
}
