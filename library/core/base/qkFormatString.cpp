// qkFormatString: the formatting step the 8-bit and the 16-bit string's Sprintf share.
#include "qkFormatString.h"

#include "qkCString.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkString.h"
#include "qkUniString.h"

#include <cstddef>

namespace {

// Both public overloads end here: C is the character type, and vformat must return the full length
// even when the text does not fit, since that length sizes the second pass.
template <class S, class C>
uint32_t Format(S& target, int (*vformat)(C*, size_t, const C*, va_list), uint32_t category, const char* file,
                int32_t line, const C* format, va_list args, va_list again)
{
    C work[1024 + 1];
    const size_t workCount = sizeof(work) / sizeof(work[0]);
    const int count = vformat(work, workCount, format, args);
    if (count < 0)
    {
        qkReportError(qkERR_STRING_FORMAT, file, line, nullptr, "Sprintf overflow");
        return 0;
    }
    const uint32_t result = static_cast<uint32_t>(count);
    bool assigned = false;
    // The length leaves out the terminator, so 1024 characters still fit the 1025 places, while
    // 1025 characters take the block below.
    if (result < workCount)
        assigned = target.Assign(work);
    // The block's size in bytes must fit 32 bits (always so for 8-bit text).
    else if (result < UINT32_MAX / sizeof(C))
    {
        // The bound above keeps this product from wrapping: with 2-byte characters the longest
        // accepted result, 2147483646, gives 4294967294 bytes.
        const uint32_t bytes = (result + 1) * static_cast<uint32_t>(sizeof(C));
        qkMem* memory = qkMem::Get();
        const char* name = qkMemFileName(file);
        C* whole = static_cast<C*>(memory->Alloc(bytes, 1, category, qkMEM_KIND_RAW, name, line));
        if (whole != nullptr)
        {
            // The first pass has used up args, so this one must read the copy.
            vformat(whole, static_cast<size_t>(result) + 1, format, again);
            assigned = target.Assign(whole);
            memory->Free(whole, qkMEM_KIND_RAW, name, line);
        }
    }
    // Reached by a refused length, a failed allocation and a failed Assign alike.
    if (!assigned)
        qkReportError(qkERR_STRING_FORMAT, file, line, nullptr, "can't create string on sprintf");
    // The length comes back even when nothing was stored, so a non-zero result does not prove that
    // target changed.
    return result;
}

} // namespace

uint32_t qkFormatString(qkString& target, const char* file, int32_t line, const char* format, va_list args,
                        va_list again)
{
    return Format(target, qkVSprintf, qkMEM_CAT_STRINGS, file, line, format, args, again);
}

uint32_t qkFormatString(qkUniString& target, const char* file, int32_t line, const char16_t* format, va_list args,
                        va_list again)
{
    return Format(target, qkVSwprintf, qkMEM_CAT_UNISTRINGS, file, line, format, args, again);
}
