// qkChronoManager: taking timer objects and freeing them with the manager.
#include "qkChronoManager.h"

#include "qkClock.h"
#include "qkMem.h"

qkChronoManager::~qkChronoManager()
{
    for (void* timer : m_Timers)
        qkDELETE(static_cast<qkClock*>(timer));
    m_Timers.Clear();
}

qkClock* qkChronoManager::AddTimer(qkClock* timer)
{
    if (timer != nullptr)
        m_Timers.PushBack(timer);
    return timer;
}
