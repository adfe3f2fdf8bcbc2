// qkMemLock: the memory manager's re-entrant lock, one atomic exchange when uncontended and none while the
// process has a single thread.
#pragma once

#include <atomic>
#include <cstdint>

#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define qkMEM_LOCK_KNOWS_THREADS 1
#endif

// The critical section of the memory manager. Like the system's critical section it is re-entrant: the
// thread that holds it may enter it again (an error report under the lock may allocate) and must leave it as
// often as it entered. Taking it costs one compare-and-exchange when no other thread holds it, and nothing
// but plain stores while the process has only one thread (the C library says so, as it does to the C++
// library's shared pointers); a thread that finds it held spins briefly, then yields its processor until
// the holder leaves. The sections it guards are a few dozen instructions, far shorter than a sleep.
class qkMemLock
{
public:
    qkMemLock() = default;
    qkMemLock(const qkMemLock&) = delete;
    qkMemLock& operator=(const qkMemLock&) = delete;

    void Enter()
    {
        const uintptr_t self = ThreadTag();
        if (m_Owner.load(std::memory_order_relaxed) == self)
        {
            ++m_Depth;
            return;
        }
        uintptr_t expected = 0;
        if (IsSingleThreaded())
            m_Owner.store(self, std::memory_order_relaxed);
        else if (!m_Owner.compare_exchange_strong(expected, self, std::memory_order_acquire, std::memory_order_relaxed))
            EnterContended(self);
        m_Depth = 1;
    }

    void Leave()
    {
        if (--m_Depth == 0)
            m_Owner.store(0, std::memory_order_release);
    }

    // Enters when no other thread holds the lock; true when this thread now holds it.
    bool TryEnter();
    // Whether the calling thread holds the lock.
    bool IsHeldByThisThread() const { return m_Owner.load(std::memory_order_relaxed) == ThreadTag(); }

private:
    // A value that no two live threads share: the address of a thread-local byte.
    static uintptr_t ThreadTag()
    {
        static thread_local char t_Tag;
        return reinterpret_cast<uintptr_t>(&t_Tag);
    }
    // True while the process has never had a second thread. A thread created later synchronises with its
    // creator, so it sees every plain store made before.
    static bool IsSingleThreaded();
    void EnterContended(uintptr_t self);

    std::atomic<uintptr_t> m_Owner{0};
    uint32_t m_Depth = 0;
};

// Scoped lock: enters the manager's lock when made and leaves it when destroyed, also on unwinding.
class qkMemAutoLock
{
public:
    explicit qkMemAutoLock(qkMemLock& lock) : m_Lock(lock) { m_Lock.Enter(); }
    ~qkMemAutoLock() { m_Lock.Leave(); }
    qkMemAutoLock(const qkMemAutoLock&) = delete;
    qkMemAutoLock& operator=(const qkMemAutoLock&) = delete;

private:
    qkMemLock& m_Lock;
};

inline bool qkMemLock::IsSingleThreaded()
{
#if defined(qkMEM_LOCK_KNOWS_THREADS)
    return __libc_single_threaded != 0;
#else
    return false;
#endif
}
