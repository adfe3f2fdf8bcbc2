// qkGlobals: the core library's process-wide state, built first of all static objects, and its shutdown.
#pragma once

#include "qkSingletonList.h"

#include <cstdint>

class qkChronoManager;
class qkClock;
class qkErrorManager;
class qkMem;
class qkVString;

// The one static object of the core library. Its constructor starts the library in a fixed order during
// static initialisation, before any other static object of the system is built: the crash reporter, the
// floating-point precision, the error registry with its standard codes, the memory manager, the singleton
// list, the error log's size limit, the data search paths and the profiler root. Its shutdown runs from
// the C run time's exit list after everything registered later: it destroys the singletons from the last
// registered to the first, frees what the start-up made and returns, so that the process ends with the
// program's own exit code. The memory manager and the error manager are never destroyed.
class qkGlobals
{
public:
    qkGlobals(const qkGlobals&) = delete;
    qkGlobals& operator=(const qkGlobals&) = delete;

    static qkGlobals& Get();

    // Registers one of the system's one-of-a-kind objects, which must have a virtual destructor and have
    // been made with qkNEW (a single object); it is destroyed at the library's shutdown, in the reverse order
    // of registration. Returns the same object.
    template <class T> static T* AddSingleton(T* object) { return Get().m_Singletons.Add(object); }

    // Creates the application clock (a performance clock) and the chrono manager when there are none;
    // calling it again changes nothing.
    static void InitClock();
    // The application clock; null before the first InitClock and after the shutdown.
    static qkClock* GetClock();
    static qkChronoManager* GetChronoManager();

    // The data search paths, which the file-name search tries in their order for a relative name (filled by
    // the instruction qkDataLibPath), and the archives added by the instruction qkAddZipFile; both empty at
    // start. Before they are made and after the shutdown an empty list of its own stands in for them.
    static qkVString& GetDataPaths();
    static qkVString& GetAddedArchives();
    // The singletons, in the order of their registration.
    static qkSingletonList& GetSingletonList();

    // The shutdown, run from the exit list; running it again does nothing.
    static void Shutdown();
    // From the end of the start-up to the shutdown.
    static bool IsRunning();

    qkMem* GetMem() const { return m_Mem; }
    qkErrorManager* GetErrorManager() const { return m_ErrorManager; }

private:
    friend struct qkGlobalsStarter;
    qkGlobals();
    ~qkGlobals() = delete;

    qkSingletonList m_Singletons;
    qkMem* m_Mem = nullptr;
    qkErrorManager* m_ErrorManager = nullptr;
    qkVString* m_DataPaths = nullptr;
    qkVString* m_AddedArchives = nullptr;
    qkClock* m_Clock = nullptr;
    qkChronoManager* m_ChronoManager = nullptr;
    bool m_Running = false;
};
