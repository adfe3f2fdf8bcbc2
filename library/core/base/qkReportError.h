// qkReportError: the reporting sequence every part of the system uses, the core's error codes and macros.
#pragma once

#include <cstdint>

// Error codes are plain 32-bit keys. These are the ones the core library reports or registers.
enum : uint32_t
{
    qkERR_WARNING_ZERO = 0x00000000,  // "Warning", traced
    qkERR_MEMORY = 0x80000000,        // unknown address, no header, hash-table and node-allocator failures
    qkERR_OUT_OF_MEMORY = 0x80000001, // a heap is out of memory
    qkERR_MEMORY_LEAK = 0x80000006,   // "Memory leak"
    qkERR_CORRUPT_DATA = 0x80000020,  // unreadable or incompatible data (unregistered)
    qkERR_FILE_21 = 0x80000021,       // "File Error"
    qkERR_FILE_22 = 0x80000022,       // "File Error"
    qkERR_FILE_WRITE = 0x80000024,    // "File Error": a short disk write
    qkERR_FILE_25 = 0x80000025,       // "File Error"
    qkERR_FILE_26 = 0x80000026,       // "File Error"
    qkERR_STRING_FORMAT = 0x80000030, // string formatting failures (unregistered)
    qkERR_ASSERT = 0xFFFFFFFC,        // "Assert"
    qkERR_WARNING = 0xFFFFFFFD,       // "Warning", logged
    qkERR_TRACE = 0xFFFFFFFE,         // "Trace"
    qkERR_FAILED = 0xFFFFFFFF,        // "Failed"
};

// Looks up the code, fills a qkErrorInfo with the code's name, the source file and line, the expression
// (null for every report that is not a failed assertion) and the formatted message, and calls the code's
// handler. A null handler makes the report silent and gives false; otherwise the handler's answer.
bool qkReportError(uint32_t code, const char* file, int32_t line, const char* expression, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

// Reports a failure of the current source line.
#define qkREPORT(code, ...) ::qkReportError((code), __FILE__, __LINE__, nullptr, __VA_ARGS__)

// Reports a failed check with its expression; the check's result is the expression's truth.
#define qkASSERT(expr) ((expr) ? true : (::qkReportError(qkERR_ASSERT, __FILE__, __LINE__, #expr, "%s", #expr), false))
#define qkASSERT_MSG(expr, ...)                                                                                        \
    ((expr) ? true : (::qkReportError(qkERR_ASSERT, __FILE__, __LINE__, #expr, __VA_ARGS__), false))
