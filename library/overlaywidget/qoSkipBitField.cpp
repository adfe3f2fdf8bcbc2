// qoSkipBitField: the name table of the frame bits.
#include "qoSkipBitField.h"

#include "qkEnum.h"

namespace {

// The values are written in decimal and must be kept equal to the header's hexadecimal ones by
// hand, such as 16 for 0x10; the null pointer closes the list.
const char* const s_SkipBitNames[] = {"qoSkipBitField_DISABLE_UP = 1",
                                      "qoSkipBitField_DISABLE_UP_HIGHLIGHT = 2",
                                      "qoSkipBitField_DISABLE_DOWN = 4",
                                      "qoSkipBitField_DISABLE_DOWN_HIGHLIGHT = 8",
                                      "qoSkipBitField_ENABLE_UP = 16",
                                      "qoSkipBitField_ENABLE_UP_HIGHLIGHT = 32",
                                      "qoSkipBitField_ENABLE_DOWN = 64",
                                      "qoSkipBitField_ENABLE_DOWN_HIGHLIGHT = 128",
                                      nullptr};

} // namespace

// The prefix must be spelled as in the strings above, since the descriptor gives the names without
// it.
qkDEFINE_ENUM_DESCRIPTOR(qoSkipBitField, "qoSkipBitField_", s_SkipBitNames)
