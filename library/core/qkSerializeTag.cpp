// qkSerializeTag: opening, checking and closing a tagged section on a stream.
#include "qkSerializeTag.h"

#include "qkReportError.h"
#include "qkStreamIO.h"

namespace {

constexpr uint32_t s_TaggedBit = 0x80000000u;

bool ReportInvalidTag(qkStreamIO& stream)
{
    stream.SetDataError();
    return qkREPORT(qkERR_CORRUPT_DATA, "qkSerializeTag: Corrupted file \nInvalid tag");
}

} // namespace

qkSerializeTag::qkSerializeTag(qkStreamIO& stream, uint32_t version)
    : m_Header(version | s_TaggedBit), m_Version(version & ~s_TaggedBit), m_Stream(&stream)
{
    const int32_t mode = stream.GetMode();
    if (stream.Serialize32(&m_Header) != 1 && mode == qkSTREAM_MODE_READ)
    {
        // The stream ended inside the header: nothing of the section is there. It is read as an empty
        // untagged section of version 0, so that no tag check reports the same damage again.
        ReportInvalidTag(stream);
        m_Header = 0;
        m_Version = 0;
        m_Closed = true;
        return;
    }
    m_Version = m_Header & ~s_TaggedBit;
    CheckTag(qkSERIALIZE_TAG_START);
    if ((mode == qkSTREAM_MODE_READ || mode == qkSTREAM_MODE_3) && version < m_Version)
    {
        stream.SetDataError();
        qkREPORT(qkERR_CORRUPT_DATA, "qkSerializeTag: Wrong file version");
    }
}

qkSerializeTag::~qkSerializeTag()
{
    CheckSectionTag();
}

bool qkSerializeTag::CheckTag(uint16_t tag)
{
    if ((m_Header & s_TaggedBit) == 0)
        return true;
    const bool reading = m_Stream->GetMode() == qkSTREAM_MODE_READ;
    // A read that ends early leaves 0 behind, which is no tag, so a cut section is reported as one.
    uint16_t value = reading ? 0 : tag;
    const uint32_t count = m_Stream->Serialize(&value, 2, 1);
    if (!reading)
        return true;
    if (count != 1 || value != tag)
        return ReportInvalidTag(*m_Stream);
    return true;
}

bool qkSerializeTag::CheckSectionTag()
{
    if (m_Closed)
        return true;
    m_Closed = true;
    return CheckTag(qkSERIALIZE_TAG_END);
}
