// qkSerializeTag: the tagged, versioned section that frames the fields of every saved object.
#pragma once

#include <cstdint>

class qkStreamIO;

// Tags of a section: after the header word, and at its end.
enum : uint16_t
{
    qkSERIALIZE_TAG_START = 0xBEBE,
    qkSERIALIZE_TAG_END = 0xEDED,
};

// Made on the stream at the start of an object's Serialize and destroyed at its end. Writing, it stores the
// code's version with bit 31 set and the start tag, and the end tag when it goes; reading, it takes the
// stored version (a header without bit 31 is the older untagged form) and checks both tags. A wrong tag, a
// newer stored version or a section cut short is reported, reading goes on, and the stream is marked as
// holding damaged data (qkStreamIO::HasDataError), so that a loader can refuse the whole file.
class qkSerializeTag
{
public:
    qkSerializeTag(qkStreamIO& stream, uint32_t version);
    ~qkSerializeTag();
    qkSerializeTag(const qkSerializeTag&) = delete;
    qkSerializeTag& operator=(const qkSerializeTag&) = delete;

    // With bit 31 of the header set: writes the tag, or reads the stored one and reports a difference (the
    // result is then the handler's answer); true otherwise.
    bool CheckTag(uint16_t tag);
    // The end check, once: an explicit call makes the destructor's check unnecessary.
    bool CheckSectionTag();

    // The stored version when reading, the code's version when writing.
    uint32_t GetVersion() const { return m_Version; }
    uint32_t GetHeader() const { return m_Header; }

private:
    uint32_t m_Header;
    uint32_t m_Version;
    qkStreamIO* m_Stream;
    bool m_Closed = false;
};
