// qpSerializeHeader: the tagged frame of every property value in a binary stream, and its end check.
#pragma once

#include <cstdint>

class qkStreamIO;

// The start and end tags of a property block.
enum : uint32_t
{
    qpSERIALIZE_TAG_START = 0xBEBEBEBEu,
    qpSERIALIZE_TAG_END = 0xEDEDEDEDu,
};

// Passes one 32-bit tag through a stream and closes the block when it goes: its destructor checks the end
// tag, also when an exception leaves the body, so the end tag is always passed.
class qpCheckTag
{
public:
    explicit qpCheckTag(qkStreamIO& stream) : m_Stream(&stream) {}
    ~qpCheckTag();
    qpCheckTag(const qpCheckTag&) = delete;
    qpCheckTag& operator=(const qpCheckTag&) = delete;

    // Writes the tag, or reads four bytes and reports "Properties => Corrupted file \nInvalid tag" when they
    // differ. The position is not changed back and nothing is retried.
    void CheckTag(uint32_t tag);

protected:
    qkStreamIO* m_Stream;
};

// Opens a block on the stack of the Serialize that frames a body: the start tag and the version byte,
// written or read as the stream's mode says. A stored version newer than the code's is reported and the
// body is read as the code understands it. Damaged or too new data also marks the stream (HasDataError), so
// that a loader can refuse the whole file.
class qpSerializeHeader : public qpCheckTag
{
public:
    qpSerializeHeader(qkStreamIO& stream, uint8_t version);

    // The code's version, or the stored one once it has been read.
    uint8_t GetVersion() const { return m_Version; }

private:
    uint8_t m_Version;
};
