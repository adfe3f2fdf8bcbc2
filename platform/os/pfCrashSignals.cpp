// pfCrashSignals: sigaction handlers on a sigaltstack, context capture from the ucontext, and raw crash-time I/O.
#include "pfCrashSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

const int s_CrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// The alternate stack is mapped once and kept: the handler needs little, but sanitizer builds run it
// instrumented, so it gets room to spare.
constexpr size_t s_AltStackSize = 256 * 1024;
void* s_AltStack = nullptr;

std::atomic<pfCrashHandler> s_Handler{nullptr};
// The thread that is writing a report, 0 when none: a second crashing thread waits for the first report to end
// the process rather than writing a report of its own into the same files.
std::atomic<long> s_ReportingThread{0};
int s_LastError = 0;

long CurrentThreadId()
{
    return static_cast<long>(syscall(SYS_gettid));
}

void RestoreDefaultAndRaise(int signalNumber)
{
    struct sigaction standard;
    std::memset(&standard, 0, sizeof(standard));
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signalNumber, &standard, nullptr);
    // The signal stays blocked until the handler returns, so it is delivered, with its default action, then;
    // a fault of the processor would also repeat when the instruction runs again.
    raise(signalNumber);
}

void OnCrashSignal(int signalNumber, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    const long self = CurrentThreadId();
    long expected = 0;
    if (s_ReportingThread.compare_exchange_strong(expected, self))
    {
        pfCrashContext crash;
        pfCrashSignals::CaptureContext(signalNumber, info, context, crash);
        pfCrashHandler handler = s_Handler.load();
        if (handler != nullptr)
            handler(crash);
    }
    else if (expected != self)
    {
        // Another thread is reporting; its re-raised signal ends the whole process. Wait for it, bounded, so
        // that this thread does not end the process before the report is complete.
        for (int i = 0; i < 1000; ++i)
        {
            timespec pause = {0, 10 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
    }
    RestoreDefaultAndRaise(signalNumber);
    errno = savedErrno;
}

void SetRegister(pfCrashContext& crash, const char* name, uint64_t value, uint32_t digits)
{
    if (crash.m_RegisterCount >= pfCrashContext::RegisterMax)
        return;
    pfCrashContext::Register& reg = crash.m_Registers[crash.m_RegisterCount++];
    std::memset(reg.m_Name, 0, sizeof(reg.m_Name));
    for (uint32_t i = 0; i < pfCrashContext::RegisterNameMax && name[i] != '\0'; ++i)
        reg.m_Name[i] = name[i];
    reg.m_Value = value;
    reg.m_Digits = digits;
}

// Reads memory through a pipe with raw system calls: the kernel checks the source and answers EFAULT where
// it cannot be read. Used only where process_vm_readv is refused.
size_t ReadMemoryThroughPipe(uint64_t address, void* buffer, size_t size)
{
    int fds[2];
    if (syscall(SYS_pipe2, fds, O_CLOEXEC) != 0)
        return 0;
    size_t done = 0;
    while (done < size)
    {
        size_t chunk = size - done;
        if (chunk > 4096)
            chunk = 4096;
        const long written = syscall(SYS_write, fds[1], reinterpret_cast<const void*>(address + done), chunk);
        if (written <= 0)
            break;
        long got = 0;
        while (got < written)
        {
            const long part = syscall(SYS_read, fds[0], static_cast<char*>(buffer) + done + got, written - got);
            if (part <= 0)
                break;
            got += part;
        }
        done += static_cast<size_t>(got);
        if (got < written)
            break;
    }
    syscall(SYS_close, fds[0]);
    syscall(SYS_close, fds[1]);
    return done;
}

} // namespace

bool pfCrashSignals::Install(pfCrashHandler handler)
{
    s_Handler.store(handler);

    if (s_AltStack == nullptr)
    {
        // A page below the stack stays inaccessible, so that a handler that ran out of its stack faults (and
        // the process ends by the signal) instead of writing over whatever lies below.
        const size_t guard = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        void* memory =
            mmap(nullptr, s_AltStackSize + guard, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory != MAP_FAILED)
        {
            mprotect(memory, guard, PROT_NONE);
            s_AltStack = static_cast<char*>(memory) + guard;
        }
    }
    if (s_AltStack != nullptr)
    {
        stack_t stack;
        std::memset(&stack, 0, sizeof(stack));
        stack.ss_sp = s_AltStack;
        stack.ss_size = s_AltStackSize;
        stack.ss_flags = 0;
        sigaltstack(&stack, nullptr);
    }

    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = OnCrashSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // A crash inside the writer must not re-enter it: every crash signal is held while it runs, and the
    // kernel ends the process at once if the writer itself faults.
    sigemptyset(&action.sa_mask);
    for (int signalNumber : s_CrashSignals)
        sigaddset(&action.sa_mask, signalNumber);

    bool ok = true;
    for (int signalNumber : s_CrashSignals)
        if (sigaction(signalNumber, &action, nullptr) != 0)
            ok = false;
    return ok;
}

void pfCrashSignals::CaptureContext(int signalNumber, const void* signalInfo, const void* context,
                                    pfCrashContext& crash)
{
    crash = pfCrashContext();
    crash.m_Signal = signalNumber;
    crash.m_ProcessId = static_cast<uint32_t>(getpid());
    crash.m_ThreadId = static_cast<uint32_t>(CurrentThreadId());

    const siginfo_t* info = static_cast<const siginfo_t*>(signalInfo);
    if (info != nullptr)
    {
        crash.m_SignalCode = info->si_code;
        // Only a signal of the processor carries a meaningful address.
        if (info->si_code > 0 && signalNumber != SIGABRT)
        {
            crash.m_FaultAddress = reinterpret_cast<uintptr_t>(info->si_addr);
            crash.m_HasFaultAddress = true;
        }
    }

    if (context == nullptr)
        return;
#if defined(__x86_64__)
    const ucontext_t* uc = static_cast<const ucontext_t*>(context);
    const greg_t* g = uc->uc_mcontext.gregs;
    crash.m_HasContext = true;
    crash.m_Architecture = pfCrashContext::ArchitectureX86_64;
    crash.m_InstructionPointer = static_cast<uint64_t>(g[REG_RIP]);
    crash.m_StackPointer = static_cast<uint64_t>(g[REG_RSP]);
    struct
    {
        const char* m_Name;
        int m_Index;
        uint32_t m_Digits;
    } const table[] = {
        {"RAX", REG_RAX, 16}, {"RBX", REG_RBX, 16}, {"RCX", REG_RCX, 16}, {"RDX", REG_RDX, 16}, {"RSI", REG_RSI, 16},
        {"RDI", REG_RDI, 16}, {"R8", REG_R8, 16},   {"R9", REG_R9, 16},   {"R10", REG_R10, 16}, {"R11", REG_R11, 16},
        {"R12", REG_R12, 16}, {"R13", REG_R13, 16}, {"R14", REG_R14, 16}, {"R15", REG_R15, 16}, {"RIP", REG_RIP, 16},
        {"FLG", REG_EFL, 8},  {"RBP", REG_RBP, 16}, {"RSP", REG_RSP, 16},
    };
    for (const auto& entry : table)
    {
        uint64_t value = static_cast<uint64_t>(g[entry.m_Index]);
        if (entry.m_Digits == 8)
            value &= 0xFFFFFFFFu;
        SetRegister(crash, entry.m_Name, value, entry.m_Digits);
    }
    // A page fault (trap 14) tells in bit 1 of its error code whether the access was a write.
    if (signalNumber == SIGSEGV && g[REG_TRAPNO] == 14)
        crash.m_WriteFault = (g[REG_ERR] & 2) != 0;
#endif
}

size_t pfCrashSignals::ReadMemory(uint64_t address, void* buffer, size_t size)
{
    if (size == 0 || buffer == nullptr)
        return 0;
    // The kernel copies from our own address space and reports what it could not read instead of faulting.
    // Raw system calls, so that sanitizer builds do not check the source, which may be a poisoned stack.
    iovec local = {buffer, size};
    iovec remote = {reinterpret_cast<void*>(address), size};
    const long got = syscall(SYS_process_vm_readv, static_cast<long>(getpid()), &local, 1UL, &remote, 1UL, 0UL);
    if (got >= 0)
        return static_cast<size_t>(got);
    if (errno == EFAULT)
        return 0;
    return ReadMemoryThroughPipe(address, buffer, size);
}

int pfCrashSignals::CreateNewFile(const char* path)
{
    const int file = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0)
        s_LastError = errno;
    return file;
}

