// shdTexmapBlend: the two-map blend texture-map record (kind 1) and its lookups of the maps it holds.
#pragma once

#include "shdStdmatSlot.h"
#include "shdTexmap.h"

// Two sub-slots blended by two colours. Materials look into it for bitmaps, named pictures and the plain
// map that stands for vertex colours.
class shdTexmapBlend : public shdTexmap
{
public:
    static constexpr uint32_t Version = 100;

    shdTexmapBlend() : shdTexmap(Kind_Blend) {}

    // One tagged section of version 100: the base part, the two sub-slots, the two colours (four floats
    // each) and the end tag. False on a short or damaged section, or sub-maps nested too deep (reported).
    bool Serialize(qkStreamIO& stream) override;

    // The n-th map of the kind among the sub-slots that hold one (from 0), else null.
    shdTexmap* GetSubMap(uint32_t kind, uint32_t n) const;
    shdTexmap* GetBitmap(uint32_t n) const { return GetSubMap(Kind_Bitmap, n); }
    shdTexmap* GetNamedMap(uint32_t n) const { return GetSubMap(Kind_Named, n); }
    // Whether a sub-slot holds a plain map (kind 2).
    bool HasPlainMap() const { return GetSubMap(Kind_Plain, 0) != nullptr; }

    shdStdmatSlot m_Slots[2];
    float m_Color1[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_Color2[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
