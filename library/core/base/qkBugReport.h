// qkBugReport: the crash reporter, which writes BugReport<nn>.txt and BugReport<nn>.dmp when the process crashes.
#pragma once

#include <cstddef>
#include <cstdint>

class qkSignalSafeText;
struct pfCrashContext;

// Lets the application add lines to the text report: it receives its data and the open report file, and runs
// inside the crash handler, so it may only use async-signal-safe calls (write on the descriptor, say).
typedef void (*qkBugReportCallback)(void* data, int reportFile);

// What the reporter could read of the crashing thread's memory for the text report.
struct qkBugReportMemory
{
    enum : uint32_t
    {
        CodeBytes = 32,
        StackBytes = 256
    };
    uint8_t m_Code[CodeBytes] = {};
    bool m_CodeReadable = false;
    uint8_t m_Stack[StackBytes] = {};
    bool m_StackReadable = false;
};

// The crash reporter of the process. Installed first of all by the library's start-up, it catches the crash
// signals and writes, into the report folder, a text report and a dump of our own, numbered one above the
// highest report already there, so that earlier reports are kept; then the process ends by its signal.
//
// The dump "BugReport<nn>.dmp" is little-endian:
//   header, DumpHeaderSize (80) bytes:
//     0  char[8] magic "QKBUGDMP"      8  u32 version (1)          12 u32 header size (80)
//     16 i32 signal                     20 i32 signal code (si_code) 24 u32 exception code (as in the text)
//     28 u32 process id                 32 u64 fault address (0 when the signal carries none)
//     40 u64 instruction pointer        48 u64 stack pointer
//     56 u32 register count             60 u32 stack byte count     64 u64 address of the first stack byte
//     72 u32 memory-map byte count      76 u32 thread id
//   then register count records of 16 bytes: char[8] name (zero-padded), u64 value;
//   then the stack bytes: from the stack pointer up to the top of the stack's mapping, at most DumpStackMax;
//   then the text of the process's memory map (/proc/self/maps), at most DumpMapsMax bytes.
class qkBugReport
{
public:
    enum : uint32_t
    {
        AppNameMax = 63,
        BaseNameMax = 1023,
        DumpVersion = 1,
        DumpHeaderSize = 80,
        DumpRegisterSize = 16,
        DumpStackMax = 64 * 1024,
        DumpMapsMax = 256 * 1024,
    };

    // Exception codes that the report uses for the kinds of crash, and their names.
    enum : uint32_t
    {
        CodeMisalignment = 0x80000002,
        CodeAccessViolation = 0xC0000005,
        CodePageFault = 0xC0000006,
        CodeIllegalOperation = 0xC000001D,
        CodeArrayBoundsExceeded = 0xC000008C,
        CodeFloatDivideByZero = 0xC000008E,
        CodeInexactFloatResult = 0xC000008F,
        CodeInvalidFloatOperation = 0xC0000090,
        CodeFloatOverflow = 0xC0000091,
        CodeFloatUnderflow = 0xC0000093,
        CodeDivideByZero = 0xC0000094,
        CodeOverflow = 0xC0000095,
        CodePrivilegedInstruction = 0xC0000096,
        CodeStackOverflow = 0xC00000FD,
        CodeAbort = 0x40000015, // the fatal end of the application that abort() stands for
    };

    // Finds the next report number in the report folder, stores the callback, its data and the program's name,
    // and installs the crash handler. baseName is the path of the reports without number and extension, by
    // default "./BugReport". Not signal-safe: it runs at start-up. False when the base name is too long (then
    // nothing changes, and no handler is installed) or when a handler could not be installed.
    static bool Install(qkBugReportCallback callback, void* callbackData, const char* baseName = nullptr);

    // The crash handler: claims a report number, writes the text report and the dump. The signal's default
    // action is restored and the signal raised again by the caller after it returns.
    static void ExceptionFilter(const pfCrashContext& crash);
    // Writes the text report into an open file and closes it; false when the file is not open or a write fails.
    static bool WriteTextReport(const pfCrashContext& crash, int reportFile);
    // Creates "<base><nn>.dmp" and writes the dump; false (after the message) when it cannot.
    static bool WriteMiniDump(const pfCrashContext& crash, int32_t number);

    // The exception code that stands for a crash signal (table of the class's codes), and its name; an unknown
    // code is named "Exception 0x%8x" in a process-wide buffer.
    static uint32_t GetExceptionCode(const pfCrashContext& crash);
    static const char* GetExceptionName(uint32_t code);

    // The sections of the text report: the version, date and application lines, then the error description, the
    // registers, the bytes at the instruction pointer and the stack dump, each as far as it is known.
    static void FormatHead(qkSignalSafeText& text, int64_t unixSeconds, int32_t utcOffset, const char* appName);
    static void FormatCrash(qkSignalSafeText& text, const pfCrashContext& crash, const qkBugReportMemory& memory);
    // The date line "yy/mm/dd hh:mm:ss\n" of a time in seconds since 1970 UTC, shifted by the UTC offset.
    static void FormatDateTime(qkSignalSafeText& text, int64_t unixSeconds, int32_t utcOffset);

    // The number of a report file: the name must be the prefix, at least two digits (all of them are read) and
    // an extension ".txt" or ".dmp"; -1 for any other name.
    static int32_t ParseReportNumber(const char* fileName, const char* prefix);
    // One above the highest report number in the folder, at least 1. Not signal-safe.
    static int32_t FindNextNumber(const char* folder, const char* prefix);

    static int32_t GetNextNumber() { return s_NextNumber; }
    static const char* GetBaseName() { return s_BaseName; }
    static const char* GetAppName() { return s_AppName; }

private:
    // Opens the first free text report from the next number on; returns its number, the file in reportFile
    // (-1 when it could not be created).
    static int32_t ClaimReport(int& reportFile);
    static void BuildPath(qkSignalSafeText& path, int32_t number, const char* extension);

    static char s_BaseName[BaseNameMax + 1];
    static char s_Folder[BaseNameMax + 1];
    static char s_Prefix[BaseNameMax + 1];
    static int32_t s_NextNumber;
    static char s_AppName[AppNameMax + 1];
    static qkBugReportCallback s_Callback;
    static void* s_CallbackData;
    static int32_t s_UtcOffset;
};
