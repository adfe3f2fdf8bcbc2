// wdSoundHooks: the program's one table of calls into the sound module.
#include "wdSoundHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] wdSoundHooks& s_ListedSoundHooks = wdGetSoundHooks();

} // namespace

wdSoundHooks& wdGetSoundHooks()
{
    static wdSoundHooks s_Hooks;
    return s_Hooks;
}
