// qkErrorInfo: formatting the message of a report, cut to 255 characters.
#include "qkErrorInfo.h"

#include <cstdio>

void qkErrorInfo::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void qkErrorInfo::FormatV(const char* format, va_list args)
{
    if (format == nullptr)
        return;
    m_Message[MessageMax] = '\0';
    // vsnprintf writes at most MessageMax characters and the terminator, however long the result is.
    std::vsnprintf(m_Message, MessageMax + 1, format, args);
}
