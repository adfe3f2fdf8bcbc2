// saySoundHooks: the program's one table of the saynetes' sounds.
#include "saySoundHooks.h"

saySoundHooks& sayGetSoundHooks()
{
    static saySoundHooks s_Hooks;
    return s_Hooks;
}
