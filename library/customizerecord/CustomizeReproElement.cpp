// CustomizeReproElement: one dummy of a customization template.
#include "CustomizeReproElement.h"

#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

#include <cstring>
#include <vector>

namespace {

// The header word of a section of version 0 with the tag flag, the one form the records are written in.
constexpr uint32_t kSectionHeader = 0x80000000u;

bool SerializeIndices(qkStreamIO& stream, qkVector<int32_t>& indices)
{
    uint32_t count = static_cast<uint32_t>(indices.size());
    if (stream.Serialize(&count, 4, 1) != 1)
        return false;
    if (stream.GetMode() == qkSTREAM_MODE_READ)
    {
        // Dividing the bytes left avoids the overflow that count x 4 could have: 10 bytes left
        // admit two indices. The check precedes the allocation, so a damaged count cannot ask for
        // gigabytes.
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
    // The table's order decides, not the position in the name: "deco_tree" gives 1, because "tree"
    // is tried before "deco". The search minds case, so the name must already be lower-cased.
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

bool CustomizeReproElement::SerializeName(qkStreamIO& stream, qkString& name)
{
    if (stream.GetMode() != qkSTREAM_MODE_READ)
        return name.Serialize(stream);
    uint32_t count = 0;
    if (stream.Serialize32(&count) != 1)
        return false;
    // The count includes the terminating zero, so even an empty name has 1, and "tree" has 5.
    if (count == 0 || count > stream.GetRemaining())
    {
        qkREPORT(qkERR_CORRUPT_DATA, "Customization template: a name of %u bytes does not fit in the file", count);
        return false;
    }
    std::vector<char> bytes(count);
    if (stream.Read(bytes.data(), 1, count) != count)
        return false;
    // The assignment below stops at the first zero; without one it would run past the buffer.
    // Bytes behind that zero are consumed from the stream but dropped.
    const void* zero = std::memchr(bytes.data(), 0, count);
    if (zero == nullptr)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "Customization template: a name of %u bytes lacks its terminating zero", count);
        return false;
    }
    name = bytes.data();
    name.MakeLower();
    return true;
}

bool CustomizeReproElement::IsSectionSound(qkStreamIO& stream, const qkSerializeTag& tag)
{
    if (stream.HasDataError())
        return false;
    // One comparison refuses both a missing tag flag and any other version.
    if (tag.GetHeader() != kSectionHeader)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "Customization template: section header 0x%08X (tagged version 0 expected)",
                 tag.GetHeader());
        return false;
    }
    return true;
}

bool CustomizeReproElement::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, 0);
    if (reading && !IsSectionSound(stream, tag))
        return false;
    // The order of these calls is the record's layout, for reading and writing alike. The kind
    // comes from the file and is not derived from the name again.
    if (stream.Serialize(&m_Reserved, 4, 1) != 1 || stream.Serialize(&m_Chance, 4, 1) != 1 ||
        stream.Serialize(&m_Kind, 4, 1) != 1 || !SerializeName(stream, m_DummyName))
        return false;
    // Each vector carries its own count and the two are not compared, so code that walks the pairs
    // must stop at the shorter one, as CustomizeRepro::SetElement does.
    if (!SerializeIndices(stream, m_Categories) || !SerializeIndices(stream, m_Lists))
        return false;
    return tag.CheckSectionTag() && !stream.HasDataError();
}
