// qkGlobals: the core library's process-wide state, built first of all static objects.
#pragma once

#include "qkSingletonList.h"

#include <cstdint>

class qkErrorManager;
class qkMem;
class qkVString;

// The one static object of the core library. Its constructor starts the library in a fixed order during
// static initialisation (error registry with its standard codes, memory manager, singleton list), before
// any other static object of the system is built; nothing it owns is destroyed before the process ends.
class qkGlobals
{
public:
    qkGlobals();
    ~qkGlobals();
    qkGlobals(const qkGlobals&) = delete;
    qkGlobals& operator=(const qkGlobals&) = delete;

    static qkGlobals& Get();

    qkMem* GetMem() const { return m_Mem; }
    qkErrorManager* GetErrorManager() const { return m_ErrorManager; }

    // Appends a one-of-a-kind object (allocated through the memory manager as a single object) to the
    // singleton list, which destroys it at shutdown after every object registered later; returns it.
    template <class T> static T* AddSingleton(T* object) { return GetSingletonList().Add(object); }
    static qkSingletonList& GetSingletonList();

    // The archives added to the data path by the instruction qkAddZipFile, in their order.
    static qkVString& GetAddedArchives();

private:
    void** m_Singletons = nullptr;
    uint32_t m_SingletonCapacity = 0;
    uint32_t m_SingletonCount = 0;
    qkMem* m_Mem = nullptr;
    qkErrorManager* m_ErrorManager = nullptr;
};
