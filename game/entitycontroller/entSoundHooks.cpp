// entSoundHooks: the program's one table of the entities' calls into the game sound module.
#include "entSoundHooks.h"

entSoundHooks& entGetSoundHooks()
{
    // Never destroyed: an entity that a static owner deletes at the process's exit still calls it, whatever the
    // order in which the statics go.
    static entSoundHooks* s_Hooks = new entSoundHooks;
    return *s_Hooks;
}
