// genCameraWorldHooks: the program's one table of the camera controllers' calls into the world.
#include "genCameraWorldHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] genCameraWorldHooks& s_ListedCameraWorldHooks = genGetCameraWorldHooks();

} // namespace

genCameraWorldHooks& genGetCameraWorldHooks()
{
    static genCameraWorldHooks s_Hooks;
    return s_Hooks;
}
