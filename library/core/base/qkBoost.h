// qkBoost: counted references on Boost's shared pointer, with the core's deleter and pooled counter blocks.
#pragma once

#include "qkCounterBlock.h"
#include "qkMem.h"
#include "qkSharedRef.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

// Counted references are boost::shared_ptr. Their counts are Boost's atomic counts: every change of a count
// is one atomic instruction, so copies may be made and released on any thread, and disposing of the object
// and destroying the counter block run outside any lock. The counter-block pool itself has no lock, so counted
// references are created and finally released on the main thread.

// One node of the counter-block pool; std::bad_alloc when the pool can grow no more, so that the shared
// pointer applies the deleter to its object and passes the exception on.
void* qkCounterBlockAlloc();
// Returns a node to the counter-block pool.
void qkCounterBlockFree(void* block) noexcept;

// Where the deleter of a counted type says it frees its objects: the header that declares the type, named
// with qkSHARED_DECLARE beside the type. A type declared nowhere is freed under this header's name.
template <class T> struct qkSharedSite
{
    static constexpr const char* s_File = "qkBoost.h";
    static constexpr int32_t s_Line = __LINE__;
};

// Names the current header and line as the place where objects of type T are freed (global scope).
#define qkSHARED_DECLARE(T)                                                                                            \
    template <> struct qkSharedSite<T>                                                                                 \
    {                                                                                                                  \
        static constexpr const char* s_File = ::qkMemFileName(__FILE__);                                               \
        static constexpr int32_t s_Line = __LINE__;                                                                    \
    }

// The deleter of each counted type: runs the destructor without freeing, then gives the object back to the
// memory manager as a single object (kind 1). It holds nothing, so the counter block stays one pool node.
template <class T> struct qkSharedDeleter
{
    void operator()(T* object) const noexcept
    {
        if (!object)
            return;
        using Site = qkSharedSite<std::remove_cv_t<T>>;
        object->~T();
        qkMem::Get()->Free(const_cast<void*>(static_cast<const volatile void*>(object)), qkMEM_KIND_OBJECT,
                           Site::s_File, Site::s_Line);
    }
};

// The node size of the counter-block pool, for the check of every counter block Boost builds (defined below,
// once the block type is complete).
template <class T> constexpr std::size_t qkCounterPoolNodeBytes();

// The allocator of counter blocks handed to boost::shared_ptr: each block is one node of the pool, so a
// counted reference costs two pool nodes (object and block) and no system-heap call.
template <class T> class qkCounterAllocator
{
public:
    using value_type = T;

    qkCounterAllocator() noexcept = default;
    template <class U> qkCounterAllocator(const qkCounterAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        // Boost rebinds this allocator to its counter block; every such block must fit the pool's nodes.
        static_assert(sizeof(T) <= qkCounterPoolNodeBytes<T>(), "the counter block does not fit a counter-pool node");
        static_assert(alignof(T) <= 16, "pool nodes are 16-byte aligned");
        if (n != 1)
            throw std::bad_alloc();
        return static_cast<T*>(qkCounterBlockAlloc());
    }

    void deallocate(T* block, std::size_t) noexcept { qkCounterBlockFree(block); }
};

template <class T, class U> bool operator==(const qkCounterAllocator<T>&, const qkCounterAllocator<U>&) noexcept
{
    return true;
}

namespace qkBoostDetail {
// Any type gives the same counter block: it holds a pointer to the object, never the object itself.
struct CountedProbe
{
};
} // namespace qkBoostDetail

// The counter block that boost::shared_ptr builds for a counted reference of the core. Its size, not a figure
// copied from elsewhere, decides the node size of the memory manager's counter-block pool.
using qkCounterBlock =
    boost::detail::sp_counted_impl_pda<qkBoostDetail::CountedProbe*, qkSharedDeleter<qkBoostDetail::CountedProbe>,
                                       qkCounterAllocator<qkBoostDetail::CountedProbe>>;
constexpr std::size_t qkCOUNTER_BLOCK_SIZE = sizeof(qkCounterBlock);
// Pool nodes are rounded up to 16 bytes; a block of at most 32 keeps a counted reference at one small node.
static_assert(qkCOUNTER_BLOCK_SIZE <= 32, "the counter block no longer fits a 32-byte pool node");

template <class T> constexpr std::size_t qkCounterPoolNodeBytes()
{
    return qkCOUNTER_BLOCK_SIZE;
}

// Counts an object that was allocated through the memory manager as a single object (kind 1). If no
// counter block can be had the object is destroyed and freed and the result is empty.
template <class T> boost::shared_ptr<T> qkAdoptShared(T* object)
{
    if (!object)
        return boost::shared_ptr<T>();
    try
    {
        return boost::shared_ptr<T>(object, qkSharedDeleter<T>(), qkCounterAllocator<T>());
    }
    catch (const std::bad_alloc&)
    {
        // The shared pointer has already applied the deleter to the object.
        return boost::shared_ptr<T>();
    }
}

// Makes a counted reference to a new object: it is allocated in the category as a single object, under the
// creating file and line, and constructed with the arguments. Empty when the memory manager refuses (it has
// reported why); an exception of the constructor frees the memory and passes on.
template <class T, class... Args>
boost::shared_ptr<T> qkMakeShared(uint32_t category, const char* file, int32_t line, Args&&... args)
{
    void* memory = qkMem::Get()->Alloc(sizeof(T), 1, category, qkMEM_KIND_OBJECT, file, line);
    if (!memory)
        return boost::shared_ptr<T>();
    T* object = nullptr;
    try
    {
        object = new (memory) T(std::forward<Args>(args)...);
    }
    catch (...)
    {
        qkMem::Get()->Free(memory, qkMEM_KIND_OBJECT, file, line);
        throw;
    }
    return qkAdoptShared(object);
}

// qkSHARED_NEW(category, T, constructor arguments...): a counted reference to a new T, created here.
#define qkSHARED_NEW(category, T, ...) ::qkMakeShared<T>((category), ::qkMemFileName(__FILE__), __LINE__, ##__VA_ARGS__)

// The slot's operations: the shared pointer lives in the slot's storage.
template <class T> qkSharedSlot<T>::qkSharedSlot() noexcept
{
    static_assert(sizeof(boost::shared_ptr<T>) == sizeof(m_Storage), "a shared pointer no longer fits its slot");
    static_assert(alignof(boost::shared_ptr<T>) <= alignof(void*), "a shared pointer needs a stricter alignment");
    new (m_Storage) boost::shared_ptr<T>();
}

template <class T> qkSharedSlot<T>::qkSharedSlot(const qkSharedSlot& other) noexcept
{
    new (m_Storage) boost::shared_ptr<T>(other.Get());
}

template <class T> qkSharedSlot<T>& qkSharedSlot<T>::operator=(const qkSharedSlot& other) noexcept
{
    Set(other.Get());
    return *this;
}

template <class T> qkSharedSlot<T>::~qkSharedSlot()
{
    std::launder(reinterpret_cast<boost::shared_ptr<T>*>(m_Storage))->~shared_ptr();
}

template <class T> const boost::shared_ptr<T>& qkSharedSlot<T>::Get() const noexcept
{
    return *std::launder(reinterpret_cast<const boost::shared_ptr<T>*>(m_Storage));
}

template <class T> void qkSharedSlot<T>::Set(const boost::shared_ptr<T>& value) noexcept
{
    *std::launder(reinterpret_cast<boost::shared_ptr<T>*>(m_Storage)) = value;
}
