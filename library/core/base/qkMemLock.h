// qkMemLock and qkMemAutoLock: the memory manager's re-entrant lock, cheap when nobody else wants it.
#pragma once

#include <atomic>
#include <cstdint>

#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define qkMEM_HAS_SINGLE_THREADED 1
#endif

// The re-entrant critical section of the memory manager. A thread that holds it may enter it again (an error
// handler that allocates, an array deletion that frees under it) and must leave it as often as it entered.
// One word holds the holder's thread tag: taking the lock free costs one compare-and-swap of it and leaving it
// one plain store; while the process has only one thread neither is an atomic instruction, as in the C
// library's own heap, because nobody can be waiting. A thread that finds it taken spins briefly and then
// sleeps in short naps until it is free, so that leaving never has to look for sleepers.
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
        if (IsSingleThreaded())
            m_Owner.store(self, std::memory_order_relaxed);
        else
        {
            uintptr_t expected = 0;
            if (!m_Owner.compare_exchange_strong(expected, self, std::memory_order_acquire, std::memory_order_relaxed))
                Wait(self);
        }
        m_Depth = 1;
    }

    void Leave()
    {
        if (--m_Depth != 0)
            return;
        // A plain store on the usual processors, whether or not there are other threads: a waiter polls the
        // owner, so nobody needs waking.
        m_Owner.store(0, std::memory_order_release);
    }

    // Whether the calling thread holds the lock.
    bool IsHeld() const { return m_Owner.load(std::memory_order_relaxed) == ThreadTag(); }
    // How often the holder has entered it; 0 when free.
    uint32_t GetDepth() const { return m_Depth; }

private:
    // A number that tells the running thread from every other live thread: its thread pointer, or else the
    // address of a variable of its own.
    static uintptr_t ThreadTag()
    {
#if defined(__has_builtin) && __has_builtin(__builtin_thread_pointer)
        return reinterpret_cast<uintptr_t>(__builtin_thread_pointer());
#else
        static thread_local char t_Tag;
        return reinterpret_cast<uintptr_t>(&t_Tag);
#endif
    }
    // True while the process has only ever had one thread: the C library's own flag, set before a second
    // thread starts. Without the flag, always false.
    static bool IsSingleThreaded()
    {
#if defined(qkMEM_HAS_SINGLE_THREADED)
        return __libc_single_threaded != 0;
#else
        return false;
#endif
    }
    // Takes the lock for the calling thread once it is free: spins, then yields, then naps.
    void Wait(uintptr_t self);

    // The holder's thread tag, 0 when free: one word both tells who holds the lock and takes it.
    std::atomic<uintptr_t> m_Owner{0};
    uint32_t m_Depth = 0; // changed only by the holder
};

// Scoped hold of the memory manager's lock: enters when made and leaves when destroyed, also on unwinding.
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
