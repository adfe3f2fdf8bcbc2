// qscBlockIO: field transfer and count checks of the compiled-script blocks.
#include "qscBlockIO.h"

#include "qkCString.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "qkString.h"

#include <cstdarg>

bool qscSerializeU8(qkStreamIO& stream, uint8_t& value)
{
    // Serialize gives the number of elements moved, so 1 means the whole field went through.
    return stream.Serialize(&value, 1, 1) == 1;
}

bool qscSerializeU16(qkStreamIO& stream, uint16_t& value)
{
    return stream.Serialize(&value, 2, 1) == 1;
}

bool qscSerializeU32(qkStreamIO& stream, uint32_t& value)
{
    return stream.Serialize32(&value) == 1;
}

bool qscSerializeS32(qkStreamIO& stream, int32_t& value)
{
    return stream.Serialize32(&value) == 1;
}

bool qscWriteString(qkStreamIO& stream, const qkString& text)
{
    // Writing does not change the string; Serialize only takes it writable for its reading direction.
    return const_cast<qkString&>(text).Serialize(stream);
}

// The stream must be in reading mode. After a false return, count may already hold the refused
// value.
bool qscReadCount(qkStreamIO& stream, uint32_t& count, uint32_t bytesEach, const char* block, const char* what)
{
    if (!qscSerializeU32(stream, count))
    {
        qscReportBadBlock(block, "the stream ends before the %s count", what);
        return false;
    }
    // The product is taken in 64 bits: 0x20000000 entries of 8 bytes make 2^32, which 32 bits
    // would wrap to 0 and let pass. A bytesEach of 0 counts as 1, so the count stays bounded by
    // the bytes left.
    const uint64_t needed = static_cast<uint64_t>(count) * (bytesEach == 0 ? 1 : bytesEach);
    const uint32_t remaining = stream.GetRemaining();
    // An exact fit passes, and so does a count of 0 at the end of the stream.
    if (needed > remaining)
    {
        qscReportBadBlock(block, "%s count %u does not fit in the %u bytes left", what, count, remaining);
        return false;
    }
    return true;
}

void qscReportBadBlock(const char* block, const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    qkVSprintf(text, sizeof(text), format, args);
    va_end(args);
    qkREPORT(qkERR_CORRUPT_DATA, "%s block damaged: %s", block, text);
}
