// sayParticleHooks: the program's one table of the saynetes' particle links.
#include "sayParticleHooks.h"

sayParticleHooks& sayGetParticleHooks()
{
    static sayParticleHooks s_Hooks;
    return s_Hooks;
}
