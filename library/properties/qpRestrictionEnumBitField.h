// qpRestrictionEnumBitField: the "EnumBitField" marker of an enumeration value that is a set of bits.
#pragma once

#include "qpRestriction.h"

#include <cstdint>

// Accepts every value and corrects none: it only tells the editor's property grid to show the enumeration as
// a list of check boxes. It holds no data, so its XML and registry forms are the kind name alone.
class qpRestrictionEnumBitField : public qpTypedRestriction<int32_t>
{
public:
    uint32_t GetType() const override;
    uint32_t GetKind() const override;
    const char* GetName() const override;
    bool IsOk(const int32_t*) const override { return true; }
    bool Correct(int32_t*) const override { return false; }
};
