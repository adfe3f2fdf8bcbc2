// proActionIds: the puppet action ids that scenes, puppet links, models and the animation player share.
#include "proActionIds.h"

namespace {

const char* const kNames[proACTION_COUNT] = {
    "walk",       "wait",    "attack",    "die",       "worker",    "attackbelier", "climb", "attackbow", "walkbanner",
    "waitbanner", "burn",    "applause1", "applause2", "applause3", "applause4",    "dance", "drink",     "action1",
    "action2",    "action3", "action4",   "action5",   "action6",   "idle1",        "idle2",
};

} // namespace

const char* proGetPuppetActionName(int32_t action)
{
    return action >= 0 && action < proACTION_COUNT ? kNames[action] : nullptr;
}
