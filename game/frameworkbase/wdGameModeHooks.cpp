// wdGameModeHooks: the program's one table of calls into the game-mode interface.
#include "wdGameModeHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] wdGameModeHooks& s_ListedGameModeHooks = wdGetGameModeHooks();

} // namespace

wdGameModeHooks& wdGetGameModeHooks()
{
    static wdGameModeHooks s_Hooks;
    return s_Hooks;
}
