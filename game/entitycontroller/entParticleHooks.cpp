// entParticleHooks: what the linked particles ask of the scene graph's particle systems and force fields.
#include "entParticleHooks.h"

entParticleHooks& entGetParticleHooks()
{
    static entParticleHooks s_Hooks;
    return s_Hooks;
}
