// Tests of the crash reporter: report numbering, exception names, the text sections, and real crashes of
// child processes that leave their report and dump behind and end by their signal.
#include "qkBugReport.h"
#include "qkSignalSafeText.h"
#include "vhTempFolder.h"

#include "pfCrashSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it afterwards.
class qkBugReportFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes the framework skip the test body, so no test runs without its
        // folder.
        ASSERT_TRUE(m_Temp.Make("qkBugReportTest"));
        m_Folder = m_Temp.Path();
    }
    void TearDown() override { m_Temp.Remove(); }

    // The fixed content lets a test tell later whether a report that was already there has been
    // overwritten.
    void Touch(const std::string& name) const { std::ofstream(m_Folder / name) << "earlier\n"; }

    // Gives the bytes unchanged, as the binary dumps need. A file that is missing gives an empty
    // string, so the caller's comparison fails and not the reading.
    static std::string ReadAll(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    vhTempFolder m_Temp;
    fs::path m_Folder;
};

// Takes a plain function pointer, so only lambdas without captures fit. The result is copied into
// a string before it returns, which lets the next call reuse the static buffer.
std::string FormatWith(void (*format)(qkSignalSafeText&))
{
    static char buffer[16 * 1024];
    qkSignalSafeText text(buffer, sizeof(buffer));
    format(text);
    EXPECT_FALSE(text.HasOverflowed());
    return text.GetText();
}

// Appends one register in the order in which the report will list it. The digits are the printed
// width: 0x246 with 8 digits becomes 00000246, and 1 with 16 digits becomes fifteen zeros and a 1.
void AddRegister(pfCrashContext& crash, const char* name, uint64_t value, uint32_t digits)
{
    pfCrashContext::Register& reg = crash.m_Registers[crash.m_RegisterCount++];
    std::strncpy(reg.m_Name, name, pfCrashContext::RegisterNameMax);
    reg.m_Value = value;
    reg.m_Digits = digits;
}

// A write to address 0 at a known instruction, with a stack pointer far from it.
pfCrashContext NullWriteCrash()
{
    pfCrashContext crash;
    crash.m_Signal = SIGSEGV;
    crash.m_SignalCode = SEGV_MAPERR;
    crash.m_FaultAddress = 0;
    // Address 0 is a real fault address here, so a flag and not the value has to say that one is
    // known.
    crash.m_HasFaultAddress = true;
    crash.m_WriteFault = true;
    crash.m_HasContext = true;
    crash.m_Architecture = pfCrashContext::ArchitectureX86_64;
    crash.m_InstructionPointer = 0x401000;
    // Were this close to the fault address, the crash would be classed as a stack overflow and not
    // as an access violation.
    crash.m_StackPointer = 0x7FFC0000;
    AddRegister(crash, "RAX", 1, 16);
    // A name of two letters, to show that names are padded to three columns in the register
    // section.
    AddRegister(crash, "R8", 0x123456789ABCDEF0ull, 16);
    AddRegister(crash, "FLG", 0x246, 8);
    return crash;
}

// Each byte holds its own offset, so a byte that is shifted, swapped or missing shows up in the
// text. The bytes are filled in even when a flag is false: the formatter has to go by the flags
// and not by the contents.
qkBugReportMemory CountingMemory(bool codeReadable, bool stackReadable)
{
    qkBugReportMemory memory;
    for (uint32_t i = 0; i < qkBugReportMemory::CodeBytes; ++i)
        memory.m_Code[i] = static_cast<uint8_t>(i);
    for (uint32_t i = 0; i < qkBugReportMemory::StackBytes; ++i)
        memory.m_Stack[i] = static_cast<uint8_t>(i);
    memory.m_CodeReadable = codeReadable;
    memory.m_StackReadable = stackReadable;
    return memory;
}

// Runs the crash sections alone, without the head that carries the date, so the whole result can
// be compared with a fixed text. The overflow check makes sure that a cut-off report is not
// mistaken for one that ends early.
std::string FormatCrashText(const pfCrashContext& crash, const qkBugReportMemory& memory)
{
    static char buffer[16 * 1024];
    qkSignalSafeText text(buffer, sizeof(buffer));
    qkBugReport::FormatCrash(text, crash, memory);
    EXPECT_FALSE(text.HasOverflowed());
    return text.GetText();
}

