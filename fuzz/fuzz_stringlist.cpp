// Fuzz target of the string list's stream form: the input read as lists, one after another, each list that
// reads whole written again and read back to the same strings.
#include "qkErrorManager.h"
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
    qkStreamBin copy;
    copy.SetMode(qkSTREAM_MODE_WRITE);
    qkVString written = list;
    if (!written.Serialize(copy))
        std::abort();
    copy.Seek(0, qkSEEK_SET);
    copy.SetMode(qkSTREAM_MODE_READ);
    qkVString back;
    if (!back.Serialize(copy) || !SameStrings(back, list) || copy.Tell() != copy.GetLength())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_Silenced = false;
    if (!s_Silenced)
    {
        // Damaged counts are reported on many inputs; the reports are not what is being tested here.
        qkErrorManager::Get()->SetDefaultHandler(nullptr);
        s_Silenced = true;
    }
    if (size > 0xFFFFFFu)
        return 0;
    qkStreamBin stream;
    stream.Attach(const_cast<uint8_t*>(data), static_cast<uint32_t>(size));
    stream.SetMode(qkSTREAM_MODE_READ);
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
