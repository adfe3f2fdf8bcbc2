// pfCriticalSection: the operating system's re-entrant lock.
#pragma once

#include <pthread.h>

// A recursive mutex: the thread that holds it may enter it again, and must leave it as often as it entered.
class pfCriticalSection
{
public:
    pfCriticalSection();
    ~pfCriticalSection();
    pfCriticalSection(const pfCriticalSection&) = delete;
    pfCriticalSection& operator=(const pfCriticalSection&) = delete;

    void Enter();
    void Leave();
    // Enters the section when no other thread holds it; true when this thread now holds it.
    bool TryEnter();

private:
    pthread_mutex_t m_Mutex;
};
