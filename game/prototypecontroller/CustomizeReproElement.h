// CustomizeReproElement: one dummy of a customization template.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class qkStreamIO;

// A dummy of a building's model with the catalogue lists that may supply its graphic (the categories and
// lists at the same positions form pairs) and the chance that one is placed.
class CustomizeReproElement
{
public:
    // The kind of graphic by the dummy name: the first of "voit" 0, "tree" 1, "plant" 2, "fumee" 3, "deco" 5
    // found in it, else -1.
    static int32_t KindOfDummy(const qkString& dummyName);

    // The element record of the template file; false on a cut record or a count that cannot fit.
    bool Serialize(qkStreamIO& stream);

    qkString m_DummyName;
    qkVector<int32_t> m_Categories;
    qkVector<int32_t> m_Lists;
    int32_t m_Reserved = 0;
    int32_t m_Chance = 100;
    int32_t m_Kind = -1;
};
