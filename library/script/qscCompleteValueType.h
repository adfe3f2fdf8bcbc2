// qscCompleteValueType: completes the record of a built-in value type whose value lives in its stack slot.
#pragma once

#include "qscTypeCtrl.h"
#include "qscWrapSupport.h"

#include <cstdint>

// Sets the create routine and the slot size of the registered type `name` to those of T; null when the type
// is not registered, so that its natives are not declared either.
template <class T> qscTypeInfo* qscCompleteValueType(qscTypeCtrl& types, const char* name)
{
    const int32_t type = types.FindType(name);
    if (type < 0)
        return nullptr;
    qscTypeInfo& info = types.GetTypeInfo(type);
    info.m_Create = qscCreateValue<T>;
    info.m_SlotSize = sizeof(T);
    return &info;
}
