// shdTexmapBlend3: the stored form of the three-map blend.
#include "shdTexmapBlend3.h"

#include "qkStreamIO.h"

// Moves the record through the stream in either direction and stops at the first short count. The
// nesting guard is taken before the sub-slot loop and outlives it, so it covers the maps held
// inside.
bool shdTexmapBlend3::Serialize(qkStreamIO& stream)
{
    uint32_t version = Version;
    if (!shdTexmap::Serialize(stream) || stream.Serialize32(&version) != 1 || stream.Serialize32(&m_Value) != 1 ||
        stream.Serialize(m_Block1, 4, 4) != 4 || stream.Serialize(m_Block2, 4, 4) != 4)
        return false;
    const Nesting nesting(*this);
    if (!nesting.IsAllowed())
        return false;
    for (uint32_t i = 0; i < 3; ++i)
    {
        if (stream.Serialize(&m_Used[i], 1, 1) != 1)
            return false;
        if (m_Used[i] != 0 && !m_Slots[i].Serialize(stream))
            return false;
    }
    return true;
}
