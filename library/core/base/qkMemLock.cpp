// qkMemLock: waiting for the memory manager's lock when another thread holds it.
#include "qkMemLock.h"

#include <chrono>
#include <thread>

namespace {

// A hold of the lock lasts a few dozen nanoseconds unless its holder reports an error; a waiter spins for
// about that long, then lets other threads run, and only then naps, so that a holder that lost its processor
// (two busy cores) gets it back.
constexpr uint32_t s_SpinTries = 64;
constexpr uint32_t s_YieldTries = 64;
constexpr std::chrono::microseconds s_Nap(50);

inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace

void qkMemLock::Wait(uintptr_t self)
{
    for (uint32_t tries = 0;; ++tries)
    {
        if (m_Owner.load(std::memory_order_relaxed) == 0)
        {
            uintptr_t expected = 0;
            if (m_Owner.compare_exchange_weak(expected, self, std::memory_order_acquire, std::memory_order_relaxed))
                return;
        }
        if (tries < s_SpinTries)
            CpuRelax();
        else if (tries < s_SpinTries + s_YieldTries)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(s_Nap);
    }
}
