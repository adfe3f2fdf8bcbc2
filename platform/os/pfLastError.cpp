// pfLastError: the last error code on errno, its text through strerror_r.
#include "pfLastError.h"

#include <cerrno>
#include <cstring>

namespace {

// strerror_r has two forms: the GNU one returns the text (which may not be the buffer), the POSIX one
// fills the buffer and returns 0. Both are accepted, so that the code builds against either C library.
[[maybe_unused]] const char* TextOf(char* result, char* buffer)
{
    return result != nullptr ? result : buffer;
}

[[maybe_unused]] const char* TextOf(int result, char* buffer)
{
    if (result != 0)
        buffer[0] = 0;
    return buffer;
}

} // namespace

uint32_t pfGetLastError()
{
    return static_cast<uint32_t>(errno);
}

void pfSetLastError(uint32_t code)
{
    errno = static_cast<int>(code);
}

const char* pfGetErrorText(uint32_t code, char* buffer, std::size_t size)
{
    if (buffer == nullptr || size == 0)
        return buffer;
    buffer[0] = 0;
    const char* text = TextOf(strerror_r(static_cast<int>(code), buffer, size), buffer);
    if (text != buffer)
    {
        std::strncpy(buffer, text, size - 1);
        buffer[size - 1] = 0;
    }
    return buffer;
}
