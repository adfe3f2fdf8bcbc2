// Tests of the crash signals: the handler on its own stack in crashing children, the captured context, and the
// raw services a report writer uses inside the handler.
#include "pfCrashSignals.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class pfCrashSignalsFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("pfCrashSignalsTest"));
        m_Folder = m_Temp.Path();
    }
    void TearDown() override { m_Temp.Remove(); }
    vhTempFolder m_Temp;
    fs::path m_Folder;
};

// What a writer in a child process tells its parent, through a pipe.
int g_ReportPipe = -1;
int* volatile g_NullTarget = nullptr;

struct WriterNote
{
    int32_t m_Signal;
    uint8_t m_OnAlternateStack;
    uint8_t m_HasContext;
    uint8_t m_HasFaultAddress;
    uint8_t m_WriteFault;
    uint64_t m_FaultAddress;
    uint32_t m_RegisterCount;
};

void NoteWriter(const pfCrashContext& crash)
{
    stack_t stack;
    sigaltstack(nullptr, &stack);
    const WriterNote note = {crash.m_Signal,       static_cast<uint8_t>((stack.ss_flags & SS_ONSTACK) != 0),
                             crash.m_HasContext,   crash.m_HasFaultAddress,
                             crash.m_WriteFault,   crash.m_FaultAddress,
                             crash.m_RegisterCount};
    pfCrashSignals::WriteAll(g_ReportPipe, &note, sizeof(note));
}

// A writer that crashes itself: the process must end at once instead of calling the writer again.
__attribute__((no_sanitize("address", "undefined"))) void CrashingWriter(const pfCrashContext& crash)
{
    NoteWriter(crash);
    *g_NullTarget = 2;
}

__attribute__((no_sanitize("address", "undefined"), noinline)) void WriteToAddressZero()
{
    *g_NullTarget = 1;
}

struct ChildEnd
{
    int m_Status = 0;
    std::vector<WriterNote> m_Notes;
};

ChildEnd RunChild(pfCrashHandler writer, void (*crash)())
{
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0)
    {
        close(fds[0]);
        g_ReportPipe = fds[1];
        if (!pfCrashSignals::Install(writer))
            _exit(92);
        crash();
        _exit(93);
    }
    close(fds[1]);
    ChildEnd end;
    WriterNote note;
    while (read(fds[0], &note, sizeof(note)) == static_cast<ssize_t>(sizeof(note)))
        end.m_Notes.push_back(note);
    close(fds[0]);
    EXPECT_EQ(waitpid(pid, &end.m_Status, 0), pid);
    return end;
}

} // namespace

