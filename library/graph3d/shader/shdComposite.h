// shdComposite: the composite texture-map record (kind 5): a list of maps that one effect shader blends.
#pragma once

#include "shdTexmap.h"

#include <memory>
#include <vector>

// The maps of a composite material, in order; an entry may be empty. The composite loader builds its effect
// shader from the bitmaps among them.
class shdComposite : public shdTexmap
{
public:
    static constexpr uint32_t Version = 100;
    // The kind word that stands for an empty entry.
    static constexpr uint32_t EmptyKind = 0xFFFFFFFFu;

    shdComposite() : shdTexmap(Kind_Composite) {}

    // The base part, a version word (100 written), the entry count, then each entry's kind (EmptyKind for an
    // empty one) and data. False, reported, when the count exceeds what the bytes left can hold (four bytes
    // an entry), an entry's kind is not made by the factory, or composites nest too deep.
    bool Serialize(qkStreamIO& stream) override;

    uint32_t GetNbSubMaps() const { return uint32_t(m_SubMaps.size()); }
    // Entry i when it is a bitmap (kind 0), else null.
    shdTexmap* GetSubMap(uint32_t i) const;

    std::vector<std::unique_ptr<shdTexmap>> m_SubMaps;
};
