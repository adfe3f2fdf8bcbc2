// qkGlobals: start-up of the core library during static initialisation, and its process-wide pointers.
#include "qkGlobals.h"

#include "qkErrorManager.h"
#include "qkMem.h"
#include "qkVString.h"

#include <cstdlib>
#include <new>

// The process-wide pointers live here, beside the object that builds them, so that every program that
// uses the memory manager or the error registry also links the start-up below.
qkMem* g_qkMemInstance = nullptr;
qkErrorManager* g_qkErrorManagerInstance = nullptr;

namespace {

// Storage for the two managers that are never destroyed: they outlive every static object.
alignas(qkMem) unsigned char s_MemStorage[sizeof(qkMem)];
alignas(qkErrorManager) unsigned char s_ErrorManagerStorage[sizeof(qkErrorManager)];

} // namespace

// Built before every other static object of the program (lowest user priority).
__attribute__((init_priority(101))) static qkGlobals s_Globals;

qkGlobals& qkGlobals::Get()
{
    return s_Globals;
}

qkGlobals::qkGlobals()
{
    // The error registry comes first, so that the memory manager can report while it builds itself.
    m_ErrorManager = new (s_ErrorManagerStorage) qkErrorManager();
    m_ErrorManager->SetDefaultHandler(qkErrorDialogHandler);
    m_ErrorManager->RegisterCoreCodes();

    m_Mem = new (s_MemStorage) qkMem();

    m_SingletonCapacity = 32;
    m_SingletonCount = 0;
    m_Singletons = static_cast<void**>(std::calloc(m_SingletonCapacity, sizeof(void*)));
}

qkGlobals::~qkGlobals()
{
    std::free(m_Singletons);
    m_Singletons = nullptr;
    m_SingletonCapacity = 0;
    m_SingletonCount = 0;
}

qkSingletonList& qkGlobals::GetSingletonList()
{
    // Made on first use, after the memory manager exists; at exit it destroys the singletons from the last
    // registered to the first, while the memory manager, which is never destroyed, can still free them.
    static qkSingletonList s_List;
    return s_List;
}

qkVString& qkGlobals::GetAddedArchives()
{
    // Made on first use, when the memory manager that holds its strings exists.
    static qkVString s_AddedArchives;
    return s_AddedArchives;
}
