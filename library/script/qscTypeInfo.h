// qscTypeInfo: the record of one script value type, with the routines that make, build, release and print it.
#pragma once

#include "qkString.h"
#include "qkVString.h"
#include "qscTypes.h"

#include <cstdint>

// One registered type. The registry fills the name, aliases, valueType and textForm; the library of the type
// completes the rest through qscTypeCtrl::GetTypeInfo before any script is compiled.
struct qscTypeInfo
{
    qkString m_Name;
    qkVString m_Aliases;
    int32_t m_ValueType = 0; // 1 for the scalar types, 0 for the strings; kept with the type
    qscCreateFunction m_Create = nullptr;
    qscInitInPlaceFunction m_InitInPlace = nullptr;
    qscReleaseFunction m_Release = nullptr;
    int32_t m_SlotSize = 0; // the real size of one value in bytes
    qscTextFormFunction m_TextForm = nullptr;

    // Frame slots a local of this type takes: its value entries and its address entry.
    int32_t FrameSlots() const { return qscFrameSlots(m_SlotSize); }
};
