// qpSerializeHeader: the start tag, version byte and end tag of a property block.
#include "qpSerializeHeader.h"

#include "qkReportError.h"
#include "qkStreamIO.h"

// Reports name the property system's utility module, where the frame has always been reported from.
namespace {
constexpr const char* s_Source = "qpUtils";
constexpr int32_t s_VersionLine = 79;
constexpr int32_t s_TagLine = 96;
} // namespace

qpCheckTag::~qpCheckTag()
{
    CheckTag(qpSERIALIZE_TAG_END);
}

void qpCheckTag::CheckTag(uint32_t tag)
{
    uint32_t word = tag;
    const uint32_t moved = m_Stream->Serialize(&word, 4, 1);
    if (word != tag || (m_Stream->GetMode() == qkSTREAM_MODE_READ && moved != 1))
    {
        m_Stream->SetDataError();
        qkReportError(qkERR_CORRUPT_DATA, s_Source, s_TagLine, nullptr, "Properties => Corrupted file \nInvalid tag");
    }
}

qpSerializeHeader::qpSerializeHeader(qkStreamIO& stream, uint8_t version) : qpCheckTag(stream), m_Version(version)
{
    CheckTag(qpSERIALIZE_TAG_START);
    uint8_t stored = version;
    stream.Serialize(&stored, 1, 1);
    const int32_t mode = stream.GetMode();
    if ((mode == qkSTREAM_MODE_READ || mode == qkSTREAM_MODE_3) && version < stored)
    {
        stream.SetDataError();
        qkReportError(qkERR_CORRUPT_DATA, s_Source, s_VersionLine, nullptr, "Properties => Wrong file version");
    }
    m_Version = stored;
}
