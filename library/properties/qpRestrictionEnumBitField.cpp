// qpRestrictionEnumBitField: the identity of the bit-field marker.
#include "qpRestrictionEnumBitField.h"

#include "qpValueTypes.h"

// Supplies the value type, kind number and name of the marker; the inherited serializers write
// that name and nothing more.
uint32_t qpRestrictionEnumBitField::GetType() const
{
    return qpTYPE_ENUM;
}

uint32_t qpRestrictionEnumBitField::GetKind() const
{
    return qpRESTRICTION_ENUM_BITFIELD;
}

const char* qpRestrictionEnumBitField::GetName() const
{
    return "EnumBitField";
}
