// qkArray1: a one-dimensional array header over a raw buffer of the memory manager or over outside data.
#pragma once

#include "qkMem.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

// A data pointer, an element count and whether the array allocated the data. The elements are plain bytes
// to the array (no constructors run), so they must be trivially copyable. An array that does not own its
// data never frees or resizes it in place.
template <class T> class qkArray1
{
    static_assert(std::is_trivially_copyable_v<T>, "qkArray1 moves its elements as raw bytes");

public:
    qkArray1() = default;
    // Wraps outside data without taking it over.
    qkArray1(T* data, uint32_t count) : m_Data(data), m_Count(count), m_OwnsData(false) {}
    qkArray1(const qkArray1&) = delete;
    qkArray1& operator=(const qkArray1&) = delete;
    ~qkArray1() { Free(); }

    // Gives the array n elements; the result tells whether the array has data. Size 0 frees owned data
    // and leaves an empty owning array. The first resize allocates; a different size reallocates, keeping
    // the elements that fit. Outside data is never reallocated: it is copied into a new owned buffer. When
    // the memory manager refuses, the array keeps its old data and size and the result is false.
    bool Resize(uint32_t n)
    {
        if (n == 0)
        {
            Free();
            return false;
        }
        if (n > 0xFFFFFFFFu / sizeof(T))
            return false;
        const uint32_t bytes = n * static_cast<uint32_t>(sizeof(T));
        if (!m_Data)
        {
            void* block = qkMem::Get()->Alloc(bytes, 1, 0, qkMEM_KIND_RAW, "qkArray1", 75);
            if (!block)
                return false;
            m_Data = static_cast<T*>(block);
            m_Count = n;
            m_OwnsData = true;
            return true;
        }
        if (n == m_Count)
            return true;
        if (!m_OwnsData)
        {
            void* block = qkMem::Get()->Alloc(bytes, 1, 0, qkMEM_KIND_RAW, "qkArray1", 75);
            if (!block)
                return false;
            std::memcpy(block, m_Data, (n < m_Count ? n : m_Count) * sizeof(T));
            m_Data = static_cast<T*>(block);
            m_Count = n;
            m_OwnsData = true;
            return true;
        }
        void* block = qkMem::Get()->Realloc(m_Data, bytes, 0, "qkArray1", 82);
        if (!block)
            return false;
        m_Data = static_cast<T*>(block);
        m_Count = n;
        return true;
    }

    // Frees the data when owned, then leaves an empty owning array.
    void Free()
    {
        if (m_OwnsData && m_Data)
            qkMem::Get()->Free(m_Data, qkMEM_KIND_RAW, "qkArray1", 25);
        m_Data = nullptr;
        m_Count = 0;
        m_OwnsData = true;
    }

    T* GetData() const { return m_Data; }
    uint32_t GetCount() const { return m_Count; }
    bool OwnsData() const { return m_OwnsData; }
    T& operator[](uint32_t index) const { return m_Data[index]; }

private:
    T* m_Data = nullptr;
    uint32_t m_Count = 0;
    bool m_OwnsData = true;
};
