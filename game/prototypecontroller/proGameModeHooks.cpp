// proGameModeHooks: the program's one table of calls from the prototypes into the construction panel.
#include "proGameModeHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] proGameModeHooks& s_ListedGameModeHooks = proGetGameModeHooks();

} // namespace

proGameModeHooks& proGetGameModeHooks()
{
    static proGameModeHooks s_Hooks;
    return s_Hooks;
}
