// pfCrashSignals: the handlers of the crash signals, on an alternate stack, and the signal-safe services of a crash
// report.
#pragma once

#include <cstddef>
#include <cstdint>

// What the handler learnt of one crash, from the signal's information and the thread's saved context. It is
// filled on the crashing thread inside the signal handler, so it holds only plain values.
struct pfCrashContext
{
    enum : uint32_t
    {
        RegisterMax = 24,
        RegisterNameMax = 7
    };

    // Processors whose registers the context carries.
    enum : uint32_t
    {
        ArchitectureNone = 0, // no registers: only the signal and its address are known
        ArchitectureX86_64 = 1,
    };

    // One register as the report shows it: its name, its value and how many hexadecimal digits it is shown with.
    struct Register
    {
        char m_Name[RegisterNameMax + 1] = {};
        uint64_t m_Value = 0;
        uint32_t m_Digits = 16;
    };

    int32_t m_Signal = 0;
    // The signal's si_code: above 0 when the processor raised it, 0 or below when a process sent it.
    int32_t m_SignalCode = 0;
    // The address the signal carries (the data address of a bad access, the instruction of an illegal one).
    uint64_t m_FaultAddress = 0;
    bool m_HasFaultAddress = false;
    // For a bad access: whether the processor told us it was a write.
    bool m_WriteFault = false;
    // Whether the instruction and stack pointers (and the registers) come from the thread's saved context.
    bool m_HasContext = false;
    uint32_t m_Architecture = ArchitectureNone;
    uint64_t m_InstructionPointer = 0;
    uint64_t m_StackPointer = 0;
    uint32_t m_RegisterCount = 0;
    Register m_Registers[RegisterMax];
    uint32_t m_ProcessId = 0;
    uint32_t m_ThreadId = 0;
};

// The report writer called on the crashing thread. It must be async-signal-safe: no heap, no stdio, no locks.
typedef void (*pfCrashHandler)(const pfCrashContext& crash);

// The crash signals of the process (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT). Their handler runs on an
// alternate stack, so that a stack overflow can still be reported, calls the report writer once, then restores
// the default action and raises the signal again, so that whoever started the process sees it end by that
// signal. The other members are the few operating-system services a report writer may use inside the handler;
// each is async-signal-safe unless its comment says otherwise.
class pfCrashSignals
{
public:
    // Installs the handlers and the calling thread's alternate stack; installing again replaces the writer.
    // Not signal-safe (it runs at start-up). False when a handler could not be installed.
    static bool Install(pfCrashHandler handler);
    // Fills a context from a signal's information and saved context (what the handler does before calling the
    // writer). signalInfo is a siginfo_t*, context a ucontext_t*, either may be null.
    static void CaptureContext(int signalNumber, const void* signalInfo, const void* context, pfCrashContext& crash);

    // Copies up to size bytes from the process's own memory at address, stopping at the first byte that cannot
    // be read; returns the number of bytes copied. Never faults.
    static size_t ReadMemory(uint64_t address, void* buffer, size_t size);

    // Creates a file that must not exist yet, for writing; the descriptor, or -1 (see LastError).
    static int CreateNewFile(const char* path);
    // Writes every byte, retrying after interruptions; false on failure (see LastError).
    static bool WriteAll(int file, const void* data, size_t size);
    static void CloseFile(int file);
    static bool FileExists(const char* path);
    // Reads up to size bytes of a file (such as the process's memory map); the number read, 0 on failure.
    static size_t ReadFile(const char* path, char* buffer, size_t size);
    // The error number of the last failed service of this class (errno).
    static int LastError();
    // Whether the last failed creation found the file already there.
    static bool LastErrorWasExisting();
    // Seconds since 1970-01-01 UTC.
    static int64_t CurrentTime();
    // The headless form of a message box: "[caption]\ntext\n" on the error output.
    static void WriteMessage(const char* caption, const char* text);

    // Not signal-safe, for start-up: the local time's offset from UTC in seconds, now.
    static int32_t GetUtcOffset();
    // Not signal-safe, for start-up: the running program's path; its length, 0 when unknown (terminated,
    // cut to size - 1).
    static size_t GetProgramPath(char* buffer, size_t size);
    // Not signal-safe, for start-up: calls visit with the name of every entry of a folder; false when the folder
    // cannot be read.
    static bool ListFolder(const char* folder, void (*visit)(const char* name, void* data), void* data);
};
