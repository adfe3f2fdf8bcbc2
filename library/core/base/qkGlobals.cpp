// qkGlobals: start-up of the core library during static initialisation, its process-wide pointers and shutdown.
#include "qkGlobals.h"

#include "pfFloatControl.h"
#include "qkBugReport.h"
#include "qkChronoManager.h"
#include "qkErrorManager.h"
#include "qkMem.h"
#include "qkPerformanceClock.h"
#include "qkProbase.h"
#include "qkStreamHelpers.h"
#include "qkVString.h"

#include <cstdio>
#include <cstdlib>
#include <new>

// The process-wide pointers live here, beside the object that builds them, so that every program that
// uses the memory manager or the error registry also links the start-up below.
qkMem* g_qkMemInstance = nullptr;
qkErrorManager* g_qkErrorManagerInstance = nullptr;

namespace {

// Storage for the globals and the two managers, which are never destroyed: they outlive every static
// object, and the shutdown runs after the destructors of the static objects built after them.
alignas(qkGlobals) unsigned char s_GlobalsStorage[sizeof(qkGlobals)];
alignas(qkMem) unsigned char s_MemStorage[sizeof(qkMem)];
alignas(qkErrorManager) unsigned char s_ErrorManagerStorage[sizeof(qkErrorManager)];
qkGlobals* s_Globals = nullptr;

// The memory manager's default hash table: 2^16 buckets.
constexpr uint32_t s_MemHashBits = 16;
// The reflected polynomial of the standard CRC-32.
constexpr uint32_t s_CrcPolynomial = 0xEDB88320u;

// Ends a start-up that left the library unable to work: without the memory manager's heaps every later
// allocation would fail, so the process ends at once with a non-zero code and says why.
[[noreturn]] void FailStart(const char* what)
{
    std::fprintf(stderr, "qkLib: the core library could not start: %s\n", what);
    std::fflush(nullptr);
    std::exit(EXIT_FAILURE);
}

// What the lists' users get before the lists are made and after the shutdown freed them: an empty list of
// its own, never destroyed, rather than a dangling reference.
qkVString& NoList()
{
    alignas(qkVString) static unsigned char s_Storage[sizeof(qkVString)];
    static qkVString* s_List = new (s_Storage) qkVString();
    return *s_List;
}

void ShutdownAtExit()
{
    qkGlobals::Shutdown();
}

} // namespace

// Builds the globals before every other static object of the program (the highest priority a program may
// give); qkGlobals::Get builds them earlier when something asks sooner.
struct qkGlobalsStarter
{
    qkGlobalsStarter() { qkGlobals::Get(); }
};

__attribute__((init_priority(101))) static qkGlobalsStarter s_Starter;

qkGlobals& qkGlobals::Get()
{
    if (s_Globals == nullptr)
    {
        // The pointer is set first: whatever the start-up calls that asks for the globals again (a report
        // that opens a file through the search folders) finds the object being built, not a second start.
        s_Globals = reinterpret_cast<qkGlobals*>(s_GlobalsStorage);
        new (s_GlobalsStorage) qkGlobals();
    }
    return *s_Globals;
}

qkGlobals::qkGlobals()
{
    // 1. The crash reporter first, so that a crash anywhere later leaves a report.
    qkBugReport::Install(nullptr, nullptr);
    // 2. Double precision for whatever runs on the x87 unit, in every program alike.
    pfSetFloatPrecision(pfFloatPrecision::Bits53);
    // 3. The main thread is not pinned to a processor: on this system every thread and child process it
    //    starts would inherit the pin. The time-stamp clock relies on the synchronised counters instead.
    // 4. No clock and no chrono manager until InitClock.
    m_Clock = nullptr;
    m_ChronoManager = nullptr;
    // 5. and 6. The error registry with its default handler and standard codes, so that the memory manager
    //    can report while it builds itself.
    m_ErrorManager = new (s_ErrorManagerStorage) qkErrorManager();
    m_ErrorManager->SetDefaultHandler(qkErrorDialogHandler);
    m_ErrorManager->RegisterCoreCodes();
    // 7. The memory manager.
    m_Mem = new (s_MemStorage) qkMem(s_MemHashBits);
    if (m_Mem->GetHashTable() == nullptr || m_Mem->GetHeaderPool() == nullptr)
        FailStart("the memory manager could not build its heaps");
    // 8. The singleton list, 32 empty slots.
    m_Singletons.Create();
    if (m_Singletons.GetCapacity() == 0)
        FailStart("no memory for the singleton list");
    // 9. A log grown beyond its limit starts afresh; a smaller one is kept and appended to.
    qkErrorLogTrimAtStart(qkERROR_LOG_NAME);
    // 10. The CRC-32 table of the stream family, before any other thread can ask for it.
    qkBuildCrcTable(s_CrcPolynomial);
    // 11. The empty data search paths and added archives.
    m_DataPaths = qkNEW(qkMEM_CAT_DEFAULT, qkVString);
    m_AddedArchives = qkNEW(qkMEM_CAT_DEFAULT, qkVString);
    if (m_DataPaths == nullptr || m_AddedArchives == nullptr)
        FailStart("no memory for the data search paths");
    // 12. The profiler's root.
    qkProbase::Init();
    // 13. The shutdown, from the exit list.
    std::atexit(ShutdownAtExit);
    m_Running = true;
}

void qkGlobals::InitClock()
{
    qkGlobals& globals = Get();
    if (globals.m_Clock == nullptr)
        globals.m_Clock = qkNEW(qkMEM_CAT_DEFAULT, qkPerformanceClock);
    if (globals.m_ChronoManager == nullptr)
        globals.m_ChronoManager = qkNEW(qkMEM_CAT_DEFAULT, qkChronoManager);
}

qkClock* qkGlobals::GetClock()
{
    return Get().m_Clock;
}

qkChronoManager* qkGlobals::GetChronoManager()
{
    return Get().m_ChronoManager;
}

qkVString& qkGlobals::GetDataPaths()
{
    qkVString* paths = Get().m_DataPaths;
    return paths != nullptr ? *paths : NoList();
}

qkVString& qkGlobals::GetAddedArchives()
{
    qkVString* archives = Get().m_AddedArchives;
    return archives != nullptr ? *archives : NoList();
}

qkSingletonList& qkGlobals::GetSingletonList()
{
    return Get().m_Singletons;
}

bool qkGlobals::IsRunning()
{
    return Get().m_Running;
}

void qkGlobals::Shutdown()
{
    qkGlobals& globals = Get();
    if (!globals.m_Running)
        return;
    // 1. The singletons, from the last registered to the first; they may still use everything below.
    globals.m_Singletons.DestroyAll();
    // 2. and 3. The data search paths (each string frees its buffer) and the added archives.
    qkDELETE(globals.m_DataPaths);
    globals.m_DataPaths = nullptr;
    qkDELETE(globals.m_AddedArchives);
    globals.m_AddedArchives = nullptr;
    // 4. The profiler and its tree.
    qkProbase::Shutdown();
    // 5. The application clock and the chrono manager.
    qkDELETE(globals.m_Clock);
    globals.m_Clock = nullptr;
    qkDELETE(globals.m_ChronoManager);
    globals.m_ChronoManager = nullptr;
    // 6. The singleton array.
    globals.m_Singletons.Release();
    globals.m_Running = false;
    // 7. The shutdown returns: the C run time goes on with its own clean-up and ends the process with the
    //    program's exit code. What the singletons wrote is flushed now, whatever runs after.
    std::fflush(nullptr);
}