bool pfCrashSignals::WriteAll(int file, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t written = write(file, bytes, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            s_LastError = errno;
            return false;
        }
        if (written == 0)
        {
            s_LastError = EIO;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

void pfCrashSignals::CloseFile(int file)
{
    if (file >= 0)
        close(file);
}

bool pfCrashSignals::FileExists(const char* path)
{
    return access(path, F_OK) == 0;
}

size_t pfCrashSignals::ReadFile(const char* path, char* buffer, size_t size)
{
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
    {
        s_LastError = errno;
        return 0;
    }
    size_t done = 0;
    while (done < size)
    {
        const ssize_t got = read(file, buffer + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    close(file);
    return done;
}

int pfCrashSignals::LastError()
{
    return s_LastError;
}

bool pfCrashSignals::LastErrorWasExisting()
{
    return s_LastError == EEXIST;
}

int64_t pfCrashSignals::CurrentTime()
{
    timespec now;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0)
        return 0;
    return static_cast<int64_t>(now.tv_sec);
}

void pfCrashSignals::WriteMessage(const char* caption, const char* text)
{
    const char open[] = "[";
    const char close[] = "]\n";
    const char end[] = "\n";
    WriteAll(STDERR_FILENO, open, 1);
    WriteAll(STDERR_FILENO, caption, std::strlen(caption));
    WriteAll(STDERR_FILENO, close, 2);
    WriteAll(STDERR_FILENO, text, std::strlen(text));
    WriteAll(STDERR_FILENO, end, 1);
}

int32_t pfCrashSignals::GetUtcOffset()
{
    const time_t now = time(nullptr);
    tm fields;
    if (localtime_r(&now, &fields) == nullptr)
        return 0;
    return static_cast<int32_t>(fields.tm_gmtoff);
}

size_t pfCrashSignals::GetProgramPath(char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0)
        return 0;
    const ssize_t length = readlink("/proc/self/exe", buffer, size - 1);
    if (length <= 0)
    {
        buffer[0] = '\0';
        return 0;
    }
    buffer[length] = '\0';
    return static_cast<size_t>(length);
}

bool pfCrashSignals::ListFolder(const char* folder, void (*visit)(const char* name, void* data), void* data)
{
    DIR* dir = opendir(folder);
    if (dir == nullptr)
        return false;
    while (dirent* entry = readdir(dir))
        visit(entry->d_name, data);
    closedir(dir);
    return true;
}
