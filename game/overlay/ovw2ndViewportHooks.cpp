// ovw2ndViewportHooks: the program's one table of the second viewport's calls.
#include "ovw2ndViewportHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] ovw2ndViewportHooks& s_Listed2ndViewportHooks = ovwGet2ndViewportHooks();

} // namespace

ovw2ndViewportHooks& ovwGet2ndViewportHooks()
{
    static ovw2ndViewportHooks s_Hooks;
    return s_Hooks;
}
