// qkCriticalSection and qkAutoLock: the system's re-entrant lock and its scoped guard.
#pragma once

class pfCriticalSection;

// The one lock type for data shared between threads. It is re-entrant, so a thread that holds it may
// report an error whose handler takes it again. The operating-system lock comes from the C heap, never
// from the core memory manager, which itself takes such locks.
class qkCriticalSection
{
public:
    qkCriticalSection();
    ~qkCriticalSection();
    qkCriticalSection(const qkCriticalSection&) = delete;
    qkCriticalSection& operator=(const qkCriticalSection&) = delete;

    void Create();
    void Destroy();
    void Enter();
    void Leave();

private:
    pfCriticalSection* m_Section = nullptr;
};

// Scoped lock: enters the section when made and leaves it when destroyed, also on unwinding.
class qkAutoLock
{
public:
    explicit qkAutoLock(qkCriticalSection& section) : m_Section(section) { m_Section.Enter(); }
    ~qkAutoLock() { m_Section.Leave(); }
    qkAutoLock(const qkAutoLock&) = delete;
    qkAutoLock& operator=(const qkAutoLock&) = delete;

private:
    qkCriticalSection& m_Section;
};
