// shdTexmapBlend3: the three-map blend texture-map record (kind 6).
#pragma once

#include "shdStdmatSlot.h"
#include "shdTexmap.h"

#include <cstdint>

// Three sub-slots, each stored only when its used byte is set, with a value and two blocks of four words
// that the shaders reading the map interpret.
class shdTexmapBlend3 : public shdTexmap
{
public:
    static constexpr uint32_t Version = 100;

    shdTexmapBlend3() : shdTexmap(Kind_Blend3) {}

    // The base part, a version word (100 written, read and not kept), the value, the two blocks, then for
    // each sub-slot its used byte and, when that is not 0, its record. False on a short stream or sub-maps
    // nested too deep (reported).
    bool Serialize(qkStreamIO& stream) override;

    uint32_t m_Value = 0;
    uint32_t m_Block1[4] = {0, 0, 0, 0};
    uint32_t m_Block2[4] = {0, 0, 0, 0};
    uint8_t m_Used[3] = {0, 0, 0};
    shdStdmatSlot m_Slots[3];
};
