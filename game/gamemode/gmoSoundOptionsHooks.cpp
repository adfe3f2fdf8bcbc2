// gmoSoundOptionsHooks: the program's one table of calls from the options screen into the sound module.
#include "gmoSoundOptionsHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] gmoSoundOptionsHooks& s_ListedSoundOptionsHooks = gmoGetSoundOptionsHooks();

} // namespace

gmoSoundOptionsHooks& gmoGetSoundOptionsHooks()
{
    static gmoSoundOptionsHooks s_Hooks;
    return s_Hooks;
}
