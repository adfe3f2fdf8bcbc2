// CustomizePart: one graphic of a building's customization and its record in the instance block.
#include "CustomizePart.h"

#include "qkSerializeTag.h"
#include "qkStreamIO.h"

bool CustomizePart::Serialize(qkStreamIO& stream)
{
    const bool damagedBefore = stream.HasDataError();
    qkSerializeTag tag(stream, 0);
    if (stream.GetMode() == qkSTREAM_MODE_READ && tag.GetVersion() != 0)
    {
        // A part of another version is reported by the tag and skipped; when its end tag is in place, the
        // block around it is not damaged by it.
        const bool closed = tag.CheckSectionTag();
        if (closed && !damagedBefore)
            stream.ClearDataError();
        return closed;
    }
    if (stream.Serialize(&m_Kind, 4, 1) != 1 || !m_DummyName.Serialize(stream) ||
        stream.Serialize(&m_Category, 4, 1) != 1 || stream.Serialize(&m_List, 4, 1) != 1 ||
        !m_PrototypeName.Serialize(stream))
        return false;
    return tag.CheckSectionTag();
}
