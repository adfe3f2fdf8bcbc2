// entGroup: an entity group (bridges and forests derive from it) and the action registry of animated groups.
#pragma once

#include "entBase.h"
#include "qkCString.h"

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

    // The id of an action name; 0 for an unknown name. The registry is read by the prototypes' animation
    // sets, which sit beneath the entities, so it lives in this header alone.
    static int32_t GetActionId(const char* name)
    {
        if (name == nullptr)
            return 0;
        for (uint32_t i = 0; i < GetActionCount(); ++i)
            if (qkStrICmp(name, s_Actions[i]) == 0)
                return static_cast<int32_t>(i + 1);
        return 0;
    }
    // The number of named actions and the name of each, in the registry's iteration order.
    static uint32_t GetActionCount() { return sizeof s_Actions / sizeof s_Actions[0]; }
    static const char* GetActionName(uint32_t index) { return index < GetActionCount() ? s_Actions[index] : nullptr; }

private:
    static constexpr const char* s_Actions[] = {"idle", "attack", "reload", "open", "close", "walk"};
};
