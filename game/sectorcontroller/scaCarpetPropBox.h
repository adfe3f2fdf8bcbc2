// scaCarpetPropBox: the box of one prop of a surface carpet, as the street furniture keeps clear of it.
#pragma once

#include "qmMatrix.h"

// The prop's world transform with its Y axis scaled by the first extent of the prototype's box record and its Z
// axis by the second, and the record's value.
struct scaCarpetPropBox
{
    qmMatrix m_Box;
    float m_Value = 0.0f;
};