// The expected text is kept in one constant per section because a report may stop after any of
// them; the tests join as many as should appear.
const char* const s_Description = "\n--- Error Description ---\n"
                                  "Exception \"Access Violation\" (address 00000000 is unwritable) at :\n"
                                  "00401000\n";
const char* const s_Registers = "\n--- Registers ---\n"
                                "RAX 0000000000000001\n"
                                "R8  123456789ABCDEF0\n"
                                "FLG 00000246\n";
// The end address is exclusive: 0x401000 + 32 bytes = 0x401020. Every byte is followed by a space,
// the last of a line too.
const char* const s_CodeBytes = "\n--- Bytes at CS:EIP ---\n"
                                "from 00401000 to 00401020 :\n"
                                "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F \n"
                                "10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F \n";

// The stack dump of CountingMemory: sixteen lines of four little-endian words.
std::string CountingStackDump()
{
    std::string dump = "\n--- Stack dump ---\nfrom 7FFC0000 to 7FFC0100 :\n";
    for (uint32_t line = 0; line < 16; ++line)
    {
        for (uint32_t word = 0; word < 4; ++word)
        {
            const uint32_t first = (line * 4 + word) * 4;
            char text[16];
            // The highest address is printed first, as a little-endian word reads: bytes 00 01 02
            // 03 become 03020100, and the last word becomes FFFEFDFC.
            std::snprintf(text, sizeof(text), "%02X%02X%02X%02X ", first + 3, first + 2, first + 1, first);
            dump += text;
        }
        dump += "\n";
    }
    return dump;
}

// ---- Crashing children -------------------------------------------------------------------------------------

enum class CrashKind
{
    NullWrite,
    Abort,
    StackOverflow,
};

// Read through a volatile so that the compiler cannot see the null pointer and replace the write by a trap.
int* volatile g_NullTarget = nullptr;
// Depth starts at 0 and only grows, so it does not meet -1 before the stack ends. Being volatile,
// the value is unknown to the compiler, which therefore cannot treat the recursion as endless and
// transform it.
volatile int g_NeverDepth = -1;

// The sanitizers are switched off here because they would report the write themselves, and the
// signal that the reporter waits for would not come about in the usual way.
__attribute__((no_sanitize("address", "undefined"), noinline)) void WriteToAddressZero()
{
    *g_NullTarget = 1;
}

// Each frame hands its own address to the next call and reads it afterwards, so that no frame can be reused.
__attribute__((no_sanitize("address", "undefined"), noinline)) int Recurse(int depth, volatile char* previous)
{
    // With 512 bytes in each frame, the 1 MiB limit set by the child is used up after at most 2048
    // calls.
    volatile char frame[512];
    frame[0] = static_cast<char>(previous != nullptr ? previous[0] + 1 : 0);
    if (depth == g_NeverDepth)
        return 0;
    return Recurse(depth + 1, frame) + frame[0];
}

// The callback's data pointer is the text itself. It runs while the process is crashing, so it
// writes straight to the descriptor and uses neither streams nor allocation.
void AddApplicationLines(void* data, int reportFile)
{
    const char* line = static_cast<const char*>(data);
    pfCrashSignals::WriteAll(reportFile, line, std::strlen(line));
}

struct ChildRun
{
    // The raw status from waitpid, to be read with the wait macros; an exit code is not its plain
    // value.
    int m_Status = 0;
    pid_t m_Pid = 0;
    std::string m_ErrorOutput;
};

