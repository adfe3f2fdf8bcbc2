// qkBugReport: numbering, text report, dump and exception names of the crash reporter.
#include "qkBugReport.h"

#include "qkSignalSafeText.h"

#include "pfCrashSignals.h"

#include <csignal>
#include <cstring>

// Writes a numbered text report and a binary dump when the process gets a crash signal, and
// prepares at start-up what the handler will need. Install stores the names, the callback, the
// first report number to try and the UTC offset in static fields, then registers ExceptionFilter.
// In a crash, ExceptionFilter claims one number, which names both the text report and the dump.
// The formatting methods append to a fixed buffer, which the writing methods pass on to the file
// calls. The static buffers are reused from step to step, so the steps must run one after another.
char qkBugReport::s_BaseName[BaseNameMax + 1] = "./BugReport";
// Folder and prefix are the base name split at its last slash. They serve the start-up scan, while
// report paths are built from s_BaseName itself.
char qkBugReport::s_Folder[BaseNameMax + 1] = ".";
char qkBugReport::s_Prefix[BaseNameMax + 1] = "BugReport";
// The number at which ClaimReport starts to look. The scan in Install sets it, and claiming a
// report does not move it on.
int32_t qkBugReport::s_NextNumber = 1;
char qkBugReport::s_AppName[AppNameMax + 1] = "";
qkBugReportCallback qkBugReport::s_Callback = nullptr;
void* qkBugReport::s_CallbackData = nullptr;
// Seconds added to UTC for the date line. It is taken once in Install, so a change of the offset
// while the process runs does not show in the report.
int32_t qkBugReport::s_UtcOffset = 0;

