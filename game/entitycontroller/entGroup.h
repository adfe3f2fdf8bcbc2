// entGroup: the action registry of animated unit groups: action names and their ids.
#pragma once

#include <cstdint>

// The actions an animated unit group can play, by name (compared without regard to case) and id: idle 1,
// attack 2, reload 3, open 4, close 5, walk 6. The group's own behaviour comes with the unit groups.
class entGroup
{
public:
    // The number of action slots an animation set keeps (ids 0 to 6; 0 is no action).
    static constexpr uint32_t ACTION_SLOTS = 7;

    // The id of an action name; 0 for an unknown name.
    static int32_t GetActionId(const char* name);
    // The number of named actions and the name of each, in the registry's iteration order.
    static uint32_t GetActionCount();
    static const char* GetActionName(uint32_t index);
};
