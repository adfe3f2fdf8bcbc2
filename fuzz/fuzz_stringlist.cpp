// Fuzz target of the string list's stream form: the input read as lists, one after another, each list that
// reads whole written again and read back to the same strings.
#include "FuzzHarness.h"
#include "qkStreamBin.h"
#include "qkVString.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool SameStrings(const qkVString& a, const qkVString& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].GetLength() != b[i].GetLength() || std::memcmp(a[i].c_str(), b[i].c_str(), a[i].GetLength()) != 0)
            return false;
    return true;
}

void CheckRoundTrip(const qkVString& list)
{
    qkVString written = list;
    qkVString back;
    if (!FuzzRoundTrip(written, back, true) || !SameStrings(back, list))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceDefaultHandler();
    qkStreamBin stream;
    if (!FuzzAttachInput(stream, data, size, 0xFFFFFFu))
        return 0;
    while (stream.Tell() < stream.GetLength())
    {
        const uint32_t before = stream.Tell();
        qkVString list;
        const bool whole = list.Serialize(stream);
        // A list can never hold more strings than the bytes it was read from.
        if (list.size() > size)
            std::abort();
        if (!whole)
            break;
        CheckRoundTrip(list);
        if (stream.Tell() == before)
            break;
    }
    if (stream.GetBuffer() != data || stream.GetCapacity() != size)
        std::abort();
    return 0;
}
