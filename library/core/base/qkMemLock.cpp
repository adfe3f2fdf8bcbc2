// qkMemLock: the contended path of the memory manager's lock.
#include "qkMemLock.h"

#include <sched.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define qkMEM_LOCK_PAUSE() _mm_pause()
#else
#define qkMEM_LOCK_PAUSE() ((void)0)
#endif

bool qkMemLock::TryEnter()
{
    const uintptr_t self = ThreadTag();
    if (m_Owner.load(std::memory_order_relaxed) == self)
    {
        ++m_Depth;
        return true;
    }
    uintptr_t expected = 0;
    if (!m_Owner.compare_exchange_strong(expected, self, std::memory_order_acquire, std::memory_order_relaxed))
        return false;
    m_Depth = 1;
    return true;
}

void qkMemLock::EnterContended(uintptr_t self)
{
    for (;;)
    {
        // Spin on plain reads first, so that waiting threads do not take the holder's cache line from it.
        for (int spin = 0; spin < 128; ++spin)
        {
            if (m_Owner.load(std::memory_order_relaxed) == 0)
            {
                uintptr_t expected = 0;
                if (m_Owner.compare_exchange_weak(expected, self, std::memory_order_acquire, std::memory_order_relaxed))
                    return;
            }
            qkMEM_LOCK_PAUSE();
        }
        // The holder may have lost its processor: give ours to it.
        sched_yield();
    }
}