TEST(pfCrashSignals, TheWriterRunsOnceOnTheAlternateStackAndTheProcessEndsByTheSignal)
{
    struct Case
    {
        const char* m_Name;
        void (*m_Crash)();
        int m_Signal;
    };
    const Case cases[] = {
        {"null write", WriteToAddressZero, SIGSEGV},
        {"abort", [] { std::abort(); }, SIGABRT},
        {"raised bus error", [] { raise(SIGBUS); }, SIGBUS},
        {"raised illegal instruction", [] { raise(SIGILL); }, SIGILL},
        {"raised floating-point error", [] { raise(SIGFPE); }, SIGFPE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        const ChildEnd end = RunChild(NoteWriter, c.m_Crash);
        EXPECT_TRUE(WIFSIGNALED(end.m_Status) && WTERMSIG(end.m_Status) == c.m_Signal) << end.m_Status;
        ASSERT_EQ(end.m_Notes.size(), 1u);
        const WriterNote& note = end.m_Notes[0];
        EXPECT_EQ(note.m_Signal, c.m_Signal);
        EXPECT_TRUE(note.m_OnAlternateStack);
        EXPECT_TRUE(note.m_HasContext);
        EXPECT_EQ(note.m_RegisterCount, 18u);
        // Only the processor's own signal carries an address; a raised one does not.
        EXPECT_EQ(note.m_HasFaultAddress, c.m_Crash == WriteToAddressZero);
        if (c.m_Crash == WriteToAddressZero)
        {
            EXPECT_EQ(note.m_FaultAddress, 0u);
            EXPECT_TRUE(note.m_WriteFault);
        }
    }
}

TEST(pfCrashSignals, AWriterThatCrashesEndsTheProcessWithoutRunningAgain)
{
    const ChildEnd end = RunChild(CrashingWriter, WriteToAddressZero);
    EXPECT_TRUE(WIFSIGNALED(end.m_Status) && WTERMSIG(end.m_Status) == SIGSEGV) << end.m_Status;
    EXPECT_EQ(end.m_Notes.size(), 1u);
}

TEST(pfCrashSignals, TheAlternateStackHasAnInaccessiblePageBelowIt)
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        if (!pfCrashSignals::Install(NoteWriter))
            _exit(2);
        stack_t stack;
        if (sigaltstack(nullptr, &stack) != 0 || (stack.ss_flags & SS_DISABLE) != 0 || stack.ss_size < 64 * 1024)
            _exit(3);
        char byte = 0;
        const uint64_t base = reinterpret_cast<uintptr_t>(stack.ss_sp);
        if (pfCrashSignals::ReadMemory(base, &byte, 1) != 1)
            _exit(4);
        _exit(pfCrashSignals::ReadMemory(base - 1, &byte, 1) == 0 ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(pfCrashSignals, CaptureTakesTheRegistersOfASavedContext)
{
    pfCrashContext bare;
    pfCrashSignals::CaptureContext(SIGSEGV, nullptr, nullptr, bare);
    EXPECT_EQ(bare.m_Signal, SIGSEGV);
    EXPECT_FALSE(bare.m_HasContext);
    EXPECT_FALSE(bare.m_HasFaultAddress);
    EXPECT_EQ(bare.m_RegisterCount, 0u);
    EXPECT_EQ(bare.m_ProcessId, static_cast<uint32_t>(getpid()));
    EXPECT_NE(bare.m_ThreadId, 0u);

    ucontext_t context;
    ASSERT_EQ(getcontext(&context), 0);
    siginfo_t info;
    std::memset(&info, 0, sizeof(info));
    info.si_code = SEGV_ACCERR;
    info.si_addr = reinterpret_cast<void*>(0x1234);
    pfCrashContext crash;
    pfCrashSignals::CaptureContext(SIGSEGV, &info, &context, crash);
    EXPECT_TRUE(crash.m_HasContext);
    EXPECT_TRUE(crash.m_HasFaultAddress);
    EXPECT_EQ(crash.m_FaultAddress, 0x1234u);
    EXPECT_EQ(crash.m_SignalCode, SEGV_ACCERR);
    EXPECT_EQ(crash.m_InstructionPointer, static_cast<uint64_t>(context.uc_mcontext.gregs[REG_RIP]));
    EXPECT_EQ(crash.m_StackPointer, static_cast<uint64_t>(context.uc_mcontext.gregs[REG_RSP]));
    ASSERT_EQ(crash.m_RegisterCount, 18u);
    std::set<std::string> names;
    for (uint32_t i = 0; i < crash.m_RegisterCount; ++i)
        names.insert(crash.m_Registers[i].m_Name);
    EXPECT_EQ(names.size(), 18u);
    EXPECT_EQ(names.count("RIP") + names.count("RSP") + names.count("R15") + names.count("FLG"), 4u);

    // A sent signal's sender fields are no fault address.
    info.si_code = SI_USER;
    pfCrashSignals::CaptureContext(SIGSEGV, &info, &context, crash);
    EXPECT_FALSE(crash.m_HasFaultAddress);
}

TEST(pfCrashSignals, ReadMemoryCopiesWhatIsReadableAndStopsAtTheFirstPageThatIsNot)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* mapping = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    char* bytes = static_cast<char*>(mapping);
    std::memset(bytes, 'a', page);
    ASSERT_EQ(mprotect(bytes + page, page, PROT_NONE), 0);

    char buffer[64] = {};
    const uint64_t start = reinterpret_cast<uintptr_t>(bytes);
    EXPECT_EQ(pfCrashSignals::ReadMemory(start, buffer, sizeof(buffer)), sizeof(buffer));
    EXPECT_EQ(std::string(buffer, 3), "aaa");
    // Across into the protected page: only the readable part.
    EXPECT_EQ(pfCrashSignals::ReadMemory(start + page - 16, buffer, sizeof(buffer)), 16u);
    EXPECT_EQ(pfCrashSignals::ReadMemory(start + page, buffer, sizeof(buffer)), 0u);
    EXPECT_EQ(pfCrashSignals::ReadMemory(0, buffer, sizeof(buffer)), 0u);
    EXPECT_EQ(pfCrashSignals::ReadMemory(start, buffer, 0), 0u);
    munmap(mapping, 2 * page);
}

TEST_F(pfCrashSignalsFolder, FilesAreCreatedOnlyWhenNewAndWrittenWhole)
{
    const std::string path = (m_Folder / "report.txt").string();
    EXPECT_FALSE(pfCrashSignals::FileExists(path.c_str()));
    const int file = pfCrashSignals::CreateNewFile(path.c_str());
    ASSERT_GE(file, 0);
    std::string big(100000, 'x');
    EXPECT_TRUE(pfCrashSignals::WriteAll(file, big.data(), big.size()));
    pfCrashSignals::CloseFile(file);
    EXPECT_TRUE(pfCrashSignals::FileExists(path.c_str()));

    // An existing file is never opened again, so an earlier report is never overwritten.
    EXPECT_EQ(pfCrashSignals::CreateNewFile(path.c_str()), -1);
    EXPECT_TRUE(pfCrashSignals::LastErrorWasExisting());
    EXPECT_EQ(pfCrashSignals::CreateNewFile((m_Folder / "missing" / "x.txt").c_str()), -1);
    EXPECT_FALSE(pfCrashSignals::LastErrorWasExisting());
    EXPECT_EQ(pfCrashSignals::LastError(), ENOENT);

    std::string back(200000, '\0');
    EXPECT_EQ(pfCrashSignals::ReadFile(path.c_str(), back.data(), back.size()), big.size());
    EXPECT_EQ(back.substr(0, big.size()), big);
    EXPECT_EQ(pfCrashSignals::ReadFile(path.c_str(), back.data(), 10), 10u);
    EXPECT_EQ(pfCrashSignals::ReadFile((m_Folder / "none").c_str(), back.data(), back.size()), 0u);
    EXPECT_FALSE(pfCrashSignals::WriteAll(-1, "x", 1));

    std::set<std::string> names;
    EXPECT_TRUE(pfCrashSignals::ListFolder(
        m_Folder.c_str(), [](const char* name, void* data) { static_cast<std::set<std::string>*>(data)->insert(name); },
        &names));
    EXPECT_EQ(names.count("report.txt"), 1u);
    EXPECT_FALSE(pfCrashSignals::ListFolder((m_Folder / "missing").c_str(), [](const char*, void*) {}, nullptr));
}

TEST(pfCrashSignals, StartUpServicesNameTheProgramAndTellTheTime)
{
    char path[4096];
    const size_t length = pfCrashSignals::GetProgramPath(path, sizeof(path));
    ASSERT_GT(length, 0u);
    EXPECT_EQ(fs::path(path).filename(), "test_platform_os");
    // A buffer too small for the path keeps it terminated.
    char small[4];
    pfCrashSignals::GetProgramPath(small, sizeof(small));
    EXPECT_EQ(std::strlen(small), 3u);

    const int64_t now = pfCrashSignals::CurrentTime();
    EXPECT_GT(now, 1700000000);
    const int32_t offset = pfCrashSignals::GetUtcOffset();
    EXPECT_LE(offset < 0 ? -offset : offset, 14 * 3600);

    testing::internal::CaptureStderr();
    pfCrashSignals::WriteMessage("Caption", "Text");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Caption]\nText\n");
}
