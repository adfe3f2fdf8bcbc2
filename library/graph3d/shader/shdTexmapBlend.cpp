// shdTexmapBlend: the stored form of the two-map blend and the lookups of its sub-maps.
#include "shdTexmapBlend.h"

#include "qkSerializeTag.h"
#include "qkStreamIO.h"

// Keeps a blend inside a tagged section and finds its sub-maps by kind; since a sub-slot may hold
// another blend, reading can re-enter this method, and the nesting guard bounds that depth.
bool shdTexmapBlend::Serialize(qkStreamIO& stream)
{
    bool ok = true;
    {
        qkSerializeTag section(stream, Version);
        ok = shdTexmap::Serialize(stream);
        if (ok)
        {
            const Nesting nesting(*this);
            ok = nesting.IsAllowed() && m_Slots[0].Serialize(stream) && m_Slots[1].Serialize(stream) &&
                 stream.Serialize(m_Color1, 4, 4) == 4 && stream.Serialize(m_Color2, 4, 4) == 4;
        }
        // The tag check stands first so that it runs even after a failure.
        ok = section.CheckSectionTag() && ok;
    }
    return ok && !stream.HasDataError();
}

shdTexmap* shdTexmapBlend::GetSubMap(uint32_t kind, uint32_t n) const
{
    for (const shdStdmatSlot& slot : m_Slots)
    {
        if (slot.m_Map && slot.m_Map->GetKind() == kind)
        {
            if (n == 0)
                return slot.m_Map.get();
            // Only maps of the wanted kind are counted.
            --n;
        }
    }
    return nullptr;
}
