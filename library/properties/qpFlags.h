// qpFlags: the property flags (qpEFlag_) that every variable carries in one byte.
#pragma once

#include "qkEnum.h"

#include <cstdint>

// What a property's variable says about its value: inherited (not stored on this variable yet), shown only
// for debugging, a free slot, read-only to SetValue, and not to be saved. Only INHERITED and READONLY change
// what a variable does; the others are carried along and copied.
enum qpEFlag : uint8_t
{
    qpEFlag_NONE = 0x00,
    qpEFlag_INHERITED = 0x01,
    qpEFlag_DEBUG = 0x02,
    qpEFlag_FREE_SLOT = 0x04,
    qpEFlag_READONLY = 0x08,
    qpEFlag_NOSAVE = 0x10,
    qpEFlag_LAST = 0x20,
};

qkDECLARE_ENUM_DESCRIPTOR(qpEFlag);
