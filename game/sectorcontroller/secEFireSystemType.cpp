// secEFireSystemType: the kinds of particle systems lent to burning buildings, and their names.
#include "secEFireSystemType.h"

#include "qkEnum.h"
#include "qkString.h"

namespace {

// Translates between the fire system types and their names through one enum descriptor, built from
// this null-terminated table. The entries stand in the order of the enum's values, and both
// lookups below depend on that descriptor.
const char* const s_FireSystemTypeTable[] = {"secEFireSystemType_FIRE", "secEFireSystemType_SMOKE",
                                             "secEFireSystemType_MAX", nullptr};

} // namespace

qkDEFINE_ENUM_DESCRIPTOR(secEFireSystemType, "secEFireSystemType_", s_FireSystemTypeTable)

    const char* secFireSystemTypeName(uint32_t type)
{
    const qkEnum* descriptor = qkEnumOf<secEFireSystemType>();
    const qkString* name = descriptor != nullptr ? descriptor->GetName(type) : nullptr;
    return name != nullptr ? name->c_str() : nullptr;
}

uint32_t secFireSystemTypeOfName(const char* name)
{
    const qkEnum* descriptor = qkEnumOf<secEFireSystemType>();
    const qkString text(name != nullptr ? name : "");
    uint32_t position = 0;
    uint32_t value = 0;
    // The fallback 0 is also the value of secEFireSystemType_FIRE, so callers cannot tell an
    // unreadable name from FIRE.
    if (descriptor == nullptr || !descriptor->ReadValue(text, position, value))
        return 0;
    return value;
}