// Forks a child that works in the folder, installs the reporter (with the base name, or the default
// "./BugReport" when null) and crashes; gives how it ended and what it wrote on its error output.
ChildRun RunCrashingChild(const fs::path& folder, CrashKind kind, const char* baseName = nullptr,
                          const char* applicationLines = nullptr)
{
    // Lies in the same folder as the reports and is removed before the function returns, so that
    // tests which list the folder find only what the reporter made.
    const fs::path errorFile = folder / "child-errors.log";
    ChildRun run;
    // The child is a copy of the test process, so the handlers it installs and the crash itself
    // leave the parent as it was.
    run.m_Pid = fork();
    if (run.m_Pid == 0)
    {
        // Only what the crash needs runs here; the child never returns into the test framework.
        if (chdir(folder.c_str()) != 0)
            _exit(90);
        // The error output goes to a file, which outlives the crash and can be read at leisure,
        // with no pipe to drain while the child runs.
        const int errors = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (errors < 0 || dup2(errors, STDERR_FILENO) < 0)
            _exit(91);
        // The callback is installed only when there are lines to add, so it never receives a null
        // pointer. The cast only satisfies the untyped data parameter; the callback does not write
        // through it.
        if (!qkBugReport::Install(applicationLines ? AddApplicationLines : nullptr, const_cast<char*>(applicationLines),
                                  baseName))
            _exit(92);
        switch (kind)
        {
        case CrashKind::NullWrite:
            WriteToAddressZero();
            break;
        case CrashKind::Abort:
            std::abort();
        case CrashKind::StackOverflow: {
            // A small stack limit keeps the overflow quick.
            rlimit limit;
            getrlimit(RLIMIT_STACK, &limit);
            // Only the soft limit is lowered. The main thread's stack grows on demand and is
            // checked against the current limit, so the change takes effect in the running child.
            limit.rlim_cur = 1024 * 1024;
            setrlimit(RLIMIT_STACK, &limit);
            Recurse(0, nullptr);
            break;
        }
        }
        // Reached only if the crash did not end the process. Codes 90 to 92 mean that the
        // preparation failed, 93 that the child survived. Ending through _exit skips the exit
        // handlers and stream buffers copied from the parent.
        _exit(93);
    }
    EXPECT_GT(run.m_Pid, 0);
    // After a failed fork the pid is -1, and waitpid would take that as any child. The status then
    // stays 0, which does not count as an end by signal.
    if (run.m_Pid > 0)
    {
        EXPECT_EQ(waitpid(run.m_Pid, &run.m_Status, 0), run.m_Pid);
    }
    // Read only after the wait, when the child can write nothing more.
    std::ifstream in(errorFile);
    std::ostringstream text;
    text << in.rdbuf();
    run.m_ErrorOutput = text.str();
    fs::remove(errorFile);
    return run;
}

// An ordinary exit gives false whatever its code, so a child that failed in its preparation cannot
// pass for one that crashed.
bool EndedBySignal(const ChildRun& run, int signalNumber)
{
    return WIFSIGNALED(run.m_Status) && WTERMSIG(run.m_Status) == signalNumber;
}

// Reads a little-endian number from the highest byte down, independent of the machine's byte
// order: the bytes 01 02 00 00 give 0x0201. The cast keeps bytes from 0x80 up from being
// sign-extended. The caller checks the length first.
uint32_t U32At(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
    return value;
}

uint64_t U64At(const std::string& bytes, size_t offset)
{
    return uint64_t(U32At(bytes, offset)) | uint64_t(U32At(bytes, offset + 4)) << 32;
}

// The line after "at :" of a text report: the faulting instruction.
std::string FaultingInstruction(const std::string& report)
{
    const size_t at = report.find(" at :\n");
    if (at == std::string::npos)
        return "";
    // The marker is six characters long, its line break included, so this is the start of the next
    // line.
    const size_t start = at + 6;
    return report.substr(start, report.find('\n', start) - start);
}

