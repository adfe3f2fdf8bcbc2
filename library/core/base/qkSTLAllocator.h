// qkSTLAllocator: the standard-library allocator that routes container memory to the core memory manager.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

// Takes bytes for a standard container from the memory manager in the given category, as a raw buffer
// (kind 3). When the manager has nothing left, the installed new-handler is called and the request tried
// again, as often as the handler returns; with no handler, std::bad_alloc is thrown. Every instantiation
// shares this code: only the byte count and the category differ.
void* qkSTLAllocateBytes(std::size_t bytes, uint32_t category);
// Gives a block from qkSTLAllocateBytes back to the memory manager; null is ignored.
void qkSTLDeallocateBytes(void* block) noexcept;

// A stateless standard allocator. The memory category is part of the type, so that each container chooses
// where its nodes and buffers are counted (20, "STL", unless it says otherwise). Standard containers rely on
// the standard exceptions: a request too large for the manager's 32-bit byte counts throws
// std::bad_array_new_length, an exhausted manager std::bad_alloc.
template <class T, uint32_t Category = 20> class qkSTLAllocator
{
public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using propagate_on_container_move_assignment = std::true_type;
    using is_always_equal = std::true_type;

    // The category has to follow a rebind, which the standard's automatic rebinding cannot do for a
    // non-type template argument.
    template <class U> struct rebind
    {
        using other = qkSTLAllocator<U, Category>;
    };

    qkSTLAllocator() noexcept = default;
    template <class U> qkSTLAllocator(const qkSTLAllocator<U, Category>&) noexcept {}

    // Memory for n elements; a request for none still takes one element's worth.
    T* allocate(size_type n)
    {
        if (n == 0)
            n = 1;
        if (n > max_size())
            throw std::bad_array_new_length();
        return static_cast<T*>(qkSTLAllocateBytes(n * sizeof(T), Category));
    }

    void deallocate(T* p, size_type) noexcept { qkSTLDeallocateBytes(p); }

    // The memory manager counts bytes in 32 bits, so no block may exceed 0xFFFFFFFF bytes. Vectors check
    // their growth against this and throw std::length_error before asking for more.
    size_type max_size() const noexcept { return size_type(0xFFFFFFFFu) / sizeof(T); }

    static constexpr uint32_t GetCategory() { return Category; }
};

// Allocators of one category are interchangeable: a block taken by one may be released by any other.
template <class T, class U, uint32_t CategoryT, uint32_t CategoryU>
bool operator==(const qkSTLAllocator<T, CategoryT>&, const qkSTLAllocator<U, CategoryU>&) noexcept
{
    return CategoryT == CategoryU;
}
