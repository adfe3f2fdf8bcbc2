// motTrackList: the checked count of the motion file's lists.
#include "motTrackList.h"

#include "qkReportError.h"

// Writes a count as it is, but accepts a read one only if the remaining bytes could hold it.
bool motSerializeCount(qkStreamIO& stream, uint32_t& count, uint32_t smallestSize)
{
    if (stream.GetMode() != qkSTREAM_MODE_READ)
        return stream.Serialize32(&count) == 1;
    uint32_t stored = 0;
    if (stream.Serialize32(&stored) != 1)
        return false;
    // Dividing avoids the overflow a product could have: with 100 bytes left and size 12, 8 passes
    // and 9 fails.
    if (smallestSize != 0 && stored > stream.GetRemaining() / smallestSize)
    {
        stream.SetDataError();
        qkREPORT(qkERR_CORRUPT_DATA, "motion file: a list of %u elements is longer than the %u bytes left", stored,
                 stream.GetRemaining());
        return false;
    }
    count = stored;
    return true;
}
