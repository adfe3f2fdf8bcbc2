// entGroup: an entity group (bridges and forests derive from it) and the action registry of animated groups.
#include "entGroup.h"

#include "qkCString.h"
#include "qkMem.h"

namespace {

const char* const kActions[] = {"idle", "attack", "reload", "open", "close", "walk"};
constexpr uint32_t kActionCount = sizeof kActions / sizeof kActions[0];

} // namespace

int32_t entGroup::GetActionId(const char* name)
{
    if (name == nullptr)
        return 0;
    for (uint32_t i = 0; i < kActionCount; ++i)
        if (qkStrICmp(name, kActions[i]) == 0)
            return static_cast<int32_t>(i + 1);
    return 0;
}

uint32_t entGroup::GetActionCount()
{
    return kActionCount;
}

const char* entGroup::GetActionName(uint32_t index)
{
    return index < kActionCount ? kActions[index] : nullptr;
}

entBase* entGroup::CreateInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, entGroup);
}
