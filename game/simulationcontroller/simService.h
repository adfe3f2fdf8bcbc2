// simService: a statistics series of the simulation, with optional coarser levels fed with means.
#pragma once

#include "qkVector.h"

#include <cstdint>

class qkStreamIO;

// A ring of a fixed number of values with a write position. A series may own a coarser level of the same size:
// at the moment the second entry of a new cycle is written, the mean of the whole series is pushed into it, so that
// the coarser level receives one value per full cycle (and may pass a mean on in the same way). The city and the
// player records keep series of floats (simService) and of integers (simServiceInt).
template <class T> class simServiceOf
{
public:
    simServiceOf() = default;
    ~simServiceOf() { ClearLevels(); }
    simServiceOf(const simServiceOf&) = delete;
    simServiceOf& operator=(const simServiceOf&) = delete;

    // n values, all 0.
    void SetSize(uint32_t n)
    {
        m_Values.assign(n, T(0));
        m_Size = n;
    }
    // A new coarser level of the same size, all 0, at this series' position, in place of any older one.
    void AddLevel()
    {
        ClearLevels();
        m_Level = new simServiceOf();
        m_Level->SetSize(m_Size);
        m_Level->m_Position = m_Position;
    }
    void ClearLevels()
    {
        delete m_Level;
        m_Level = nullptr;
    }
    void Push(T value)
    {
        if (m_Size == 0)
            return;
        const uint32_t slot = m_Position % m_Size;
        m_Values[slot] = value;
        m_Position = slot + 1;
        if (slot == 1 && m_Level != nullptr)
            m_Level->Push(T(Mean()));
    }
    float Mean() const
    {
        if (m_Values.empty())
            return 0.0f;
        float sum = 0.0f;
        for (T value : m_Values)
            sum += float(value);
        return sum / float(m_Values.size());
    }
    // Every value 0, in this series and its coarser levels.
    void Clear()
    {
        m_Values.assign(m_Size, T(0));
        if (m_Level != nullptr)
            m_Level->Clear();
    }

    // Reads or writes the series' block with its chain of coarser levels (version 1). A read refuses, leaving the
    // series as it was, a block cut short, a version above 1, a size of 0 or above MAX_SIZE, a count of values
    // other than the stored size or above the bytes left, a position beyond the size, and a chain of more than
    // MAX_LEVELS series.
    bool Serialize(qkStreamIO& stream);
    static constexpr uint32_t MAX_LEVELS = 4;
    static constexpr uint32_t MAX_SIZE = 4096;

    uint32_t GetPosition() const { return m_Position; }
    uint32_t GetSize() const { return m_Size; }
    simServiceOf* GetLevel() const { return m_Level; }
    const qkVector<T>& GetValues() const { return m_Values; }
    // The amount the player records book for the current period (not saved).
    T m_Pending = T(0);

private:
    bool Read(qkStreamIO& stream, uint32_t depth);
    bool Write(qkStreamIO& stream) const;

    uint32_t m_Position = 0;
    uint32_t m_Size = 0;
    // Saved and loaded; nothing else uses it.
    uint32_t m_Reserved = 0;
    simServiceOf* m_Level = nullptr;
    qkVector<T> m_Values;
};

using simService = simServiceOf<float>;
using simServiceInt = simServiceOf<int32_t>;
