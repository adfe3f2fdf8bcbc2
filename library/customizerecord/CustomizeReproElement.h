// CustomizeReproElement: one dummy of a customization template.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class qkSerializeTag;
class qkStreamIO;
class qkString;

// A dummy of a building's model with the catalogue lists that may supply its graphic (the categories and
// lists at the same positions form pairs) and the chance that one is placed.
class CustomizeReproElement
{
public:
    // The kind of graphic by the dummy name: the first of "voit" 0, "tree" 1, "plant" 2, "fumee" 3, "deco" 5
    // found in it, else -1.
    static int32_t KindOfDummy(const qkString& dummyName);

    // The element record of the template file; false, with a report, on a cut record, a section that is not
    // tagged version 0, a wrong tag, a count that cannot fit or a name without its zero.
    bool Serialize(qkStreamIO& stream);

    // A name of the file forms: u32 n = length + 1, then n bytes that hold the terminating zero. Reading refuses
    // a length of 0, one past the bytes left, and bytes without a zero; the name is what stands before the
    // first zero, lower-cased.
    static bool SerializeName(qkStreamIO& stream, qkString& name);
    // Whether a section just opened for reading is sound: tagged, of version 0, with its start tag, and the
    // stream without damage so far (the readers clear the stream's damage flag before a file).
    static bool IsSectionSound(qkStreamIO& stream, const qkSerializeTag& tag);

    qkString m_DummyName;
    qkVector<int32_t> m_Categories;
    qkVector<int32_t> m_Lists;
    int32_t m_Reserved = 0;
    int32_t m_Chance = 100;
    int32_t m_Kind = -1;
};
