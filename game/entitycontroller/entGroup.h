// entGroup: an entity group (bridges and forests derive from it) and the action registry of animated groups.
#pragma once

#include "entBase.h"

#include <cstdint>

// An entity made of a group of elements; the group's own behaviour comes with the unit groups. It also names
// the actions an animated group can play, by name (compared without regard to case) and id: idle 1, attack 2,
// reload 3, open 4, close 5, walk 6.
class entGroup : public entBase
{
public:
    entGroup() = default;
    ~entGroup() override = default;

    uint32_t GetClassID() const override { return entCLASS_GROUP; }
    void GetClassName(qkString& out) const override { out = "entgroup"; }
    bool IsKindOf(uint32_t classId) const override { return classId == entCLASS_GROUP || entBase::IsKindOf(classId); }
    entBase* CreateInstance() const override;

    // The number of action slots an animation set keeps (ids 0 to 6; 0 is no action).
    static constexpr uint32_t ACTION_SLOTS = 7;

    // The id of an action name; 0 for an unknown name.
    static int32_t GetActionId(const char* name);
    // The number of named actions and the name of each, in the registry's iteration order.
    static uint32_t GetActionCount();
    static const char* GetActionName(uint32_t index);
};
