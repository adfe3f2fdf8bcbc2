// qoSkipBitField: the names of the eight frames a button-like graphic can have.
#pragma once

class qkEnum;

// Bit n set in a graphic's skip mask: frame n is absent from its image.
enum qoSkipBitField : unsigned
{
    qoSkipBitField_DISABLE_UP = 0x01,
    qoSkipBitField_DISABLE_UP_HIGHLIGHT = 0x02,
    qoSkipBitField_DISABLE_DOWN = 0x04,
    qoSkipBitField_DISABLE_DOWN_HIGHLIGHT = 0x08,
    qoSkipBitField_ENABLE_UP = 0x10,
    qoSkipBitField_ENABLE_UP_HIGHLIGHT = 0x20,
    qoSkipBitField_ENABLE_DOWN = 0x40,
    qoSkipBitField_ENABLE_DOWN_HIGHLIGHT = 0x80,
};

// The names of the bits (qkEnumOf<qoSkipBitField>), without the prefix "qoSkipBitField_".
qkEnum* qkGetEnumDescriptor(const qoSkipBitField*);
