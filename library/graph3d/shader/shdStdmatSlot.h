// shdStdmatSlot: one texture slot of a standard material: an amount and an optional texture-map record.
#pragma once

#include "shdTexmap.h"

#include <memory>

class qkStreamIO;

// A slot of a standard material; it owns its texture-map record.
class shdStdmatSlot
{
public:
    static constexpr uint32_t Version = 100;

    // The slot version (100 written), the amount, the has-map flag and, with a map, its kind and record; a
    // record of the stored kind is made by the factory when the slot holds none of that kind. False on a
    // short stream or a kind the factory makes no record of (reported).
    bool Serialize(qkStreamIO& stream);

    // What the slot holds: nothing, or a map of one kind.
    bool IsEmpty() const { return !m_Map; }
    bool IsBitmap() const { return HoldsKind(shdTexmap::Kind_Bitmap); }
    bool IsBlend() const { return HoldsKind(shdTexmap::Kind_Blend); }
    bool IsNamed() const { return HoldsKind(shdTexmap::Kind_Named); }
    bool IsCube() const { return HoldsKind(shdTexmap::Kind_Cube); }
    bool IsComposite() const { return HoldsKind(shdTexmap::Kind_Composite); }
    // A plain map (kind 2), or a blend one of whose two sub-slots holds one: the material's builder takes the
    // slot as a source of vertex colours.
    bool IsVertexColour() const;

    float m_Amount = 1.0f;
    std::unique_ptr<shdTexmap> m_Map;

private:
    bool HoldsKind(uint32_t kind) const { return m_Map && m_Map->GetKind() == kind; }
};
