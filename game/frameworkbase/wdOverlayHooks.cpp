// wdOverlayHooks: the program's one table of calls into the overlay widget controller.
#include "wdOverlayHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] wdOverlayHooks& s_ListedOverlayHooks = wdGetOverlayHooks();

} // namespace

wdOverlayHooks& wdGetOverlayHooks()
{
    static wdOverlayHooks s_Hooks;
    return s_Hooks;
}
