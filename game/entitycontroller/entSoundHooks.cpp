// entSoundHooks: the program's one table of the entities' calls into the game sound module.
#include "entSoundHooks.h"

entSoundHooks& entGetSoundHooks()
{
    static entSoundHooks s_Hooks;
    return s_Hooks;
}
