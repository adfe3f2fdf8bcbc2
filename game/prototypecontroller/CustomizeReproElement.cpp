// CustomizeReproElement: one dummy of a customization template.
#include "CustomizeReproElement.h"

#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

#include <cstring>

namespace {

bool SerializeIndices(qkStreamIO& stream, qkVector<int32_t>& indices)
{
    uint32_t count = static_cast<uint32_t>(indices.size());
    if (stream.Serialize(&count, 4, 1) != 1)
        return false;
    if (stream.GetMode() == qkSTREAM_MODE_READ)
    {
        if (count > stream.GetRemaining() / 4)
        {
            qkREPORT(qkERR_FAILED, "Customization template: %u indices do not fit in the file", count);
            return false;
        }
        indices.assign(count, 0);
    }
    return count == 0 || stream.Serialize(indices.data(), 4, count) == count;
}

} // namespace

int32_t CustomizeReproElement::KindOfDummy(const qkString& dummyName)
{
    static const struct
    {
        const char* m_Word;
        int32_t m_Kind;
    } kKinds[] = {{"voit", 0}, {"tree", 1}, {"plant", 2}, {"fumee", 3}, {"deco", 5}};
    for (const auto& kind : kKinds)
        if (std::strstr(dummyName.c_str(), kind.m_Word) != nullptr)
            return kind.m_Kind;
    return -1;
}

bool CustomizeReproElement::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    if (stream.Serialize(&m_Reserved, 4, 1) != 1 || stream.Serialize(&m_Chance, 4, 1) != 1 ||
        stream.Serialize(&m_Kind, 4, 1) != 1 || !m_DummyName.Serialize(stream))
        return false;
    if (stream.GetMode() == qkSTREAM_MODE_READ)
        m_DummyName.MakeLower();
    if (!SerializeIndices(stream, m_Categories) || !SerializeIndices(stream, m_Lists))
        return false;
    return tag.CheckSectionTag();
}