// At least eight upper-case digits, as the report prints addresses: 0x401000 becomes 00401000,
// while a longer address keeps all its digits.
std::string Hex(uint64_t value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%08llX", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

// ---- Numbering ---------------------------------------------------------------------------------------------

TEST(qkBugReport, ReportNumbersAreReadWithAllTheirDigits)
{
    struct Case
    {
        const char* m_Name;
        int32_t m_Number;
    };
    // A valid name is the exact base name, two to nine digits, then .txt or .dmp, with nothing
    // before or after and with case respected. Nine digits always fit a signed 32-bit number; ten
    // might not, so such a name is refused. Everything else gives -1, which keeps it apart from
    // report 0.
    const Case cases[] = {
        {"BugReport01.txt", 1},      {"BugReport00.txt", 0},    {"BugReport07.dmp", 7},
        {"BugReport99.txt", 99},     {"BugReport100.txt", 100}, {"BugReport123456789.txt", 123456789},
        {"BugReport7.txt", -1},      {"BugReport.txt", -1},     {"BugReportAB.txt", -1},
        {"BugReport01.log", -1},     {"BugReport01", -1},       {"BugReport01x.txt", -1},
        {"OldBugReport01.txt", -1},  {"bugreport01.txt", -1},   {"BugReport1234567890.txt", -1},
        {"BugReport01.txt.bak", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qkBugReport::ParseReportNumber(c.m_Name, "BugReport"), c.m_Number) << c.m_Name;
    EXPECT_EQ(qkBugReport::ParseReportNumber(nullptr, "BugReport"), -1);
    EXPECT_EQ(qkBugReport::ParseReportNumber("Crash05.txt", "Crash"), 5);
}

TEST_F(qkBugReportFolder, TheNextNumberIsOneAboveTheHighestReportAndAtLeastOne)
{
    struct Case
    {
        std::vector<std::string> m_Files;
        int32_t m_Next;
    };
    // The highest number counts, not how many files there are, and gaps are not filled: 00 and 07
    // give 8. Numbers are compared as values, since as text 100 would sort before 12.
    const Case cases[] = {
        {{}, 1},
        {{"BugReport00.txt"}, 1},
        {{"BugReport00.txt", "BugReport07.txt"}, 8},
        {{"BugReport7.txt"}, 1},
        {{"BugReport03.txt", "BugReport03.dmp"}, 4},
        // A dump without its text report still holds its number.
        {{"BugReport05.dmp"}, 6},
        {{"BugReport98.txt", "BugReport99.txt"}, 100},
        {{"BugReport100.txt", "BugReport12.txt"}, 101},
        {{"Notes.txt", "BugReport02.log"}, 1},
    };
    for (const Case& c : cases)
    {
        // All cases share one folder, so the files of the previous case have to go first.
        for (const fs::directory_entry& entry : fs::directory_iterator(m_Folder))
            fs::remove(entry.path());
        for (const std::string& file : c.m_Files)
            Touch(file);
        EXPECT_EQ(qkBugReport::FindNextNumber(m_Folder.c_str(), "BugReport"), c.m_Next)
            << (c.m_Files.empty() ? std::string("(empty)") : c.m_Files.back());
    }
    // A folder that cannot be read has no reports.
    EXPECT_EQ(qkBugReport::FindNextNumber((m_Folder / "missing").c_str(), "BugReport"), 1);
}

TEST(qkBugReport, ABaseNameTooLongIsRefusedAndChangesNothing)
{
    // Copied into a string, so that the later comparison is with the old text and not with the
    // reporter's own storage.
    const std::string before = qkBugReport::GetBaseName();
    const int32_t number = qkBugReport::GetNextNumber();
    // One character more than the limit, the shortest name that must be refused.
    const std::string tooLong(qkBugReport::BaseNameMax + 1, 'x');
    EXPECT_FALSE(qkBugReport::Install(nullptr, nullptr, tooLong.c_str()));
    EXPECT_EQ(qkBugReport::GetBaseName(), before);
    EXPECT_EQ(qkBugReport::GetNextNumber(), number);
}

// ---- Names and kinds of crash ------------------------------------------------------------------------------

TEST(qkBugReport, ExceptionNamesFollowTheTableAndUnknownCodesShowTheirNumber)
{
    struct Case
    {
        uint32_t m_Code;
        const char* m_Name;
    };
    // The table ends with codes that have no name of their own. These are shown in lower-case
    // hexadecimal, padded with spaces to eight places, so 0x1F becomes "0x      1f".
    const Case cases[] = {
        {0x80000002, "Misalignment"},
        {0x80000003, "BreakPoint"},
        {0x80000004, "Single Step"},
        {0xC0000005, "Access Violation"},
        {0xC0000006, "Page fault"},
        {0xC000001D, "Illegal Operation"},
        {0xC0000025, "Noncontinuable Exception"},
        {0xC0000026, "Invalid Disposition"},
        {0xC000008C, "Array Bounds Exceeded"},
        {0xC000008D, "Denormal"},
        {0xC000008E, "Float Divide By Zero"},
        {0xC000008F, "Inexact Float Result"},
        {0xC0000090, "Invalid Float Operation"},
        {0xC0000091, "Float Overflow"},
        {0xC0000092, "Float Stack Check"},
        {0xC0000093, "Float Underflow"},
        {0xC0000094, "Divide By Zero"},
        {0xC0000095, "Overflow"},
        {0xC0000096, "Priviliged Instruction"},
        {0xC00000FD, "Stack Overflow"},
        {0xE06D7363, "Exception 0xe06d7363"},
        {0x40000015, "Exception 0x40000015"},
        {0x1F, "Exception 0x      1f"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(qkBugReport::GetExceptionName(c.m_Code), c.m_Name) << std::hex << c.m_Code;
}

TEST(qkBugReport, EachCrashSignalStandsForAnExceptionCode)
{
    struct Case
    {
        int m_Signal;
        int m_SignalCode;
        uint64_t m_FaultAddress;
        uint32_t m_Code;
    };
    // Every case gets this stack pointer, so for a bad access only its distance from the fault
    // address decides: 8 bytes below it is a stack overflow, while 0 or 0x401000 is an access
    // violation.
    const uint64_t stack = 0x7FFC0000;
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, 0, qkBugReport::CodeAccessViolation},
        {SIGSEGV, SEGV_ACCERR, 0x401000, qkBugReport::CodeAccessViolation},
        // A bad access right at the stack pointer is the stack running into its guard page.
        {SIGSEGV, SEGV_MAPERR, stack - 8, qkBugReport::CodeStackOverflow},
        {SIGBUS, BUS_ADRALN, 0x1001, qkBugReport::CodeMisalignment},
        {SIGBUS, BUS_ADRERR, 0x1000, qkBugReport::CodePageFault},
        {SIGILL, ILL_ILLOPC, 0x401000, qkBugReport::CodeIllegalOperation},
        {SIGILL, ILL_PRVOPC, 0x401000, qkBugReport::CodePrivilegedInstruction},
        {SIGFPE, FPE_INTDIV, 0x401000, qkBugReport::CodeDivideByZero},
        {SIGFPE, FPE_INTOVF, 0x401000, qkBugReport::CodeOverflow},
        {SIGFPE, FPE_FLTDIV, 0x401000, qkBugReport::CodeFloatDivideByZero},
        {SIGFPE, FPE_FLTOVF, 0x401000, qkBugReport::CodeFloatOverflow},
        {SIGFPE, FPE_FLTUND, 0x401000, qkBugReport::CodeFloatUnderflow},
        {SIGFPE, FPE_FLTRES, 0x401000, qkBugReport::CodeInexactFloatResult},
        {SIGFPE, FPE_FLTINV, 0x401000, qkBugReport::CodeInvalidFloatOperation},
        // Sent by a process (kill, raise): no processor detail.
        {SIGFPE, SI_USER, 0, qkBugReport::CodeInvalidFloatOperation},
        {SIGSEGV, SI_USER, 0, qkBugReport::CodeAccessViolation},
        {SIGABRT, SI_TKILL, 0, qkBugReport::CodeAbort},
    };
    for (const Case& c : cases)
    {
        pfCrashContext crash;
        crash.m_Signal = c.m_Signal;
        crash.m_SignalCode = c.m_SignalCode;
        crash.m_FaultAddress = c.m_FaultAddress;
        // Positive signal codes come from the kernel and carry a fault address. SI_USER is 0 and
        // SI_TKILL is negative; for these the address field means nothing.
        crash.m_HasFaultAddress = c.m_SignalCode > 0;
        crash.m_HasContext = true;
        crash.m_StackPointer = stack;
        EXPECT_EQ(qkBugReport::GetExceptionCode(crash), c.m_Code) << c.m_Signal << "/" << c.m_SignalCode;
    }
}

// ---- Text sections -----------------------------------------------------------------------------------------

TEST(qkBugReport, TheHeadGivesTheVersionTheLocalDateAndTheApplication)
{
    // 2026-12-16 20:55:54 UTC.
    const int64_t when = 1797454554;
    EXPECT_EQ(FormatWith([](qkSignalSafeText& text) { qkBugReport::FormatHead(text, 1797454554, 0, "Varnholm"); }),
              "BugReport Version 1\n26/12/16 20:55:54\n\n--- Application Details ---\nVarnholm\n");
    struct Case
    {
        // Both values are in seconds; the offset is added to UTC to give the local time.
        int64_t m_Seconds;
        int32_t m_Offset;
        const char* m_Line;
    };
    // The year is printed first and with two digits. One second before 1970 must give 69/12/31, so
    // days have to be rounded down and not towards zero. The last case is 29 February 2000, a leap
    // day in a year divisible by 100.
    const Case cases[] = {
        {when, 3600, "26/12/16 21:55:54\n"},
        // An offset that crosses midnight moves the date, across the year too.
        {when + 3 * 3600 + 5 * 60, 2 * 3600, "26/12/17 02:00:54\n"},
        {1798761599, 1, "27/01/01 00:00:00\n"},
        {0, -1, "69/12/31 23:59:59\n"},
        {951782400, 0, "00/02/29 00:00:00\n"},
    };
    for (const Case& c : cases)
    {
        char buffer[64];
        qkSignalSafeText text(buffer, sizeof(buffer));
        qkBugReport::FormatDateTime(text, c.m_Seconds, c.m_Offset);
        EXPECT_STREQ(text.GetText(), c.m_Line) << c.m_Seconds;
    }
}

TEST(qkBugReport, ANullWriteIsDescribedWithItsRegistersCodeBytesAndStack)
{
    const pfCrashContext crash = NullWriteCrash();
    EXPECT_EQ(FormatCrashText(crash, CountingMemory(true, true)),
              std::string(s_Description) + s_Registers + s_CodeBytes + CountingStackDump());

    // The same crash as a read: the wording changes to unreadable, and the address shown is the
    // one accessed, 0x10, not the instruction's.
    pfCrashContext read = crash;
    read.m_WriteFault = false;
    read.m_FaultAddress = 0x10;
    EXPECT_EQ(FormatCrashText(read, CountingMemory(false, false)),
              std::string("\n--- Error Description ---\n"
                          "Exception \"Access Violation\" (address 00000010 is unreadable) at :\n00401000\n") +
                  s_Registers);
}

TEST(qkBugReport, UnreadableMemoryEndsTheReportEarlier)
{
    const pfCrashContext crash = NullWriteCrash();
    // The stack cannot be read: the report ends after the instruction bytes.
    EXPECT_EQ(FormatCrashText(crash, CountingMemory(true, false)),
              std::string(s_Description) + s_Registers + s_CodeBytes);
    // Neither can the code: it ends after the last register.
    EXPECT_EQ(FormatCrashText(crash, CountingMemory(false, false)), std::string(s_Description) + s_Registers);

    // A crash without a saved context has only its description; other kinds have no address detail.
    pfCrashContext bare;
    // The context flag stays unset, so the instruction is printed as zeros, and neither registers
    // nor memory follow, although the memory passed in is marked readable.
    bare.m_Signal = SIGILL;
    bare.m_SignalCode = ILL_ILLOPC;
    bare.m_FaultAddress = 0x401000;
    bare.m_HasFaultAddress = true;
    EXPECT_EQ(FormatCrashText(bare, CountingMemory(true, true)),
              "\n--- Error Description ---\nException \"Illegal Operation\" at :\n00000000\n");
}

TEST(qkBugReport, WithoutAnOpenFileTheTextReportFailsWithItsMessage)
{
    testing::internal::CaptureStderr();
    // -1 is what a failed open returns, so this is the path taken when the report file could not
    // be created.
    EXPECT_FALSE(qkBugReport::WriteTextReport(NullWriteCrash(), -1));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[Exception Handler Error]\nUnable to create crash report file\n");
}

// ---- Real crashes ------------------------------------------------------------------------------------------

TEST_F(qkBugReportFolder, TwoCrashesLeaveTwoNumberedReportsWithTheirDumpsAndEndByTheSignal)
{
    const ChildRun first = RunCrashingChild(m_Folder, CrashKind::NullWrite);
    EXPECT_TRUE(EndedBySignal(first, SIGSEGV)) << first.m_Status << "\n" << first.m_ErrorOutput;
    // The second child starts only after the first has ended, so it finds number 01 already taken.
    const ChildRun second = RunCrashingChild(m_Folder, CrashKind::NullWrite);
    EXPECT_TRUE(EndedBySignal(second, SIGSEGV)) << second.m_Status << "\n" << second.m_ErrorOutput;
    // A report that succeeds writes nothing to the error output.
    EXPECT_EQ(first.m_ErrorOutput, "");

    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_Folder))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"BugReport01.dmp", "BugReport01.txt", "BugReport02.dmp", "BugReport02.txt"}));

    for (const char* stem : {"BugReport01", "BugReport02"})
    {
        SCOPED_TRACE(stem);
        const std::string report = ReadAll(m_Folder / (std::string(stem) + ".txt"));
        // A search from the end that is limited to position 0 can only match at the very start, so
        // this tests the prefix.
        EXPECT_EQ(report.rfind("BugReport Version 1\n", 0), 0u);
        // With no callback installed, the application details hold just the name of the running
        // program, here this test binary. Renaming the binary means changing the expected text.
        EXPECT_NE(report.find("\n\n--- Application Details ---\ntest_library_core_base\n"), std::string::npos);
        EXPECT_NE(report.find("\n--- Error Description ---\n"
                              "Exception \"Access Violation\" (address 00000000 is unwritable) at :\n"),
                  std::string::npos);
        // The line break in front ties each name to the start of a line. "R8 " includes its
        // padding, so two spaces must follow the 8.
        for (const char* reg : {"RAX", "RBX", "RCX", "RDX", "RSI", "RDI", "R8 ", "R15", "RIP", "RBP", "RSP"})
            EXPECT_NE(report.find(std::string("\n") + reg + " "), std::string::npos) << reg;
        EXPECT_NE(report.find("\n--- Registers ---\n"), std::string::npos);
        EXPECT_NE(report.find("\n--- Bytes at CS:EIP ---\n"), std::string::npos);
        EXPECT_NE(report.find("\n--- Stack dump ---\n"), std::string::npos);

        // The dump: its header, the registers, the stack bytes and the memory map, nothing more.
        const std::string dump = ReadAll(m_Folder / (std::string(stem) + ".dmp"));
        // Must stop the test on failure, since the header fields below are read without a length
        // check of their own.
        ASSERT_GE(dump.size(), size_t(qkBugReport::DumpHeaderSize));
        EXPECT_EQ(dump.substr(0, 8), "QKBUGDMP");
        EXPECT_EQ(U32At(dump, 8), uint32_t(qkBugReport::DumpVersion));
        EXPECT_EQ(U32At(dump, 12), uint32_t(qkBugReport::DumpHeaderSize));
        EXPECT_EQ(U32At(dump, 16), uint32_t(SIGSEGV));
        EXPECT_EQ(U32At(dump, 24), uint32_t(qkBugReport::CodeAccessViolation));
        // Character 10 is the last digit of the stem, 1 or 2, and picks the child that wrote this
        // dump.
        EXPECT_EQ(U32At(dump, 28), uint32_t(stem[10] == '1' ? first.m_Pid : second.m_Pid));
        EXPECT_EQ(U64At(dump, 32), 0u);
        const uint64_t instruction = U64At(dump, 40);
        const uint64_t stackPointer = U64At(dump, 48);
        // The text report and the dump must describe the same crash, so their instruction and
        // stack addresses are compared with each other; the actual values differ from run to run.
        EXPECT_EQ(FaultingInstruction(report), Hex(instruction));
        EXPECT_NE(report.find("from " + Hex(stackPointer) + " to " + Hex(stackPointer + 256) + " :\n"),
                  std::string::npos);
        const uint32_t registers = U32At(dump, 56);
        const uint32_t stackBytes = U32At(dump, 60);
        const uint32_t mapBytes = U32At(dump, 72);
        EXPECT_EQ(registers, 18u);
        // The text shows 256 bytes of stack; the dump holds at least those and may hold more.
        EXPECT_GE(stackBytes, 256u);
        EXPECT_EQ(U64At(dump, 64), stackPointer);
        // The header's counts must account for every byte: 16 for each register record, then the
        // stack, then the map. Anything extra or cut off changes the sum.
        ASSERT_EQ(dump.size(), size_t(qkBugReport::DumpHeaderSize) + registers * 16u + stackBytes + mapBytes);
        bool sawRip = false;
        for (uint32_t i = 0; i < registers; ++i)
        {
            const size_t record = qkBugReport::DumpHeaderSize + i * 16u;
            // A record begins with its name, ended by a zero byte, and holds the value 8 bytes in.
            // Building the string from the pointer stops at that zero.
            if (std::string(dump.c_str() + record) == "RIP")
            {
                sawRip = true;
                EXPECT_EQ(U64At(dump, record + 8), instruction);
            }
        }
        EXPECT_TRUE(sawRip);
        // The map is the last part of the file, so it is taken from the end. Linux labels the main
        // thread's stack "[stack]" in it.
        const std::string map = dump.substr(dump.size() - mapBytes);
        EXPECT_NE(map.find("[stack]"), std::string::npos);
    }
}

