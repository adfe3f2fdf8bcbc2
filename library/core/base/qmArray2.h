// qmArray2: a two-dimensional array header over a raw buffer of the memory manager or over outside data.
#pragma once

#include "qkMem.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

// A data pointer, a width, a height and whether the array allocated the data; element (x, y) is at
// x + y * width. The buffer comes from the "Math" category. The elements are plain bytes to the array, so
// they must be trivially copyable. An array that does not own its data never frees or resizes it in place.
template <class T> class qmArray2
{
    static_assert(std::is_trivially_copyable_v<T>, "qmArray2 moves its elements as raw bytes");

public:
    qmArray2() = default;
    // Wraps outside data without taking it over.
    qmArray2(T* data, uint32_t width, uint32_t height)
        : m_Data(data), m_Width(width), m_Height(height), m_OwnsData(false)
    {
    }
    qmArray2(const qmArray2&) = delete;
    qmArray2& operator=(const qmArray2&) = delete;
    ~qmArray2() { Free(); }

    // Gives the array width x height cells; the result tells whether the array has data. A zero product
    // frees owned data and leaves an empty owning array; the first resize allocates; a different product
    // reallocates, keeping the leading bytes; the width and height are stored in every case that succeeds.
    // Outside data is copied into a new owned buffer rather than reallocated. When the memory manager
    // refuses, the array keeps its old data and dimensions and the result is false.
    bool Resize(uint32_t width, uint32_t height)
    {
        const uint64_t cells = uint64_t(width) * height;
        if (cells == 0)
        {
            Free();
            return false;
        }
        if (cells > 0xFFFFFFFFu / sizeof(T))
            return false;
        const uint32_t bytes = static_cast<uint32_t>(cells * sizeof(T));
        const uint64_t oldCells = uint64_t(m_Width) * m_Height;
        if (m_Data && cells == oldCells)
        {
            m_Width = width;
            m_Height = height;
            return true;
        }
        void* block = nullptr;
        if (!m_Data || !m_OwnsData)
        {
            block = qkMem::Get()->Alloc(bytes, 1, qkMEM_CAT_MATH, qkMEM_KIND_RAW, "qmArray2", 41);
            if (block && m_Data)
                std::memcpy(block, m_Data, (cells < oldCells ? cells : oldCells) * sizeof(T));
        }
        else
            block = qkMem::Get()->Realloc(m_Data, bytes, qkMEM_CAT_MATH, "qmArray2", 47);
        if (!block)
            return false;
        m_Data = static_cast<T*>(block);
        m_Width = width;
        m_Height = height;
        m_OwnsData = true;
        return true;
    }

    // Frees the data when owned, then leaves an empty owning array.
    void Free()
    {
        if (m_OwnsData && m_Data)
            qkMem::Get()->Free(m_Data, qkMEM_KIND_RAW, "qmArray2", 57);
        m_Data = nullptr;
        m_Width = 0;
        m_Height = 0;
        m_OwnsData = true;
    }

    T* GetData() const { return m_Data; }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    bool OwnsData() const { return m_OwnsData; }
    T& operator[](uint32_t index) const { return m_Data[index]; }
    T& At(uint32_t x, uint32_t y) const { return m_Data[x + y * m_Width]; }

private:
    T* m_Data = nullptr;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    bool m_OwnsData = true;
};
