// pfCriticalSection: the re-entrant lock on a recursive POSIX mutex.
#include "pfCriticalSection.h"

// Ties a recursive POSIX mutex to the object's lifetime; Enter and TryEnter raise the holder's
// count, Leave lowers it.
pfCriticalSection::pfCriticalSection()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_Mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

pfCriticalSection::~pfCriticalSection()
{
    // Destroying a mutex that is still locked is undefined.
    pthread_mutex_destroy(&m_Mutex);
}

void pfCriticalSection::Enter()
{
    pthread_mutex_lock(&m_Mutex);
}

void pfCriticalSection::Leave()
{
    pthread_mutex_unlock(&m_Mutex);
}

bool pfCriticalSection::TryEnter()
{
    // A mutex held elsewhere gives EBUSY at once, without waiting.
    return pthread_mutex_trylock(&m_Mutex) == 0;
}
