// scaCarpetHooks: the calls the ground carpets make into the entities, the city, the saynetes and the input.
#include "scaCarpetHooks.h"

scaCarpetHooks& scaGetCarpetHooks()
{
    static scaCarpetHooks s_Hooks;
    return s_Hooks;
}
