// qkCriticalSection: the system's re-entrant lock over the operating system's critical section.
#include "qkCriticalSection.h"

#include "pfCriticalSection.h"

#include <cstdlib>
#include <new>

qkCriticalSection::qkCriticalSection()
{
    Create();
}

qkCriticalSection::~qkCriticalSection()
{
    Destroy();
}

void qkCriticalSection::Create()
{
    if (m_Section != nullptr)
        return;
    // The C heap, not the memory manager: the memory manager itself is guarded by such a lock.
    void* storage = std::malloc(sizeof(pfCriticalSection));
    if (storage != nullptr)
        m_Section = new (storage) pfCriticalSection();
}

void qkCriticalSection::Destroy()
{
    if (m_Section == nullptr)
        return;
    m_Section->~pfCriticalSection();
    std::free(m_Section);
    m_Section = nullptr;
}

void qkCriticalSection::Enter()
{
    // A section that could not be created (or was destroyed) guards nothing rather than crashing.
    if (m_Section != nullptr)
        m_Section->Enter();
}

void qkCriticalSection::Leave()
{
    if (m_Section != nullptr)
        m_Section->Leave();
}
