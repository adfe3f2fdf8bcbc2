// shdStdmatSlot: the stored form of a material's texture slot.
#include "shdStdmatSlot.h"

#include "qkReportError.h"
#include "qkStreamIO.h"
#include "shdTexmapBlend.h"
#include "shdTexmapUtil.h"

// Reads or writes a slot through one code path, where the stream's mode decides whether the held
// map may be dropped or replaced, and tells whether that map, or a blend's direct sub-maps, stand
// for vertex colours.
bool shdStdmatSlot::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    uint32_t version = Version;
    uint8_t hasMap = m_Map ? 1 : 0;
    if (stream.Serialize32(&version) != 1 || stream.Serialize(&m_Amount, 4, 1) != 1 ||
        stream.Serialize(&hasMap, 1, 1) != 1)
        return false;
    // A flag byte other than 1 counts as no map, and a read then frees the map held before.
    if (hasMap != 1)
    {
        if (reading)
            m_Map.reset();
        return true;
    }
    uint32_t kind = m_Map ? m_Map->GetKind() : 0;
    if (stream.Serialize32(&kind) != 1)
        return false;
    // A held map of the stored kind is kept and refilled in place.
    if (reading && (!m_Map || m_Map->GetKind() != kind))
    {
        m_Map = shdTexmapUtil::Create(kind);
        if (!m_Map)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "shdStdmatSlot: texture map of unknown kind %u", kind);
            return false;
        }
    }
    return m_Map->Serialize(stream);
}

bool shdStdmatSlot::IsVertexColour() const
{
    if (HoldsKind(shdTexmap::Kind_Plain))
        return true;
    if (!IsBlend())
        return false;
    const auto& blend = static_cast<const shdTexmapBlend&>(*m_Map);
    return blend.m_Slots[0].HoldsKind(shdTexmap::Kind_Plain) || blend.m_Slots[1].HoldsKind(shdTexmap::Kind_Plain);
}
