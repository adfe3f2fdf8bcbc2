// proSerializeCount: the element count of a cache list, bounded when it is read.
#include "proSerializeCount.h"

#include "qkReportError.h"
#include "qkStreamIO.h"

// Serves both directions with one call: a written count passes unchecked, a read count has to pass
// two limits before the caller may use it.
bool proSerializeCount(qkStreamIO& stream, uint32_t& count, uint32_t minimumElementBytes, uint32_t maximumCount,
                       const char* what)
{
    if (stream.Serialize(&count, 4, 1) != 1)
        return false;
    if (stream.GetMode() != qkSTREAM_MODE_READ)
        return true;
    // In 64 bits, since 0x40000000 elements of 4 bytes would wrap to 0 in 32.
    const uint64_t needed = static_cast<uint64_t>(count) * minimumElementBytes;
    if (count > maximumCount || needed > stream.GetRemaining())
    {
        qkREPORT(qkERR_FAILED, "Prototype cache: %u %s do not fit (at most %u, %u bytes left)", count, what,
                 maximumCount, stream.GetRemaining());
        count = 0;
        return false;
    }
    return true;
}