namespace {

// Everything the handler formats or reads goes into these buffers, prepared before any crash: the handler
// may take no memory, and the alternate stack is kept for the calls themselves.
char s_TextBuffer[16 * 1024];
// The 32 extra bytes hold the number (at most ten digits), the four characters of the extension
// and the terminator.
char s_PathBuffer[qkBugReport::BaseNameMax + 32];
char s_MessageBuffer[qkBugReport::BaseNameMax + 128];
char s_ExceptionName[64];
char s_MapsBuffer[qkBugReport::DumpMapsMax];
uint8_t s_StackBuffer[qkBugReport::DumpStackMax];
// Room for the header and 24 register records, 80 + 24 * 16 = 464 bytes. WriteMiniDump caps the
// register count at the same 24, so the two must change together.
uint8_t s_DumpHead[qkBugReport::DumpHeaderSize + qkBugReport::DumpRegisterSize * 24];
qkBugReportMemory s_Memory;

// Highest report number among the names of a folder.
struct NumberScan
{
    const char* m_Prefix;
    // Starts at 0, so the -1 that ParseReportNumber gives for a foreign name can never become the
    // highest.
    int32_t m_Highest;
};

// Called through ListFolder with each name; data must point to the NumberScan that FindNextNumber
// keeps on its stack.
void VisitReportName(const char* name, void* data)
{
    NumberScan* scan = static_cast<NumberScan*>(data);
    const int32_t number = qkBugReport::ParseReportNumber(name, scan->m_Prefix);
    if (number > scan->m_Highest)
        scan->m_Highest = number;
}

// Cuts the source to fit and terminates the target in every case: a capacity of 4 turns "abcdef"
// into "abc". The capacity counts the terminator and must be at least 1.
void CopyText(char* target, size_t capacity, const char* source)
{
    size_t i = 0;
    for (; i + 1 < capacity && source[i] != '\0'; ++i)
        target[i] = source[i];
    target[i] = '\0';
}

bool EndsWith(const char* text, size_t length, const char* end)
{
    const size_t endLength = std::strlen(end);
    // The length is compared first; with a text shorter than the ending, the subtraction would
    // point before its start.
    return length >= endLength && std::memcmp(text + length - endLength, end, endLength) == 0;
}

// Stores the lowest byte first whatever the byte order of the machine, as the dump format demands:
// 80 becomes 50 00 00 00 in hexadecimal.
void PutU32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutU64(uint8_t* out, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetU32(const uint8_t* in)
{
    uint32_t value = 0;
    // Goes from the highest byte down, so the bytes 78 56 34 12 give 0x12345678.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | in[i];
    return value;
}

// Parses a hexadecimal number of the memory map; moves the cursor past it.
uint64_t ParseHex(const char*& cursor, const char* end)
{
    // Without a digit at the cursor the result is 0 and the cursor stays where it is; callers have
    // to look at the character that follows.
    uint64_t value = 0;
    for (; cursor < end; ++cursor)
    {
        const char c = *cursor;
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else
            break;
        // Each digit moves the value up by four bits: "1f-" goes from 1 to 0x1f and leaves the
        // cursor on the dash.
        value = (value << 4) | digit;
    }
    return value;
}

// The end of the readable mapping that holds the address, from the text of the memory map; 0 when none does.
uint64_t FindMappingEnd(const char* maps, size_t length, uint64_t address)
{
    const char* cursor = maps;
    const char* end = maps + length;
    while (cursor < end)
    {
        // Every line is parsed only up to its own end, so a malformed or cut line cannot draw
        // digits from the next one.
        const char* lineEnd = cursor;
        while (lineEnd < end && *lineEnd != '\n')
            ++lineEnd;
        const uint64_t start = ParseHex(cursor, lineEnd);
        uint64_t stop = 0;
        bool readable = false;
        // A line looks like "7ffd1000-7ffd3000 rw-p ...". Without the dash, stop stays 0 and
        // readable stays false, and the line is passed over.
        if (cursor < lineEnd && *cursor == '-')
        {
            ++cursor;
            stop = ParseHex(cursor, lineEnd);
            // Both the blank and the first permission letter must lie inside the line before they
            // are read.
            if (cursor + 1 < lineEnd && cursor[0] == ' ')
                readable = cursor[1] == 'r';
        }
        // The end of a mapping is exclusive. With the line above, the address 7ffd1800 gives
        // 7ffd3000, but 7ffd3000 itself belongs to another mapping or to none.
        if (readable && address >= start && address < stop)
            return stop;
        cursor = lineEnd < end ? lineEnd + 1 : end;
    }
    return 0;
}

void WriteDumpFailure(const char* format, const char* path, int error)
{
    // format is one of the two failure texts, "... '%s' (error %d)"; the handler has no printf.
    qkSignalSafeText message(s_MessageBuffer, sizeof(s_MessageBuffer));
    // Looking at p[1] is allowed even on the last character, because the terminator follows it.
    // The extra step after a match skips the letter of the conversion.
    for (const char* p = format; *p != '\0'; ++p)
    {
        if (p[0] == '%' && p[1] == 's')
        {
            message.Append(path);
            ++p;
        }
        else if (p[0] == '%' && p[1] == 'd')
        {
            message.AppendDecimal(error);
            ++p;
        }
        else
            message.AppendChar(*p);
    }
    pfCrashSignals::WriteMessage(qkBugReport::GetAppName(), message.GetText());
}

} // namespace

bool qkBugReport::Install(qkBugReportCallback callback, void* callbackData, const char* baseName)
{
    const char* base = baseName != nullptr ? baseName : "./BugReport";
    const size_t length = std::strlen(base);
    // Checked before the first field is written, so a refused name leaves an earlier configuration
    // whole. It also guarantees that the copies below fit.
    if (length > BaseNameMax)
        return false;

    CopyText(s_BaseName, sizeof(s_BaseName), base);
    const char* slash = std::strrchr(base, '/');
    if (slash == nullptr)
    {
        CopyText(s_Folder, sizeof(s_Folder), ".");
        CopyText(s_Prefix, sizeof(s_Prefix), base);
    }
    else
    {
        // A slash at the very start is itself the folder: "/Crash" gives "/" and "Crash", while
        // "logs/Crash" gives "logs" and "Crash".
        const size_t folderLength = slash == base ? 1 : static_cast<size_t>(slash - base);
        std::memcpy(s_Folder, base, folderLength);
        s_Folder[folderLength] = '\0';
        CopyText(s_Prefix, sizeof(s_Prefix), slash + 1);
    }
    // Needs the folder and the prefix set above. Listing a folder is not signal-safe, so the scan
    // is done here and the handler only counts on from its result.
    s_NextNumber = FindNextNumber(s_Folder, s_Prefix);
    s_Callback = callback;
    s_CallbackData = callbackData;

    // A local buffer of this size is affordable here because Install runs on a normal stack, not
    // on the alternate one of the handler.
    char programPath[4096];
    s_AppName[0] = '\0';
    if (pfCrashSignals::GetProgramPath(programPath, sizeof(programPath)) > 0)
    {
        const char* name = std::strrchr(programPath, '/');
        CopyText(s_AppName, sizeof(s_AppName), name != nullptr ? name + 1 : programPath);
    }
    s_UtcOffset = pfCrashSignals::GetUtcOffset();
    // Comes last, because from here on a signal may run ExceptionFilter, which reads all the
    // fields set above.
    return pfCrashSignals::Install(ExceptionFilter);
}

int32_t qkBugReport::ParseReportNumber(const char* fileName, const char* prefix)
{
    if (fileName == nullptr || prefix == nullptr)
        return -1;
    // For the prefix "BugReport", "BugReport07.txt" gives 7 and "BugReport123.dmp" gives 123.
    // "BugReport7.txt" gives -1, since BuildPath writes at least two digits.
    const size_t prefixLength = std::strlen(prefix);
    if (std::strncmp(fileName, prefix, prefixLength) != 0)
        return -1;
    const char* cursor = fileName + prefixLength;
    int32_t number = 0;
    uint32_t digits = 0;
    for (; *cursor >= '0' && *cursor <= '9'; ++cursor, ++digits)
    {
        // More than nine digits is not a number this reporter wrote; it must not overflow the count either.
        if (digits == 9)
            return -1;
        number = number * 10 + (*cursor - '0');
    }
    // The digits must be followed directly by a dot, so a name such as "BugReport12a.txt" is
    // refused.
    if (digits < 2 || *cursor != '.')
        return -1;
    const size_t length = std::strlen(fileName);
    if (!EndsWith(fileName, length, ".txt") && !EndsWith(fileName, length, ".dmp"))
        return -1;
    return number;
}

int32_t qkBugReport::FindNextNumber(const char* folder, const char* prefix)
{
    NumberScan scan = {prefix, 0};
    pfCrashSignals::ListFolder(folder, VisitReportName, &scan);
    // An empty folder, or one without matching names, leaves the highest at 0 and yields 1. Gaps
    // are not filled: with reports 1 and 5 the next is 6.
    return scan.m_Highest + 1;
}

void qkBugReport::BuildPath(qkSignalSafeText& path, int32_t number, const char* extension)
{
    // The buffer still holds the path of the previous attempt. The base "./BugReport" with 7 and
    // ".txt" gives "./BugReport07.txt".
    path.Clear();
    path.Append(s_BaseName);
    path.AppendDecimal(number, 2);
    path.Append(extension);
}

int32_t qkBugReport::ClaimReport(int& reportFile)
{
    reportFile = -1;
    qkSignalSafeText path(s_PathBuffer, sizeof(s_PathBuffer));
    // Another process may have crashed since the start-up scan: the first number whose dump does not exist
    // and whose text report can be created exclusively is ours.
    for (int32_t number = s_NextNumber; number > 0 && number - s_NextNumber < 100000; ++number)
    {
        // The dump is checked first, since a dump can exist without its text report; taking its
        // number would make the later creation of the dump fail.
        BuildPath(path, number, ".dmp");
        if (pfCrashSignals::FileExists(path.GetText()))
            continue;
        BuildPath(path, number, ".txt");
        reportFile = pfCrashSignals::CreateNewFile(path.GetText());
        // Only an existing file leads to the next number. Any other error, such as a folder that
        // cannot be written, would repeat for each number, so the number is returned with
        // reportFile negative.
        if (reportFile >= 0 || !pfCrashSignals::LastErrorWasExisting())
            return number;
    }
    // Reached when 100000 numbers in a row are taken; reportFile is then -1.
    return s_NextNumber;
}

void qkBugReport::ExceptionFilter(const pfCrashContext& crash)
{
    int reportFile = -1;
    // One claim serves both files, which keeps the text report and the dump of a crash under the
    // same number.
    const int32_t number = ClaimReport(reportFile);
    WriteTextReport(crash, reportFile);
    // The dump is written even when the text report could not be.
    WriteMiniDump(crash, number);
}

bool qkBugReport::WriteTextReport(const pfCrashContext& crash, int reportFile)
{
    if (reportFile < 0)
    {
        pfCrashSignals::WriteMessage("Exception Handler Error", "Unable to create crash report file");
        return false;
    }
    qkSignalSafeText text(s_TextBuffer, sizeof(s_TextBuffer));
    FormatHead(text, pfCrashSignals::CurrentTime(), s_UtcOffset, s_AppName);
    // Written out before the callback runs, because the callback writes straight to the
    // descriptor: its lines then follow the application lines and precede the error description.
    bool ok = pfCrashSignals::WriteAll(reportFile, text.GetText(), text.GetLength());

    if (s_Callback != nullptr)
        s_Callback(s_CallbackData, reportFile);

    // Clears both readable flags, so that without a context FormatCrash finds nothing to print.
    s_Memory = qkBugReportMemory();
    if (crash.m_HasContext)
    {
        // A read that returns fewer than the full 32 bytes counts as unreadable, and the section
        // is left out rather than printed in part. The stack read below follows the same rule with
        // 256 bytes.
        s_Memory.m_CodeReadable =
            pfCrashSignals::ReadMemory(crash.m_InstructionPointer, s_Memory.m_Code, qkBugReportMemory::CodeBytes) ==
            qkBugReportMemory::CodeBytes;
        s_Memory.m_StackReadable =
            pfCrashSignals::ReadMemory(crash.m_StackPointer, s_Memory.m_Stack, qkBugReportMemory::StackBytes) ==
            qkBugReportMemory::StackBytes;
    }
    text.Clear();
    FormatCrash(text, crash, s_Memory);
    // The write stands before "&& ok", so it is still carried out after the head failed to be
    // written.
    ok = pfCrashSignals::WriteAll(reportFile, text.GetText(), text.GetLength()) && ok;
    pfCrashSignals::CloseFile(reportFile);
    return ok;
}

bool qkBugReport::WriteMiniDump(const pfCrashContext& crash, int32_t number)
{
    qkSignalSafeText path(s_PathBuffer, sizeof(s_PathBuffer));
    BuildPath(path, number, ".dmp");

    // The memory map first: it bounds the stack that can be read, and it goes into the dump as it is.
    const size_t mapsBytes = pfCrashSignals::ReadFile("/proc/self/maps", s_MapsBuffer, sizeof(s_MapsBuffer));

    size_t stackBytes = 0;
    if (crash.m_HasContext)
    {
        // With the stack pointer at 7ffd2f00 and the mapping ending at 7ffd3000, 256 bytes are
        // wanted. If 64 KiB or more remain, the limit of DumpStackMax holds.
        size_t wanted = DumpStackMax;
        const uint64_t mappingEnd = FindMappingEnd(s_MapsBuffer, mapsBytes, crash.m_StackPointer);
        if (mappingEnd > crash.m_StackPointer && mappingEnd - crash.m_StackPointer < wanted)
            wanted = static_cast<size_t>(mappingEnd - crash.m_StackPointer);
        // Without a mapping the read stops by itself at the first page that cannot be read.
        stackBytes = pfCrashSignals::ReadMemory(crash.m_StackPointer, s_StackBuffer, wanted);
    }

    // Zeroes the header fields and the register records before the values are put in at the fixed
    // offsets of the dump format.
    std::memset(s_DumpHead, 0, sizeof(s_DumpHead));
    std::memcpy(s_DumpHead, "QKBUGDMP", 8);
    PutU32(s_DumpHead + 8, DumpVersion);
    PutU32(s_DumpHead + 12, DumpHeaderSize);
    PutU32(s_DumpHead + 16, static_cast<uint32_t>(crash.m_Signal));
    PutU32(s_DumpHead + 20, static_cast<uint32_t>(crash.m_SignalCode));
    PutU32(s_DumpHead + 24, GetExceptionCode(crash));
    PutU32(s_DumpHead + 28, crash.m_ProcessId);
    PutU64(s_DumpHead + 32, crash.m_HasFaultAddress ? crash.m_FaultAddress : 0);
    PutU64(s_DumpHead + 40, crash.m_InstructionPointer);
    PutU64(s_DumpHead + 48, crash.m_StackPointer);
    // Limits the records to the room in s_DumpHead. The capped count goes into the header, so a
    // reader finds the stack bytes right behind the last record.
    const uint32_t registerCount = crash.m_RegisterCount < 24 ? crash.m_RegisterCount : 24;
    PutU32(s_DumpHead + 56, registerCount);
    PutU32(s_DumpHead + 60, static_cast<uint32_t>(stackBytes));
    PutU64(s_DumpHead + 64, crash.m_StackPointer);
    PutU32(s_DumpHead + 72, static_cast<uint32_t>(mapsBytes));
    PutU32(s_DumpHead + 76, crash.m_ThreadId);
    for (uint32_t i = 0; i < registerCount; ++i)
    {
        uint8_t* record = s_DumpHead + DumpHeaderSize + i * DumpRegisterSize;
        std::memcpy(record, crash.m_Registers[i].m_Name, 8);
        PutU64(record + 8, crash.m_Registers[i].m_Value);
    }

    const int file = pfCrashSignals::CreateNewFile(path.GetText());
    if (file < 0)
    {
        WriteDumpFailure("Failed to create dump file '%s' (error %d)", path.GetText(), pfCrashSignals::LastError());
        return false;
    }
    // The order of the three writes is the layout that the header's counts describe. The chain
    // stops at the first failure, so no later part lands at a wrong offset.
    const bool ok = pfCrashSignals::WriteAll(file, s_DumpHead, DumpHeaderSize + registerCount * DumpRegisterSize) &&
                    pfCrashSignals::WriteAll(file, s_StackBuffer, stackBytes) &&
                    pfCrashSignals::WriteAll(file, s_MapsBuffer, mapsBytes);
    // Taken before the file is closed, because closing may set an error of its own.
    const int error = pfCrashSignals::LastError();
    pfCrashSignals::CloseFile(file);
    if (!ok)
    {
        WriteDumpFailure("Failed to save dump file to '%s' (error %d)", path.GetText(), error);
        return false;
    }
    return true;
}

uint32_t qkBugReport::GetExceptionCode(const pfCrashContext& crash)
{
    // On Linux a positive code means that the kernel raised the signal for a fault; zero or a
    // negative code means that it was sent, by kill or raise for example.
    const bool fromProcessor = crash.m_SignalCode > 0;
    switch (crash.m_Signal)
    {
    case SIGSEGV:
        // A bad access just around the stack pointer is the stack running into its guard page.
        if (fromProcessor && crash.m_HasContext && crash.m_HasFaultAddress &&
            crash.m_FaultAddress + 64 * 1024 >= crash.m_StackPointer &&
            crash.m_FaultAddress < crash.m_StackPointer + 256)
            return CodeStackOverflow;
        return CodeAccessViolation;
    case SIGBUS:
        return fromProcessor && crash.m_SignalCode == BUS_ADRALN ? CodeMisalignment : CodePageFault;
    case SIGILL:
        if (fromProcessor && (crash.m_SignalCode == ILL_PRVOPC || crash.m_SignalCode == ILL_PRVREG))
            return CodePrivilegedInstruction;
        return CodeIllegalOperation;
    case SIGFPE:
        // For a signal that was merely sent, the code says nothing about arithmetic, so the
        // general float code is used.
        if (!fromProcessor)
            return CodeInvalidFloatOperation;
        switch (crash.m_SignalCode)
        {
        case FPE_INTDIV:
            return CodeDivideByZero;
        case FPE_INTOVF:
            return CodeOverflow;
        case FPE_FLTDIV:
            return CodeFloatDivideByZero;
        case FPE_FLTOVF:
            return CodeFloatOverflow;
        case FPE_FLTUND:
            return CodeFloatUnderflow;
        case FPE_FLTRES:
            return CodeInexactFloatResult;
        case FPE_FLTSUB:
            return CodeArrayBoundsExceeded;
        default:
            return CodeInvalidFloatOperation;
        }
    case SIGABRT:
        // This code has no entry in the table of GetExceptionName, so the report names it
        // "Exception 0x40000015".
        return CodeAbort;
    default:
        return 0;
    }
}

const char* qkBugReport::GetExceptionName(uint32_t code)
{
    switch (code)
    {
    case 0x80000002:
        return "Misalignment";
    case 0x80000003:
        return "BreakPoint";
    case 0x80000004:
        return "Single Step";
    case 0xC0000005:
        return "Access Violation";
    case 0xC0000006:
        return "Page fault";
    case 0xC000001D:
        return "Illegal Operation";
    case 0xC0000025:
        return "Noncontinuable Exception";
    case 0xC0000026:
        return "Invalid Disposition";
    case 0xC000008C:
        return "Array Bounds Exceeded";
    case 0xC000008D:
        return "Denormal";
    case 0xC000008E:
        return "Float Divide By Zero";
    case 0xC000008F:
        return "Inexact Float Result";
    case 0xC0000090:
        return "Invalid Float Operation";
    case 0xC0000091:
        return "Float Overflow";
    case 0xC0000092:
        return "Float Stack Check";
    case 0xC0000093:
        return "Float Underflow";
    case 0xC0000094:
        return "Divide By Zero";
    case 0xC0000095:
        return "Overflow";
    case 0xC0000096:
        return "Priviliged Instruction";
    case 0xC00000FD:
        return "Stack Overflow";
    default:
        break;
    }
    // The result points into a static buffer that the next unlisted code overwrites; use or copy
    // the text before calling again.
    qkSignalSafeText name(s_ExceptionName, sizeof(s_ExceptionName));
    name.Append("Exception 0x");
    name.AppendHexLowerPadded(code, 8);
    return s_ExceptionName;
}

void qkBugReport::FormatDateTime(qkSignalSafeText& text, int64_t unixSeconds, int32_t utcOffset)
{
    const int64_t local = unixSeconds + utcOffset;
    int64_t days = local / 86400;
    int64_t seconds = local % 86400;
    // Division rounds towards zero, so times before 1970 need a correction: -1 second gives day 0
    // and second -1, which become day -1 and 23:59:59.
    if (seconds < 0)
    {
        seconds += 86400;
        --days;
    }
    // Civil date from a day count (proleptic Gregorian calendar, eras of 400 years).
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    // Takes out the leap days before dividing by 365. Day 0 of 1970 has dayOfEra 135080, and
    // (135080 - 92 + 3 - 0) / 365 gives year 369 of the era.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    // Index 0 is March, so 10 and 11 are January and February of the next calendar year. For day
    // 0, dayOfYear is 306, the index 10, the day 1, the month 1 and the year 369 + 1600 + 1 =
    // 1970.
    const int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    int64_t shortYear = year % 100;
    if (shortYear < 0)
        shortYear += 100;

    text.AppendDecimal(shortYear, 2);
    text.AppendChar('/');
    text.AppendDecimal(month, 2);
    text.AppendChar('/');
    text.AppendDecimal(day, 2);
    text.AppendChar(' ');
    text.AppendDecimal(seconds / 3600, 2);
    text.AppendChar(':');
    text.AppendDecimal(seconds / 60 % 60, 2);
    text.AppendChar(':');
    text.AppendDecimal(seconds % 60, 2);
    text.AppendChar('\n');
}

void qkBugReport::FormatHead(qkSignalSafeText& text, int64_t unixSeconds, int32_t utcOffset, const char* appName)
{
    text.Append("BugReport Version 1\n");
    FormatDateTime(text, unixSeconds, utcOffset);
    text.Append("\n");
    text.Append("--- Application Details ---\n");
    text.Append(appName);
    text.Append("\n");
}

void qkBugReport::FormatCrash(qkSignalSafeText& text, const pfCrashContext& crash, const qkBugReportMemory& memory)
{
    // Addresses are written as "%08X" writes a 64-bit value: at least eight digits, all of them when there are
    // more. Registers show all sixteen digits of their 64 bits.
    const uint32_t code = GetExceptionCode(crash);
    text.Append("\n");
    text.Append("--- Error Description ---\n");
    text.Append("Exception \"");
    text.Append(GetExceptionName(code));
    text.Append("\"");
    // The address is added only for access violations; a stack overflow is reported by its name
    // alone.
    if (code == CodeAccessViolation && crash.m_HasFaultAddress)
    {
        text.Append(" (address ");
        text.AppendHex(crash.m_FaultAddress, 8);
        text.Append(crash.m_WriteFault ? " is unwritable)" : " is unreadable)");
    }
    text.Append(" at :\n");
    text.AppendHex(crash.m_InstructionPointer, 8);
    text.Append("\n");

    if (!crash.m_HasContext)
        return;
    if (crash.m_RegisterCount > 0)
    {
        text.Append("\n");
        text.Append("--- Registers ---\n");
        for (uint32_t i = 0; i < crash.m_RegisterCount && i < pfCrashContext::RegisterMax; ++i)
        {
            const pfCrashContext::Register& reg = crash.m_Registers[i];
            text.Append(reg.m_Name);
            // Names are padded to three characters so that the values line up.
            for (size_t pad = std::strlen(reg.m_Name); pad < 3; ++pad)
                text.AppendChar(' ');
            text.AppendChar(' ');
            text.AppendHex(reg.m_Value, reg.m_Digits);
            text.Append("\n");
        }
    }
    if (memory.m_CodeReadable)
    {
        text.Append("\n");
        text.Append("--- Bytes at CS:EIP ---\n");
        text.Append("from ");
        text.AppendHex(crash.m_InstructionPointer, 8);
        text.Append(" to ");
        // The end shown is exclusive: it is the address just after the last of the 32 bytes.
        text.AppendHex(crash.m_InstructionPointer + qkBugReportMemory::CodeBytes, 8);
        text.Append(" :\n");
        for (uint32_t line = 0; line < 2; ++line)
        {
            for (uint32_t i = 0; i < 16; ++i)
            {
                text.AppendHex(memory.m_Code[line * 16 + i], 2);
                text.AppendChar(' ');
            }
            text.Append("\n");
        }
    }
    if (memory.m_StackReadable)
    {
        text.Append("\n");
        text.Append("--- Stack dump ---\n");
        text.Append("from ");
        text.AppendHex(crash.m_StackPointer, 8);
        text.Append(" to ");
        text.AppendHex(crash.m_StackPointer + qkBugReportMemory::StackBytes, 8);
        text.Append(" :\n");
        // Sixteen lines of four little-endian 32-bit words; a 64-bit slot shows as its low word, then its high.
        for (uint32_t line = 0; line < 16; ++line)
        {
            for (uint32_t i = 0; i < 4; ++i)
            {
                text.AppendHex(GetU32(memory.m_Stack + (line * 4 + i) * 4), 8);
                text.AppendChar(' ');
            }
            text.Append("\n");
        }
    }
}