TEST_F(qkBugReportFolder, AfterReportNinetyNineComesReportOneHundred)
{
    Touch("BugReport99.txt");
    const ChildRun run = RunCrashingChild(m_Folder, CrashKind::NullWrite);
    EXPECT_TRUE(EndedBySignal(run, SIGSEGV)) << run.m_Status;
    // The old report still has the content that Touch wrote, so the new crash did not overwrite
    // it.
    EXPECT_EQ(ReadAll(m_Folder / "BugReport99.txt"), "earlier\n");
    EXPECT_TRUE(fs::exists(m_Folder / "BugReport100.txt"));
    EXPECT_TRUE(fs::exists(m_Folder / "BugReport100.dmp"));
}

TEST_F(qkBugReportFolder, TheApplicationCallbackAddsItsLinesAfterTheApplicationDetails)
{
    // A base name may carry a folder; the number and the extension are appended to it, which gives
    // Crash01.txt and Crash01.dmp there.
    const fs::path base = m_Folder / "Crash";
    const ChildRun run = RunCrashingChild(m_Folder, CrashKind::NullWrite, base.c_str(), "Map: Harbour\n");
    EXPECT_TRUE(EndedBySignal(run, SIGSEGV)) << run.m_Status;
    const std::string report = ReadAll(m_Folder / "Crash01.txt");
    // The match spans the end of one section and the start of the next, so it fixes the place of
    // the added line: after the program's name and before the blank line.
    EXPECT_NE(report.find("--- Application Details ---\ntest_library_core_base\nMap: Harbour\n\n--- Error Description"),
              std::string::npos)
        << report;
    EXPECT_TRUE(fs::exists(m_Folder / "Crash01.dmp"));
}

