// entKindBlock: writing and reading the tagged block of a small entity kind.
#include "entKindBlock.h"

#include "qkSerializeTag.h"
#include "qkStreamIO.h"

#include <cstring>

// Moves the bytes of a small record between the caller's memory and a versioned section of the
// stream; when reading it first looks ahead, because the section is optional.
bool entSerializeKindBlock(qkStreamIO& stream, uint32_t version, uint32_t dataVersion, void* data, uint32_t bytes,
                           bool& found)
{
    found = false;
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    if (reading)
    {
        // A section starts with a header word whose bit 31 is set, then the start tag.
        const uint32_t at = stream.Tell();
        uint8_t head[6] = {};
        const bool whole = stream.Read(head, 1, 6) == 6;
        // Those six bytes were only a look ahead: the section object has to read its header from
        // the same position.
        stream.Seek(int32_t(at), 0);
        uint32_t header = 0;
        uint16_t tag = 0;
        std::memcpy(&header, head, 4);
        std::memcpy(&tag, head + 4, 2);
        if (!whole || (header & 0x80000000u) == 0 || tag != qkSERIALIZE_TAG_START)
            return true;
    }
    qkSerializeTag section(stream, version);
    bool ok = true;
    if (section.GetVersion() == dataVersion && bytes != 0)
    {
        if (reading)
        {
            // The bytes pass through a buffer so that a read that breaks off leaves the caller's
            // data unchanged; it limits a block that can be read to 64 bytes.
            uint8_t buffer[64] = {};
            ok = bytes <= sizeof buffer && stream.Read(buffer, 1, bytes) == bytes;
            if (ok)
            {
                std::memcpy(data, buffer, bytes);
                found = true;
            }
        }
        else
            ok = stream.Write(data, 1, bytes) == bytes;
    }
    if (!section.CheckSectionTag())
        ok = false;
    return ok && !(reading && stream.HasDataError());
}
