// pfAtomic: atomic exchange with a full barrier, and the thread sleep.
#include "pfAtomic.h"

#include <cerrno>
#include <sched.h>
#include <time.h>

long pfAtomicExchange(volatile long* target, long value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

void pfSleep(uint32_t ms)
{
    if (ms == 0)
    {
        sched_yield();
        return;
    }
    timespec remaining;
    remaining.tv_sec = static_cast<time_t>(ms / 1000);
    remaining.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    // A signal may wake the thread early; sleep on for the time that is left.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
    {
    }
}
