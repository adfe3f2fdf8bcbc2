// CustomizeInstance: the customization graphics of one placed building and its saved block.
#include "CustomizeInstance.h"

#include "CustomizeRepro.h"
#include "CustomizeReproElement.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

#include <cstring>

namespace {

// The smallest part record: header and start tag, kind, an empty name, two indices, an empty name, end tag.
constexpr uint32_t kMinPartBytes = 6 + 4 + 5 + 4 + 4 + 5 + 2;

} // namespace

CustomizeInstance::~CustomizeInstance()
{
    Clear();
}

void CustomizeInstance::Clear()
{
    // Parts show nothing until the scene graph builds their graphics; a part's node and linked particle are
    // released here once they exist.
    m_Parts.clear();
}

uint32_t CustomizeInstance::FreeDummies(const char* pattern, const CustomizeRepro& repro, qkVString& out) const
{
    for (uint32_t slot = 0; slot < repro.GetSlotCount(); ++slot)
    {
        const CustomizeReproElement* element = repro.GetElement(slot);
        if (element == nullptr || pattern == nullptr || std::strstr(element->m_DummyName.c_str(), pattern) == nullptr)
            continue;
        bool occupied = false;
        for (const CustomizePart& part : m_Parts)
            occupied = occupied || part.m_DummyName.IsEqual(element->m_DummyName.c_str());
        if (!occupied)
            out.push_back(element->m_DummyName);
    }
    return static_cast<uint32_t>(out.size());
}

void CustomizeInstance::RemoveDecorationParts()
{
    for (size_t i = 0; i < m_Parts.size();)
        if (m_Parts[i].m_Kind == CustomizePart::KIND_DECORATION)
            m_Parts.erase(m_Parts.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
}

bool CustomizeInstance::Serialize(qkStreamIO& stream)
{
    const bool damagedBefore = stream.HasDataError();
    qkSerializeTag tag(stream, 0);
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    uint32_t count = static_cast<uint32_t>(m_Parts.size());
    if (stream.Serialize(&count, 4, 1) != 1)
        return false;
    if (!reading)
    {
        for (CustomizePart& part : m_Parts)
            if (!part.Serialize(stream))
                return false;
        return tag.CheckSectionTag();
    }
    if (count > stream.GetRemaining() / kMinPartBytes)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "Customization instance: %u parts do not fit in the saved data", count);
        return false;
    }
    qkVector<CustomizePart> parts(count);
    for (CustomizePart& part : parts)
        if (!part.Serialize(stream))
            return false;
    // A damaged tag is reported by the tag and marks the stream; the block is then refused as a whole.
    if (!tag.CheckSectionTag() || (stream.HasDataError() && !damagedBefore))
        return false;
    Clear();
    m_Parts.swap(parts);
    return true;
}