TEST_F(qkBugReportFolder, AnAbortAndAStackOverflowAreReportedAndEndByTheirSignals)
{
    const ChildRun aborted = RunCrashingChild(m_Folder, CrashKind::Abort);
    EXPECT_TRUE(EndedBySignal(aborted, SIGABRT)) << aborted.m_Status;
    // The code for an abort has no entry in the name table, so the report shows its number in
    // place of a name.
    EXPECT_NE(ReadAll(m_Folder / "BugReport01.txt").find("Exception \"Exception 0x40000015\" at :\n"),
              std::string::npos);

    // The handler runs on its own stack, so a thread whose stack is exhausted still gets its report.
    const ChildRun overflowed = RunCrashingChild(m_Folder, CrashKind::StackOverflow);
    // A stack overflow reaches the process as the same signal as the null write; only the report's
    // exception name tells them apart.
    EXPECT_TRUE(EndedBySignal(overflowed, SIGSEGV)) << overflowed.m_Status;
    EXPECT_NE(ReadAll(m_Folder / "BugReport02.txt").find("Exception \"Stack Overflow\" at :\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(m_Folder / "BugReport02.dmp"));
}

TEST_F(qkBugReportFolder, AReportThatCannotBeCreatedIsToldAndTheProcessStillEndsByTheSignal)
{
    // The folder "missing" is never made, so neither file can be opened. An unreadable folder
    // counts as empty, which is why the expected name still carries 01.
    const fs::path base = m_Folder / "missing" / "BugReport";
    const ChildRun run = RunCrashingChild(m_Folder, CrashKind::NullWrite, base.c_str());
    EXPECT_TRUE(EndedBySignal(run, SIGSEGV)) << run.m_Status;
    // Both messages are expected, so a failed text report does not keep the dump from being tried.
    // Error 2 is ENOENT, the missing folder.
    EXPECT_EQ(run.m_ErrorOutput, "[Exception Handler Error]\nUnable to create crash report file\n"
                                 "[test_library_core_base]\nFailed to create dump file '" +
                                     base.string() + "01.dmp' (error 2)\n");
}
