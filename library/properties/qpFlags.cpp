// qpFlags: the name table of the property flags.
#include "qpFlags.h"

namespace {
const char* const s_FlagNames[] = {
    "qpEFlag_NONE = 0x00",     "qpEFlag_INHERITED = 0x01", "qpEFlag_DEBUG = 0x02", "qpEFlag_FREE_SLOT = 0x04",
    "qpEFlag_READONLY = 0x08", "qpEFlag_NOSAVE = 0x10",    "qpEFlag_LAST = 0x20",  nullptr,
};
} // namespace

qkDEFINE_ENUM_DESCRIPTOR(qpEFlag, "qpEFlag_", s_FlagNames);
