// qkStreamIO: the module header of saved blocks and the room left in a stream.
#include "qkStreamIO.h"

#include "qkReportError.h"

uint32_t qkStreamIO::GetRemaining()
{
    const uint32_t length = GetLength();
    const uint32_t position = Tell();
    return position < length ? length - position : 0;
}

bool qkStreamIO::SerializeModuleHeader(uint32_t& version, uint32_t minimum, char a, char b, char c, char d,
                                       const char* moduleName)
{
    const uint32_t expected =
        static_cast<uint32_t>(static_cast<uint8_t>(a)) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
        static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
    const bool reading = GetMode() == qkSTREAM_MODE_READ;
    const char* name = moduleName != nullptr ? moduleName : "";

    // A read that ends early leaves no tag behind, so it cannot pass for the expected one.
    uint32_t tag = reading ? 0 : expected;
    const uint32_t tagCount = Serialize32(&tag);
    if ((reading && tagCount != 1) || tag != expected)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "Serialize Error : Stream content is not a <%s>", name);
        return false;
    }

    uint32_t stored = version;
    if (Serialize32(&stored) != 1 && reading)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "Serialize Error : module <%s> header is truncated", name);
        return false;
    }
    version = stored;
    if (version >= minimum)
        return true;
    qkREPORT(qkERR_CORRUPT_DATA, "Serialize Error : module <%s> version is too old (%d) expected (%d)", name,
             static_cast<int32_t>(version), static_cast<int32_t>(minimum));
    return false;
}
