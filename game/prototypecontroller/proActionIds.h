// proActionIds: the puppet action ids that scenes, puppet links, models and the animation player share.
#pragma once

#include <cstdint>

// Puppet actions; the value is the index into a model's motion table and the manager's action code table.
enum proPuppetAction : int32_t
{
    proACTION_NONE = -1,
    proACTION_WALK = 0,
    proACTION_WAIT = 1,
    proACTION_ATTACK = 2,
    proACTION_DIE = 3,
    proACTION_WORKER = 4,
    proACTION_ATTACK_BELIER = 5,
    proACTION_CLIMB = 6,
    proACTION_ATTACK_BOW = 7,
    proACTION_WALK_BANNER = 8,
    proACTION_WAIT_BANNER = 9,
    proACTION_BURN = 10,
    proACTION_APPLAUSE1 = 11,
    proACTION_APPLAUSE2 = 12,
    proACTION_APPLAUSE3 = 13,
    proACTION_APPLAUSE4 = 14,
    proACTION_DANCE = 15,
    proACTION_DRINK = 16,
    proACTION_ACTION1 = 17,
    proACTION_ACTION2 = 18,
    proACTION_ACTION3 = 19,
    proACTION_ACTION4 = 20,
    proACTION_ACTION5 = 21,
    proACTION_ACTION6 = 22,
    proACTION_IDLE1 = 23,
    proACTION_IDLE2 = 24,
    proACTION_COUNT = 25,
};

// The number of actions a puppet link names a model for (walk to action4).
constexpr uint32_t proPUPPET_LINK_ACTIONS = 21;

// The name of a puppet action id (0 to 24) as the design files and the model file write it; null otherwise.
const char* proGetPuppetActionName(int32_t action);
