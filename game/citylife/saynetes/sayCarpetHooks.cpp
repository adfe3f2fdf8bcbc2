// sayCarpetHooks: what the ground-carpet walkers ask of the carpets and the roads, which are built above them.
#include "sayCarpetHooks.h"

sayCarpetHooks& sayGetCarpetHooks()
{
    static sayCarpetHooks s_Hooks;
    return s_Hooks;
}
