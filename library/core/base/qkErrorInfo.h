// qkErrorInfo: the record of one report, handed to the error handler of its code.
#pragma once

#include <cstdarg>
#include <cstdint>

// What a handler receives: the code, its registered name, where the report comes from, the failed
// expression of an assertion (null otherwise) and the formatted message of at most 255 characters.
struct qkErrorInfo
{
    enum : uint32_t
    {
        MessageMax = 255
    };

    uint32_t m_Code = 0;
    const char* m_Name = nullptr;
    const char* m_File = nullptr;
    int32_t m_Line = 0;
    const char* m_Expression = nullptr;
    char m_Message[MessageMax + 1] = {};

    // Formats printf-style into the message, cut to 255 characters and always terminated; a null format
    // leaves the message as it is.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
};

// The handler of a code: answers what the reporting site may use (the dialog's choice, say).
typedef bool (*qkErrorHandler)(const qkErrorInfo& info);
