// ovwBookmarkHooks: the program's one table of the bookmark overlay's calls.
#include "ovwBookmarkHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] ovwBookmarkHooks& s_ListedBookmarkHooks = ovwGetBookmarkHooks();

} // namespace

ovwBookmarkHooks& ovwGetBookmarkHooks()
{
    static ovwBookmarkHooks s_Hooks;
    return s_Hooks;
}
