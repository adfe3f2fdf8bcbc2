// genEventEvt: the names of the input events and modifiers that binding files use, and their decoders.
#pragma once

#include <cstdint>

// The event names (28, then 28 for an unknown name) and the modifier names (0 CONTROL, 1 ALT, 2 SHIFT, then
// 3 for none); names are compared exactly.
class genEventEvt
{
public:
    enum : int32_t
    {
        EventCount = 28,
        ModifierNone = 3,
    };
    // The event's number; 28, reported, for a name not in the table.
    static int32_t DecodeEventName(const char* name);
    // The modifier's number; 3 (none), reported, for a name not in the table.
    static int32_t DecodeModifName(const char* name);
    // The event's name; null outside 0 to 27.
    static const char* GetEventName(int32_t event);
};
